/*
 * Turns the raw argument list into ConsoleOptions and supplies the usage text. Named values are
 * read through commandLineValue, while the help switches are only checked for presence.
 */
#include "ConsoleOptions.h"

#include "config/CommandLine.h"

ConsoleOptions ConsoleOptions::parse(const QStringList &arguments)
{
    ConsoleOptions options;
    // The three login values are stored as commandLineValue returns them, present or not, and
    // reach the login dialog together as options.login.
    options.login.serverIp = commandLineValue(arguments, QStringLiteral("-serverip"));
    options.login.user = commandLineValue(arguments, QStringLiteral("-user"));
    options.login.password = commandLineValue(arguments, QStringLiteral("-password"));
    // A present "-max" sets the flag from its value, an absent one keeps 1.
    if (const auto max = commandLineValue(arguments, QStringLiteral("-max")))
        options.maximise = max->toInt();
    // contains compares whole arguments, so "-help" or "--help=1" does not match; either switch
    // anywhere in the list makes the caller print the text and exit with 0.
    options.help = arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"));
    return options;
}

// %1 is the only placeholder and is filled with the program name; runConsole passes the first
// argument, an empty string when the list is empty.
QString ConsoleOptions::helpText(const QString &program)
{
    // Printed before the application (and its translation) exists.
    return QStringLiteral("Usage: %1 [-serverip ADDRESS] [-user NAME] [-password PASSWORD] [-max N]\n"
                          "\n"
                          "Operator console of the talkback installation.\n"
                          "\n"
                          "  -serverip ADDRESS   server IPv4 address (replaces ServerIp of config.ini)\n"
                          "  -user NAME          user name (replaces User of config.ini)\n"
                          "  -password PASSWORD  password for the login dialog\n"
                          "  -max N              a non-zero N starts the main window maximised\n"
                          "  --help              show this text and exit\n"
                          "\n"
                          "With -serverip, -user and -password all given, the console logs in at once\n"
                          "without showing the login dialog and exits with code 1 when the login fails;\n"
                          "a config.ini that cannot be used is named on standard error.\n"
                          "\n"
                          "In the login dialog a failed connection is told with the server and its cause,\n"
                          "and the dialog stays open. A session lost later is taken up again by itself\n"
                          "(after 1, 2, 5, 10, 30 s, then every 30 s) while every window stays open.\n"
                          "The server port is read from ServerPort in config.ini (section [Setting]),\n"
                          "taken from the working directory when it has one, otherwise from\n"
                          "$XDG_CONFIG_HOME/talkback-console/ (~/.config/talkback-console/).\n"
                          "Converted uploads wait beside that working-directory config.ini, otherwise\n"
                          "in the session's own temporary directory, removed when the console ends.\n")
        .arg(program);
}
