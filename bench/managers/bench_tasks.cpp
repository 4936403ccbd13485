// The sound-source task list end to end: the simulator serves 10,000 generated
// tasks, the real centre logs in, and the task list manager fetches
// "select * from soundsource" until its cache is filled. Then 1,000
// "SqlConfig_soundsource" pushes are applied, with the GUI thread's share
// measured. Last, a task document of 10,000 "Task" elements is parsed.
// Printed beside plain loopback throughput of the same run.
//
//   bench_tasks [--tasks 10000] [--repeat N] [--document-only]

#include "BenchSupport.h"
#include "managers/tasks/OvPlayTaskManage.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/tasks/TaskDocumentReader.h"
#include "managers/tasks/TaskXmlReader.h"
#include "protocol/OvManageCenter.h"
#include "util/BodyParsers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using namespace bench;

// Starts a simulator with `tasks` generated tasks and logs the centre in. It times `repeat`
// blocking fetchList calls, and each one must return 0 and leave exactly `tasks` rows, or the
// function fails at once. It then times 1,000 pushes, and the result says whether the slot found a
// record for all 1,000 of them.
bool benchTaskList(int tasks, int repeat)
{
    Simulator sim(100, {"--tasks", QString::number(tasks)});
    if (!sim.port()) {
        std::fprintf(stderr, "simulator with %d tasks did not start\n", tasks);
        return false;
    }
    OvManageCenter centre;
    if (!logIn(centre, sim.port())) {
        std::fprintf(stderr, "login failed\n");
        return false;
    }
    OvSsTaskDataMgr list(&centre);
    std::vector<double> times;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        // Each sample is the wall time of fetchList alone. The rows are counted with copyList
        // after the timer is read, so the copy is not part of the figure.
        const int result = list.fetchList();
        times.push_back(ms(t.nsecsElapsed()));
        const size_t rows = list.copyList().size();
        if (result != 0 || rows != size_t(tasks)) {
            std::fprintf(stderr, "fetchList gave %d with %zu rows\n", result, rows);
            return false;
        }
        // Anything queued to the GUI thread during this fetch is handled here, before the next
        // fetch starts.
        QCoreApplication::processEvents();
    }
    // After sorting, front, middle and back are the min, median and max. With the default repeat
    // of 5 the median is times[2]. main keeps repeat at 1 or more, so front() always has an
    // element.
    std::sort(times.begin(), times.end());
    std::printf("tasks %d: list request to cache filled  min %.1f ms  median %.1f ms  max %.1f ms"
                "  (includes the 10 ms pause; goal 100 ms)\n",
                tasks, times.front(), times[times.size() / 2], times.back());

    constexpr int kChanges = 1000;
    int seen = 0;
    qint64 slotNs = 0;
    // `list` is the receiver context, so emissions from another thread are queued and only run
    // inside the processEvents loop below. A push counts only if findCopy still resolves its id.
    QObject::connect(&list, &OvSsTaskDataMgr::taskChanged, &list, [&](int id) {
        QElapsedTimer s;
        s.start();
        if (list.findCopy(id))
            ++seen;
        slotNs += s.nsecsElapsed();
    });
    QByteArray lines;
    // The ids follow 1 + (i * 7) % tasks, so they stay within 1..tasks. With 10,000 tasks, i = 0
    // gives 1, i = 1 gives 8, and i = 1429 gives (10003 % 10000) + 1 = 4. The volumes run 0..99.
    for (int i = 0; i < kChanges; ++i)
        lines += "set soundsource " + QByteArray::number(1 + (i * 7) % tasks) + " playVol "
            + QByteArray::number(i % 100) + "\n";
    QElapsedTimer wall;
    wall.start();
    sim.writeLines(lines);
    qint64 guiNs = 0;
    // The loop stops when all pushes are seen or after 30 s. guiNs adds up only the processEvents
    // time and leaves out the 200 µs sleeps, so it measures the GUI thread's work rather than the
    // waiting.
    while (seen < kChanges && wall.elapsed() < 30000) {
        QElapsedTimer g;
        g.start();
        QCoreApplication::processEvents();
        guiNs += g.nsecsElapsed();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const int replies = sim.readReplies(kChanges, 10000);
    std::printf(
        "changes %d on %d tasks: last applied after %.1f ms (simulator pace), GUI thread %.2f ms in all "
        "(slots %.2f ms; goal 20 ms), control replies %d\n",
        seen, tasks, ms(wall.nsecsElapsed()), ms(guiNs), ms(slotNs), replies);
    // The receive thread is stopped before `list`, `centre` and `sim` are destroyed at the end of
    // this scope.
    centre.stopReceiveThread();
    return seen == kChanges;
}

// The machine may be shared: the load beside the figures says how much.
QByteArray loadAverage()
{
    // Returns the first three space-separated fields of /proc/loadavg, which are the 1, 5 and 15
    // minute load averages. It returns "unknown" if the file cannot be opened.
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return file.readAll().split(' ').mid(0, 3).join(' ');
}

struct Timing
{
    double wall;
    double cpu;
};

