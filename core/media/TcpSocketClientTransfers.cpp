// Downloads and uploads of the file-transfer worker.
#include "media/TcpSocketClient.h"

#include "media/LocalFileName.h"
#include "media/MediaAnswer.h"
#include "media/MediaConnection.h"
#include "media/MediaFailure.h"
#include "media/MediaPaths.h"
#include "media/MediaRequests.h"
#include "util/LocalFileError.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <limits>

namespace {

// Large pieces: each is written and flushed to the local file, and a 200 MB
// download should not cost thousands of those.
constexpr qint64 kBodyPiece = 1024 * 1024;
constexpr qint64 kUploadPiece = 8192;

QString partFileName(const QString &target)
{
    return target + QStringLiteral(".part");
}

// Puts the finished part file in the target's place in one step, over an
// older copy if there is one.
bool replaceFile(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#else
    QFile::remove(to);
    return QFile::rename(from, to);
#endif
}

}  // namespace

void TcpSocketClient::getFile(const FtpWorkItem &item)
{
    const QString serverPath = item.path1;
    const bool recording = MediaPaths::isRecordingPath(serverPath);
    const QString name = MediaPaths::namePart(serverPath);
    // A recording's tip is known by its local name, the one the gate for
    // server names gave the page.
    QString tipName = LocalFileName::fromServerName(serverPath);
    if (tipName.isEmpty())
        tipName = name;
    int lastPercent = 0;
    // Every download is a row of the transfer table, where there is one; a
    // recording also tells its tip (status 1 there: done).
    auto report = [&](qint64 received, int percent, int status) {
        emit updateProgressIndicator(item.id, received, status < 0 ? -1 : 0);
        if (recording)
            emit updateRecordDownloadMsgTip(tipName, percent, status);
    };

    const MediaTimeouts t = timeouts();
    const Endpoint ep = downloadEndpoint(serverPath);
    const QByteArray request = MediaRequests::getFile(nextSeq(), MediaPaths::dirPart(serverPath), name);
    MediaConnection conn(&m_abort);
    QByteArray header;
    QByteArray first;
    if (request.isEmpty() || !conn.open(ep.host, ep.port, t.connectGet) || !conn.write(request, t.answerLong)
        || !conn.readHeader(t.answerLong, MediaAnswer::kHeaderCap, &header, &first)) {
        report(0, 0, -1);
        return;
    }
    const auto obj = MediaAnswer::parseObject(header);
    if (!obj) {
        emit transferFailed(item.id, mediafailure::Unreadable, QString());
        report(0, 0, -1);
        return;
    }
    qDebug().noquote() << "Command : " + MediaAnswer::text(*obj, "Command");
    qDebug().noquote() << "CSeq : " + MediaAnswer::text(*obj, "CSeq");
    const qint64 fileLen = MediaAnswer::number(*obj, "FileLen");
    // A negative length (with "Error") is the server saying it has no such file.
    if (fileLen < 0 || obj->contains(QLatin1String("Error"))) {
        emit transferFailed(item.id, mediafailure::Refused, MediaAnswer::text(*obj, "Error"));
        report(0, 0, -1);
        return;
    }
    // The listing's size may be stale (a recording has none); the table
    // finishes the row on this.
    emit transferLength(item.id, fileLen);
    // The bytes go to a part file beside the target, which replaces the
    // target only once complete: a failed transfer never costs the operator
    // a copy already on this PC.
    const QString target = item.path2;
    QFile part(partFileName(target));
    // A local failure names the file the operator chose and the system's
    // reason: a full disk is not a network fault.
    auto localFailure = [&](int error, bool opening) {
        const QString why = localfile::reason(part, error);
        emit transferFailed(item.id, mediafailure::LocalFile,
                            opening ? localfile::openFailure(target, why)
                                    : localfile::writeFailure(target, why));
    };
    errno = 0;
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        localFailure(errno, true);
        report(0, 0, -1);
        return;
    }
    auto fail = [&](qint64 received) {
        conn.close();
        part.close();
        part.remove();
        report(received, lastPercent, -1);
    };
    auto writeFailed = [&](qint64 received) {
        const int error = errno;
        localFailure(error, false);
        fail(received);
    };
    auto complete = [&](qint64 received) {
        conn.close();
        errno = 0;
        // The last bytes reach the disk at close: a full disk shows here.
        if (!part.flush()) {
            writeFailed(received);
            return;
        }
        part.close();
        if (!replaceFile(part.fileName(), target)) {
            const int error = errno;
            localFailure(error, false);
            part.remove();
            report(received, lastPercent, -1);
            return;
        }
        if (item.listedSize >= 0 && item.listedSize != fileLen)
            emit transferSizeDiffers(item.id, name, item.listedSize, fileLen);
        report(received, 100, recording ? 1 : 0);
    };

    // Bytes that came with the header's end are the start of the file; with
    // FileLen 0 the file holds whatever followed the header.
    const QByteArray head = fileLen > 0 ? first.left(fileLen) : first;
    errno = 0;
    if (part.write(head) != head.size() || !part.flush()) {
        writeFailed(0);
        return;
    }
    qint64 received = head.size();
    if (fileLen == 0) {
        complete(received);
        return;
    }
    for (;;) {
        if (received >= fileLen) {
            complete(fileLen);
            return;
        }
        const int percent = static_cast<int>(received * 100 / fileLen);
        if (percent > lastPercent) {
            lastPercent = percent;
            report(received, percent, 0);
        }
        QByteArray piece;
        if (m_abort.load()
            || conn.readSome(qMin(fileLen - received, kBodyPiece), t.answerLong, &piece)
                != MediaConnection::Read::Data) {
            fail(received);
            return;
        }
        errno = 0;
        if (part.write(piece) != piece.size() || !part.flush()) {
            writeFailed(received);
            return;
        }
        received += piece.size();
    }
}

