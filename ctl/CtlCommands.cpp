/*
 * Runs the list, task and status commands. Each one checks its words and options, opens a
 * CtlSession (returning its exit code on failure), fetches from the server and prints to stdout,
 * with errors on stderr. list renders one table in the chosen format. task looks the task up in
 * the fetched list before starting or stopping it. status sums offline terminals across the device
 * families and compares the sum with an optional limit.
 */
#include "CtlCommands.h"

#include "CtlExit.h"
#include "CtlLists.h"
#include "CtlOptions.h"
#include "CtlSession.h"

#include "managers/tasks/OvSsTaskDataMgr.h"
#include "protocol/RequestResult.h"

#include <cstdio>

namespace ctlcommands {

namespace {

void fail(const char *command, const QString &text)
{
    std::fprintf(stderr, "talkback-ctl %s: %s\n", command, qPrintable(text));
}

}  // namespace

// Needs exactly one word naming one of ctllists::families(). Argument errors are reported before
// any connection is made.
int list(const CtlOptions &options)
{
    if (options.words.size() != 1) {
        fail("list", QStringLiteral("name one list: %1").arg(ctllists::families().join(QLatin1Char(' '))));
        return ctlexit::Usage;
    }
    const QString family = options.words.first();
    if (!ctllists::families().contains(family)) {
        fail("list",
             QStringLiteral("unknown list %1 (one of: %2)")
                 .arg(family, ctllists::families().join(QLatin1Char(' '))));
        return ctlexit::Usage;
    }
    // --format is optional. A value parseFormat does not take is a usage error.
    CtlTable::Format format = CtlTable::Format::Table;
    if (options.has(QStringLiteral("--format"))
        && !CtlTable::parseFormat(options.value(QStringLiteral("--format")), format)) {
        fail("list", QStringLiteral("--format takes table, csv or json"));
        return ctlexit::Usage;
    }
    CtlSession session(options);
    const int opened = session.open();
    if (opened != ctlexit::Ok) {
        fail("list", session.error());
        return opened;
    }
    CtlTable table;
    QString error;
    if (ctllists::fetch(session, family, table, error) != Done) {
        fail("list", error);
        return ctlexit::Failed;
    }
    const QByteArray text = table.render(format);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    return ctlexit::Ok;
}

int task(const CtlOptions &options)
{
    const QString action = options.words.value(0);
    bool ok = false;
    // toInt also fails when the second word is missing, so this one check covers a non-numeric id,
    // a wrong word count and an unknown action.
    const int id = options.words.value(1).toInt(&ok);
    if (options.words.size() != 2 || (action != QLatin1String("start") && action != QLatin1String("stop"))
        || !ok) {
        fail("task", QStringLiteral("give start or stop and the task's id"));
        return ctlexit::Usage;
    }
    CtlSession session(options);
    const int opened = session.open();
    if (opened != ctlexit::Ok) {
        fail("task", session.error());
        return opened;
    }
    auto &tasks = session.own(std::make_unique<OvSsTaskDataMgr>(&session.centre()));
    // The list is fetched first so the request is sent with the server's own copy of the task. An
    // unknown id fails before anything is sent.
    const int listed = tasks.fetchList();
    if (listed != Done) {
        fail("task",
             QStringLiteral("the task list could not be fetched: %1").arg(ctlexit::resultText(listed)));
        return ctlexit::Failed;
    }
    const std::optional<SoundSourceTask> found = tasks.findCopy(id);
    if (!found) {
        fail("task", QStringLiteral("the server has no task %1").arg(id));
        return ctlexit::Failed;
    }
    const int result = tasks.send(*found, action == QLatin1String("start") ? 3 : 4);
    // The server's stated reason is preferred. Without one, the result code is shown as text.
    if (result != Done) {
        const QByteArray why = tasks.lastRefusal();
        fail("task",
             QStringLiteral("%1 of task %2 failed: %3")
                 .arg(action)
                 .arg(id)
                 .arg(why.isEmpty() ? ctlexit::resultText(result) : QString::fromUtf8(why)));
        return ctlexit::Failed;
    }
    std::printf("task %d (%s): %s\n", id, found->name.constData(),
                action == QLatin1String("start") ? "started" : "stopped");
    return ctlexit::Ok;
}

int status(const CtlOptions &options)
{
    // With no limit set, status never reports CRITICAL. A limit of 0 is allowed and is exceeded by
    // any offline terminal.
    std::optional<int> limit;
    if (options.has(QStringLiteral("--fail-if-offline"))) {
        bool ok = false;
        const int n = options.value(QStringLiteral("--fail-if-offline")).toInt(&ok);
        if (!ok || n < 0) {
            fail("status", QStringLiteral("--fail-if-offline takes a number of terminals from 0"));
            return ctlexit::Usage;
        }
        limit = n;
    }
    CtlSession session(options);
    const int opened = session.open();
    if (opened != ctlexit::Ok) {
        // A monitoring system shows the first line: it says what is wrong.
        std::printf("TALKBACK UNREACHABLE - %s\n", qPrintable(session.error()));
        return opened;
    }
    struct Count
    {
        QString family;
        int total = 0;
        int offline = 0;
    };
    std::vector<Count> counts;
    int total = 0;
    int offline = 0;
    // If any family cannot be fetched, the whole status is UNKNOWN with exit Failed, rather than a
    // partial count.
    for (const QString &family : ctllists::deviceFamilies()) {
        CtlTable table;
        QString error;
        if (ctllists::fetch(session, family, table, error) != Done) {
            std::printf("TALKBACK UNKNOWN - %s\n", qPrintable(error));
            return ctlexit::Failed;
        }
        Count c{family, int(table.rows.size()), 0};
        const int statusColumn = table.columns.indexOf(QStringLiteral("status"));
        // A row counts as offline when its status column reads as the integer 0.
        for (const auto &row : table.rows)
            c.offline += row.value(statusColumn).toInt() == 0 ? 1 : 0;
        total += c.total;
        offline += c.offline;
        counts.push_back(c);
    }
    // Only strictly more than the limit is critical. With --fail-if-offline 2, two offline
    // terminals print OK, while three print CRITICAL and exit with Threshold.
    const bool exceeded = limit && offline > *limit;
    QString summary = QStringLiteral("TALKBACK %1 - %2 of %3 terminals offline")
                          .arg(exceeded ? QStringLiteral("CRITICAL") : QStringLiteral("OK"))
                          .arg(offline)
                          .arg(total);
    if (limit)
        summary += QStringLiteral(" (limit %1)").arg(*limit);
    std::printf("%s\n", qPrintable(summary));
    // One line per device family follows the summary line, in fetch order.
    for (const Count &c : counts)
        std::printf("%-10s %6d total %6d offline\n", qPrintable(c.family), c.total, c.offline);
    return exceeded ? ctlexit::Threshold : ctlexit::Ok;
}

}  // namespace ctlcommands
