// The overview over a large installation: the simulator serves 100,000
// generated terminals (and about 1,000 of each other family) and 10,000
// tasks over loopback; the real centre logs in and the list managers fetch.
// Figures: the overview model built from the cached lists and the page
// painted; a burst of 1,000 status pushes until the tiles and the event
// list show them (GUI-thread time spent in event processing); the memory
// the event list holds for 10,000 events. Printed beside the loopback
// throughput of the same run. Runs offscreen. (The capture boxes are left
// out: their holder is bound by the start-up's view registry.)

#include "BenchSupport.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "managers/tts/OvTtsListMgr.h"
#include "overview/EventLog.h"
#include "overview/OverviewModel.h"
#include "protocol/OvManageCenter.h"
#include "screens/overview/FamilyTile.h"
#include "screens/overview/OvOverviewForm.h"
#include "view/OvSchemeStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace bench;

// Takes the vector by value so sorting leaves the caller's figures alone; returns the element at
// size/2, so five runs give the third smallest and an even count gives the upper middle one. It
// needs at least one value.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Bytes the glibc allocator currently has handed out, so the difference of two readings is what
// was allocated and not freed between them.
size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// Fills a fresh event list to its capacity and reports the heap growth, which covers the list
// object and everything its events hold. The log is still alive when the second reading is taken.
void eventMemory()
{
    const size_t before = heapInUse();
    auto log = std::make_unique<EventLog>();
    for (int i = 0; i < EventLog::kCapacity; ++i) {
        OverviewEvent e;
        // A fixed base plus the index gives every event a distinct, increasing time.
        e.msecs = 1765600000000 + i;
        e.kind = OverviewEvent::Offline;
        e.family = 0;
        e.id = i;
        // Eight CJK characters at three UTF-8 bytes each plus one digit (0 to 8) make the 25 bytes
        // the report names.
        e.name = QString::fromUtf8("教学楼%1层走廊功放").arg(i % 9).toUtf8();
        log->append(std::move(e));
    }
    const size_t after = heapInUse();
    std::printf("event list, %d events (a 25-byte name each): %.2f MB of heap\n", log->size(),
                double(after - before) / (1024.0 * 1024.0));
}

