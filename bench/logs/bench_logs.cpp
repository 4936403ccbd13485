// The logs against a real MariaDB holding 1,000,000 rows in each log (and
// the simulator for the DBP path and the talk-log server parameter):
//  - the CSV export of the whole talk log (GBK), with the peak memory;
//  - a page on screen: from the click to the painted table, for next and
//    previous (read from the neighbouring page), the first, the last and
//    the middle page and a jump (with the console's and the server's CPU
//    time), and refresh (count again);
//  - what an offset page costs deep in the log, the reason the export and
//    the page steps do not skip rows on the server;
//  - a page of 100 rows through the simulator over DBP.
// Runs offscreen.
//
//   bench_logs [--rows N]     (default 1000000)
//   bench_logs --db-port P    a log database already running on 127.0.0.1:P
//                             (scripts/logdb.sh start DIR P --rows N), to
//                             measure again without filling one each time

#include "BenchSupport.h"
#include "LogDbProcess.h"
#include "SimProcess.h"
#include "logs/LogExportThread.h"
#include "logs/LogQueries.h"
#include "logs/OvLogManage.h"
#include "logs/OvMySqlConn.h"
#include "logs/OvMySqlResult.h"
#include "logs/OvServiceLogMgr.h"
#include "protocol/OvManageCenter.h"
#include "screens/logs/OvTalkLogInfoForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTableWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

using namespace bench;

double paintMs(QWidget &w, QElapsedTimer &t)
{
    w.grab();
    return ms(t.nsecsElapsed());
}

// The page reads beside the GUI: click to the rows' arrival and their paint.
double pagePaintMs(LogPageBase &page, QElapsedTimer &t)
{
    pumpUntil([&] { return !page.pagePending(); });
    return paintMs(page, t);
}