void TcpSocketClient::postFile(const FtpWorkItem &item)
{
    QFile local(item.path1);
    // The file is opened before the header goes out, so a missing file is
    // refused instead of announced to the server and never sent.
    errno = 0;
    if (!local.open(QIODevice::ReadOnly)) {
        const int error = errno;
        emit transferFailed(item.id, mediafailure::LocalFile,
                            localfile::openFailure(item.path1, localfile::reason(local, error)));
        emit updateProgressIndicator(item.id, 0, -1);
        return;
    }
    if (local.size() > std::numeric_limits<int>::max()) {
        emit updateProgressIndicator(item.id, 0, -1);
        return;
    }
    const qint64 fileLen = local.size();
    emit transferLength(item.id, fileLen);
    const MediaTimeouts t = timeouts();
    const Endpoint ep = mediaEndpoint();
    const QByteArray request = MediaRequests::postFile(MediaPaths::dirPart(item.path2), nextSeq(),
                                                       QFileInfo(item.path1).fileName(), fileLen);
    MediaConnection conn(&m_abort);
    if (request.isEmpty() || !conn.open(ep.host, ep.port, t.connectShort)
        || !conn.write(request, t.answerShort)) {
        emit updateProgressIndicator(item.id, 0, -1);
        return;
    }
    qint64 sent = 0;
    while (sent < fileLen) {
        errno = 0;
        const QByteArray piece =
            m_abort.load() ? QByteArray() : local.read(qMin(kUploadPiece, fileLen - sent));
        if (piece.isEmpty() && !m_abort.load()) {
            const int error = errno;
            // No error at all: the file ended early, it was cut while sent.
            const QString why = error == 0 && local.error() == QFileDevice::NoError
                ? QStringLiteral("文件在上传过程中变短了")
                : localfile::reason(local, error);
            emit transferFailed(item.id, mediafailure::LocalFile, localfile::readFailure(item.path1, why));
        }
        if (piece.isEmpty() || !conn.write(piece, t.answerShort)) {
            conn.close();
            emit updateProgressIndicator(item.id, sent, -1);
            return;
        }
        sent += piece.size();
        // The full size is only reported once the server has answered, so a
        // transfer the server never confirmed does not look finished.
        if (sent < fileLen)
            emit updateProgressIndicator(item.id, sent, 0);
        if (t.uploadPieceDelay > 0)
            QThread::msleep(static_cast<unsigned long>(t.uploadPieceDelay));
    }
    const QByteArray answer = conn.readOnce(t.answerShort);
    conn.close();
    logAnswer(answer);
    // Only an answer without "Error" is an upload done. None at all: the
    // server may hold the file (the listing queued behind shows it).
    QByteArray json = answer;
    if (json.endsWith(MediaAnswer::terminator()))
        json.chop(MediaAnswer::terminator().size());
    const auto obj = answer.isEmpty() ? std::nullopt : MediaAnswer::parseObject(json);
    if (answer.isEmpty())
        emit transferFailed(item.id, mediafailure::Unknown, QString());
    else if (!obj)
        emit transferFailed(item.id, mediafailure::Unreadable, QString());
    else if (obj->contains(QLatin1String("Error")))
        emit transferFailed(item.id, mediafailure::Refused, MediaAnswer::text(*obj, "Error"));
    const bool done = obj && !obj->contains(QLatin1String("Error"));
    emit updateProgressIndicator(item.id, fileLen, done ? 0 : -1);
}
