/*
 * Checks execution-time names and media paths for the server's separator sequences, returning a
 * message that names the separator found, or an empty string.
 */
#include "screens/tasks/TaskTextRules.h"

namespace tasktextrules {

QString execNameProblem(const QString &name)
{
    // Separators are tried in array order, so a name holding both reports "!!!".
    for (const char *separator : kExecSeparators) {
        if (name.contains(QLatin1String(separator)))
            return QStringLiteral("执行时间名称不能包含“%1”!").arg(QLatin1String(separator));
    }
    return QString();
}

QString mediaPathProblem(const QString &path)
{
    if (path.contains(QLatin1String(kMediaSeparator)))
        return QStringLiteral("媒体文件名不能包含“%1”:\n%2").arg(QLatin1String(kMediaSeparator), path);
    return QString();
}

}  // namespace tasktextrules
