/*
 * Keeps the process arguments in one function-local static list, which setArguments fills and
 * arguments() returns. commandLineValue looks up an option either in that list or in a list passed
 * in.
 */
#include "config/CommandLine.h"

namespace commandline {

namespace {
QStringList &storage()
{
    static QStringList args;
    return args;
}
}  // namespace

void setArguments(const QStringList &arguments)
{
    storage() = arguments;
}

const QStringList &arguments()
{
    return storage();
}

std::optional<QString> commandLineValue(const QStringList &args, const QString &name)
{
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) != name)
            continue;
        // Only the first exact match counts. For example, "--config a.ini" gives "a.ini", while
        // "--config -v", or "--config" as the last argument, gives an empty string.
        if (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1Char('-')))
            return args.at(i + 1);
        return QString();
    }
    return std::nullopt;
}

std::optional<QString> commandLineValue(const QString &name)
{
    return commandLineValue(storage(), name);
}

}  // namespace commandline
