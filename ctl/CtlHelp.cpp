/*
 * Builds the --help text of talkback-ctl from fixed strings: text() picks one body by the exact
 * command name, falling back to the general usage text, and always appends the same
 * connection-options and exit-code sections after it. Every body ends in an empty line, so the
 * appended sections stand apart from it. A change to an option or exit code of the program has to
 * be made in these strings by hand, as nothing here reads the option tables of CtlOptions.
 */
#include "CtlHelp.h"

namespace ctlhelp {

namespace {

// Appended to every help text, whatever the command, so an edit here shows under each command's
// --help as well as under the overview.
const char kConnection[] =
    "Connection (every command):\n"
    "  --server HOST[:PORT]   the installation's server (default: ServerIp and ServerPort of config.ini)\n"
    "  --user NAME            the account (default: User of config.ini)\n"
    "  --password-file FILE   the password: the first line of FILE, which only its owner may\n"
    "                         read (chmod 600); otherwise the environment variable\n"
    "                         TALKBACK_PASSWORD. Never on the command line.\n"
    "  --media-port N         the server's file channel (default: RecordDownPort of config.ini, 8906)\n"
    "\n"
    "config.ini is the working directory's when it has one, otherwise\n"
    "$XDG_CONFIG_HOME/talkback-console/config.ini (~/.config/talkback-console/).\n";

// The codes scripts and monitors test; kStatus repeats 0, 1 and 2 in its own words, so a change to
// a code's meaning must be made in both texts.
const char kExitCodes[] = "Exit codes: 0 done; 1 the server cannot be reached or refused the login;\n"
                          "2 (status) more terminals offline than allowed; 3 the command failed;\n"
                          "4 wrong usage (unknown command or option, bad value, password rules).\n";

// Shown for no command, an unknown one and for "help" itself, since text() only matches the five
// named commands; its family list follows the order of ctllists::families().
const char kOverview[] =
    "Usage: talkback-ctl [connection options] COMMAND [arguments] [--help]\n"
    "\n"
    "Unattended operation of a talkback installation: backups, log exports,\n"
    "lists and monitoring, without the console's windows.\n"
    "\n"
    "Commands:\n"
    "  backup --out DIR [--keep N]       fetch a checked backup of the server's data\n"
    "  export-logs --kind KIND --out FILE [--from DAY] [--to DAY] [--encoding gbk|utf-8]\n"
    "                                    export the talk, terminal or user log as CSV\n"
    "  list FAMILY [--format table|csv|json]\n"
    "                                    print a list: terminals mics m26 m48 m37 capture\n"
    "                                    tts firealarm tasks schemes regions groups\n"
    "  task start|stop ID                start or stop a sound-source task\n"
    "  status [--fail-if-offline N]      counts per family; a monitoring check\n"
    "\n"
    "talkback-ctl COMMAND --help shows a command's options; man talkback-ctl says more.\n"
    "\n";

// The behaviour told here (digest check, the time added to a second backup of a day, --keep) is
// what scripts rely on, so it must follow the backup command's code.
const char kBackup[] = "Usage: talkback-ctl [connection options] backup --out DIR [--keep N]\n"
                       "\n"
                       "Asks the server for a backup of its data (OVN_<date>.backup), fetches the file\n"
                       "over the file channel and checks it against the MD5 digest the server reports.\n"
                       "Only a file that matches is stored in DIR, under the server's name, or with the\n"
                       "time added when DIR already holds that day's backup; a download that fails or\n"
                       "does not match leaves nothing in DIR. Prints the stored file's path.\n"
                       "\n"
                       "  --out DIR   where the backups are kept (must exist)\n"
                       "  --keep N    afterwards, keep only the newest N OVN_*.backup files of DIR\n"
                       "\n";

// The options listed here must match CtlOptions::optionsOf("export-logs"), which is what the
// parser accepts; gbk is named as the default.
const char kExport[] =
    "Usage: talkback-ctl [connection options] export-logs --kind talk|terminal|user --out FILE\n"
    "                    [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--encoding gbk|utf-8]\n"
    "\n"
    "Exports a log from the log database the server names (its Talk_Log_Server) as\n"
    "the console's log pages do: CSV with a header line, one quoted field after\n"
    "another, a text that begins with = + - @ written with an apostrophe in front.\n"
    "FILE is replaced only once it is complete. A progress line is shown when\n"
    "standard error is a terminal. Prints the file and its number of rows.\n"
    "\n"
    "  --kind KIND      talk, terminal or user\n"
    "  --out FILE       the CSV file\n"
    "  --from DAY       the first day (local time) of the rows, inclusive\n"
    "  --to DAY         the last day, inclusive\n"
    "  --encoding ENC   gbk (default, as the console writes it) or utf-8\n"
    "\n"
    "The log database's port and account come from config.ini (MySqlPort, 8666).\n"
    "\n";

// The families listed must stay the same set, in the same order, as ctllists::families(), which is
// what `list` accepts and names in its error message.
const char kList[] = "Usage: talkback-ctl [connection options] list FAMILY [--format table|csv|json]\n"
                     "\n"
                     "Prints one of the server's lists. FAMILY is one of: terminals (IP amplifiers\n"
                     "and players), mics, m26, m48, m37, capture, tts, firealarm, tasks, schemes\n"
                     "(timer schemes), regions, groups (microphone groups).\n"
                     "\n"
                     "  --format table   aligned columns for reading (default)\n"
                     "  --format csv     CSV in UTF-8 with a header line\n"
                     "  --format json    an array of objects\n"
                     "\n";

// No option lines, as CtlOptions::optionsOf gives "task" no options of its own; the id is a plain
// word.
const char kTask[] = "Usage: talkback-ctl [connection options] task start|stop ID\n"
                     "\n"
                     "Starts or stops the sound-source task ID, as the console's task pages do.\n"
                     "\n";

// The exit codes named here are the ones kExitCodes lists, seen from a monitoring check's side.
const char kStatus[] = "Usage: talkback-ctl [connection options] status [--fail-if-offline N]\n"
                       "\n"
                       "Logs in and prints one summary line, then the number of devices and of\n"
                       "offline devices per family. As a monitoring check: exit 0 ok, 1 the server\n"
                       "cannot be reached or refused the login, 2 more than N terminals offline.\n"
                       "\n"
                       "  --fail-if-offline N   exit 2 when more than N terminals are offline\n"
                       "\n";

}  // namespace

// Matching is exact and case-sensitive: "Backup" or "help" both get the overview.
QString text(const QString &command)
{
    // The fallback for an empty, unknown or "help" command.
    const char *body = kOverview;
    if (command == QLatin1String("backup"))
        body = kBackup;
    else if (command == QLatin1String("export-logs"))
        body = kExport;
    else if (command == QLatin1String("list"))
        body = kList;
    else if (command == QLatin1String("task"))
        body = kTask;
    else if (command == QLatin1String("status"))
        body = kStatus;
    // kConnection ends in a single line end, so the extra '\n' puts an empty line before the exit
    // codes; text("task") is thus the task usage, an empty line, the connection section, an empty
    // line, then the codes.
    return QString::fromUtf8(body) + QString::fromUtf8(kConnection) + QLatin1Char('\n')
        + QString::fromUtf8(kExitCodes);
}

}  // namespace ctlhelp