bool benchOverview(Simulator &sim)
{
    OvManageCenter centre;
    if (!logIn(centre, sim.port())) {
        std::fprintf(stderr, "login failed\n");
        return false;
    }
    OvPlayTermListMgr player(&centre);
    OvMicListMgr mic(&centre);
    OvM26ListMgr m26(&centre);
    OvM48ListMgr m48(&centre);
    OvM37ListMgr m37(&centre);
    OvTtsListMgr tts(&centre);
    OvFAlarmListMgr fAlarm(&centre);
    OvSsTaskDataMgr tasks(&centre);
    OvSchemeStore schemes(&centre);
    OverviewSources sources;
    sources.player = &player;
    sources.mic = &mic;
    sources.m26 = &m26;
    sources.m48 = &m48;
    sources.m37 = &m37;
    sources.tts = &tts;
    sources.fAlarm = &fAlarm;
    sources.tasks = &tasks;
    sources.schemes = &schemes;
    {
        // Scoped so this model is gone before timing starts; it only triggers the list fetches,
        // which stay cached in the managers that the timed models read.
        OverviewModel fetcher(sources);
        fetcher.fetchMissing();
        // Waits up to 120 s for all 100,000 players, the fire-alarm list and at least 10,000
        // tasks; a timeout falls through to the count check below.
        pumpUntil(
            [&] {
                return fetcher.counts(DeviceFamily::Player).total == 100000
                    && fetcher.listed(DeviceFamily::FAlarm) && tasks.copyList().size() >= 10000;
            },
            120000);
        if (fetcher.counts(DeviceFamily::Player).total != 100000) {
            std::fprintf(stderr, "only %d terminals\n", fetcher.counts(DeviceFamily::Player).total);
            return false;
        }
    }

    // The lists are cached: the overview built from them and painted.
    std::vector<double> modelMs;
    std::vector<double> pageMs;
    std::vector<double> totalMs;
    std::vector<double> cpuMs;
    std::unique_ptr<OverviewModel> model;
    std::unique_ptr<OvOverviewForm> form;
    for (int i = 0; i < 5; ++i) {
        // The form is released before the model it was built from.
        form.reset();
        model.reset();
        // CPU time of this thread, the GUI thread, taken beside the wall clock.
        const qint64 cpu = threadCpuNs();
        QElapsedTimer t;
        t.start();
        model = std::make_unique<OverviewModel>(sources);
        const qint64 built = t.nsecsElapsed();
        form = std::make_unique<OvOverviewForm>(*model, overviewnav::Opener(), [] { return LogDbAccount(); });
        form->resize(1180, 640);
        form->show();
        // Grabbing forces the offscreen page to paint, so painting is inside the timed span.
        form->grab();
        const qint64 painted = t.nsecsElapsed();
        modelMs.push_back(ms(built));
        pageMs.push_back(ms(painted - built));
        totalMs.push_back(ms(painted));
        cpuMs.push_back(ms(threadCpuNs() - cpu));
    }
    std::printf("overview of 100000 terminals and %zu tasks (%d alarms), lists cached to page painted:"
                " median %.1f ms (model %.1f ms, page %.1f ms), GUI-thread CPU %.1f ms, max %.1f ms\n",
                tasks.copyList().size(), model->alarmCount(), median(totalMs), median(modelMs),
                median(pageMs), median(cpuMs), *std::max_element(totalMs.begin(), totalMs.end()));

    // 1,000 status pushes at once: terminals going offline.
    QByteArray lines;
    std::vector<int> ids;
    const std::vector<OvTerminal> players = player.snapshot().value_or(std::vector<OvTerminal>());
    for (const OvTerminal &t : players) {
        // Only terminals not already at status 0 are taken, at most the first 1,000, so every line
        // changes a state; each line sets its terminal to 0.
        if (t.status != 0 && ids.size() < 1000) {
            ids.push_back(t.id);
            lines += "status " + QByteArray::number(t.id) + " 0\n";
        }
    }
    const int offlineBefore = model->counts(DeviceFamily::Player).offline;
    const qint64 eventsBefore = model->events().appended();
    FamilyTile *tile = form->tile(DeviceFamily::Player);
    // The tile's target, e.g. 200 offline before plus 1,000 pushes gives 1,200.
    const int wanted = offlineBefore + int(ids.size());
    QElapsedTimer wall;
    wall.start();
    sim.writeLines(lines);
    // CPU is counted from after the lines are written, while the wall clock started before
    // writing.
    const qint64 cpu = threadCpuNs();
    const qint64 gui = pumpUntil(
        [&] {
            // Done only when the tile shows the new offline count, the event view has rows and
            // exactly one event per push was appended.
            return tile->counts().offline == wanted && form->eventList()->model()->rowCount() > 0
                && model->events().appended() == eventsBefore + qint64(ids.size());
        },
        60000);
    const qint64 guiCpu = threadCpuNs() - cpu;
    form->grab();
    std::printf(
        "burst of %zu status pushes to tiles and event list shown: %.1f ms of GUI-thread time in event"
        " processing, GUI-thread CPU %.1f ms (%.0f ms wall, pushes crossing loopback included)%s\n",
        ids.size(), ms(gui), ms(guiCpu), ms(wall.nsecsElapsed()),
        tile->counts().offline == wanted ? "" : " INCOMPLETE");
    // Drains the simulator's replies to the pushes, waiting up to 60 s; the count is not checked.
    sim.readReplies(int(ids.size()), 60000);
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "talkback.dbp.debug=false");
    QApplication app(argc, argv);
    std::printf("loopback TCP throughput (plain socket pair, 256 MB): %.0f MB/s\n",
                loopbackMBps(256LL << 20));
    // Measured before the simulator and login so their allocations stay out of the heap
    // difference.
    eventMemory();
    // 100,000 terminals and 10,000 tasks, the sizes benchOverview waits for and checks.
    Simulator sim(100000, {"--tasks", "10000"});
    if (sim.port() == 0) {
        std::fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    return benchOverview(sim) ? 0 : 1;
}
