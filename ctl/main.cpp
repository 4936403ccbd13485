// talkback-ctl: the console's protocol, managers, file channel and log
// code without a window, for cron jobs, timers and monitoring.
#include "CtlBackup.h"
#include "CtlCommands.h"
#include "CtlExit.h"
#include "CtlExport.h"
#include "CtlHelp.h"
#include "CtlOptions.h"

#include "config/AppFiles.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextCodec>
#include <QTranslator>

#include <cstdio>

int main(int argc, char **argv)
{
    // The protocol log is for developers; a cron job or the journal gets
    // the command's own lines only (QT_LOGGING_RULES still turns it on).
    QLoggingCategory::setFilterRules(QStringLiteral("talkback.dbp.debug=false"));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("talkback-ctl"));
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // The log columns and talk types are named in the export as the
    // console's pages name them.
    QTranslator console;
    if (console.load(appfiles::locate(QStringLiteral("translate/zh.qm"))))
        QCoreApplication::installTranslator(&console);

    const CtlOptions options = CtlOptions::parse(QCoreApplication::arguments());
    if (options.version) {
        std::printf("talkback-ctl %s\n", TALKBACK_VERSION);
        return ctlexit::Ok;
    }
    if (options.help || options.command == QLatin1String("help")) {
        const QString command =
            options.command == QLatin1String("help") ? options.words.value(0) : options.command;
        std::fputs(qPrintable(ctlhelp::text(command)), stdout);
        return ctlexit::Ok;
    }
    if (!options.error.isEmpty() || options.command.isEmpty()) {
        std::fprintf(stderr, "talkback-ctl: %s\n",
                     qPrintable(options.error.isEmpty() ? QStringLiteral("no command") : options.error));
        std::fputs("Try talkback-ctl --help.\n", stderr);
        return ctlexit::Usage;
    }
    if (options.command == QLatin1String("backup"))
        return ctlbackup::run(options);
    if (options.command == QLatin1String("export-logs"))
        return ctlexport::run(options);
    if (options.command == QLatin1String("list"))
        return ctlcommands::list(options);
    if (options.command == QLatin1String("task"))
        return ctlcommands::task(options);
    return ctlcommands::status(options);
}
