/*
 * Reduces a server name to its last path part and refuses parts that cannot stay a plain file
 * name.
 */
#include "media/LocalFileName.h"

namespace LocalFileName {

QString fromServerName(const QString &serverName)
{
    // Each lastIndexOf gives -1 when its separator is absent, so a bare name keeps all of its
    // text; for "a\b/c.mp3" cut is 3 and the name is "c.mp3".
    const int cut = qMax(serverName.lastIndexOf(QLatin1Char('/')), serverName.lastIndexOf(QLatin1Char('\\')));
    const QString name = serverName.mid(cut + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    // One refused character anywhere empties the whole result.
    for (const QChar c : name) {
        if (c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return QString();
    }
    return name;
}

}  // namespace LocalFileName
