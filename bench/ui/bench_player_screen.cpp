// The player page end to end: the simulator serves a generated installation
// over loopback, the real centre logs in, and the page asks for the list and
// fills its table; the figure is from the list request to the table painted
// (a grab of the page). Then 1,000 change pushes are applied to the rows of a
// 10,000-row table, and the table's filter and header sorts are timed at each
// size. Printed with plain loopback throughput measured in the
// same run and the peak RSS of this process. Runs offscreen.
//
//   bench_player_screen [--sizes 10000,100000]

#include "BenchSupport.h"
#include "framework/TableComfort.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "protocol/OvManageCenter.h"
#include "screens/terminals/OvPlayerInfoForm.h"
#include "screens/terminals/OvPlayerTableCtrl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace bench;

bool benchScreen(int terminals)
{
    Simulator sim(terminals);
    if (!sim.port()) {
        std::fprintf(stderr, "simulator with %d terminals did not start\n", terminals);
        return false;
    }
    OvManageCenter centre;
    if (!logIn(centre, sim.port())) {
        std::fprintf(stderr, "login failed\n");
        return false;
    }
    OvPlayTermListMgr list(&centre);
    // Built with its list request, as the main window builds it.
    QElapsedTimer t;
    t.start();
    OvPlayerInfoForm form(list);
    form.resize(1280, 720);
    form.show();
    const double requestMs = ms(t.nsecsElapsed());
    const QAbstractItemModel *table = form.table()->model();
    while (table->rowCount() != terminals && t.elapsed() < 60000)
        QCoreApplication::processEvents();
    const double filledMs = ms(t.nsecsElapsed());
    const QPixmap painted = form.grab();
    const double paintedMs = ms(t.nsecsElapsed());
    if (table->rowCount() != terminals || painted.isNull()) {
        std::fprintf(stderr, "table has %d rows\n", table->rowCount());
        return false;
    }
    // Warm runs: the page asks again (the table is rebuilt by gotPlayTermList,
    // which is dispatched while the request waits or right after).
    const long filledRssMb = currentRssMb();
    std::vector<double> warm;
    std::vector<double> warmCpu;
    for (int i = 0; i < 5; ++i) {
        int rebuilt = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&list, &OvPlayTermListMgr::gotPlayTermList, &form, [&rebuilt] { ++rebuilt; });
        QElapsedTimer w;
        const qint64 cpu0 = processCpuNs();
        w.start();
        list.fetchList();
        while (rebuilt == 0 && w.elapsed() < 60000)
            QCoreApplication::processEvents();
        QObject::disconnect(counting);
        form.grab();
        warm.push_back(ms(w.nsecsElapsed()));
        warmCpu.push_back(ms(processCpuNs() - cpu0));
    }
    std::sort(warm.begin(), warm.end());
    std::sort(warmCpu.begin(), warmCpu.end());
    std::printf(
        "screen %6d rows: warm list request to table painted  min %8.1f ms  median %8.1f ms  max %8.1f ms"
        "  (console CPU median %.1f ms)\n",
        terminals, warm.front(), warm[warm.size() / 2], warm.back(), warmCpu[warmCpu.size() / 2]);
    // The table's own share: the same cache shown again.
    QElapsedTimer f;
    const qint64 refillCpu0 = processCpuNs();
    f.start();
    form.showTerminals();
    form.grab();
    const double refillMs = ms(f.nsecsElapsed());
    const double refillCpuMs = ms(processCpuNs() - refillCpu0);
    std::printf(
        "screen %6d rows: list request to table filled %8.1f ms (request answered and cached %.1f ms),"
        " painted %8.1f ms; refill + paint from the cache %.1f ms (CPU %.1f ms)\n",
        terminals, filledMs, requestMs, paintedMs, refillMs, refillCpuMs);
    // Where the memory goes: the page filled once, then the peak over the
    // warm requests (answer body, old and new records, old and new cells).
    std::printf("screen %6d rows: RSS with the table filled %ld MB, peak RSS %ld MB, now %ld MB held,"
                " %ld MB in use\n",
                terminals, filledRssMb, peakRssMb(), currentRssMb(), trimmedRssMb());

    // The stages of one more request apart: the receive thread reads,
    // parses and caches the answer (the old records still held), then the
    // GUI thread refills and paints the table. Each peak is over the memory
    // in use before it.
    {
        const long inUse = trimmedRssMb();
        restartPeakRss();
        int rebuilt = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&list, &OvPlayTermListMgr::gotPlayTermList, &form, [&rebuilt] { ++rebuilt; });
        list.fetchList();
        const long cachedPeak = stagePeakRssMb();
        const long cached = currentRssMb();
        restartPeakRss();
        QElapsedTimer w;
        w.start();
        while (rebuilt == 0 && w.elapsed() < 60000)
            QCoreApplication::processEvents();
        QObject::disconnect(counting);
        form.grab();
        const long shownPeak = stagePeakRssMb();
        std::printf(
            "memory %6d rows: %ld MB in use; answer read, parsed and cached: peak %ld MB (+%ld), then %ld MB;"
            " table refilled and painted: peak %ld MB (+%ld), then %ld MB in use\n",
            terminals, inUse, cachedPeak, cachedPeak - inUse, cached, shownPeak, shownPeak - cached,
            trimmedRssMb());
    }

    // The table comforts on the page's own table: the filter field taking
    // its focus (the rows' texts read), typed characters and clearing, and
    // header sorts. Each step until the page is painted again.
    if (TableComfort *comfort = TableComfort::of(form.table())) {
        const auto step = [&form, terminals](const char *what, const std::function<void()> &work) {
            QElapsedTimer w;
            const qint64 cpu0 = threadCpuNs();
            w.start();
            work();
            const qint64 appliedNs = w.nsecsElapsed();
            form.grab();
            std::printf("comfort %6d rows: %-34s %8.1f ms wall %8.1f ms GUI-thread CPU (applied %.1f ms, then"
                        " painted)\n",
                        terminals, what, ms(w.nsecsElapsed()), ms(threadCpuNs() - cpu0), ms(appliedNs));
        };
        const auto filter = [comfort](const QString &text) {
            comfort->setFilterText(text);
            comfort->applyPending();
        };
        step("filter field focused (texts read)", [comfort] { comfort->prepareFilter(); });
        step("filter \"1\" typed (goal 50 ms)", [&] { filter(QStringLiteral("1")); });
        step("filter \"12\" typed (goal 50 ms)", [&] { filter(QStringLiteral("12")); });
        step("filter \"10.0\" typed (goal 50 ms)", [&] { filter(QStringLiteral("10.0")); });
        step("filter cleared (goal 50 ms)", [&] { filter(QString()); });
        step("sorted by name (goal 300 ms)",
             [comfort] { comfort->sortBy(OvPlayerTableCtrl::NameColumn, TableComfort::Sort::Ascending); });
        step("sorted by address (goal 300 ms)",
             [comfort] { comfort->sortBy(OvPlayerTableCtrl::IpColumn, TableComfort::Sort::Ascending); });
        step("sorted by id, descending (goal 300 ms)",
             [comfort] { comfort->sortBy(OvPlayerTableCtrl::IdColumn, TableComfort::Sort::Descending); });
        step("back to the page's order (goal 300 ms)",
             [comfort] { comfort->sortBy(OvPlayerTableCtrl::IdColumn, TableComfort::Sort::PageOrder); });
    }

    if (terminals != 10000) {
        centre.stopReceiveThread();
        return true;
    }

    // 1,000 change pushes, one row each; the GUI thread runs one updateTer per row.
    constexpr int kChanges = 1000;
    int seen = 0;
    QObject::connect(&list, &OvPlayTermListMgr::playTermChanged, &form, [&seen](int) { ++seen; });
    sim.writeLines(volumeChangeLines(kChanges));
    const qint64 guiNs = pumpUntil([&seen] { return seen >= kChanges; });
    QElapsedTimer g;
    g.start();
    form.grab();
    const double paintMs = ms(g.nsecsElapsed());
    const QModelIndex cell = table->index(form.tableCtrl().rowOf(lastChangedId(kChanges)), 3);
    const bool applied = cell.data().toString() == QString::number(lastChangedVolume(kChanges));
    std::printf("changes %d on %d rows: GUI thread %.2f ms in all (rows patched, events dispatched), "
                "paint after them %.2f ms, last row %s, control replies %d\n",
                seen, terminals, ms(guiNs), paintMs, applied ? "shows its value" : "NOT updated",
                sim.readReplies(kChanges, 10000));
    centre.stopReceiveThread();
    return applied;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_LOGGING_RULES", "talkback.dbp.debug=false");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes{10000, 100000};
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &s : args[i + 1].split(','))
                sizes.append(s.toInt());
        }
    }
    std::printf("loopback TCP throughput (plain socket pair, 256 MB): %.0f MB/s\n",
                loopbackMBps(256LL << 20));
    for (const int n : sizes) {
        if (!benchScreen(n))
            return 1;
    }
    std::printf("peak RSS of the console side: %ld MB\n", peakRssMb());
    return 0;
}
