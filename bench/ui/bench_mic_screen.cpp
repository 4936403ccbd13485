// The microphone page and its settings dialog end to end: the simulator
// serves a generated installation with 5,000 microphones, 5,000 amplifiers and
// 5,000 tasks, the first microphone holding books of 5,000 entries (and as many
// groups and regions to choose from). Timed on the GUI thread:
//   - the page's list request to the table painted (5,000 rows);
//   - "属性" to the dialog painted: the five book fetches, the choices and
//     every table filled (call book, transfer, monitor, plans, regions);
//   - OK with one call-book row changed: the 5,000-entry list text built and
//     committed (the commit's own pause included).
// Printed with the loopback throughput of the same run. Runs offscreen.
//
//   bench_mic_screen [--microphones 5000] [--entries 5000]

#include "BenchSupport.h"
#include "framework/ModalRunner.h"
#include "framework/OvSelectTableCtrl.h"
#include "framework/OvTermTbCtrl.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/regions/OvRegionListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "protocol/OvManageCenter.h"
#include "screens/mic/MicPickList.h"
#include "screens/mic/MicPlanTab.h"
#include "screens/mic/OvM35SettingDialog.h"
#include "screens/mic/OvMicInfoForm.h"
#include "view/ViewRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>

#include <cstdio>

namespace {

using namespace bench;

int tablehelpId(const QTableWidget *table)
{
    return table->item(0, 0)->data(Qt::UserRole).toInt();
}

void report(const char *what, double figure, double limit)
{
    std::printf("%-58s %8.1f ms  (goal %.0f ms) %s\n", what, figure, limit, figure <= limit ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "talkback.dbp.debug=false");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int microphones = 5000;
    int entries = 5000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--microphones"))
            microphones = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--entries"))
            entries = args[i + 1].toInt();
    }
    std::printf("loopback TCP throughput (plain socket pair, 256 MB): %.0f MB/s\n",
                loopbackMBps(256LL << 20));

    Simulator sim(entries,
                  {"--microphones", QString::number(microphones), "--tasks", QString::number(entries),
                   "--mic-books", QString::number(entries)});
    if (!sim.port()) {
        std::fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    OvManageCenter centre;
    // The permission levels the settings button asks for arrive through the view registry.
    ViewRegistry::create(&centre);
    if (!logIn(centre, sim.port())) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }
    OvTermTbCtrl probe;
    pumpUntil([&probe] { return probe.permitted(); }, 15000);
    // The lists the dialog offers, fetched before anything is timed, as a
    // console that has shown those pages has them.
    OvMicListMgr list(&centre);
    OvM26ListMgr m26(&centre);
    OvM48ListMgr m48(&centre);
    OvM37ListMgr m37(&centre);
    OvPlayTermListMgr players(&centre);
    OvMicGroupListMgr groups(&centre);
    OvSsTaskDataMgr tasks(&centre);
    OvRegionListMgr regions(&centre);
    const MicBookSources sources{m26, m48, m37, players, groups, tasks, regions};
    micBookChoicesFrom(sources);

    QElapsedTimer t;
    t.start();
    OvMicInfoForm form(list, [&sources] { return micBookChoicesFrom(sources); });
    form.resize(1280, 720);
    form.show();
    QTableWidget *table = form.table();
    pumpUntil([&] { return table->rowCount() == microphones; }, 60000);
    const double filledMs = ms(t.nsecsElapsed());
    form.grab();
    const double listMs = ms(t.nsecsElapsed());
    // The table's own share: the same cache shown again.
    QElapsedTimer refill;
    refill.start();
    form.slot_showM35List();
    form.grab();
    const double refillMs = ms(refill.nsecsElapsed());
    if (table->rowCount() != microphones) {
        std::fprintf(stderr, "table has %d rows\n", table->rowCount());
        return 1;
    }

    // The first microphone holds the large books; it is the first row.
    // Selecting it fetches its details (a waiting request).
    table->setCurrentCell(0, 0);
    double openMs = 0;
    double buildMs = 0;
    double okMs = 0;
    int callRows = 0;
    int planRows = 0;
    int monitorRows = 0;
    QElapsedTimer open;
    modal::setHook([&](QDialog &d) {
        auto *dialog = qobject_cast<OvM35SettingDialog *>(&d);
        if (!dialog)
            return int(QDialog::Accepted);
        dialog->show();
        dialog->grab();
        openMs = ms(open.nsecsElapsed());
        callRows = dialog->callList()->table()->rowCount();
        monitorRows = dialog->monitorList()->table()->rowCount();
        planRows = dialog->planTab()->chosenTable()->rowCount();
        // One contact checked that was not: the whole call book is committed.
        MicPickList *call = dialog->callList();
        for (int row = 0; row < call->table()->rowCount(); ++row) {
            if (!call->ctrl().isRowSelected(row)) {
                call->ctrl().slot_tableItemClicked(call->table()->item(row, 0));
                break;
            }
        }
        QElapsedTimer b;
        b.start();
        const QByteArray text = dialog->listText(MicBookEntry::CallBook);
        buildMs = ms(b.nsecsElapsed());
        QElapsedTimer ok;
        ok.start();
        dialog->slot_ok_clicked();
        okMs = ms(ok.nsecsElapsed());
        return dialog->result();
    });
    open.start();
    form.settingsButton()->click();
    modal::setHook({});

    // The same opening in its steps.
    {
        const int id = tablehelpId(table);
        QElapsedTimer step;
        step.start();
        const MicFetchedBooks books = MicFetchedBooks::fetch(list, id);
        const double fetchMs = ms(step.nsecsElapsed());
        step.restart();
        MicBookChoices choices = micBookChoicesFrom(sources);
        {
            OvMicListMgr::LockedList locked = list.lockList();
            choices.m35.assign(locked.records().rbegin(), locked.records().rend());
        }
        const double choicesMs = ms(step.nsecsElapsed());
        step.restart();
        OvM35SettingDialog dialog(*list.findCopy(id), books, choices, list);
        const double buildMs2 = ms(step.nsecsElapsed());
        step.restart();
        dialog.show();
        dialog.grab();
        const double paintMs = ms(step.nsecsElapsed());
        std::printf(
            "  opening in steps: five books fetched %.1f ms, choices copied %.1f ms, dialog built %.1f ms,"
            " shown and painted %.1f ms\n",
            fetchMs, choicesMs, buildMs2, paintMs);
        // The commit alone: the request answered, then the pause every commit keeps.
        const QByteArray text = dialog.listText(MicBookEntry::CallBook);
        step.restart();
        const int result = list.commitBook(268, id, text);
        std::printf(
            "  the same %d-token call book committed again: %.1f ms (result %d; 100 ms of it the pause"
            " after every commit)\n",
            int(text.count(' ')) + 1, ms(step.nsecsElapsed()), result);
    }
    std::printf("microphones %d, books of %d entries: call-book table %d rows, monitor table %d rows, "
                "chosen plans %d\n",
                microphones, entries, callRows, monitorRows, planRows);
    report("list request to table painted", listMs, 100);
    std::printf("  table filled after %.1f ms; refill and paint from the cache %.1f ms\n", filledMs,
                refillMs);
    report("settings dialog: books fetched, tables filled, painted", openMs, 300);
    report("OK with a changed call book (text, commit, its pause)", okMs, 200);
    std::printf("  of which the call book's list text: %.1f ms; peak RSS %ld MB\n", buildMs, peakRssMb());
    centre.stopReceiveThread();
    ViewRegistry::create(nullptr);
    return callRows >= entries && planRows == entries ? 0 : 1;
}
