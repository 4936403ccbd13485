/*
 * Finds a data file given by relative name. The working directory is tried first, then the
 * executable's directory, then the installed share directory. If none of them has the file, the
 * name is returned unchanged.
 */
#include "config/AppFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace appfiles {

QString locate(const QString &relative)
{
    if (QFileInfo::exists(relative))
        return relative;
    // applicationDirPath needs an application object; without one, only the working directory is
    // checked.
    if (QCoreApplication::instance()) {
        const QDir exeDir(QCoreApplication::applicationDirPath());
        const QString candidates[] = {
            exeDir.filePath(relative),
            exeDir.filePath(QStringLiteral("../share/talkback-console/") + relative),
        };
        for (const QString &candidate : candidates) {
            if (QFileInfo::exists(candidate))
                return QDir::cleanPath(candidate);
        }
    }
    return relative;
}

QString imagesDir()
{
    return QFileInfo(locate(QStringLiteral("images"))).filePath();
}

}  // namespace appfiles
