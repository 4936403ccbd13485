// The task pages end to end: the simulator serves 40,000 generated tasks
// (10,000 per category, the timer tasks split over schemes 1 and 2) over
// loopback; the real centre logs in and the pages fill from the list.
// Figures: the manual page painted after the list arrived, the timer page
// switching between its two schemes of 5,000 tasks, 1,000 row updates in
// place, the timer dialog opened on 10,000 terminals and 1,000 regions, and
// how long the GUI thread goes without running its timers while a 100-row
// Start waits on the server. Printed beside the loopback throughput of the
// same run. Runs offscreen.

#include "BenchSupport.h"
#include "framework/ModalRunner.h"
#include "framework/OvTermTbCtrl.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "protocol/OvManageCenter.h"
#include "screens/tasks/OvSsTaskMgrForm.h"
#include "screens/tasks/OvTimerTaskEditDialog.h"
#include "screens/tasks/OvTimerTaskMgrForm.h"
#include "view/OvSchemeStore.h"
#include "view/ViewRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace bench;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

TaskTargets manyTargets(int terminals, int regions)
{
    TaskTargets t;
    t.terminals.reserve(size_t(terminals));
    for (int id = 1; id <= terminals; ++id) {
        OvBaseTerminal term;
        term.id = id;
        term.name = "Player " + QByteArray::number(id);
        t.terminals.push_back(term);
    }
    for (int r = 1; r <= regions; ++r) {
        OvRegion region;
        region.id = r;
        region.name = "Region " + QByteArray::number(r);
        for (int k = 0; k < 10; ++k) {
            OvBaseTerminal m;
            m.id = 1 + (r * 10 + k) % terminals;
            region.members.push_back(m);
        }
        t.regions.push_back(region);
    }
    return t;
}

