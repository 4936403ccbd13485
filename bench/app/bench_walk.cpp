// The console walked through as an operator would, in its real main window
// against the simulator (10,000 terminals, 1,000 tasks, 10,000 media entries)
// and a log database of 1,000,000 rows: every page visited, the edit dialog
// of each page's first row opened once, the logs paged, a large table sorted
// and filtered. For each step the longest GUI-thread stall (the lateness of
// the stall meter's 20 ms timer), and the longest overall; the time from the
// login answer to the painted main window; then the same walk in a new
// window with the media service and the log database not answering (the
// database process stopped, so connections hang); last, the media page
// listing a directory of 200,000 entries (longest stall, memory growth).
//
//   bench_walk [--terminals 10000] [--tasks 1000] [--media 10000] [--log-rows 1000000]
//              [--listing 200000]
//   bench_walk --startup-only [--terminals N]   (login to painted window alone)
//
// The default run starts with the sample campus's login to painted window
// (the program run again with --startup-only --terminals 0).

#include "BenchSupport.h"
#include "ConsoleResources.h"
#include "InfoCenterMgr.h"
#include "LogDbProcess.h"
#include "ScreenCatalog.h"

#include "framework/ModalRunner.h"
#include "framework/StallMeter.h"
#include "framework/TableComfort.h"
#include "media/TcpSocketClient.h"
#include "protocol/OvManageCenter.h"
#include "screens/ScreenRegistry.h"
#include "screens/logs/LogPageBase.h"
#include "screens/media/OvMediaMgrForm.h"
#include "screens/media/OvMediaViewCtrl.h"
#include "view/CaptureHolder.h"
#include "view/OvCreateViewCtrMgr.h"
#include "view/ViewRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextCodec>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <signal.h>

using namespace bench;

namespace {

struct Options
{
    int terminals = 10000;
    int tasks = 1000;
    int media = 10000;
    int logRows = 1000000;
    int listing = 200000;
    bool startupOnly = false;
};

Options parse(const QStringList &args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args.at(i);
        const int v = i + 1 < args.size() ? args.at(i + 1).toInt() : 0;
        if (a == QLatin1String("--startup-only"))
            o.startupOnly = true;
        else if (a == QLatin1String("--terminals"))
            o.terminals = v;
        else if (a == QLatin1String("--tasks"))
            o.tasks = v;
        else if (a == QLatin1String("--media"))
            o.media = v;
        else if (a == QLatin1String("--log-rows"))
            o.logRows = v;
        else if (a == QLatin1String("--listing"))
            o.listing = v;
    }
    return o;
}

// Runs events for a while (the step's own work arrives meanwhile).
void pumpFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

