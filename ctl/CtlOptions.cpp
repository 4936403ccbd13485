/*
 * Parses talkback-ctl's arguments into CtlOptions, checking form only. commands(), globalOptions()
 * and optionsOf() are the tables parse() checks against. parse() walks the arguments once: the
 * first bare word becomes the command and later bare words its words, while an option is accepted
 * only if it is global or belongs to a command already seen, so a command's options must come
 * after the command. The first wrong option stops parsing with `error` set; an unknown command is
 * reported only after the whole line is read.
 */
#include "CtlOptions.h"

QStringList CtlOptions::commands()
{
    // "help" counts as a command here although it takes no options; the help text itself is chosen
    // elsewhere.
    return {QStringLiteral("backup"), QStringLiteral("export-logs"), QStringLiteral("list"),
            QStringLiteral("task"),   QStringLiteral("status"),      QStringLiteral("help")};
}

QStringList CtlOptions::globalOptions()
{
    return {QStringLiteral("--server"), QStringLiteral("--user"), QStringLiteral("--password-file"),
            QStringLiteral("--media-port")};
}

// Commands not named here, "task", "help" or an unknown one, take no options beyond the global
// ones.
QStringList CtlOptions::optionsOf(const QString &command)
{
    if (command == QLatin1String("backup"))
        return {QStringLiteral("--out"), QStringLiteral("--keep")};
    if (command == QLatin1String("export-logs"))
        return {QStringLiteral("--kind"), QStringLiteral("--out"), QStringLiteral("--from"),
                QStringLiteral("--to"), QStringLiteral("--encoding")};
    if (command == QLatin1String("list"))
        return {QStringLiteral("--format")};
    if (command == QLatin1String("status"))
        return {QStringLiteral("--fail-if-offline")};
    return {};
}

CtlOptions CtlOptions::parse(const QStringList &arguments)
{
    CtlOptions o;
    // value(0) gives an empty string when the list is empty, so an empty argument list parses to
    // no command and no error.
    o.program = arguments.value(0);
    for (int i = 1; i < arguments.size(); ++i) {
        QString arg = arguments.at(i);
        // Taken anywhere on the line, before or after the command, and never needs a value.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            o.help = true;
            continue;
        }
        if (arg == QLatin1String("--version")) {
            o.version = true;
            continue;
        }
        // A lone "--" is not an option marker here: it is taken as a bare word like any other.
        if (!arg.startsWith(QLatin1String("--")) || arg == QLatin1String("--")) {
            if (o.command.isEmpty())
                o.command = arg;
            else
                o.words << arg;
            continue;
        }
        QString value;
        bool inlineValue = false;
        // eq > 0 splits "--out=DIR" into "--out" and "DIR"; an empty value after '=' still counts
        // as given inline.
        const int eq = arg.indexOf(QLatin1Char('='));
        if (eq > 0) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
            inlineValue = true;
        }
        // Checked before the known-option test, so --password gets this explanation rather than
        // "unknown option".
        if (arg == QLatin1String("--password")) {
            // Every local user can read a process's command line.
            o.error = QStringLiteral(
                "a password is never taken from the command line (every local user can read it): "
                "set TALKBACK_PASSWORD or give --password-file FILE");
            return o;
        }
        // Until a command is seen only global options pass: "--out X backup" fails with "unknown
        // option --out".
        const bool known =
            globalOptions().contains(arg) || (!o.command.isEmpty() && optionsOf(o.command).contains(arg));
        if (!known) {
            // Naming the command only when it is a real one keeps "unknown option --x for foo"
            // from being shown for a mistyped command.
            o.error = o.command.isEmpty() || !commands().contains(o.command)
                ? QStringLiteral("unknown option %1").arg(arg)
                : QStringLiteral("unknown option %1 for %2").arg(arg, o.command);
            return o;
        }
        // The next argument is taken as the value even if it starts with "--", so "--out --keep"
        // sets --out to "--keep".
        if (!inlineValue) {
            if (i + 1 >= arguments.size()) {
                o.error = QStringLiteral("%1 needs a value").arg(arg);
                return o;
            }
            value = arguments.at(++i);
        }
        // A repeated option keeps its last value, as QMap::insert replaces the earlier one.
        o.values.insert(arg, value);
    }
    // Checked after the loop, so for an unknown command a wrong option is reported first; a line
    // with no command at all is not an error here.
    if (!o.command.isEmpty() && !commands().contains(o.command))
        o.error = QStringLiteral("unknown command %1").arg(o.command);
    return o;
}