bool benchPages(Simulator &sim)
{
    OvManageCenter centre;
    ViewRegistry::create(&centre);  // before the login: it takes the levels pushed then
    if (!logIn(centre, sim.port())) {
        std::fprintf(stderr, "login failed\n");
        return false;
    }
    OvTermTbCtrl probe;
    pumpUntil([&probe] { return probe.permitted(); }, 15000);
    // Half the timer tasks into scheme 2: two schemes of 5,000 each.
    sim.writeLines("sql UPDATE soundsource SET timerPlanId=2 WHERE sourceCategory=3 AND sourceId % 8 = 7\n");
    sim.readReplies(1, 20000);
    OvSsTaskDataMgr tasks(&centre);  // asks for the list at once
    OvSchemeStore schemes(&centre);
    schemes.schemeList(0);
    pumpUntil([&] { return schemes.schemeList(0).has_value() && tasks.copyList().size() >= 40000; }, 60000);
    if (tasks.copyList().size() < 40000) {
        std::fprintf(stderr, "only %zu tasks\n", tasks.copyList().size());
        return false;
    }
    TaskDialogSources none;
    OvSsTaskMgrForm manual(tasks, 2, none);
    manual.resize(1300, 700);
    manual.show();

    // The list again: from the request to the page painted (the list of
    // 40,000 rows crosses loopback and is parsed on the way), and the page's
    // own share after the list is cached: refill from the cache and paint.
    std::vector<double> requestToPaint;
    std::vector<double> listToPaint;
    for (int i = 0; i < 5; ++i) {
        manual.table()->setRowCount(0);
        QElapsedTimer t;
        t.start();
        tasks.fetchList();  // the page refills on gotTaskList, during or after the wait
        pumpUntil([&] { return manual.table()->rowCount() == 10000; }, 30000);
        manual.grab();
        requestToPaint.push_back(ms(t.nsecsElapsed()));
        QElapsedTimer p;
        p.start();
        manual.slot_showTaskList();
        manual.grab();
        listToPaint.push_back(ms(p.nsecsElapsed()));
    }
    std::printf("manual page, 10000 of 40000 tasks: list request to page painted  median %.1f ms;"
                " list in the cache to page filled and painted  median %.1f ms  max %.1f ms\n",
                median(requestToPaint), median(listToPaint),
                *std::max_element(listToPaint.begin(), listToPaint.end()));

    // 1,000 changed tasks rewritten in place.
    QElapsedTimer u;
    u.start();
    int updated = 0;
    for (const SoundSourceTask &t : tasks.copyList()) {
        if (t.category != 2)
            continue;
        manual.slot_updateTaskRow(t.id);
        if (++updated == 1000)
            break;
    }
    manual.grab();
    std::printf("manual page: %d row updates in place + paint %.1f ms\n", updated, ms(u.nsecsElapsed()));

    OvTimerTaskMgrForm timer(tasks, schemes, none);
    timer.resize(1300, 700);
    timer.show();
    std::vector<double> switches;
    std::vector<double> fills;
    for (int i = 0; i < 6; ++i) {
        QElapsedTimer s;
        s.start();
        timer.slot_showSchemeTasks(i % 2 ? 1 : 2);
        fills.push_back(ms(s.nsecsElapsed()));
        timer.grab();
        switches.push_back(ms(s.nsecsElapsed()));
    }
    std::printf("timer page: refill alone  median %.1f ms\n", median(fills));
    std::printf("timer page: switch between schemes of %d tasks, refill + sort + paint  median %.1f ms  max "
                "%.1f ms\n",
                timer.table()->rowCount(), median(switches),
                *std::max_element(switches.begin(), switches.end()));

    // A 100-row Start: the GUI thread's timers keep running while each request waits.
    int dialogs = 0;
    const modal::Hook previous = modal::setHook([&dialogs](QDialog &) {
        ++dialogs;
        return int(QDialog::Accepted);
    });
    QTableWidget *table = manual.table();
    table->clearSelection();
    for (int row = 0; row < 100; ++row)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QElapsedTimer gap;
    qint64 worstGapNs = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        worstGapNs = std::max(worstGapNs, gap.nsecsElapsed());
        gap.restart();
    });
    ticker.start();
    gap.start();
    QElapsedTimer all;
    all.start();
    manual.slot_startTaskClicked();
    const double startMs = ms(all.nsecsElapsed());
    ticker.stop();
    modal::setHook(previous);
    pumpUntil(
        [&] {
            int running = 0;
            for (int row = 0; row < 100; ++row)
                running += table->item(row, 4)->data(256).toInt() == SoundSourceTask::Running;
            return running == 100;
        },
        10000);
    int running = 0;
    for (int row = 0; row < 100; ++row)
        running += table->item(row, 4)->data(256).toInt() == SoundSourceTask::Running;
    std::printf("manual page: Start of 100 rows %.1f ms in all (%d rows then running, %d message boxes), "
                "longest GUI timer gap %.1f ms\n",
                startMs, running, dialogs, ms(worstGapNs));
    centre.stopReceiveThread();
    ViewRegistry::create(nullptr);
    return updated == 1000 && !listToPaint.empty();
}

void benchDialog()
{
    const TaskTargets targets = manyTargets(10000, 1000);
    SoundSourceTask task;
    task.id = 5;
    task.category = 3;
    task.timerPlanId = 1;
    std::vector<qint32> members;
    for (int id = 1; id <= 10000; id += 100)
        members.push_back(id);
    task.setTerminals(members);
    task.setExecTimes({{30600, "a"}, {43200, "b"}});
    std::vector<double> opens;
    for (int i = 0; i < 5; ++i) {
        SoundSourceTask copy = task;
        QElapsedTimer t;
        t.start();
        OvTimerTaskEditDialog dialog(copy, targets, nullptr);
        dialog.show();
        dialog.grab();
        opens.push_back(ms(t.nsecsElapsed()));
    }
    std::printf("timer dialog, 10000 terminals and 1000 regions: open + paint  median %.1f ms  max %.1f ms\n",
                median(opens), *std::max_element(opens.begin(), opens.end()));
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "talkback.dbp.debug=false");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("loopback TCP throughput (plain socket pair, 256 MB): %.0f MB/s\n",
                loopbackMBps(256LL << 20));
    Simulator sim(100, {"--tasks", "40000", "--task-second-ms", "100000"});
    if (!sim.port()) {
        std::fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    if (!benchPages(sim))
        return 1;
    benchDialog();
    std::printf("peak RSS: %ld MB\n", peakRssMb());
    return 0;
}