bool writeEmptyFiles(const QString &dir, const QString &stem, int n)
{
    if (!QDir().mkpath(dir))
        return false;
    for (int i = 0; i < n; ++i) {
        QFile f(dir + QStringLiteral("/%1%2.mp3").arg(stem).arg(i, 6, 10, QLatin1Char('0')));
        if (!f.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

// The visible table of the page shown with the most rows (the page's list).
QTableView *mainTable(InfoCenterMgr &window)
{
    QWidget *page = window.pageArea()->currentWidget();
    QTableView *best = nullptr;
    if (!page)
        return nullptr;
    for (QTableView *t : page->findChildren<QTableView *>()) {
        if (t->isVisible() && t->model() && (!best || t->model()->rowCount() > best->model()->rowCount()))
            best = t;
    }
    return best;
}

int rowsOf(const QTableView *t)
{
    return t && t->model() ? t->model()->rowCount() : 0;
}

struct Step
{
    QString name;
    qint64 longestMs;
};

class Walk
{
public:
    Walk(StallMeter &meter) : m_meter(meter) { }

    void step(const QString &name, const std::function<void()> &body)
    {
        m_meter.resetLongest();
        body();
        m_steps.push_back({name, m_meter.longest()});
    }
    void print(const char *title) const
    {
        qint64 worst = 0;
        QString worstName;
        std::printf("%s\n", title);
        for (const Step &s : m_steps) {
            std::printf("  %-40s longest GUI stall %5lld ms\n", qPrintable(s.name),
                        static_cast<long long>(s.longestMs));
            if (s.longestMs > worst) {
                worst = s.longestMs;
                worstName = s.name;
            }
        }
        std::printf("  overall longest GUI stall: %lld ms (%s)\n", static_cast<long long>(worst),
                    qPrintable(worstName));
    }

private:
    StallMeter &m_meter;
    std::vector<Step> m_steps;
};

// Every page by its button, the edit dialog of its first row (a double
// click, as the operator opens it), the log pages paged, the player table
// sorted and filtered.
void walkWindow(InfoCenterMgr &window, Walk &walk)
{
    for (const catalog::ScreenButton &b : catalog::kButtons) {
        auto *button = window.findChild<QPushButton *>(QLatin1String(b.objectName));
        if (!button)
            continue;
        const QString caption = button->text();
        walk.step(caption + QStringLiteral(" 打开"), [&] {
            button->click();
            pumpFor(1500);
        });
        QTableView *table = mainTable(window);
        // The media page edits nothing on a double click: it opens the
        // directory (the listing figure below measures that).
        if (rowsOf(table) > 0 && b.id != ScreenId::Media) {
            walk.step(caption + QStringLiteral(" 编辑对话框"), [&] {
                const QModelIndex first = table->model()->index(0, 0);
                table->setCurrentIndex(first);
                // What a double click on the row raises (a table widget
                // turns it into its item and cell signals).
                emit table->doubleClicked(first);
                pumpFor(100);
            });
        }
        if (auto *logs = qobject_cast<LogPageBase *>(window.pageArea()->currentWidget())) {
            walk.step(caption + QStringLiteral(" 翻页"), [&] {
                for (int i = 0; i < 5; ++i) {
                    logs->goToPage(logs->page() + 1);
                    pumpUntil([&] { return !logs->pagePending(); }, 15000);
                }
                logs->goToPage(logs->pages());
                pumpUntil([&] { return !logs->pagePending(); }, 15000);
                logs->goToPage(1);
                pumpUntil([&] { return !logs->pagePending(); }, 15000);
            });
        }
        if (b.id == ScreenId::Player && table) {
            walk.step(caption + QStringLiteral(" 排序与筛选"), [&] {
                table->sortByColumn(1, Qt::AscendingOrder);
                pumpFor(200);
                table->sortByColumn(1, Qt::DescendingOrder);
                pumpFor(200);
                if (TableComfort *comfort = window.pageArea()->currentWidget()->findChild<TableComfort *>()) {
                    comfort->filterField()->setText(QStringLiteral("12"));
                    pumpFor(300);
                    comfort->filterField()->clear();
                    pumpFor(300);
                }
            });
        }
    }
}

// The simulator listens on an address of its own on the loopback network:
// the console's media pages look for the file service on port 8906 of the
// server's address, and on 127.0.0.1 another program may hold that port.
const QString kHost = QStringLiteral("127.0.0.2");

bool logInAt(OvManageCenter &centre, quint16 port)
{
    centre.setServerAddress(kHost, port);
    centre.setCredentials("admin", "admin");
    centre.startReceiveThread();
    pumpUntil([&] { return centre.state() == ConnectionState::LoggedIn; }, 15000);
    return centre.state() == ConnectionState::LoggedIn;
}

qint64 loginToPaintedMs(OvManageCenter &centre, quint16 port, const QString &config,
                        std::unique_ptr<InfoCenterMgr> *window)
{
    if (!logInAt(centre, port))
        return -1;
    QElapsedTimer t;
    t.start();
    const qint64 cpu = threadCpuNs();
    *window = std::make_unique<InfoCenterMgr>(&centre, 0, config);
    // The window's construction asks the server for the lists of the pages
    // it builds, one answer after the other: its GUI-thread CPU time beside
    // its wall time tells the work from the waits for answers.
    const qint64 builtMs = t.elapsed();
    const qint64 builtCpuMs = (threadCpuNs() - cpu) / 1000000;
    (*window)->show();
    // Painted with its first page filled.
    pumpUntil([&] { return rowsOf(mainTable(**window)) > 0; }, 20000);
    (*window)->grab();
    const qint64 all = t.elapsed();
    std::printf("  of which the window built in %lld ms (GUI-thread CPU %lld ms)\n",
                static_cast<long long>(builtMs), static_cast<long long>(builtCpuMs));
    return all;
}

QString writeConfig(const QString &dir, quint16 port, quint16 dbPort)
{
    const QString path = dir + QStringLiteral("/config.ini");
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("[Setting]\nServerIp=" + kHost.toLatin1() + "\nServerPort=" + QByteArray::number(port)
                + "\nUser=admin\nMySqlPort=" + QByteArray::number(dbPort) + "\n");
    return path;
}

void setUpConsole(OvManageCenter &centre)
{
    OvCreateViewCtrMgr::instance();
    ViewRegistry &registry = ViewRegistry::create(&centre);
    CaptureHolder::instance().attachTo(registry);
    registerBuiltScreens(ScreenRegistry::instance());
    registerScreenRefetches(ScreenRegistry::instance());
}

bool mediaPortFree()
{
    QTcpServer probe;
    return probe.listen(QHostAddress(kHost), TcpSocketClient::kDefaultPort);
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "talkback.dbp.debug=false");
    qputenv("TALKBACK_SOURCE_DIR", TALKBACK_SOURCE_PATH);
    if (qEnvironmentVariableIsEmpty("TALKBACK_SIM"))
        qputenv("TALKBACK_SIM", TALKBACK_SIM_BINARY);
    QApplication app(argc, argv);
    initConsoleResources();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const Options o = parse(app.arguments());
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    // Message boxes and dialogs are shown, painted and closed: the walk
    // opens each once.
    QStringList dialogs;
    modal::setHook([&dialogs](QDialog &d) {
        dialogs << QString::fromLatin1(d.metaObject()->className());
        d.show();
        pumpFor(300);
        d.grab();
        d.hide();
        return int(QDialog::Rejected);
    });

    std::printf("loopback TCP throughput (plain socket pair, 256 MB): %.0f MB/s\n",
                loopbackMBps(256LL << 20));
    if (o.startupOnly) {
        // The sample campus (0 terminals) or a generated one with as many
        // tasks as the walk, so the first page (the plans) has rows.
        QProcess sim;
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{"--port", "0", "--media-port", "0", "--listen", kHost};
        if (o.terminals > 0)
            args << "--terminals" << QString::number(o.terminals) << "--tasks" << QString::number(o.tasks);
        sim.start(qEnvironmentVariable("TALKBACK_SIM"), args);
        quint16 port = 0;
        if (sim.waitForStarted(20000) && sim.waitForReadyRead(120000)) {
            const QByteArray line = sim.readLine();
            const int at = line.indexOf("dbp=");
            if (at >= 0)
                port = quint16(line.mid(at + 4).split(' ').value(0).trimmed().toUInt());
        }
        OvManageCenter centre;
        setUpConsole(centre);
        std::unique_ptr<InfoCenterMgr> window;
        const qint64 ms =
            port ? loginToPaintedMs(centre, port, writeConfig(dir.path(), port, 1), &window) : -1;
        std::printf("login answer to painted main window (%s): %lld ms\n",
                    o.terminals > 0 ? qPrintable(QStringLiteral("%1 terminals").arg(o.terminals))
                                    : "sample campus",
                    static_cast<long long>(ms));
        window.reset();
        centre.stopReceiveThread();
        sim.kill();
        sim.waitForFinished(5000);
        return ms < 0 ? 1 : 0;
    }

    {
        // The sample campus's start in a process of its own: this one's
        // managers would keep its lists into the large installation's start.
        QProcess sample;
        sample.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        sample.start(QCoreApplication::applicationFilePath(), {"--startup-only", "--terminals", "0"});
        sample.waitForFinished(120000);
        for (const QByteArray &line : sample.readAllStandardOutput().split('\n')) {
            if (line.startsWith("login answer") || line.startsWith("  of which"))
                std::printf("%s\n", line.constData());
        }
    }
    if (!mediaPortFree()) {
        std::fprintf(stderr, "%s:%d is taken: the console's media pages look for the file service there\n",
                     qPrintable(kHost), int(TcpSocketClient::kDefaultPort));
        return 1;
    }
    QElapsedTimer setup;
    setup.start();
    const QString store = dir.filePath(QStringLiteral("store"));
    if (!writeEmptyFiles(store, QStringLiteral("m"), o.media)
        || !writeEmptyFiles(store + QStringLiteral("/big"), QStringLiteral("b"), o.listing)) {
        std::fprintf(stderr, "cannot write the media store\n");
        return 1;
    }
    LogDbProcess db({"--rows", QString::number(o.logRows)});
    if (!db.isRunning()) {
        std::fprintf(stderr, "log database: %s\n", qPrintable(db.errorString()));
        return 1;
    }
    Simulator sim(o.terminals,
                  {"--listen", kHost, "--tasks", QString::number(o.tasks), "--media-root", store,
                   "--media-port", QString::number(TcpSocketClient::kDefaultPort), "--log-server",
                   QStringLiteral("127.0.0.1:%1").arg(db.port())});
    if (!sim.port()) {
        std::fprintf(stderr, "simulator did not start\n");
        return 1;
    }
    std::printf(
        "set-up (%d media entries, %d in one directory, %d log rows per log, %d terminals, %d tasks): "
        "%.1f s\n",
        o.media, o.listing, o.logRows, o.terminals, o.tasks, setup.elapsed() / 1000.0);

    OvManageCenter centre;
    setUpConsole(centre);
    const QString config = writeConfig(dir.path(), sim.port(), db.port());
    StallMeter meter;
    meter.start();

    std::unique_ptr<InfoCenterMgr> window;
    const qint64 startMs = loginToPaintedMs(centre, sim.port(), config, &window);
    std::printf("login answer to painted main window (%d terminals): %lld ms\n", o.terminals,
                static_cast<long long>(startMs));
    if (startMs < 0)
        return 1;

    {
        Walk walk(meter);
        walkWindow(*window, walk);
        walk.print("walk with every service answering:");
    }
    std::printf("  dialogs opened: %s\n", qPrintable(dialogs.join(QStringLiteral(", "))));

    // The 200,000-entry directory on the media page, entered from the root
    // by a double click as the operator would.
    window->findChild<QPushButton *>(QStringLiteral("mediaButton"))->click();
    auto *mediaPage = qobject_cast<OvMediaMgrForm *>(window->pageArea()->currentWidget());
    if (mediaPage) {
        mediaPage->mediaRadioClicked();
        pumpUntil([&] { return !mediaPage->view()->moving() && mediaPage->view()->relPath().isEmpty(); },
                  20000);
    }
    QTableView *media = mediaPage ? mediaPage->mediaTable() : nullptr;
    int bigRow = -1;
    for (int row = 0; media && row < rowsOf(media); ++row) {
        if (mediaPage->view()->nameAt(row) == QLatin1String("big"))
            bigRow = row;
    }
    if (bigRow < 0) {
        std::printf("media page: the directory \"big\" is not listed; no listing figure\n");
    } else {
        const long rssBefore = trimmedRssMb();
        restartPeakRss();
        meter.resetLongest();
        QElapsedTimer t;
        t.start();
        const QModelIndex big = media->model()->index(bigRow, 0);
        media->setCurrentIndex(big);
        emit media->doubleClicked(big);
        pumpUntil([&] { return rowsOf(media) >= o.listing; }, 120000);
        media->grab();
        const double filled = t.elapsed() / 1000.0;
        pumpFor(500);
        std::printf("media page, directory of %d entries: filled in %.1f s, longest GUI stall %lld ms, "
                    "memory %ld MB -> %ld MB (peak of the stage %ld MB, after trim %ld MB)\n",
                    rowsOf(media), filled, static_cast<long long>(meter.longest()), rssBefore, currentRssMb(),
                    stagePeakRssMb(), trimmedRssMb());
        // Sorted by name and filtered, as on any large list.
        if (TableComfort *comfort = TableComfort::of(media)) {
            meter.resetLongest();
            t.restart();
            comfort->sortBy(OvMediaViewCtrl::NameColumn, TableComfort::Sort::Descending);
            comfort->applyPending();
            comfort->filterField()->setText(QStringLiteral("b01999"));
            comfort->applyPending();
            pumpFor(300);
            comfort->filterField()->clear();
            comfort->sortBy(OvMediaViewCtrl::NameColumn, TableComfort::Sort::PageOrder);
            comfort->applyPending();
            pumpFor(300);
            std::printf("  sorted by name, filtered and back: %.1f s, longest GUI stall %lld ms\n",
                        t.elapsed() / 1000.0, static_cast<long long>(meter.longest()));
        }
    }

    // Second pass: a new window, with the file service silent and the log
    // database stopped (its port still accepts connections, nothing answers).
    window.reset();
    sim.writeLines("media noanswer *\n");
    sim.readReplies(1, 5000);
    const qint64 dbPid = db.serverPid();
    if (dbPid > 0)
        ::kill(pid_t(dbPid), SIGSTOP);
    dialogs.clear();
    {
        Walk walk(meter);
        walk.step(QStringLiteral("新的主窗口"), [&] {
            window = std::make_unique<InfoCenterMgr>(&centre, 0, config);
            window->show();
            pumpFor(1000);
        });
        walkWindow(*window, walk);
        walk.print("walk with the media service and the log database not answering:");
    }
    if (dbPid > 0)
        ::kill(pid_t(dbPid), SIGCONT);
    sim.writeLines("media clear\n");
    sim.readReplies(1, 5000);

    window.reset();
    centre.stopReceiveThread();
    return 0;
}
