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

QString configPath()
{
    const QString local = QStringLiteral("config.ini");
    if (QFileInfo(local).isFile())
        return local;
    return userConfigDir() + QStringLiteral("/config.ini");
}

}  // namespace configlocation
