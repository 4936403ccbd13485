/*
 * Runs export-logs. It checks --kind, --out, an optional day range and the encoding, logs in, and
 * asks the server which host holds its log database. A LogExportThread then writes the chosen
 * table to FILE. The main thread waits in an event loop for the export's finish signal, showing
 * percentage progress only when stderr is a terminal. It then joins the thread and maps the finish
 * code to an exit code.
 */
#include "CtlExport.h"

#include "CtlExit.h"
#include "CtlOptions.h"
#include "CtlSession.h"
#include "CtlWait.h"

#include "logs/LogColumns.h"
#include "logs/LogDbAccount.h"
#include "logs/LogExportThread.h"
#include "managers/serverconfig/OvServerConfigMgr.h"

#include <QDateTime>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace ctlexport {

namespace {

void fail(const QString &text)
{
    std::fprintf(stderr, "talkback-ctl export-logs: %s\n", qPrintable(text));
}

// An empty text leaves day unset and still succeeds. Only a non-empty text that is not a valid
// yyyy-MM-dd day fails.
bool parseDay(const QString &text, std::optional<QDate> &day)
{
    if (text.isEmpty())
        return true;
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return false;
    day = d;
    return true;
}

}  // namespace

// Turns whole days into epoch seconds in local time. from is the midnight that starts that day,
// and to is the midnight that starts the next day, so the --to day is included in full. An absent
// bound keeps TimeRange's default.
logdb::TimeRange dayRange(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    logdb::TimeRange range;
    if (from)
        range.from = QDateTime(*from, QTime(0, 0)).toSecsSinceEpoch();
    if (to)
        range.to = QDateTime(to->addDays(1), QTime(0, 0)).toSecsSinceEpoch();
    return range;
}

int run(const CtlOptions &options)
{
    const QString kind = options.value(QStringLiteral("--kind"));
    logdb::Table table;
    if (kind == QLatin1String("talk")) {
        table = logdb::Talk;
    } else if (kind == QLatin1String("terminal")) {
        table = logdb::Term;
    } else if (kind == QLatin1String("user")) {
        table = logdb::User;
    } else {
        fail(QStringLiteral("--kind talk, terminal or user is required"));
        return ctlexit::Usage;
    }
    const QString out = options.value(QStringLiteral("--out"));
    if (out.isEmpty()) {
        fail(QStringLiteral("--out FILE is required"));
        return ctlexit::Usage;
    }
    std::optional<QDate> from;
    std::optional<QDate> to;
    if (!parseDay(options.value(QStringLiteral("--from")), from)
        || !parseDay(options.value(QStringLiteral("--to")), to)) {
        fail(QStringLiteral("--from and --to take a day as YYYY-MM-DD"));
        return ctlexit::Usage;
    }
    // Equal days are allowed and export that single day.
    if (from && to && *from > *to) {
        fail(QStringLiteral("--from %1 lies after --to %2")
                 .arg(from->toString(Qt::ISODate), to->toString(Qt::ISODate)));
        return ctlexit::Usage;
    }
    // Matching ignores case. Without --encoding, the output stays GBK.
    const QString encoding = options.value(QStringLiteral("--encoding")).toLower();
    QByteArray codec = "GBK";
    if (encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8"))
        codec = "UTF-8";
    else if (!encoding.isEmpty() && encoding != QLatin1String("gbk")) {
        fail(QStringLiteral("--encoding takes gbk or utf-8"));
        return ctlexit::Usage;
    }

    CtlSession session(options);
    const int opened = session.open();
    if (opened != ctlexit::Ok) {
        fail(session.error());
        return opened;
    }
    // As the log pages do: the server's "Talk_Log_Server" names the host; a
    // port below 1 means the server keeps no log database of its own.
    auto &config = session.own(std::make_unique<OvServerConfigMgr>(&session.centre()));
    QByteArray logHost;
    if (config.requestLogServer(logHost) < 1 || logHost.isEmpty()) {
        fail(QStringLiteral(
            "the server names no log database (Talk_Log_Server); logs are exported only from one"));
        return ctlexit::Failed;
    }
    // The account's other settings come from the session's config file; only its host is replaced
    // by the server's answer.
    LogDbAccount account = LogDbAccount::fromConfig(session.configPath());
    account.host = QString::fromUtf8(logHost);

    const bool progress = ::isatty(STDERR_FILENO) != 0;
    LogExportThread exporter(out, logdb::exportHeader(table), table, account);
    exporter.setRange(dayRange(from, to));
    exporter.setCodec(codec);
    exporter.setWriteEmpty(true);
    // Stays FileFailed unless finish_signal delivers a code.
    int finish = LogExportThread::FileFailed;
    // Reported on this thread, queued from the export's.
    QObject receiver;
    const QByteArray what = kind.toUtf8();
    QObject::connect(&exporter, &LogExportThread::update_signal, &receiver, [progress, what](long percent) {
        if (progress)
            std::fprintf(stderr, "\rexporting the %s log: %3ld%%", what.constData(), percent);
    });
    // The finish connection is made before start(), so a quickly finishing export cannot emit
    // before anyone listens.
    waitForSignal(0, [&](QEventLoop &loop, bool &signalled) {
        QObject::connect(&exporter, &LogExportThread::finish_signal, &loop, [&](int value) {
            finish = value;
            signalled = true;
            loop.quit();
        });
        exporter.start();
    });
    // Joins the thread before its row and replacement counts are read.
    exporter.wait();
    if (progress)
        std::fputs("\n", stderr);
    // Done and FileFailed have their own messages. Any other code is reported as a failure of the
    // log database.
    switch (finish) {
    case LogExportThread::Done:
        std::printf("%s: %ld rows\n", qPrintable(out), exporter.rowsWritten());
        if (exporter.replacedChars() > 0)
            std::fprintf(stderr,
                         "talkback-ctl export-logs: %ld characters GBK cannot hold were written as \"?\"\n",
                         exporter.replacedChars());
        return ctlexit::Ok;
    case LogExportThread::FileFailed:
        fail(QStringLiteral("%1 cannot be written").arg(out));
        return ctlexit::Failed;
    default:
        fail(QStringLiteral("the log database at %1:%2 failed").arg(account.host).arg(account.port));
        return ctlexit::Failed;
    }
}

}  // namespace ctlexport
