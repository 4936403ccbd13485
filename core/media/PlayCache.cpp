#include "media/PlayCache.h"

#include "media/LocalFileName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

PlayCache &PlayCache::session()
{
    static PlayCache cache;
    return cache;
}

PlayCache::PlayCache(const QString &parentDir)
    : m_dir((parentDir.isEmpty() ? QDir::tempPath() : parentDir) + QStringLiteral("/talkback-play-XXXXXX"))
{ }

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
