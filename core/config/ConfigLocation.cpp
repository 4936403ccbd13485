#include "config/ConfigLocation.h"

#include <QDir>
#include <QFileInfo>

namespace configlocation {

namespace {
// The XDG base-directory rule: a relative value is to be ignored.
QString userDir(const char *variable, const QString &fallback)
{
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + fallback;
    return QDir::cleanPath(base + QStringLiteral("/talkback-console"));
}
}  // namespace

QString userConfigDir()
{
    return userDir("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

QString workingFilesDir()
{
    if (configPath() == QLatin1String("config.ini"))
        return QStringLiteral("./");
    return userDir("XDG_CACHE_HOME", QStringLiteral("/.cache")) + QLatin1Char('/');
}

QString configPath()
{
    const QString local = QStringLiteral("config.ini");
    // Anything of that name here wins, a directory too: a config.ini that
    // cannot be used is named to the operator rather than passed over.
    if (QFileInfo::exists(local))
        return local;
    return userConfigDir() + QStringLiteral("/config.ini");
}

}  // namespace configlocation