// Median wall and thread CPU time of `runs` calls of `run`.
template <typename Run> Timing medianOf(int runs, Run run)
{
    // Wall and CPU times are sorted separately, so the two medians can come from different runs.
    // With kRuns = 9 both come from index 4.
    std::vector<double> wall, cpu;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        // The CPU reading starts after the wall timer and ends before it, so the CPU window lies
        // inside the wall window.
        const qint64 cpuStart = threadCpuNs();
        run();
        cpu.push_back(ms(threadCpuNs() - cpuStart));
        wall.push_back(ms(t.nsecsElapsed()));
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

// Builds a document of `tasks` Task elements that all have the same shape: exec, files, TtsInfo
// and terminals children. It checks once that the streaming reader yields every element, then
// takes the median of nine runs for each of three readers over the same bytes.
void benchTaskDocument(int tasks)
{
    QByteArray doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TaskList>";
    for (int i = 1; i <= tasks; ++i) {
        doc += "<Task id=\"" + QByteArray::number(i) + "\" type=\"1\" name=\"任务" + QByteArray::number(i)
            + "\" mode=\"1\" dur=\"600\" rule=\"1\" bdate=\"1735689600\" edate=\"4102444800\" week=\"62\" "
              "SchemeID=\"1\" en=\"1\"><exec><e i=\"28800\" n=\"Morning\"/><e i=\"43200\" n=\"Noon\"/></exec>"
              "<files><f i=\"1\" n=\"/media/bells/ring.mp3\" t=\"1\"/><f i=\"2\" "
              "n=\"/media/music/a.mp3\"/></files>"
              "<TtsInfo tts_text=\"\" role=\"3\"/><terminals vol=\"60\"><t i=\"1\" vol=\"50\"/><t i=\"2\"/>"
              "<t i=\"3\"/></terminals></Task>\n";
    }
    doc += "</TaskList>";
    std::vector<OvPlayTask> probe;
    // The untimed check must give Outcome::Read and exactly `tasks` records. Otherwise the
    // function returns without timing anything.
    if (TaskDocumentReader::readList(doc, "TaskList", "Task", probe) != TaskDocumentReader::Outcome::Read
        || probe.size() != size_t(tasks)) {
        std::fprintf(stderr, "the streaming reader did not read the task document\n");
        return;
    }
    // The probe's records are released before timing, so the timed runs do not work beside that
    // memory.
    probe = {};
    const QByteArray loadBefore = loadAverage();
    constexpr int kRuns = 9;
    OvPlayTaskManage m;
    // `ok && ...` short-circuits. After the first failure the later runs skip the work and their
    // timings shrink, but nothing is printed when ok ends false.
    bool ok = true;
    // The manager's path: the streaming reader, which decides this document itself.
    const Timing manager =
        medianOf(kRuns, [&] { ok = ok && m.parseList(doc) == 0 && m.taskCount() == size_t(tasks); });
    // The tree reader over TinyXML-2, which the manager falls back to for documents the streaming one leaves.
    const Timing tree = medianOf(kRuns, [&] {
        std::vector<OvPlayTask> read;
        ok = ok && TaskXmlReader::readList(doc, "TaskList", "Task", read) && read.size() == size_t(tasks);
    });
    // TinyXML-2's own share: the document parsed (and freed) and nothing read from it.
    const Timing parseOnly = medianOf(kRuns, [&] {
        tinyxml2::XMLDocument xml;
        // The XMLDocument is destroyed when the lambda ends, so freeing the tree falls inside the
        // measured time.
        body::parseXml(doc, xml);
    });
    if (!ok) {
        std::fprintf(stderr, "task document did not parse\n");
        return;
    }
    const double mb = double(doc.size()) / 1e6;
    // Turns milliseconds into MB per second. For example, 20 MB in 200 ms gives 100 MB/s.
    const auto rate = [mb](double millis) { return mb / (millis / 1e3); };
    const auto line = [&](const char *what, const Timing &t) {
        std::printf("  %-44s wall median %5.1f ms (%4.0f MB/s)  CPU median %5.1f ms (%4.0f MB/s)\n", what,
                    t.wall, rate(t.wall), t.cpu, rate(t.cpu));
    };
    std::printf("task document of %d elements (%.1f MB), %d runs each; load average before %s, after %s:\n",
                tasks, mb, kRuns, loadBefore.constData(), loadAverage().constData());
    line("parseList (streaming reader; goal 100 MB/s)", manager);
    line("tree reader over TinyXML-2 (the fallback)", tree);
    line("TinyXML-2 parse and free alone", parseOnly);
}

}  // namespace

int main(int argc, char **argv)
{
    // The rule is set in the environment before the application object exists, so it is in place
    // before any logging.
    qputenv("QT_LOGGING_RULES", "talkback.dbp.debug=false");
    QCoreApplication app(argc, argv);
    int tasks = 10000;
    int repeat = 5;
    const QStringList args = app.arguments();
    // Each option needs a following value, so an option given last with no value is ignored. A
    // value that does not parse gives toInt 0, which std::max raises to 1.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--tasks"))
            tasks = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--repeat"))
            repeat = std::max(1, args[i + 1].toInt());
    }
    std::printf("loopback TCP throughput (plain socket pair, 256 MB): %.0f MB/s\n",
                loopbackMBps(256LL << 20));
    // --document-only: the task document alone, without the simulator.
    const bool ok = args.contains(QLatin1String("--document-only")) || benchTaskList(tasks, repeat);
    benchTaskDocument(tasks);
    std::printf("peak RSS of the console side: %ld MB\n", peakRssMb());
    return ok ? 0 : 1;
}