// CPU time (user + system) of another process, in milliseconds; -1 when it
// cannot be read. The machine may be busy: the server's CPU time tells what
// a page costs it whatever the wall clock says.
double processCpuMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // The fields after the command name (which may hold blanks) in brackets.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    return ticks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The protocol log would print every answer of the DBP path.
    qputenv("QT_LOGGING_RULES", "talkback.dbp.debug=false");
    qputenv("TALKBACK_SOURCE_DIR", TALKBACK_SOURCE_PATH);
    if (qEnvironmentVariableIsEmpty("TALKBACK_SIM"))
        qputenv("TALKBACK_SIM", TALKBACK_SIM_BINARY);
    QApplication app(argc, argv);
    int rows = 1000000;
    quint16 runningPort = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--db-port"))
            runningPort = quint16(args[i + 1].toUInt());
    }
    std::printf("loopback TCP throughput (plain socket pair, 256 MB): %.0f MB/s\n",
                loopbackMBps(256LL << 20));

    QElapsedTimer setup;
    setup.start();
    std::unique_ptr<LogDbProcess> db;
    LogDbAccount account;
    account.host = QStringLiteral("127.0.0.1");
    if (runningPort) {
        account.port = runningPort;
    } else {
        db = std::make_unique<LogDbProcess>(QStringList{"--rows", QString::number(rows)});
        if (!db->isRunning()) {
            std::fprintf(stderr, "log database: %s\n", qPrintable(db->errorString()));
            return 1;
        }
        std::printf("log database with %d rows per log ready in %.1f s\n", rows, setup.elapsed() / 1000.0);
        account.port = db->port();
    }

    // Export of the whole talk log.
    QTemporaryDir dir;
    const QString target = dir.filePath("ov_talkback_log.csv");
    const long rssBefore = peakRssMb();
    LogExportThread thread(target, {"序号", "a", "b", "c", "d", "e", "f", "g", "h"}, logdb::Talk, account);
    int finish = -100;
    QEventLoop loop;
    QObject::connect(&thread, &LogExportThread::finish_signal, &loop, [&](int v) {
        finish = v;
        loop.quit();
    });
    QElapsedTimer t;
    t.start();
    const qint64 cpuBefore = processCpuNs();
    thread.start();
    loop.exec();
    thread.wait();
    std::printf("export of %ld talk rows: %.2f s (console CPU %.2f s), finish %d, file %.1f MB, "
                "peak RSS %ld MB -> %ld MB\n",
                thread.rowsWritten(), ms(t.nsecsElapsed()) / 1000.0, ms(processCpuNs() - cpuBefore) / 1000.0,
                finish, QFileInfo(target).size() / 1048576.0, rssBefore, peakRssMb());

    // What skipping rows on the server costs.
    OvMySqlConn conn;
    if (conn.connect(account) != 0)
        return 1;
    for (int offset : {0, rows / 2, rows - 100}) {
        std::vector<OvLogRow> page;
        t.restart();
        logdb::readPage(conn, logdb::Talk, offset, page);
        std::printf("offset page at %d: %.1f ms (%zu rows)\n", offset, ms(t.nsecsElapsed()), page.size());
    }
    t.restart();
    const int count = logdb::readCount(conn, logdb::Talk);
    std::printf("count of %d rows: %.1f ms\n", count, ms(t.nsecsElapsed()));

    // The page on screen, direct path: the simulator names the database.
    SimProcess sim({"--log-server", QStringLiteral("127.0.0.1:%1").arg(account.port)});
    OvManageCenter centre;
    if (!sim.isRunning() || !logIn(centre, sim.dbpPort())) {
        std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.errorString()));
        return 1;
    }
    OvServiceLogMgr logs(&centre);
    QDir::setCurrent(dir.path());
    t.restart();
    OvTalkLogInfoForm form(logs);
    form.resize(1180, 620);
    form.show();
    std::printf("talk log page built (lookup, page 1 painted): %.1f ms\n", pagePaintMs(form, t));
    pumpUntil([&] { return !form.countPending(); });
    std::printf("  its count on the page label %.1f ms after the start (%d pages)\n", ms(t.nsecsElapsed()),
                form.pages());
    double worst = 0;
    for (int i = 0; i < 20; ++i) {
        t.restart();
        form.slot_nextClicked();
        worst = qMax(worst, pagePaintMs(form, t));
    }
    std::printf("next page x20 to page %d of %d: worst %.1f ms\n", form.page(), form.pages(), worst);
    worst = 0;
    for (int i = 0; i < 20; ++i) {
        t.restart();
        form.slot_previousClicked();
        worst = qMax(worst, pagePaintMs(form, t));
    }
    std::printf("previous page x20 back to page %d: worst %.1f ms\n", form.page(), worst);
    // Pages that are no neighbour of the shown one: the last, the first,
    // the middle, and a jump from the middle to a quarter of the log. Each
    // five times (the last of the five from another page each time), with
    // the median click-to-paint time, the console's CPU time and the log
    // server's (walking the key to the page's first id is the server's
    // work).
    const qint64 serverPid = db ? db->serverPid() : 0;
    const int pages = form.pages();
    struct Jump
    {
        const char *what;
        int from;
        int to;
    };
    for (const Jump &j :
         {Jump{"last page", 1, pages}, Jump{"first page", pages, 1}, Jump{"middle page", 1, pages / 2},
          Jump{"jump from the middle to a quarter", pages / 2, pages / 4}}) {
        std::vector<double> walls;
        double consoleCpu = 0;
        double serverCpu = 0;
        for (int i = 0; i < 5; ++i) {
            form.goToPage(j.from);
            pumpUntil([&] { return !form.pagePending(); });
            form.grab();
            const qint64 cpu0 = processCpuNs();
            const double server0 = processCpuMs(serverPid);
            t.restart();
            form.goToPage(j.to);
            walls.push_back(pagePaintMs(form, t));
            consoleCpu += ms(processCpuNs() - cpu0);
            serverCpu += processCpuMs(serverPid) - server0;
        }
        std::sort(walls.begin(), walls.end());
        std::printf("%s (page %d to %d of %d) x5, click to painted table: median %.1f ms, worst %.1f ms; "
                    "CPU per page: console %.1f ms, log server %s\n",
                    j.what, j.from, j.to, pages, walls[2], walls.back(), consoleCpu / 5,
                    serverPid ? qPrintable(QStringLiteral("%1 ms").arg(serverCpu / 5, 0, 'f', 1))
                              : "not measured (--db-port)");
    }
    // What finding a far page's first id costs on its own (the key alone),
    // against the offset read it replaces.
    for (int offset : {rows / 4, rows / 2}) {
        OvMySqlResult r;
        t.restart();
        conn.execute(logdb::idDownSql(logdb::Talk, std::nullopt, offset), r);
        std::printf("first id of the page at offset %d along the key: %.1f ms\n", offset,
                    ms(t.nsecsElapsed()));
    }

    std::vector<double> refreshes;
    std::vector<double> labels;
    for (int i = 0; i < 5; ++i) {
        // The button pauses for a second after each click.
        form.set_query_btn_enable();
        t.restart();
        form.slot_refreshClicked();
        refreshes.push_back(pagePaintMs(form, t));
        pumpUntil([&] { return !form.countPending(); });
        labels.push_back(ms(t.nsecsElapsed()));
    }
    std::sort(refreshes.begin(), refreshes.end());
    std::sort(labels.begin(), labels.end());
    std::printf("refresh x5, click to page 1 painted: median %.1f ms, worst %.1f ms; "
                "the new count on the label: median %.1f ms, worst %.1f ms\n",
                refreshes[2], refreshes.back(), labels[2], labels.back());
    // A page of 100 rows through the simulator over DBP (its sample logs).
    SimProcess dbpSim;
    OvManageCenter dbpCentre;
    if (!dbpSim.isRunning() || !logIn(dbpCentre, dbpSim.dbpPort()))
        return 1;
    OvServiceLogMgr dbpLogs(&dbpCentre);
    std::vector<double> dbpTimes;
    for (int i = 0; i < 20; ++i) {
        bool got = false;
        QMetaObject::Connection c =
            QObject::connect(&dbpLogs, &OvServiceLogMgr::gotTalkLogList, &app, [&] { got = true; });
        t.restart();
        dbpLogs.query(OvLogManage::TalkPage, (i % 3) * 100);
        while (!got && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        dbpTimes.push_back(ms(t.nsecsElapsed()));
        QObject::disconnect(c);
    }
    std::sort(dbpTimes.begin(), dbpTimes.end());
    std::printf("DBP page of %zu rows through the simulator x20 (the list request's 10 ms pause included): "
                "best %.1f ms, median %.1f ms, worst %.1f ms\n",
                dbpLogs.talkLogs().size(), dbpTimes.front(), dbpTimes[dbpTimes.size() / 2], dbpTimes.back());
    centre.stopReceiveThread();
    dbpCentre.stopReceiveThread();
    return 0;
}
