#include "config/ConfigLocation.h"

#include <QDir>
#include <QFileInfo>

namespace configlocation {

QString userConfigDir()
{
    // The XDG base-directory rule: a relative value is to be ignored.
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/talkback-console"));
}

bool inWorkingDirectory()
{
    return configPath() == QLatin1String("config.ini");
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
