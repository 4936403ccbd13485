#include "media/PlayCache.h"

#include "media/LocalFileName.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

namespace {

const QString kPrefix = QStringLiteral("talkback-play-");

bool processAlive(qint64 pid)
{
#ifdef Q_OS_UNIX
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    Q_UNUSED(pid)
    return true;
#endif
}

}  // namespace

PlayCache &PlayCache::session()
{
    static PlayCache cache;
    return cache;
}

PlayCache::PlayCache(const QString &parentDir)
    : m_dir((parentDir.isEmpty() ? QDir::tempPath() : parentDir) + QLatin1Char('/') + kPrefix
            + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"))
{
    removeStale(parentDir.isEmpty() ? QDir::tempPath() : parentDir);
}

void PlayCache::removeStale(const QString &parentDir)
{
    // A session that was killed or crashed could not remove its cache: the
    // recordings it fetched would stay on the PC. Its process id is in the
    // name; a directory whose process is gone is removed by the next one.
    const QFileInfoList dirs =
        QDir(parentDir).entryInfoList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &dir : dirs) {
        const QString rest = dir.fileName().mid(kPrefix.size());
        bool ok = false;
        const qint64 pid = rest.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid() || processAlive(pid))
            continue;
        QDir(dir.filePath()).removeRecursively();
    }
}

QString PlayCache::pathFor(const QString &serverPath) const
{
    const QString name = LocalFileName::fromServerName(serverPath);
    if (name.isEmpty() || !isValid())
        return QString();
    const QByteArray hash =
        QCryptographicHash::hash(serverPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return dir() + QLatin1Char('/') + QString::fromLatin1(hash) + QLatin1Char('-') + name;
}

bool PlayCache::has(const QString &serverPath) const
{
    const QString path = pathFor(serverPath);
    return !path.isEmpty() && QFileInfo(path).isFile();
}
