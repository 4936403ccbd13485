// The commands of the file service, one handler each.
#include "SimMediaSession.h"

#include "SimMediaStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTcpSocket>

namespace {

// A missing key or a non-string value gives an empty string.
QString field(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

// A file of the store named by a directory and an entry name.
bool resolveEntry(const SimMediaStore &store, const QString &dir, const QString &name, bool fullDir,
                  QString *abs)
{
    // A name that isPlainName rejects fails before any path is built.
    if (!SimMediaStore::isPlainName(name))
        return false;
    // Resolved as one full path, so a directory the store maps in from
    // elsewhere ("/tmp/databackup") is found like one below the root.
    if (fullDir)
        return store.resolveFull(dir + QLatin1Char('/') + name, abs);
    // Otherwise the directory must first resolve below the root, and the name is then resolved
    // under the resolved directory.
    QString absDir;
    if (!store.resolveBelow(dir, &absDir))
        return false;
    return store.resolveFull(absDir + QLatin1Char('/') + name, abs);
}

}  // namespace

void SimMediaSession::getFileRoot(const QJsonObject &)
{
    QJsonObject o = reply("PostFileRoot");
    // The root path is sent as the store holds it.
    o.insert(QStringLiteral("FileRoot"), m_store.root());
    answer(o);
}

void SimMediaSession::getFileList(const QJsonObject &req)
{
    QJsonObject o = reply("GetFileList");
    QString abs;
    bool ok = false;
    // ok stays false when the directory does not resolve, so that case and a failed listing give
    // the same error.
    const QJsonArray list =
        m_store.resolveFull(field(req, "DirName"), &abs) ? m_store.list(abs, &ok) : QJsonArray();
    if (!ok) {
        answer(o, QStringLiteral("no such directory"));
        return;
    }
    // With the noList setting active, a successful reply simply has no FileList.
    if (!m_active.noList)
        o.insert(QStringLiteral("FileList"), list);
    answer(o);
}

void SimMediaSession::getFile(const QJsonObject &req)
{
    QJsonObject o = reply("GetFile");
    QString abs;
    if (!resolveEntry(m_store, field(req, "DirName"), field(req, "FileName"), true, &abs)
        || !QFileInfo(abs).isFile()) {
        // -1 marks the missing file in the length field as well as in the error.
        o.insert(QStringLiteral("FileLen"), QStringLiteral("-1"));
        answer(o, QStringLiteral("no such file"));
        return;
    }
    // lengthSkew alters the announced length, clamped at 0. A 100-byte file with a skew of -150
    // announces 0.
    const qint64 size = qMax<qint64>(0, QFileInfo(abs).size() + m_active.lengthSkew);
    o.insert(QStringLiteral("FileLen"), QString::number(size));
    sendDownload(o, abs, size);
}

void SimMediaSession::postFile(const QJsonObject &req)
{
    QString abs;
    bool lengthOk = false;
    // The length must parse and lie between 0 and kUploadCap inclusive, or the upload is refused
    // before any file is opened.
    const qint64 length = field(req, "FileLen").toLongLong(&lengthOk);
    if (!resolveEntry(m_store, field(req, "DirName"), field(req, "FileName"), true, &abs)
        || QFileInfo(abs).isDir() || !lengthOk || length < 0 || length > kUploadCap) {
        answer(reply("PostFile"), QStringLiteral("upload refused"));
        return;
    }
    // Written beside the target and renamed into place when complete, so a
    // cut upload never leaves a short file under the real name.
    m_upload = std::make_unique<QSaveFile>(abs);
    if (!m_upload->open(QIODevice::WriteOnly)) {
        m_upload.reset();
        answer(reply("PostFile"), QStringLiteral("cannot write"));
        return;
    }
    // onUploadBytes takes any bytes already buffered in m_in at once; a zero-length upload
    // completes within this call.
    m_uploadLeft = length;
    onUploadBytes();
}

void SimMediaSession::onUploadBytes()
{
    // Buffered bytes first, then only what is still owed from the socket, so with 10 bytes left
    // and 4 buffered at most 6 are read. The truncate drops buffered bytes past the announced
    // length.
    QByteArray bytes = m_in;
    m_in.clear();
    bytes += m_socket->read(m_uploadLeft - bytes.size() > 0 ? m_uploadLeft - bytes.size() : 0);
    bytes.truncate(static_cast<int>(qMin<qint64>(bytes.size(), m_uploadLeft)));
    // The stall setting keeps bytes only up to uploadStallAt. With the limit at 1000, 900 received
    // and 300 arriving, 100 are kept and the session stalls.
    if (m_active.uploadStallAt >= 0 && m_uploadReceived + bytes.size() >= m_active.uploadStallAt) {
        bytes.truncate(static_cast<int>(qMax<qint64>(0, m_active.uploadStallAt - m_uploadReceived)));
        m_uploadStalled = true;  // reads nothing more and never answers
    }
    m_uploadReceived += bytes.size();
    // A failed write drops the temporary file and aborts the connection without an answer.
    if (!bytes.isEmpty() && m_upload->write(bytes) != bytes.size()) {
        m_upload.reset();
        m_socket->abort();
        return;
    }
    m_uploadLeft -= bytes.size();
    if (m_uploadLeft > 0 || m_uploadStalled)
        return;
    // Checked only after every byte has arrived. cancelWriting leaves any existing file under the
    // target name untouched.
    if (refused()) {
        m_upload->cancelWriting();
        m_upload.reset();
        answer(reply("PostFile"), QStringLiteral("refused by fault injection"));
        return;
    }
    // commit() moves the finished temporary file into place under the real name.
    const bool ok = m_upload->commit();
    m_upload.reset();
    answer(reply("PostFile"), ok ? QString() : QStringLiteral("cannot write"));
}

void SimMediaSession::delFile(const QJsonObject &req)
{
    QString abs;
    const bool ok = resolveEntry(m_store, field(req, "DirName"), field(req, "FileName"), true, &abs)
        && QFileInfo(abs).isFile() && QFile::remove(abs);
    answer(reply("DelFile"), ok ? QString() : QStringLiteral("cannot delete"));
}

void SimMediaSession::deleteDir(const QJsonObject &req)
{
    QString abs;
    // The store root itself is never removed, and a symbolic link to a directory is refused rather
    // than followed.
    const bool ok = m_store.resolveBelow(field(req, "DirName"), &abs) && abs != m_store.root()
        && QFileInfo(abs).isDir() && !QFileInfo(abs).isSymLink() && QDir(abs).removeRecursively();
    answer(reply("DeleteDIR"), ok ? QString() : QStringLiteral("cannot delete"));
}

void SimMediaSession::creatDir(const QJsonObject &req)
{
    QString abs;
    // Creating the root itself is refused; missing parent directories are created along the way.
    const bool ok =
        m_store.resolveBelow(field(req, "DirName"), &abs) && abs != m_store.root() && QDir().mkpath(abs);
    answer(reply("CreatDIR"), ok ? QString() : QStringLiteral("cannot create"));
}

void SimMediaSession::renameFile(const QJsonObject &req)
{
    const QString dir = field(req, "DirName");
    QString from;
    QString to;
    // Both names live in one directory, and fullDir is false, so the directory must resolve below
    // the root. The target must not exist yet.
    const bool ok = resolveEntry(m_store, dir, field(req, "OldFileName"), false, &from)
        && resolveEntry(m_store, dir, field(req, "NewFileName"), false, &to) && QFileInfo(from).isFile()
        && !QFileInfo::exists(to) && QFile::rename(from, to);
    answer(reply("RenameFile"), ok ? QString() : QStringLiteral("cannot rename"));
}

void SimMediaSession::renameDir(const QJsonObject &req)
{
    QString from;
    QString to;
    // Renaming into its own subtree is refused, so a cannot become a/b. Neither end may be the
    // root, and the target must not exist.
    const bool ok = m_store.resolveBelow(field(req, "OldDirName"), &from)
        && m_store.resolveBelow(field(req, "NewDirName"), &to) && from != m_store.root()
        && to != m_store.root() && !to.startsWith(from + QLatin1Char('/')) && QFileInfo(from).isDir()
        && !QFileInfo::exists(to) && QDir().rename(from, to);
    answer(reply("RenameDIR"), ok ? QString() : QStringLiteral("cannot rename"));
}
