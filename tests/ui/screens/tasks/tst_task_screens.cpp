/*
 * Drives the task pages (plans, manual, timer with its scheme panel, integration) against a
 * simulator process that each test starts afresh in init and stops in cleanup. Every test builds a
 * page on the shared task store and scheme store, then pushes it through its slots as an operator
 * would. Modal dialogs and message boxes go to TaskDialogAnswers: its answer callback fills in the
 * dialogs, and every message text is kept in its messages list. Server state is changed through
 * simulator commands, and the page tables, the local copies and copies fetched again from the
 * server are then compared with fixed values.
 */
#include "ScreenTestSupport.h"
#include "SimCentre.h"
#include "TaskDialogAnswers.h"
#include "framework/BulkRowLayout.h"
#include "framework/LayoutFile.h"
#include "framework/OvSelectTableCtrl.h"
#include "framework/OvTermTbCtrl.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "framework/TableLayoutEntry.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "media/OvFtpClientMgr.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"
#include "protocol/OvManageCenter.h"
#include "screens/tasks/OvExecTimeDialog.h"
#include "screens/tasks/OvExecTimeViewCtrl.h"
#include "screens/tasks/OvPlanTaskEditDialog.h"
#include "screens/tasks/OvPlanTaskMgrForm.h"
#include "screens/tasks/OvSsTaskMgrForm.h"
#include "screens/tasks/OvTaskMediaListViewCtrl.h"
#include "screens/tasks/OvTimerTaskEditDialog.h"
#include "screens/tasks/OvTimerTaskMgrForm.h"
#include "screens/tasks/QtSchemeInfo.h"
#include "screens/tasks/QtSchemePropertyDialog.h"
#include "screens/tasks/TaskCells.h"
#include "screens/tasks/TaskCommonFields.h"
#include "screens/tasks/TaskSourcePages.h"
#include "view/OvQtViewSignal.h"
#include "view/OvSchemeStore.h"
#include "view/ViewRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace taskcells;

namespace {

// Reads the id kept under NameColumn in each row, top to bottom, so one comparison checks both
// which tasks a page shows and their order.
QList<int> ids(const QTableWidget *table)
{
    QList<int> out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << tablehelp::idAt(table, row, NameColumn);
    return out;
}

// Dialog rows depend on this order: terminal rows 0-5 hold ids 1-6, capture row 0 holds 502, and
// region row 0 brings terminals 5 and 6. For example, clicking terminal rows 1 and 4 gives "2 5",
// and a capture click gives source content "502".
TaskTargets sampleTargets()
{
    TaskTargets t;
    for (int id : {1, 2, 3, 4, 5, 6}) {
        OvBaseTerminal term;
        term.id = id;
        term.name = "Player " + QByteArray::number(id);
        t.terminals.push_back(term);
    }
    OvBaseTerminal cap;
    cap.id = 502;
    cap.name = "Radio Tuner";
    t.captures.push_back(cap);
    // Checking the region checks its members.
    OvRegion region;
    region.id = 2;
    region.name = "Sports Area";
    for (int id : {5, 6}) {
        OvBaseTerminal m;
        m.id = id;
        region.members.push_back(m);
    }
    t.regions.push_back(region);
    return t;
}

// Returns an empty string when the task has no row, so QTRY_COMPARE can keep polling before a push
// has placed the row instead of dereferencing a null item.
QString status(OvBaseTaskMgrForm &page, int id)
{
    const int row = page.rowOf(id);
    return row < 0 ? QString() : page.table()->item(row, StateColumn)->text();
}

// -100 stands for "no row"; it cannot match any status the tests set (0, 1, 2, 3, 9), so polling
// keeps waiting until the row exists and carries the value.
int statusValue(OvBaseTaskMgrForm &page, int id)
{
    const int row = page.rowOf(id);
    return row < 0 ? -100 : tablehelp::idAt(page.table(), row, StateColumn);
}

// Sends "fault release" to the simulator once `taken` holds: the page has
// taken the push the simulator let out while it holds the answer the page
// waits for (the request wait keeps the event loop, and this timer, turning).
void releaseWhen(SimProcess &sim, QObject *context, std::function<bool()> taken)
{
    // Parented to the context, so the timer goes when the page does if the condition never holds;
    // a 1 ms interval checks on nearly every turn of the nested event loop.
    auto *timer = new QTimer(context);
    timer->setInterval(1);
    // The connection is tied to the context as well, so the lambda no longer runs after the page
    // is destroyed; sim is captured by reference and must outlive the page.
    QObject::connect(timer, &QTimer::timeout, context, [timer, &sim, taken] {
        if (!taken())
            return;
        // Stopping first ensures the release is sent only once, even if the condition stays true
        // on later ticks before deleteLater takes effect.
        timer->stop();
        timer->deleteLater();
        sim.command(QStringLiteral("fault release"));
    });
    timer->start();
}

// Looks for the panel row whose NameColumn id equals scheme, makes it current and calls showTask
// so the page lists that scheme's tasks. If no row matches, nothing happens and the page stays on
// the scheme it opened with.
void chooseScheme(OvTimerTaskMgrForm &page, int scheme)
{
    QTableWidget *table = page.schemePanel()->schemeTable();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (tablehelp::idAt(table, row, QtSchemeInfo::NameColumn) == scheme) {
            table->setCurrentCell(row, 0);
            page.schemePanel()->showTask();
            return;
        }
    }
}

// The schemes of the panel top to bottom as the operator sees them.
QStringList shownSchemes(const QTableWidget *table)
{
    QStringList names;
    // shownOrder gives rows in view order, which differs from model order once a header click has
    // sorted the view; rows hidden by the filter are skipped.
    for (const int row : bulkrows::shownOrder(table)) {
        if (!table->isRowHidden(row))
            names << table->item(row, QtSchemeInfo::NameColumn)->text();
    }
    return names;
}

// Answers the nested dialogs of one dialog by their class.
struct DialogsByClass
{
    std::function<int(OvTimerTaskEditDialog &)> timer;
    std::function<int(OvPlanTaskEditDialog &)> plan;
    std::function<int(OvExecTimeDialog &)> exec;
    std::function<int(QtSchemePropertyDialog &)> scheme;

    // Picks the handler by the dialog's class. A handler that is not set, or a dialog of any other
    // class, gets Rejected, so an unexpected nested dialog closes without saving. A handler's
    // return value becomes the dialog's result.
    int operator()(QDialog &d) const
    {
        if (auto *x = qobject_cast<OvTimerTaskEditDialog *>(&d))
            return timer ? timer(*x) : int(QDialog::Rejected);
        if (auto *x = qobject_cast<OvPlanTaskEditDialog *>(&d))
            return plan ? plan(*x) : int(QDialog::Rejected);
        if (auto *x = qobject_cast<OvExecTimeDialog *>(&d))
            return exec ? exec(*x) : int(QDialog::Rejected);
        if (auto *x = qobject_cast<QtSchemePropertyDialog *>(&d))
            return scheme ? scheme(*x) : int(QDialog::Rejected);
        return int(QDialog::Rejected);
    }
};

// What a dialog showed that a test did not expect, collected while it is open.
struct Expectations
{
    QStringList problems;
    // QCOMPARE returns void from the function it sits in, so it cannot be used inside the
    // int-returning dialog callbacks. Mismatches are recorded by name here, and the test compares
    // problems with an empty list after the dialog has closed.
    template <typename T> void same(const T &seen, const T &wanted, const char *what)
    {
        if (!(seen == wanted))
            problems << QString::fromLatin1(what);
    }
};

}  // namespace

// The task pages against the simulator's sample installation (tasks 1-4
// plans, 7/8/12 manual, 20/21 scheme 1, 22/23 scheme 2, 30 integration; task
// 8 running, task 4 a microphone source). Every test starts its own simulator.
class TestTaskScreens : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // Each _data function feeds rows to the test function of the same name; QFETCH and QTEST read
    // the columns it declares.
    void pagesShowTheirRows_data();
    void pagesShowTheirRows();
    void schemeChoiceSwitchesRows();
    void taskThatLeavesAPageLeavesItsTable();
    void timerAddAndEditRoundTrip();
    void planAddRoundTrip();
    void runningAndMicTasksRefused();
    void startAndStopFollowThePushes();
    void refusalsShowTheServersReason();
    void deleteReadsIdsFirst();
    void integrationPageStartsAndStops();
    void schemePanelEdits();
    void schemePanelChecksPermission();
    void disabledSchemeRefusesStart();
    void mediaListBrowsesTheStore();
    void statusPushesKeepTheRowAndMovesTakeIt_data();
    void statusPushesKeepTheRowAndMovesTakeIt();
    void timerEditEveryFieldReadBack();
    void timerMediaSourceSavedThroughTheServer();
    void planAddByDurationReadBack();
    void planEditReadBack();
    void manualAddAndEditReadBack();
    void micSourceRefusedOnEveryPage_data();
    void micSourceRefusedOnEveryPage();
    void addAndStopRefusalsShown();
    void startAndStopReadIdsFirst();
    void schemeEditRoundTrip();
    void schemeRefusalsShowTheServersReason_data();
    void schemeRefusalsShowTheServersReason();
    void schemeListComforts();

private:
    // Builds the page for a category; scheme applies only to the timer page (category 3), and
    // empty sources are replaced by sources().
    std::unique_ptr<OvBaseTaskMgrForm> makePage(int category, int scheme = 1, TaskDialogSources s = {});
    // The task as the server lists it now (the whole list fetched again).
    SoundSourceTask serverCopy(int id);

    // Targets come from sampleTargets, so every dialog lists the same terminals, capture and
    // region whose row positions the tests click.
    TaskDialogSources sources() const
    {
        TaskDialogSources s;
        s.targets = sampleTargets;
        return s;
    }

    // The simulator process, its centre and worker thread; started in init and torn down piece by
    // piece in cleanup.
    SimCentre m_site;
    // The task store every page in a test shares, so a push that changes a task reaches all open
    // pages through the same store.
    std::unique_ptr<OvSsTaskDataMgr> m_tasks;
    // The scheme store the timer page and its panel read schemes from; tests also refetch through
    // it to read back what the server holds.
    std::unique_ptr<OvSchemeStore> m_schemes;
};

void TestTaskScreens::init()
{
    // The extra argument is passed to the simulator as given; if the start fails the test stops
    // here, before any view or store exists.
    QVERIFY(m_site.start({"--task-second-ms", "3000"}));
    // The view layer takes the levels from this centre; the server sends them again.
    ViewRegistry::create(m_site.centre.get());
    // The reply only has to begin with "ok"; the permission probe below waits until the levels
    // have actually arrived.
    QVERIFY(m_site.sim->command("levels").startsWith("ok"));
    OvTermTbCtrl probe;
    // Waits for edit permission so pages built later do not refuse actions for lack of it;
    // schemePanelChecksPermission changes the levels afterwards to test refusals.
    QTRY_VERIFY_WITH_TIMEOUT(probe.permitted(), 10000);
    m_tasks = std::make_unique<OvSsTaskDataMgr>(m_site.centre.get());
    // The sample installation holds 12 tasks; waiting for all of them means every page built later
    // starts with its full table.
    QTRY_COMPARE_WITH_TIMEOUT(int(m_tasks->copyList().size()), 12, 10000);
    m_schemes = std::make_unique<OvSchemeStore>(m_site.centre.get());
    // The first call's result is ignored; the poll below then repeats the call until it yields a
    // value, so the scheme list is loaded before any timer page opens.
    m_schemes->schemeList(0);
    QTRY_VERIFY_WITH_TIMEOUT(m_schemes->schemeList(0).has_value(), 10000);
}

// Teardown runs in reverse of init. The stores were built on the centre pointer and the registry
// holds it too, so both are released or cleared before the centre itself goes. The simulator goes
// last.
void TestTaskScreens::cleanup()
{
    m_site.stopThread();
    m_schemes.reset();
    m_tasks.reset();
    ViewRegistry::create(nullptr);
    m_site.centre.reset();
    m_site.sim.reset();
}

// Category 1 gives the plan page and 3 the timer page on the requested scheme; any other category,
// including 2 (manual) and 4 (integration), gives the generic page with that category.
std::unique_ptr<OvBaseTaskMgrForm> TestTaskScreens::makePage(int category, int scheme, TaskDialogSources s)
{
    if (!s.targets)
        s = sources();
    if (category == 1)
        return std::make_unique<OvPlanTaskMgrForm>(*m_tasks, s);
    if (category == 3) {
        auto page = std::make_unique<OvTimerTaskMgrForm>(*m_tasks, *m_schemes, s);
        chooseScheme(*page, scheme);
        return page;
    }
    return std::make_unique<OvSsTaskMgrForm>(*m_tasks, category, s);
}

// The spy is attached before fetchList so an answer that comes quickly is not missed. On timeout,
// or if the id is absent, a default task comes back, so the later field comparisons fail instead
// of dereferencing an empty optional.
SoundSourceTask TestTaskScreens::serverCopy(int id)
{
    QSignalSpy listed(m_tasks.get(), &OvSsTaskDataMgr::gotTaskList);
    m_tasks->fetchList();
    if (!testwaits::waitFor([&listed] { return listed.count() > 0; }))
        return SoundSourceTask();
    return m_tasks->findCopy(id).value_or(SoundSourceTask());
}

// One row per page: expected row ids in display order, the columns that must be hidden, and the
// object names of the visible buttons in add, edit, delete, start, stop order.
void TestTaskScreens::pagesShowTheirRows_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("hiddenColumns");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("plans, newest on top") << 1 << QList<int>{4, 3, 2, 1} << QList<int>{IdColumn, StartColumn}
                                          << QStringList{"addBtn", "editBtn", "deleteBtn", "stopBtn"};
    QTest::newRow("fire-alarm and manual")
        << 2 << QList<int>{12, 8, 7} << QList<int>{StartColumn}
        << QStringList{"addBtn", "editBtn", "deleteBtn", "startBtn", "stopBtn"};
    QTest::newRow("timer, scheme 1 by start time")
        << 3 << QList<int>{20, 21} << QList<int>{IdColumn}
        << QStringList{"addBtn", "editBtn", "deleteBtn", "startBtn", "stopBtn"};
    QTest::newRow("integration: start and stop only")
        << 4 << QList<int>{30} << QList<int>{IdColumn, StartColumn, VolumeColumn, PlayColumn, ContentColumn}
        << QStringList{"startBtn", "stopBtn"};
}

// Pages are built directly rather than through makePage, so the timer page stays on the scheme it
// opens with; the expected 20, 21 and the label check show that this is scheme 1.
void TestTaskScreens::pagesShowTheirRows()
{
    QFETCH(int, category);
    QFETCH(QList<int>, hiddenColumns);
    QFETCH(QStringList, buttons);
    std::unique_ptr<OvBaseTaskMgrForm> page;
    if (category == 1)
        page = std::make_unique<OvPlanTaskMgrForm>(*m_tasks, sources());
    else if (category == 3)
        page = std::make_unique<OvTimerTaskMgrForm>(*m_tasks, *m_schemes, sources());
    else
        page = std::make_unique<OvSsTaskMgrForm>(*m_tasks, category, sources());
    // show is needed because isVisible is only true for widgets whose window is shown; the button
    // and label checks depend on it.
    page->show();
    QTEST(ids(page->table()), "rows");
    // Every column is checked both ways: a column listed must be hidden, and any column not listed
    // must be shown.
    for (int c = 0; c < ColumnCount; ++c)
        QCOMPARE(page->table()->isColumnHidden(c), hiddenColumns.contains(c));
    QStringList visible;
    // The fixed order of this list matches the order of the expected names, so the comparison also
    // checks that no extra button is visible.
    for (QPushButton *b : {page->addButton(), page->editButton(), page->deleteButton(), page->startButton(),
                           page->stopButton()}) {
        if (b->isVisible())
            visible << b->objectName();
    }
    QCOMPARE(visible, buttons);
    QCOMPARE(page->schemeNameLabel()->isVisible(), category == 3);
    // Task 8 is the sample's running manual task; its row shows status text, a 2-minute play time
    // and the text-to-speech type label.
    if (category == 2) {
        const int row = page->rowOf(8);
        QCOMPARE(page->table()->item(row, StateColumn)->text(), QStringLiteral("Running"));
        QCOMPARE(page->table()->item(row, PlayColumn)->text(), QStringLiteral("00:02:00"));
        QCOMPARE(page->table()->item(row, TypeColumn)->text(), QStringLiteral("TTS Broadcast"));
    }
    if (category == 3) {
        // Row 0 of scheme 1 is task 20, whose first execution time is 06:30, which is why it sorts
        // above 21.
        QCOMPARE(page->table()->item(0, StartColumn)->text(), QStringLiteral("06:30:00"));
        QCOMPARE(page->schemeNameLabel()->text(), QStringLiteral("默认方案"));
    }
}

// The panel lists the three sample schemes, the third shown as disabled. Choosing row 1 loads
// scheme 2 (tasks 22 and 23), and choosing the disabled third scheme leaves the task table empty.
void TestTaskScreens::schemeChoiceSwitchesRows()
{
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    QtSchemeInfo *panel = page.schemePanel();
    QCOMPARE(panel->schemeTable()->rowCount(), 3);
    QCOMPARE(panel->schemeTable()->item(2, QtSchemeInfo::StateColumn)->text(), QStringLiteral("禁用"));
    panel->schemeTable()->setCurrentCell(1, 0);
    panel->showTask();
    QCOMPARE(page.currentScheme(), 2);
    QCOMPARE(ids(page.table()), QList<int>({22, 23}));
    QCOMPARE(page.schemeNameLabel()->text(), QStringLiteral("周末作息"));
    QCOMPARE(page.table()->item(1, NameColumn)->text(), QStringLiteral("Task_12 15"));
    panel->schemeTable()->setCurrentCell(2, 0);
    panel->showTask();
    QCOMPARE(ids(page.table()), QList<int>());
}

// Two pages on one store: a single pushed change must move a task off one page and onto another,
// with no reload of either page.
void TestTaskScreens::taskThatLeavesAPageLeavesItsTable()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    OvTimerTaskMgrForm timer(*m_tasks, *m_schemes, sources());
    QCOMPARE(ids(timer.table()), QList<int>({20, 21}));
    // Task 7 becomes a timer task of scheme 1, task 21 moves to scheme 2.
    QVERIFY(m_site.sim
                ->command("sql UPDATE soundsource SET sourceCategory=3, timerPlanId=1, "
                          "executeTime='x#$%3600' WHERE sourceId=7")
                .startsWith("ok"));
    QCOMPARE(m_site.sim->command("push soundsource 7"), QStringLiteral("ok"));
    QCOMPARE(m_site.sim->command("set soundsource 21 timerPlanId 2"), QStringLiteral("ok"));
    // Task 7 has left the manual page; 12 and 8 keep their order.
    QTRY_COMPARE(ids(manual.table()), QList<int>({12, 8}));
    // Task 7's execution time of 3600 s is 01:00, so it sorts above 20 at 06:30; task 21 went to
    // scheme 2 and is gone from this page.
    QTRY_COMPARE(ids(timer.table()), QList<int>({7, 20}));
    // Back again: a row update in place for a task that stays.
    QCOMPARE(m_site.sim->command("set soundsource 20 playVol 33"), QStringLiteral("ok"));
    // The volume change is applied to the existing row, and the order check below confirms the row
    // was not moved or added again.
    QTRY_COMPARE(timer.table()->item(timer.rowOf(20), VolumeColumn)->text(), QStringLiteral("33"));
    QCOMPARE(ids(timer.table()), QList<int>({7, 20}));
}

// Adds a timer task on scheme 1 through the full dialog, checks every stored field, then edits it
// and checks that untouched fields keep their values.
void TestTaskScreens::timerAddAndEditRoundTrip()
{
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    TaskDialogAnswers answers;
    // static_cast assumes the only dialog the add opens is the timer edit dialog; the result the
    // callback returns becomes the dialog's result.
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<OvTimerTaskEditDialog &>(d);
        TaskCommonFields *f = dialog.fields();
        f->nameEdit()->setText(QStringLiteral("晨读"));
        f->volumeBox()->setValue(61);
        f->playTimeBox()->setChecked(true);
        f->playTimeEdit()->setTime(QTime(0, 2, 5));
        dialog.openAmpBox()->setValue(7);
        dialog.startDateEdit()->setDate(QDate(2030, 3, 4));
        dialog.endDateBox()->setChecked(true);
        dialog.endDateEdit()->setDate(QDate(2030, 6, 30));
        for (int day = 0; day < 7; ++day)
            dialog.weekBox(day)->setChecked(day == 0 || day == 2 || day == 6);
        // Two execution times, the later one first: the table's order is kept.
        dialog.execTimes().addRow({50400, "下午"});
        dialog.execTimes().addRow({27000, "上午"});
        // itemClicked toggles a terminal: rows 1 and 4 are ids 2 and 5 in sampleTargets, stored as
        // "2 5".
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(1, 0));
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(4, 0));
        // Combo index 2 is the text source; it is stored as sourceType 3 with the text as content.
        f->sourceTypeCombo()->setCurrentIndex(2);
        f->sourcePages()->textEdit()->setPlainText(QStringLiteral("请准时到校"));
        // slot_okClicked validates and accepts; result() then reports Accepted, which the page
        // treats as a request to send the task.
        dialog.slot_okClicked();
        return dialog.result();
    };
    page.slot_addClicked();
    // An empty message list means no validation box and no server refusal.
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(page.table()->rowCount(), 3);
    std::optional<SoundSourceTask> added;
    for (const SoundSourceTask &t : m_tasks->copyList()) {
        if (t.name == "晨读")
            added = t;
    }
    QVERIFY(added);
    QCOMPARE(added->category, 3);
    QCOMPARE(added->timerPlanId, 1);
    QCOMPARE(added->playVolume, 61);
    // With the play-time box checked, playTimes is stored as 0 and the time goes to duration: 2
    // min 5 s is 125.
    QCOMPARE(added->playTimes, 0);
    QCOMPARE(added->duration, 125);
    QCOMPARE(added->openAmp, 7);
    // Week days map to bits 1 << day: days 0, 2 and 6 give 1 + 4 + 64 = 69.
    QCOMPARE(added->week, 69);
    QCOMPARE(added->startDate, QDateTime(QDate(2030, 3, 4), QTime(0, 0)).toSecsSinceEpoch());
    QCOMPARE(added->endDate, QDateTime(QDate(2030, 6, 30), QTime(0, 0)).toSecsSinceEpoch());
    // Execution times are stored as name#$%seconds joined by !!!, in table order: 14:00 is 50400,
    // then 07:30 is 27000.
    QCOMPARE(added->executeTime, QByteArray("下午#$%50400!!!上午#$%27000"));
    QCOMPARE(added->terminalText, QByteArray("2 5"));
    QCOMPARE(added->sourceType, 3);
    QCOMPARE(added->sourceContent, QByteArray("请准时到校"));
    // The page shows its first execution time and sorts by it.
    QCOMPARE(page.table()->item(page.rowOf(added->id), StartColumn)->text(), QStringLiteral("14:00:00"));
    QCOMPARE(ids(page.table()), QList<int>({20, 21, added->id}));

    // Edit: everything shown as stored, changed to a capture source.
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<OvTimerTaskEditDialog &>(d);
        TaskCommonFields *f = dialog.fields();
        if (f->nameEdit()->text() != QStringLiteral("晨读") || f->volumeBox()->value() != 61
            || f->playTimeEdit()->time() != QTime(0, 2, 5) || dialog.execTable()->rowCount() != 2
            || dialog.execTable()->item(1, 0)->text() != QStringLiteral("上午")
            || !dialog.endDateBox()->isChecked()
            || dialog.terminalSelect()->selectedIds() != QVector<int>({2, 5})
            || f->sourceTypeCombo()->currentIndex() != 2
            || f->sourcePages()->textEdit()->toPlainText() != QStringLiteral("请准时到校"))
            return int(QDialog::Rejected);
        dialog.endDateBox()->setChecked(false);
        f->sourceTypeCombo()->setCurrentIndex(1);
        // Combo index 1 is the capture source; clicking capture row 0 stores its id, 502, as
        // content.
        emit f->sourcePages()->captureTable()->itemClicked(f->sourcePages()->captureTable()->item(0, 0));
        dialog.slot_okClicked();
        return dialog.result();
    };
    QVERIFY(selectIds(page, {added->id}));
    // Clearing the log first means the Mod check below concerns this edit only, not the earlier
    // add.
    m_site.sim->clearReceivedLog();
    page.slot_editClicked();
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(m_tasks->findCopy(added->id)->sourceType, 2);
    const SoundSourceTask edited = *m_tasks->findCopy(added->id);
    QCOMPARE(edited.sourceContent, QByteArray("502"));
    QCOMPARE(edited.endDate, qint64(0));
    // Start date and execution times were not touched in the edit dialog and must come back
    // unchanged.
    QCOMPARE(edited.startDate, added->startDate);
    QCOMPARE(edited.executeTime, added->executeTime);
    QVERIFY(m_site.sim->receivedLog().contains("\"Action\":\"Mod\""));
}

// Adds a plan task with a play count and two media paths, then opens the stored task in a new
// dialog to check that the play list is rebuilt in order.
void TestTaskScreens::planAddRoundTrip()
{
    OvPlanTaskMgrForm page(*m_tasks, sources());
    TaskDialogAnswers answers;
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<OvPlanTaskEditDialog &>(d);
        TaskCommonFields *f = dialog.fields();
        f->nameEdit()->setText(QStringLiteral("Assembly"));
        // The volume is left alone, so 75 below is the dialog's default.
        f->playCountEdit()->setText(QStringLiteral("4"));
        f->sourcePages()->addPlayPath(QStringLiteral("/media/a.mp3"));
        f->sourcePages()->addPlayPath(QStringLiteral("/media/sub/b.mp3"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    page.slot_addClicked();
    QCOMPARE(answers.messages, QStringList());
    // Four sample plans plus the new one; plans list newest on top, so the new task is in row 0.
    QTRY_COMPARE(page.table()->rowCount(), 5);
    const int id = page.table()->item(0, NameColumn)->data(tablehelp::kIdRole).toInt();
    const SoundSourceTask t = *m_tasks->findCopy(id);
    QCOMPARE(t.name, QByteArray("Assembly"));
    QCOMPARE(t.category, 1);
    QCOMPARE(t.playVolume, 75);
    QCOMPARE(t.playTimes, 4);
    QCOMPARE(t.sourceType, 1);
    // Play paths are joined with @#$% in list order, and the file source is sourceType 1.
    QCOMPARE(t.sourceContent, QByteArray("/media/a.mp3@#$%/media/sub/b.mp3"));
    // Read back into the dialog: the play list is rebuilt in order.
    SoundSourceTask copy = t;
    // A dialog built from a stored task shows its fields; no page or server round trip is
    // involved.
    OvPlanTaskEditDialog dialog(copy, sampleTargets(), nullptr);
    QCOMPARE(dialog.fields()->sourcePages()->playList(),
             QStringList({QStringLiteral("/media/a.mp3"), QStringLiteral("/media/sub/b.mp3")}));
    // The play table shows only the file name, while playList keeps the full paths.
    QCOMPARE(dialog.fields()->sourcePages()->playTable()->item(1, 0)->text(), QStringLiteral("b.mp3"));
}

// Edits and deletes the page must refuse without opening a dialog or sending a request: a running
// task, microphone sources on two pages, and a source type this console does not know.
void TestTaskScreens::runningAndMicTasksRefused()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    OvPlanTaskMgrForm plans(*m_tasks, sources());
    TaskDialogAnswers answers;
    bool opened = false;
    // Any dialog that opens sets the flag; refusals must arrive only as messages.
    answers.answer = [&opened](QDialog &) {
        opened = true;
        return int(QDialog::Rejected);
    };
    // Task 12 gets a microphone source on the manual page.
    QCOMPARE(m_site.sim->command("set soundsource 12 sourceType 4"), QStringLiteral("ok"));
    // Waiting for the type label ensures the page has taken the push before the edit is tried.
    QTRY_COMPARE(manual.table()->item(manual.rowOf(12), TypeColumn)->text(), QStringLiteral("Mic Broadcast"));
    m_site.sim->clearReceivedLog();
    QVERIFY(selectIds(manual, {8}));
    manual.slot_editClicked();
    QVERIFY(selectIds(manual, {12}));
    manual.slot_editClicked();
    QVERIFY(selectIds(plans, {4}));
    plans.slot_editClicked();
    QVERIFY(selectIds(manual, {8}));
    // Delete on running task 8 asks the question first, then reports the refusal in a summary.
    manual.slot_deleteClicked();
    // A source type this console does not know is not rewritten either.
    QCOMPARE(m_site.sim->command("set soundsource 7 sourceType 9"), QStringLiteral("ok"));
    QTRY_COMPARE(m_tasks->findCopy(7)->sourceType, 9);
    QVERIFY(selectIds(manual, {7}));
    manual.slot_editClicked();
    const QString running = QStringLiteral("Task is runnig, it is not editable!");
    const QString mic = QStringLiteral("Mic broadcast it is not editable!");
    // Message order follows the calls: edit 8 (running), edit 12 (mic), edit plan 4 (mic from the
    // sample). Index 3 is the delete question, 4 the summary naming the running task, and 5 the
    // unknown-type refusal.
    QCOMPARE(answers.messages.mid(0, 3), QStringList({running, mic, mic}));
    QCOMPARE(answers.messages.size(), 6);  // the delete question, the summary, the unknown type
    QVERIFY(answers.messages.at(4).contains(running));
    QCOMPARE(answers.messages.at(5), QStringLiteral("不支持的音源类型，不可编辑!"));
    QVERIFY(!opened);
    // No request of any SoundSource action reached the simulator, so every refusal was decided by
    // the page.
    QVERIFY(!m_site.sim->receivedLog().contains("SoundSource"));
    QCOMPARE(ids(manual.table()), QList<int>({12, 8, 7}));
}

// Start and Stop skip tasks already in the wanted state, and the rows follow the status pushes the
// server sends afterwards.
void TestTaskScreens::startAndStopFollowThePushes()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    TaskDialogAnswers answers;
    m_site.sim->clearReceivedLog();
    // 8 runs already: Start goes to 7 and 12 only.
    QVERIFY(selectIds(manual, {7, 8, 12}));
    manual.slot_startTaskClicked();
    QCOMPARE(answers.messages, QStringList());
    const QByteArray log = m_site.sim->receivedLog();
    // Three rows are selected but only two Start requests go out; none names task 8.
    QCOMPARE(log.count("\"Action\":\"Start\""), 2);
    QVERIFY(!log.contains("\"Id\":\"8\""));
    QTRY_COMPARE(status(manual, 7), QStringLiteral("Running"));
    QTRY_COMPARE(status(manual, 12), QStringLiteral("Running"));
    QVERIFY(selectIds(manual, {7, 8}));
    manual.slot_stopTaskClicked();
    // Only Stop asks a question; the stop then goes ahead, as the statuses below show.
    QCOMPARE(answers.messages, QStringList({QStringLiteral("停止选择任务？")}));
    QTRY_COMPARE(status(manual, 7), QStringLiteral("Idle"));
    QTRY_COMPARE(status(manual, 8), QStringLiteral("Idle"));
    // Task 12 was not selected for the stop and keeps running.
    QCOMPARE(status(manual, 12), QStringLiteral("Running"));
}

// With both request kinds refused, the page must show the server's reason once for each action and
// leave the rows as they were.
void TestTaskScreens::refusalsShowTheServersReason()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    manual.show();  // the page in view shows refusals nobody else reported
    TaskDialogAnswers answers;
    // Every request of these two kinds is refused from now on, with the reason "refused by fault
    // injection".
    QVERIFY(m_site.sim->command("fault refuse SoundSourceSwitch,SoundSource").startsWith("ok"));
    QVERIFY(selectIds(manual, {7, 12}));
    manual.slot_startTaskClicked();
    QCOMPARE(answers.messages.size(), 1);
    const QString summary = answers.messages.first();
    // A single summary covers both refused starts; task 12 is named with its name and id, task 7
    // at least by its id.
    QVERIFY2(summary.contains(QStringLiteral("Pump room alarm (12)"))
                 && summary.contains(QStringLiteral("(7)"))
                 && summary.count(QStringLiteral("refused by fault injection")) == 2,
             qPrintable(summary));
    answers.messages.clear();
    // The manual page edits with the timer edit dialog; accepting it unchanged still sends a Mod,
    // which is refused.
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<OvTimerTaskEditDialog &>(d);
        dialog.slot_okClicked();
        return dialog.result();
    };
    QVERIFY(selectIds(manual, {7}));
    manual.slot_editClicked();
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages.first().startsWith(QStringLiteral("Edit Error!\n"))
                 && answers.messages.first().contains(QStringLiteral("refused by fault injection")),
             qPrintable(answers.messages.first()));
    answers.messages.clear();
    QVERIFY(selectIds(manual, {7}));
    manual.slot_deleteClicked();
    // The question is answered and the one refused delete is reported; task 7 keeps its row.
    QCOMPARE(answers.messages.size(), 2);  // the question and the one result
    QVERIFY(answers.messages.at(1).contains(QStringLiteral("refused by fault injection")));
    // The manager's queued refusal must not bring a second box.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(answers.messages.size(), 2);
    QCOMPARE(ids(manual.table()), QList<int>({12, 8, 7}));
    QCOMPARE(status(manual, 7), QStringLiteral("Idle"));
}

void TestTaskScreens::deleteReadsIdsFirst()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    TaskDialogAnswers answers;
    // While the first delete waits a new manual task arrives on top and
    // renumbers every row; the deletes still go to 7 and 12.
    QVERIFY(selectIds(manual, {7, 12}));
    // The push is held until the first delete request arrives: it lands
    // while the page waits for that answer, which follows once the row is in.
    QVERIFY(m_site.sim->command("fault hold SoundSource").startsWith("ok"));
    // Task 40 is a new manual task (category 2) with a higher id, so it sorts above the selected
    // rows and shifts their row numbers.
    QVERIFY(m_site.sim
                ->command(
                    "sql INSERT INTO soundsource(sourceId, name, status, sourceCategory, sourceType, "
                    "timerPlanId, sourceContent, playVol, duration, playTimes, openAmp, week, startDate, "
                    "endDate, executeTime, terminalId) VALUES (40, 'New', 2, 2, 1, -1, 'n.mp3', 70, 0, 1, 0, "
                    "0, 0, 0, '', '1')")
                .startsWith("ok"));
    QCOMPARE(m_site.sim->command("push soundsource 40"), QStringLiteral("ok"));
    // The hold is released only once row 40 is on the page, so the row numbers have already
    // changed when the delete answers arrive.
    releaseWhen(*m_site.sim, &manual, [&manual] { return manual.rowOf(40) >= 0; });
    manual.slot_deleteClicked();
    // 7 and 12 are deleted, while 40 and 8 remain; deleting by stale row numbers would have hit
    // other rows.
    QTRY_COMPARE(ids(manual.table()), QList<int>({40, 8}));
    QVERIFY(m_tasks->findCopy(40));
}

// Edit and delete do nothing on the integration page: no message, no dialog, and the row stays.
// Start and stop work, with the stop asking its usual question.
void TestTaskScreens::integrationPageStartsAndStops()
{
    OvSsTaskMgrForm page(*m_tasks, 4, sources());
    TaskDialogAnswers answers;
    QVERIFY(selectIds(page, {30}));
    page.slot_editClicked();
    page.slot_deleteClicked();
    page.slot_startTaskClicked();
    QTRY_COMPARE(status(page, 30), QStringLiteral("Running"));
    page.slot_stopTaskClicked();
    QTRY_COMPARE(status(page, 30), QStringLiteral("Idle"));
    QCOMPARE(answers.messages, QStringList({QStringLiteral("停止选择任务？")}));
    QCOMPARE(ids(page.table()), QList<int>({30}));
}

// Scheme deletion rules: the default scheme is refused on the page, a scheme holding tasks is
// refused by the server with its reason, and a new empty scheme can be disabled and then deleted.
void TestTaskScreens::schemePanelEdits()
{
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    QtSchemeInfo *panel = page.schemePanel();
    TaskDialogAnswers answers;
    m_site.sim->clearReceivedLog();
    panel->schemeTable()->setCurrentCell(0, 0);
    panel->delSchemeClicked();
    // Row 0 is the default scheme: the page refuses it without sending any TimerPlan request.
    QCOMPARE(answers.messages, QStringList({QStringLiteral("默认方案不可以删除！")}));
    QVERIFY(!m_site.sim->receivedLog().contains("TimerPlan"));
    answers.messages.clear();
    panel->schemeTable()->setCurrentCell(1, 0);
    panel->delSchemeClicked();
    // The refusal is told with the server's own reason.
    QCOMPARE(answers.messages.size(), 2);
    QCOMPARE(answers.messages.at(0), QStringLiteral("确认删除方案？"));
    // The page's own text is followed by a newline and the server's reason, which for scheme 2
    // (holding tasks 22 and 23) ends in "still holds tasks".
    QVERIFY2(answers.messages.at(1).startsWith(QStringLiteral("删除方案失败，如有任务请先删除!\n服务器："))
                 && answers.messages.at(1).endsWith(QStringLiteral("still holds tasks")),
             qPrintable(answers.messages.at(1)));
    QCOMPARE(panel->schemeTable()->rowCount(), 3);

    answers.messages.clear();
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<QtSchemePropertyDialog &>(d);
        dialog.nameEdit()->setText(QStringLiteral("夏令时"));
        dialog.commentEdit()->setText(QStringLiteral("summer"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    // The new scheme takes the fourth row once the server confirms it.
    panel->addSchemeClicked();
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(panel->schemeTable()->rowCount(), 4);
    QCOMPARE(panel->schemeTable()->item(3, QtSchemeInfo::NameColumn)->text(), QStringLiteral("夏令时"));
    // Disable it, then delete it (it holds no task).
    panel->schemeTable()->setCurrentCell(3, 0);
    // Toggling flips the current scheme's state; the poll waits for the pushed state text.
    panel->startOrStopSchemeClicked();
    QTRY_COMPARE(panel->schemeTable()->item(3, QtSchemeInfo::StateColumn)->text(), QStringLiteral("禁用"));
    panel->delSchemeClicked();
    // Deleting an empty disabled scheme asks only the question and then succeeds without a further
    // message.
    QCOMPARE(panel->schemeTable()->rowCount(), 3);
    QCOMPARE(answers.messages, QStringList({QStringLiteral("确认删除方案？")}));
}

void TestTaskScreens::schemePanelChecksPermission()
{
    // The argument to the levels command is passed as given; after it, the probe reports no edit
    // permission.
    QVERIFY(m_site.sim->command("levels 1:高级设置:1:4,2:终端操作:0:5").startsWith("ok"));
    OvTermTbCtrl probe;
    QTRY_VERIFY(!probe.permitted());
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    QtSchemeInfo *panel = page.schemePanel();
    TaskDialogAnswers answers;
    bool opened = false;
    answers.answer = [&opened](QDialog &) {
        opened = true;
        return int(QDialog::Rejected);
    };
    m_site.sim->clearReceivedLog();
    panel->schemeTable()->setCurrentCell(1, 0);
    // Each of the four panel actions must give the permission message before any dialog or
    // question, and send nothing.
    panel->addSchemeClicked();
    panel->editSchemeClicked();
    panel->delSchemeClicked();
    panel->startOrStopSchemeClicked();
    const QString denied = QStringLiteral("Current user does not have permission to edit!");
    QCOMPARE(answers.messages, QStringList({denied, denied, denied, denied}));
    QVERIFY(!opened);
    QVERIFY(!m_site.sim->receivedLog().contains("TimerPlan"));
}

void TestTaskScreens::disabledSchemeRefusesStart()
{
    // Task 22 moves to scheme 3, the sample's disabled scheme, so the timer page can list it
    // there.
    QCOMPARE(m_site.sim->command("set soundsource 22 timerPlanId 3"), QStringLiteral("ok"));
    QTRY_COMPARE(m_tasks->findCopy(22)->timerPlanId, 3);
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    page.schemePanel()->schemeTable()->setCurrentCell(2, 0);
    page.schemePanel()->showTask();
    QCOMPARE(ids(page.table()), QList<int>({22}));
    TaskDialogAnswers answers;
    m_site.sim->clearReceivedLog();
    QVERIFY(selectIds(page, {22}));
    page.slot_startTaskClicked();
    // Start on a task of a disabled scheme is refused on the page, and no switch request is sent.
    QCOMPARE(answers.messages, QStringList({QStringLiteral("方案已禁用!")}));
    QVERIFY(!m_site.sim->receivedLog().contains("SoundSourceSwitch"));
}

// Browses the media store through the file channel: the root comes first, then a directory, a file
// added to the play list, and back up again.
void TestTaskScreens::mediaListBrowsesTheStore()
{
    // The worker thread's client talks to the simulator's media port; the FTP manager uses that
    // client for listings.
    TcpSocketClientThread thread;
    TcpSocketClient *worker = thread.client();
    worker->setServer(QStringLiteral("127.0.0.1"), m_site.sim->mediaPort());
    OvFtpClientMgr media(worker);
    TaskSourcePages pages(&media, {}, true);
    QTableWidget *table = pages.mediaTable();
    // The root is asked for first; the listing follows its answer.
    pages.mediaView()->showRoot();
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() > 0, 10000);
    // The root path is known once the root answer has come, so it is read only after rows appear.
    const QString root = worker->mediaRoot();
    QVERIFY(!root.isEmpty());
    QList<QTableWidgetItem *> music = table->findItems(QStringLiteral("背景音乐"), Qt::MatchExactly);
    QCOMPARE(music.size(), 1);
    QVERIFY(pages.mediaView()->isDirRow(music.first()->row()));
    // Double-clicking a directory row enters it; the listing starts with a ".." row that leads
    // back up.
    emit table->itemDoubleClicked(music.first());
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral(".."));
    int fileRow = -1;
    // Row 0 is "..", so the search starts at row 1 and stops at the first row that is not a
    // directory.
    for (int row = 1; row < table->rowCount() && fileRow < 0; ++row) {
        if (!pages.mediaView()->isDirRow(row))
            fileRow = row;
    }
    QVERIFY(fileRow > 0);
    const QString name = table->item(fileRow, 0)->text();
    // Double-clicking a file adds its full path (root, directory, name) to the play list.
    emit table->itemDoubleClicked(table->item(fileRow, 0));
    QCOMPARE(pages.playList(), QStringList({root + QStringLiteral("/背景音乐/") + name}));
    // content(1) is what a file source (sourceType 1) would store: the same path, UTF-8 encoded.
    QCOMPARE(pages.content(1), (root + QStringLiteral("/背景音乐/") + name).toUtf8());
    // ".." goes back to the root listing.
    emit table->itemDoubleClicked(table->item(0, 0));
    QCOMPARE(table->findItems(QStringLiteral("背景音乐"), Qt::MatchExactly).size(), 1);
    // Back at the root, the path relative to the root is empty.
    QVERIFY(pages.mediaView()->relPath().isEmpty());
}

// One row per page, giving the task, the field to change, its new value, and the category and
// scheme of the page that must then list the task.
void TestTaskScreens::statusPushesKeepTheRowAndMovesTakeIt_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("moveColumn");
    QTest::addColumn<int>("moveValue");
    QTest::addColumn<int>("toCategory");
    QTest::addColumn<int>("toScheme");
    QTest::newRow("plan, to the manual page") << 1 << -1 << 1 << "sourceCategory" << 2 << 2 << -1;
    QTest::newRow("manual, to the integration page") << 2 << -1 << 7 << "sourceCategory" << 4 << 4 << -1;
    // For a move between schemes the page stays the timer page (3) and only the scheme changes.
    QTest::newRow("timer scheme 1, to scheme 2") << 3 << 1 << 20 << "timerPlanId" << 2 << 3 << 2;
    QTest::newRow("timer scheme 2, to scheme 1") << 3 << 2 << 22 << "timerPlanId" << 1 << 3 << 1;
    QTest::newRow("integration, to the plan page") << 4 << -1 << 30 << "sourceCategory" << 1 << 1 << -1;
}

void TestTaskScreens::statusPushesKeepTheRowAndMovesTakeIt()
{
    QFETCH(int, category);
    QFETCH(int, scheme);
    QFETCH(int, id);
    QFETCH(QString, moveColumn);
    QFETCH(int, moveValue);
    QFETCH(int, toCategory);
    QFETCH(int, toScheme);
    // makePage ignores the scheme for pages other than the timer page, so -1 in the data does no
    // harm there.
    auto page = makePage(category, scheme);
    QList<int> before = ids(page->table());
    const int row = page->rowOf(id);
    QVERIFY(row >= 0);
    // Every status the server may send: the row stays where it is, only its
    // state changes (3 and anything unknown read "Illegality").
    const QPair<int, QString> statuses[] = {{0, "Unknow"},
                                            {1, "Running"},
                                            {3, "Illegality"},
                                            {9, "Illegality"},
                                            {2, "Idle"}};
    for (const auto &s : statuses) {
        QCOMPARE(m_site.sim->command(QStringLiteral("set soundsource %1 status %2").arg(id).arg(s.first)),
                 QStringLiteral("ok"));
        // The value is polled because the push is asynchronous; the status text is then checked
        // once the value has arrived.
        QTRY_COMPARE(statusValue(*page, id), s.first);
        QCOMPARE(status(*page, id), s.second);
        QCOMPARE(page->rowOf(id), row);
        QCOMPARE(ids(page->table()), before);
    }
    // A change of category or scheme takes it to the page that shows it now.
    auto target = makePage(toCategory, toScheme);
    QCOMPARE(target->rowOf(id), -1);
    QCOMPARE(m_site.sim->command(
                 QStringLiteral("set soundsource %1 %2 %3").arg(id).arg(moveColumn).arg(moveValue)),
             QStringLiteral("ok"));
    // The task appears on its new page and leaves the old one; the remaining rows keep their
    // order.
    QTRY_VERIFY(target->rowOf(id) >= 0);
    QTRY_COMPARE(page->rowOf(id), -1);
    before.removeAll(id);
    QCOMPARE(ids(page->table()), before);
    // The last status set above was 2, so the moved task arrives showing Idle.
    QCOMPARE(status(*target, id), QStringLiteral("Idle"));
}

void TestTaskScreens::timerEditEveryFieldReadBack()
{
    // Task 21 of scheme 1: media files, played once, power 5 s ahead,
    // Tuesday to Saturday, 2025-01-01 to 2099-12-31, 12:00 and 14:00,
    // terminals 1 2 3.
    auto page = makePage(3, 1);
    const SoundSourceTask original = *m_tasks->findCopy(21);
    TaskDialogAnswers answers;
    Expectations seen;
    DialogsByClass dialogs;
    // The handler captures dialogs by reference so it can change dialogs.exec between the nested
    // execution-time dialogs it opens.
    dialogs.timer = [&seen, &original, &dialogs](OvTimerTaskEditDialog &dialog) {
        TaskCommonFields *f = dialog.fields();
        seen.same(f->nameEdit()->text(), QStringLiteral("午休铃"), "name");
        seen.same(f->volumeBox()->value(), 60, "volume");
        seen.same(f->playCountBox()->isChecked(), true, "count box");
        seen.same(f->playCountEdit()->text(), QStringLiteral("1"), "count");
        seen.same(dialog.openAmpBox()->value(), 5, "openAmp");
        for (int day = 0; day < 7; ++day)
            seen.same(dialog.weekBox(day)->isChecked(), day >= 1 && day <= 5, "week");
        seen.same(dialog.startDateEdit()->date(), QDateTime::fromSecsSinceEpoch(original.startDate).date(),
                  "start");
        seen.same(dialog.endDateBox()->isChecked(), true, "end box");
        seen.same(dialog.endDateEdit()->date(), QDateTime::fromSecsSinceEpoch(original.endDate).date(),
                  "end");
        seen.same(dialog.execTable()->rowCount(), 2, "exec rows");
        seen.same(dialog.terminalSelect()->selectedIds(), QVector<int>({1, 2, 3}), "terminals");
        seen.same(f->sourceTypeCombo()->currentIndex(), 0, "source type");
        seen.same(f->sourcePages()->playList(), QStringList({"午休.mp3", "起床铃.mp3"}), "play list");

        f->nameEdit()->setText(QStringLiteral("午休铃（夏）"));
        f->volumeBox()->setValue(44);
        f->playTimeBox()->setChecked(true);
        f->playTimeEdit()->setTime(QTime(0, 3, 20));
        dialog.openAmpBox()->setValue(12);
        for (int day = 0; day < 7; ++day)
            dialog.weekBox(day)->setChecked(day % 2 == 0);
        dialog.startDateEdit()->setDate(QDate(2031, 1, 2));
        dialog.endDateEdit()->setDate(QDate(2031, 12, 31));
        // The second time edited, the first deleted, a third added.
        dialogs.exec = [](OvExecTimeDialog &exec) {
            exec.nameEdit()->setText(QStringLiteral("起床"));
            exec.timeEdit()->setTime(QTime(14, 10));
            exec.slot_okClicked();
            return exec.result();
        };
        dialog.execTable()->setCurrentCell(1, 0);
        dialog.slot_editExecTime();
        dialog.execTable()->setCurrentCell(0, 0);
        dialog.slot_delExecTime();
        dialogs.exec = [](OvExecTimeDialog &exec) {
            exec.nameEdit()->setText(QStringLiteral("午后"));
            exec.timeEdit()->setTime(QTime(15, 0));
            exec.slot_okClicked();
            return exec.result();
        };
        dialog.slot_addExecTime();
        // Terminal 2 off; the region brings 5 and 6.
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(1, 0));
        // Terminal row 1 (id 2) is toggled off; region row 0 adds 5 and 6, giving "1 3 5 6".
        emit dialog.regionTable()->itemClicked(dialog.regionTable()->item(0, 0));
        f->sourceTypeCombo()->setCurrentIndex(1);
        emit f->sourcePages()->captureTable()->itemClicked(f->sourcePages()->captureTable()->item(0, 0));
        dialog.slot_okClicked();
        return dialog.result();
    };
    // std::ref makes the dispatcher a reference to dialogs, so handlers assigned inside a callback
    // take effect for the dialogs opened after them; a copy would keep the old ones.
    answers.answer = std::ref(dialogs);
    QVERIFY(selectIds(*page, {21}));
    m_site.sim->clearReceivedLog();
    page->slot_editClicked();
    QCOMPARE(seen.problems, QStringList());
    QCOMPARE(answers.messages, QStringList());
    QVERIFY(m_site.sim->receivedLog().contains("\"Action\":\"Mod\""));
    QTRY_COMPARE(m_tasks->findCopy(21)->sourceType, 2);

    const SoundSourceTask back = serverCopy(21);
    QCOMPARE(back.id, 21);
    QCOMPARE(back.name, QByteArray("午休铃（夏）"));
    QCOMPARE(back.status, int(SoundSourceTask::Idle));
    QCOMPARE(back.category, 3);
    QCOMPARE(back.timerPlanId, 1);
    QCOMPARE(back.playVolume, 44);
    QCOMPARE(back.playTimes, 0);
    // Play time 3 min 20 s is 200; with a play time set, playTimes becomes 0.
    QCOMPARE(back.duration, 200);
    QCOMPARE(back.openAmp, 12);
    // Days 0, 2, 4 and 6 give bits 1, 4, 16 and 64, which add up to 85.
    QCOMPARE(back.week, 1 | 4 | 16 | 64);
    QCOMPARE(back.startDate, QDateTime(QDate(2031, 1, 2), QTime(0, 0)).toSecsSinceEpoch());
    QCOMPARE(back.endDate, QDateTime(QDate(2031, 12, 31), QTime(0, 0)).toSecsSinceEpoch());
    QCOMPARE(back.executeTime, QByteArray("起床#$%51000!!!午后#$%54000"));
    QCOMPARE(back.terminalText, QByteArray("1 3 5 6"));
    QCOMPARE(back.sourceType, 2);
    QCOMPARE(back.sourceContent, QByteArray("502"));
    // The row shows it, ordered by its first execution time.
    const int row = page->rowOf(21);
    QCOMPARE(page->table()->item(row, NameColumn)->text(), QStringLiteral("午休铃（夏）"));
    // The start column shows the first execution time, 14:10; task 20 at 06:30 still sorts first.
    QCOMPARE(page->table()->item(row, StartColumn)->text(), QStringLiteral("14:10:00"));
    QCOMPARE(page->table()->item(row, TypeColumn)->text(), QStringLiteral("Cap Broadcast"));
    QCOMPARE(page->table()->item(row, PlayColumn)->text(), QStringLiteral("00:03:20"));
    QCOMPARE(ids(page->table()), QList<int>({20, 21}));
}

// Adds a timer task on scheme 2 whose file source is picked in the dialog's media browser, then
// checks the stored path and that a new dialog lists the file again.
void TestTaskScreens::timerMediaSourceSavedThroughTheServer()
{
    TcpSocketClientThread thread;
    TcpSocketClient *worker = thread.client();
    worker->setServer(QStringLiteral("127.0.0.1"), m_site.sim->mediaPort());
    OvFtpClientMgr media(worker);
    TaskDialogSources s = sources();
    s.media = &media;
    auto page = makePage(3, 2, s);
    TaskDialogAnswers answers;
    QString chosen;
    DialogsByClass dialogs;
    // The exec dialog keeps its default name and gets 09:15, which is 9*3600 + 15*60 = 33300.
    dialogs.exec = [](OvExecTimeDialog &exec) {
        exec.timeEdit()->setTime(QTime(9, 15));
        exec.slot_okClicked();
        return exec.result();
    };
    dialogs.timer = [&chosen](OvTimerTaskEditDialog &dialog) {
        // The store is browsed through the file channel: the root first,
        // then a directory, then a file of it goes to the play list.
        TaskSourcePages *pages = dialog.fields()->sourcePages();
        QTableWidget *table = pages->mediaTable();
        // The listing arrives after the dialog opens, so the handler waits for it; a timeout
        // rejects the dialog and the test fails on chosen being empty.
        if (!testwaits::waitFor([table] { return table->rowCount() > 0; }))
            return int(QDialog::Rejected);
        const QList<QTableWidgetItem *> music =
            table->findItems(QStringLiteral("背景音乐"), Qt::MatchExactly);
        if (music.size() != 1)
            return int(QDialog::Rejected);
        emit table->itemDoubleClicked(music.first());
        // The first row that is neither ".." nor a directory gives the file name to add.
        for (int row = 0; row < table->rowCount() && chosen.isEmpty(); ++row) {
            if (table->item(row, 0)->text() != QStringLiteral("..") && !pages->mediaView()->isDirRow(row))
                chosen = table->item(row, 0)->text();
        }
        if (chosen.isEmpty())
            return int(QDialog::Rejected);
        emit table->itemDoubleClicked(table->findItems(chosen, Qt::MatchExactly).first());
        dialog.fields()->nameEdit()->setText(QStringLiteral("背景音乐任务"));
        // Terminal row 2 is id 3.
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(2, 0));
        dialog.slot_addExecTime();
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.answer = std::ref(dialogs);
    page->slot_addClicked();
    QCOMPARE(answers.messages, QStringList());
    QVERIFY(!chosen.isEmpty());
    QTRY_COMPARE(page->table()->rowCount(), 3);
    int id = 0;
    for (const SoundSourceTask &t : m_tasks->copyList()) {
        if (t.name == "背景音乐任务")
            id = t.id;
    }
    QVERIFY(id > 0);
    const SoundSourceTask back = serverCopy(id);
    const QString path = worker->mediaRoot() + QStringLiteral("/背景音乐/") + chosen;
    QCOMPARE(back.sourceType, 1);
    QCOMPARE(QString::fromUtf8(back.sourceContent), path);
    QCOMPARE(back.category, 3);
    QCOMPARE(back.timerPlanId, 2);
    QCOMPARE(back.terminalText, QByteArray("3"));
    // The exec dialog's default name, accepted unchanged, is stored with 33300 s.
    QCOMPARE(back.executeTime, QByteArray("执行时间#$%33300"));
    QCOMPARE(page->table()->item(page->rowOf(id), TypeColumn)->text(), QStringLiteral("File Play Broadcast"));
    // Opened again, the play list names the file.
    SoundSourceTask copy = back;
    OvTimerTaskEditDialog again(copy, sampleTargets(), &media);
    // A dialog built with the media manager shows the full path in the play list and the bare file
    // name in the play table.
    QCOMPARE(again.fields()->sourcePages()->playList(), QStringList({path}));
    QCOMPARE(again.fields()->sourcePages()->playTable()->item(0, 0)->text(), chosen);
}

// A plan with a play time and a text source: no terminals, no schedule, and timerPlanId -1, as
// plans carry no scheme.
void TestTaskScreens::planAddByDurationReadBack()
{
    auto page = makePage(1);
    TaskDialogAnswers answers;
    DialogsByClass dialogs;
    dialogs.plan = [](OvPlanTaskEditDialog &dialog) {
        TaskCommonFields *f = dialog.fields();
        f->nameEdit()->setText(QStringLiteral("疏散演练"));
        f->volumeBox()->setValue(88);
        f->playTimeBox()->setChecked(true);
        f->playTimeEdit()->setTime(QTime(0, 5, 0));
        f->sourceTypeCombo()->setCurrentIndex(2);
        f->sourcePages()->textEdit()->setPlainText(QStringLiteral("请沿楼梯有序撤离"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.answer = std::ref(dialogs);
    page->slot_addClicked();
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(page->table()->rowCount(), 5);
    const int id = ids(page->table()).first();
    const SoundSourceTask back = serverCopy(id);
    QCOMPARE(back.name, QByteArray("疏散演练"));
    QCOMPARE(back.category, 1);
    QCOMPARE(back.timerPlanId, -1);
    QCOMPARE(back.playVolume, 88);
    QCOMPARE(back.playTimes, 0);
    // Five minutes is 300 s; with a play time set, playTimes is 0.
    QCOMPARE(back.duration, 300);
    QCOMPARE(back.sourceType, 3);
    QCOMPARE(back.sourceContent, QByteArray("请沿楼梯有序撤离"));
    QCOMPARE(back.terminalText, QByteArray());
    QCOMPARE(back.executeTime, QByteArray());
    QCOMPARE(page->table()->item(page->rowOf(id), PlayColumn)->text(), QStringLiteral("00:05:00"));
}

// Checks that plan 2 opens with its stored values, then switches it to a play count and the
// capture source.
void TestTaskScreens::planEditReadBack()
{
    // Plan 2: text to speech for 60 s at volume 90.
    auto page = makePage(1);
    TaskDialogAnswers answers;
    Expectations seen;
    DialogsByClass dialogs;
    // Only the plan handler is set; any other dialog class would be rejected by the dispatcher.
    dialogs.plan = [&seen](OvPlanTaskEditDialog &dialog) {
        TaskCommonFields *f = dialog.fields();
        seen.same(f->nameEdit()->text(), QStringLiteral("Evacuation notice"), "name");
        seen.same(f->volumeBox()->value(), 90, "volume");
        seen.same(f->playTimeBox()->isChecked(), true, "time box");
        seen.same(f->playTimeEdit()->time(), QTime(0, 1, 0), "time");
        seen.same(f->sourceTypeCombo()->currentIndex(), 2, "type");
        seen.same(f->sourcePages()->textEdit()->toPlainText(), QStringLiteral("请各位同学有序撤离到操场"),
                  "text");
        f->nameEdit()->setText(QStringLiteral("撤离通知"));
        f->volumeBox()->setValue(95);
        // Checking the play-count box replaces the duration: 3 plays are stored with duration 0.
        f->playCountBox()->setChecked(true);
        f->playCountEdit()->setText(QStringLiteral("3"));
        f->sourceTypeCombo()->setCurrentIndex(1);
        emit f->sourcePages()->captureTable()->itemClicked(f->sourcePages()->captureTable()->item(0, 0));
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.answer = std::ref(dialogs);
    QVERIFY(selectIds(*page, {2}));
    page->slot_editClicked();
    QCOMPARE(seen.problems, QStringList());
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(m_tasks->findCopy(2)->sourceType, 2);
    const SoundSourceTask back = serverCopy(2);
    QCOMPARE(back.name, QByteArray("撤离通知"));
    QCOMPARE(back.category, 1);
    QCOMPARE(back.playVolume, 95);
    QCOMPARE(back.playTimes, 3);
    QCOMPARE(back.duration, 0);
    QCOMPARE(back.sourceType, 2);
    QCOMPARE(back.sourceContent, QByteArray("502"));
    QCOMPARE(back.timerPlanId, -1);
    // An edit leaves the plan order unchanged, and the play column shows the count, "3", instead
    // of a time.
    QCOMPARE(ids(page->table()), QList<int>({4, 3, 2, 1}));
    QCOMPARE(page->table()->item(page->rowOf(2), PlayColumn)->text(), QStringLiteral("3"));
}

// The manual page adds and edits with the timer edit dialog, its schedule part hidden; week days,
// terminals, play count and play list are stored and read back.
void TestTaskScreens::manualAddAndEditReadBack()
{
    auto page = makePage(2);
    TaskDialogAnswers answers;
    Expectations seen;
    DialogsByClass dialogs;
    dialogs.timer = [&seen](OvTimerTaskEditDialog &dialog) {
        TaskCommonFields *f = dialog.fields();
        // A manual task has week days and no schedule.
        seen.same(dialog.scheduleWidget()->isHidden(), true, "schedule hidden");
        f->nameEdit()->setText(QStringLiteral("手动广播"));
        f->volumeBox()->setValue(66);
        f->playCountEdit()->setText(QStringLiteral("2"));
        // Days 0 and 1 give 1 + 2 = 3.
        for (int day = 0; day < 7; ++day)
            dialog.weekBox(day)->setChecked(day < 2);
        // Terminal rows 0 and 3 are ids 1 and 4, and the region adds 5 and 6: "1 4 5 6".
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(0, 0));
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(3, 0));
        emit dialog.regionTable()->itemClicked(dialog.regionTable()->item(0, 0));
        f->sourceTypeCombo()->setCurrentIndex(2);
        f->sourcePages()->textEdit()->setPlainText(QStringLiteral("手动任务"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.answer = std::ref(dialogs);
    page->slot_addClicked();
    QCOMPARE(seen.problems, QStringList());
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(page->table()->rowCount(), 4);
    const int id = ids(page->table()).first();
    // The new manual task sorts above the sample tasks 12, 8 and 7.
    QCOMPARE(ids(page->table()), QList<int>({id, 12, 8, 7}));
    SoundSourceTask back = serverCopy(id);
    QCOMPARE(back.name, QByteArray("手动广播"));
    QCOMPARE(back.category, 2);
    QCOMPARE(back.timerPlanId, -1);
    QCOMPARE(back.playVolume, 66);
    QCOMPARE(back.playTimes, 2);
    QCOMPARE(back.duration, 0);
    QCOMPARE(back.week, 3);
    QCOMPARE(back.openAmp, 0);
    QCOMPARE(back.startDate, qint64(0));
    QCOMPARE(back.endDate, qint64(0));
    QCOMPARE(back.executeTime, QByteArray());
    QCOMPARE(back.terminalText, QByteArray("1 4 5 6"));
    QCOMPARE(back.sourceType, 3);
    QCOMPARE(back.sourceContent, QByteArray("手动任务"));

    // Task 12: two files played twice on terminals 9 and 10, which the
    // dialog does not list and keeps.
    dialogs.timer = [&seen](OvTimerTaskEditDialog &dialog) {
        TaskCommonFields *f = dialog.fields();
        seen.same(f->nameEdit()->text(), QStringLiteral("Pump room alarm"), "name 12");
        seen.same(f->playCountEdit()->text(), QStringLiteral("2"), "count 12");
        seen.same(f->volumeBox()->value(), 85, "volume 12");
        seen.same(f->sourcePages()->playList(), QStringList({"alarm.mp3", "bell.mp3"}), "play list 12");
        // Task 12's terminals 9 and 10 are not in sampleTargets, so none show as selected, yet
        // they must survive the save.
        seen.same(dialog.terminalSelect()->selectedIds(), QVector<int>(), "terminals 12");
        f->nameEdit()->setText(QStringLiteral("泵房报警"));
        f->volumeBox()->setValue(30);
        f->playTimeBox()->setChecked(true);
        f->playTimeEdit()->setTime(QTime(0, 0, 45));
        for (int day = 0; day < 7; ++day)
            dialog.weekBox(day)->setChecked(true);
        // Moving row 1 up swaps the two files, so the stored order is reversed.
        f->sourcePages()->playTable()->setCurrentCell(1, 0);
        f->sourcePages()->slot_moveUp();
        // Terminal row 1 adds id 2 after the kept 9 and 10, giving "9 10 2".
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(1, 0));
        dialog.slot_okClicked();
        return dialog.result();
    };
    QVERIFY(selectIds(*page, {12}));
    page->slot_editClicked();
    QCOMPARE(seen.problems, QStringList());
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(m_tasks->findCopy(12)->name, QByteArray("泵房报警"));
    back = serverCopy(12);
    QCOMPARE(back.category, 2);
    QCOMPARE(back.playVolume, 30);
    QCOMPARE(back.playTimes, 0);
    QCOMPARE(back.duration, 45);
    // All seven days give 127; play time 45 s gives duration 45 and playTimes 0.
    QCOMPARE(back.week, 127);
    QCOMPARE(back.openAmp, 0);
    QCOMPARE(back.executeTime, QByteArray());
    QCOMPARE(back.terminalText, QByteArray("9 10 2"));
    QCOMPARE(back.sourceType, 1);
    QCOMPARE(back.sourceContent, QByteArray("bell.mp3@#$%alarm.mp3"));
    QCOMPARE(ids(page->table()), QList<int>({id, 12, 8, 7}));
}

// Task 4 is a microphone source in the sample; 12 and 20 get one in the test. Only the plan page
// keeps delete disabled for such a task.
void TestTaskScreens::micSourceRefusedOnEveryPage_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("deleteAllowed");
    QTest::newRow("plan page") << 1 << 4 << false;
    QTest::newRow("manual page") << 2 << 12 << true;
    QTest::newRow("timer page") << 3 << 20 << true;
}

void TestTaskScreens::micSourceRefusedOnEveryPage()
{
    QFETCH(int, category);
    QFETCH(int, id);
    QFETCH(bool, deleteAllowed);
    auto page = makePage(category, 1);
    // Only a task not yet a microphone source is changed, then the test waits until the page shows
    // the new type.
    if (m_tasks->findCopy(id)->sourceType != 4) {
        QCOMPARE(m_site.sim->command(QStringLiteral("set soundsource %1 sourceType 4").arg(id)),
                 QStringLiteral("ok"));
        QTRY_COMPARE(page->table()->item(page->rowOf(id), TypeColumn)->text(),
                     QStringLiteral("Mic Broadcast"));
    }
    TaskDialogAnswers answers;
    bool opened = false;
    answers.answer = [&opened](QDialog &) {
        opened = true;
        return int(QDialog::Rejected);
    };
    m_site.sim->clearReceivedLog();
    QVERIFY(selectIds(*page, {id}));
    // A click on the row updates the buttons: edit is always disabled, delete depends on the page.
    emit page->table()->itemClicked(page->table()->item(page->rowOf(id), NameColumn));
    QVERIFY(!page->editButton()->isEnabled());
    QCOMPARE(page->deleteButton()->isEnabled(), deleteAllowed);
    page->slot_editClicked();
    // A double-click also tries to edit, which gives the second mic message.
    emit page->table()->itemDoubleClicked(page->table()->item(page->rowOf(id), NameColumn));
    const QString mic = QStringLiteral("Mic broadcast it is not editable!");
    QCOMPARE(answers.messages, QStringList({mic, mic}));
    QVERIFY(!opened);
    QVERIFY(!m_site.sim->receivedLog().contains("SoundSource"));
    QCOMPARE(m_tasks->findCopy(id)->sourceType, 4);
}

// The server's reason reaches the operator for a refused add and a refused stop, and for a scheme
// removed behind the page's back.
void TestTaskScreens::addAndStopRefusalsShown()
{
    auto page = makePage(2);
    TaskDialogAnswers answers;
    DialogsByClass dialogs;
    dialogs.timer = [](OvTimerTaskEditDialog &dialog) {
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(0, 0));
        dialog.fields()->sourceTypeCombo()->setCurrentIndex(2);
        dialog.fields()->sourcePages()->textEdit()->setPlainText(QStringLiteral("t"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.answer = std::ref(dialogs);
    // Both add (SoundSource) and stop (SoundSourceSwitch) are refused by the simulator.
    QVERIFY(m_site.sim->command("fault refuse SoundSource,SoundSourceSwitch").startsWith("ok"));
    page->slot_addClicked();
    // The add error is followed by a newline and the server's reason; the table gets no row.
    QCOMPARE(answers.messages,
             QStringList({QStringLiteral("Add Error!\n服务器：refused by fault injection")}));
    QCOMPARE(ids(page->table()), QList<int>({12, 8, 7}));

    answers.messages.clear();
    QVERIFY(selectIds(*page, {8}));
    page->slot_stopTaskClicked();
    // The stop summary names the task with its id, and the running task stays Running.
    QCOMPARE(answers.messages,
             QStringList(
                 {QStringLiteral("停止选择任务？"),
                  QStringLiteral("停止任务失败：\n紧急通知 (8)：服务器：refused by fault injection")}));
    QCOMPARE(status(*page, 8), QStringLiteral("Running"));

    // The server's own reason: the scheme went away behind the page's back.
    QVERIFY(m_site.sim->command("fault clear").startsWith("ok"));
    // Scheme 3 is chosen, and the page keeps it as current even though its row is deleted below.
    auto timer = makePage(3, 3);
    QCOMPARE(timer->currentScheme(), 3);
    QVERIFY(m_site.sim->command("sql DELETE FROM timerplan WHERE timerplanId=3").startsWith("ok"));
    // The exec dialog is accepted with its defaults, so the timer task has one execution time to
    // send.
    dialogs.exec = [](OvExecTimeDialog &exec) {
        exec.slot_okClicked();
        return exec.result();
    };
    dialogs.timer = [](OvTimerTaskEditDialog &dialog) {
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(0, 0));
        dialog.fields()->sourceTypeCombo()->setCurrentIndex(2);
        dialog.fields()->sourcePages()->textEdit()->setPlainText(QStringLiteral("t"));
        dialog.slot_addExecTime();
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.messages.clear();
    timer->slot_addClicked();
    // The server itself refuses the add, naming the missing scheme; the page adds no row.
    QCOMPARE(answers.messages, QStringList({QStringLiteral("Add Error!\n服务器：unknown scheme 3")}));
    QCOMPARE(ids(timer->table()), QList<int>());
}

void TestTaskScreens::startAndStopReadIdsFirst()
{
    // Manual page (12, 8, 7): 7 runs too. While the first Stop waits, task 12
    // above the selection goes: a loop over row numbers would stop 7 twice
    // and never 8.
    auto manual = makePage(2);
    // Task 7 is set running so that both selected rows (8 and 7) need a stop.
    QCOMPARE(m_site.sim->command("set soundsource 7 status 1"), QStringLiteral("ok"));
    QTRY_COMPARE(status(*manual, 7), QStringLiteral("Running"));
    TaskDialogAnswers answers;
    QVERIFY(selectIds(*manual, {8, 7}));
    m_site.sim->clearReceivedLog();
    // The removal is held until the first Stop arrives: it lands while the
    // page waits for that answer, which follows once the row is gone.
    QVERIFY(m_site.sim->command("fault hold SoundSourceSwitch").startsWith("ok"));
    QCOMPARE(m_site.sim->command("delete soundsource 12"), QStringLiteral("ok"));
    releaseWhen(*m_site.sim, manual.get(), [&manual] { return manual->rowOf(12) < 0; });
    manual->slot_stopTaskClicked();
    QCOMPARE(answers.messages, QStringList({QStringLiteral("停止选择任务？")}));
    QByteArray log = m_site.sim->receivedLog();
    QCOMPARE(log.count("\"Action\":\"Stop\""), 2);
    // The exact request text shows each id was stopped once; stopping by row number after 12 left
    // would have hit 7 twice.
    QCOMPARE(log.count("{\"Action\":\"Stop\",\"Id\":\"7\"}"), 1);
    QCOMPARE(log.count("{\"Action\":\"Stop\",\"Id\":\"8\"}"), 1);
    QTRY_COMPARE(ids(manual->table()), QList<int>({8, 7}));
    QTRY_COMPARE(status(*manual, 7), QStringLiteral("Idle"));
    QTRY_COMPARE(status(*manual, 8), QStringLiteral("Idle"));

    // Timer page, scheme 1 (20 at 06:30, 21 at 12:00): while the first Start
    // waits, 21 moves to 01:00 and the rows are sorted again.
    QVERIFY(m_site.sim->command("fault clear").startsWith("ok"));
    auto timer = makePage(3, 1);
    QCOMPARE(ids(timer->table()), QList<int>({20, 21}));
    QVERIFY(selectIds(*timer, {20, 21}));
    m_site.sim->clearReceivedLog();
    QVERIFY(m_site.sim->command("fault hold SoundSourceSwitch").startsWith("ok"));
    // 3600 s is 01:00, which sorts 21 above 20 at 06:30 while the first Start waits.
    QVERIFY(m_site.sim->command("sql UPDATE soundsource SET executeTime='x#$%3600' WHERE sourceId=21")
                .startsWith("ok"));
    QCOMPARE(m_site.sim->command("push soundsource 21"), QStringLiteral("ok"));
    // The hold is released once the table shows the new order, so the starts are answered after
    // the rows have moved.
    releaseWhen(*m_site.sim, timer.get(), [&timer] { return ids(timer->table()) == QList<int>({21, 20}); });
    timer->slot_startTaskClicked();
    log = m_site.sim->receivedLog();
    QCOMPARE(log.count("\"Action\":\"Start\""), 2);
    QCOMPARE(log.count("{\"Action\":\"Start\",\"Id\":\"20\"}"), 1);
    QCOMPARE(log.count("{\"Action\":\"Start\",\"Id\":\"21\"}"), 1);
    QTRY_COMPARE(ids(timer->table()), QList<int>({21, 20}));
    QTRY_COMPARE(status(*timer, 20), QStringLiteral("Running"));
    QTRY_COMPARE(status(*timer, 21), QStringLiteral("Running"));
    // messages was not cleared, so its one entry is the manual page's stop question; Start on the
    // timer page asked nothing.
    QCOMPARE(answers.messages, QStringList({QStringLiteral("停止选择任务？")}));
}

// Edits scheme 2 through its property dialog, checks the panel, label and server copy, keeps the
// choice across refetches even while filtered, and sends nothing for an unchanged edit.
void TestTaskScreens::schemeEditRoundTrip()
{
    auto page = makePage(3, 2);
    auto *timer = static_cast<OvTimerTaskMgrForm *>(page.get());
    QtSchemeInfo *panel = timer->schemePanel();
    QCOMPARE(page->schemeNameLabel()->text(), QStringLiteral("周末作息"));
    TaskDialogAnswers answers;
    Expectations seen;
    DialogsByClass dialogs;
    // The handler stays in the dialog after a refused OK: the empty name gives a message and
    // Rejected, and the second OK accepts.
    dialogs.scheme = [&seen](QtSchemePropertyDialog &dialog) {
        seen.same(dialog.nameEdit()->text(), QStringLiteral("周末作息"), "name");
        seen.same(dialog.commentEdit()->text(), QStringLiteral("Weekend timetable"), "comment");
        // An empty name is refused and the dialog stays open.
        dialog.nameEdit()->clear();
        dialog.slot_okClicked();
        seen.same(dialog.result(), int(QDialog::Rejected), "empty name refused");
        dialog.nameEdit()->setText(QStringLiteral("周末安排"));
        dialog.commentEdit()->setText(QStringLiteral("Saturday and Sunday"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.answer = std::ref(dialogs);
    m_site.sim->clearReceivedLog();
    panel->editSchemeClicked();
    QCOMPARE(seen.problems, QStringList());
    QCOMPARE(answers.messages, QStringList({QStringLiteral("方案名称不可以空!")}));
    // Only one TimerPlan request was sent; the refused empty name sent none.
    QCOMPARE(m_site.sim->receivedLog().count("TimerPlan"), 1);
    QTRY_COMPARE(panel->schemeTable()->item(1, QtSchemeInfo::NameColumn)->text(), QStringLiteral("周末安排"));
    QCOMPARE(panel->schemeTable()->item(1, QtSchemeInfo::CommentColumn)->text(),
             QStringLiteral("Saturday and Sunday"));
    QTRY_COMPARE(page->schemeNameLabel()->text(), QStringLiteral("周末安排"));

    // Read from the server again; the list fetched anew keeps the scheme
    // the operator chose.
    QSignalSpy listed(m_schemes->view(0), &OvQtViewSignal::haveTerminals);
    m_schemes->fetchList(0);
    QTRY_VERIFY(listed.count() > 0);
    const OvScheme back = *m_schemes->findScheme(2, 0);
    QCOMPARE(back.name, QByteArray("周末安排"));
    QCOMPARE(back.comment, QByteArray("Saturday and Sunday"));
    // 1 is the enabled state the sample scheme had; editing name and comment does not change it.
    QCOMPARE(back.enabled, 1);
    QCOMPARE(panel->currentSchemeId(), 2);
    QCOMPARE(page->currentScheme(), 2);
    QCOMPARE(ids(page->table()), QList<int>({22, 23}));
    // Also while the panel's filter hides it.
    TableComfort::of(panel->schemeTable())->setFilterText(QStringLiteral("默认"));
    QCOMPARE(shownSchemes(panel->schemeTable()), QStringList({"默认方案"}));
    listed.clear();
    m_schemes->fetchList(0);
    QTRY_VERIFY(listed.count() > 0);
    QCOMPARE(page->currentScheme(), 2);
    QCOMPARE(ids(page->table()), QList<int>({22, 23}));
    TableComfort::of(panel->schemeTable())->setFilterText(QString());

    // Nothing changed: nothing sent.
    dialogs.scheme = [](QtSchemePropertyDialog &dialog) {
        dialog.slot_okClicked();
        return dialog.result();
    };
    panel->schemeTable()->setCurrentCell(1, 0);
    m_site.sim->clearReceivedLog();
    panel->editSchemeClicked();
    // The dialog is accepted unchanged, so no TimerPlan request is sent.
    QVERIFY(!m_site.sim->receivedLog().contains("TimerPlan"));
}

// One row per refused panel action, with the full message the page must show.
void TestTaskScreens::schemeRefusalsShowTheServersReason_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("add") << "add"
                         << "方案添加失败!\n服务器：refused by fault injection";
    QTest::newRow("modify") << "modify"
                            << "方案修改失败!\n服务器：refused by fault injection";
    QTest::newRow("enable/disable") << "toggle"
                                    << "方案启用/禁用失败!\n服务器：refused by fault injection";
}

void TestTaskScreens::schemeRefusalsShowTheServersReason()
{
    QFETCH(QString, action);
    auto page = makePage(3, 2);
    QtSchemeInfo *panel = static_cast<OvTimerTaskMgrForm *>(page.get())->schemePanel();
    TaskDialogAnswers answers;
    // Add and modify open the property dialog, which gets a new name and is accepted; toggling
    // opens none.
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<QtSchemePropertyDialog &>(d);
        dialog.nameEdit()->setText(QStringLiteral("新方案"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    QVERIFY(m_site.sim->command("fault refuse TimerPlan").startsWith("ok"));
    m_site.sim->clearReceivedLog();
    if (action == QLatin1String("add"))
        panel->addSchemeClicked();
    else if (action == QLatin1String("modify"))
        panel->editSchemeClicked();
    else
        panel->startOrStopSchemeClicked();
    QVERIFY(m_site.sim->receivedLog().contains("TimerPlan"));
    // The messages are joined with | so that any extra message also makes the comparison fail.
    QTEST(answers.messages.join(QLatin1Char('|')), "message");
    // The panel shows what the server has.
    QCoreApplication::processEvents();
    QCOMPARE(shownSchemes(panel->schemeTable()), QStringList({"默认方案", "周末作息", "考试周"}));
    // Scheme 2 stays enabled on screen and in the store, since the refused toggle changed nothing.
    QCOMPARE(panel->schemeTable()->item(1, QtSchemeInfo::StateColumn)->text(), QStringLiteral("启用"));
    QCOMPARE(m_schemes->findScheme(2, 0)->enabled, 1);
}

// Checks the scheme panel's filter field, view-only header sorting, saved layout, and the Enter
// and Delete keys, including which scheme is current while the filter hides it.
void TestTaskScreens::schemeListComforts()
{
    auto page = makePage(3, 1);
    page->resize(1200, 700);
    page->show();
    // The window must be active for the key clicks below to reach the focused table.
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    QtSchemeInfo *panel = static_cast<OvTimerTaskMgrForm *>(page.get())->schemePanel();
    QTableWidget *table = panel->schemeTable();
    TableComfort *comfort = TableComfort::of(table);
    QVERIFY(comfort);
    // A field of its own, in the panel, beside the task list's.
    QVERIFY(comfort->filterField()->isVisible());
    QCOMPARE(comfort->filterField()->placeholderText(), QStringLiteral("筛选…"));
    QVERIFY(panel->isAncestorOf(comfort->filterField()));
    QVERIFY(TableComfort::of(page->table()));
    QVERIFY(comfort->filterField() != TableComfort::of(page->table())->filterField());

    // Name and comment are searched, whatever the case.
    comfort->setFilterText(QStringLiteral("周末"));
    QCOMPARE(shownSchemes(table), QStringList({"周末作息"}));
    comfort->setFilterText(QStringLiteral("WEEKEND"));
    // The match ignores case: "WEEKEND" is found in scheme 2's English comment.
    QCOMPARE(shownSchemes(table), QStringList({"周末作息"}));
    comfort->setFilterText(QStringLiteral("none such"));
    QCOMPARE(shownSchemes(table), QStringList());
    comfort->setFilterText(QString());
    QCOMPARE(table->rowCount(), 3);

    // A header click sorts the view only: empty comments first.
    emit table->horizontalHeader()->sectionClicked(QtSchemeInfo::CommentColumn);
    QCOMPARE(comfort->sort(), TableComfort::Sort::Ascending);
    // The view puts 考试周, with an empty comment, first, while model row 0 is still 默认方案.
    QCOMPARE(shownSchemes(table).first(), QStringLiteral("考试周"));
    QCOMPARE(table->item(0, QtSchemeInfo::NameColumn)->text(), QStringLiteral("默认方案"));

    // Remembered with the page's other tables, under the table's own name.
    LayoutFile file;
    // The section name includes the table's object name, so the panel and the task list get
    // different sections.
    const QString section = TableLayoutEntry::section(QStringLiteral("timerTaskButton"), table->objectName());
    QVERIFY(section
            != TableLayoutEntry::section(QStringLiteral("timerTaskButton"), page->table()->objectName()));
    comfort->saveLayout(file, section);
    auto again = makePage(3, 1);
    QtSchemeInfo *otherPanel = static_cast<OvTimerTaskMgrForm *>(again.get())->schemePanel();
    TableComfort *restored = TableComfort::of(otherPanel->schemeTable());
    // A new page restores the saved sort column and direction from the same section.
    restored->restoreLayout(file, section);
    QCOMPARE(restored->sortColumn(), int(QtSchemeInfo::CommentColumn));
    QCOMPARE(restored->sort(), TableComfort::Sort::Ascending);

    // Enter opens the properties of the current scheme, Delete removes it
    // (with its question); a filtered-out scheme is never acted on.
    TaskDialogAnswers answers;
    QString editedName;
    answers.answer = [&editedName](QDialog &d) {
        editedName = static_cast<QtSchemePropertyDialog &>(d).nameEdit()->text();
        return int(QDialog::Rejected);
    };
    // Back to page order, so view row 1 is model row 1, scheme 2.
    comfort->sortBy(-1, TableComfort::Sort::PageOrder);
    table->setCurrentCell(1, 0);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(editedName, QStringLiteral("周末作息"));
    // "周" hides the default scheme; once the shown current scheme is gone,
    // the next one shown becomes current, never a hidden one.
    comfort->setFilterText(QStringLiteral("周"));
    QCOMPARE(shownSchemes(table), QStringList({"周末作息", "考试周"}));
    // Row 2 is scheme 3; Delete asks the question and then removes it.
    table->setCurrentCell(2, 0);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(answers.messages, QStringList({QStringLiteral("确认删除方案？")}));
    QTRY_COMPARE(table->rowCount(), 2);
    QVERIFY(!m_schemes->findScheme(3, 0));
    // The next shown scheme, 2, becomes current, and the page lists its tasks.
    QCOMPARE(panel->currentSchemeId(), 2);
    QCOMPARE(page->currentScheme(), 2);
    QCOMPARE(ids(page->table()), QList<int>({22, 23}));
    comfort->setFilterText(QString());
    QCOMPARE(shownSchemes(table), QStringList({"默认方案", "周末作息"}));

    // The scheme the page lists goes elsewhere while the filter hides it:
    // the page moves to the scheme shown.
    comfort->setFilterText(QStringLiteral("默认"));
    // The filter hides scheme 2, so the panel has no current scheme while the page still lists 2.
    QCOMPARE(panel->currentSchemeId(), -1);
    // Its tasks are deleted first, because the server refuses to delete a scheme that holds tasks;
    // only the reply's first two characters are checked.
    QCOMPARE(m_site.sim->command("sql DELETE FROM soundsource WHERE timerPlanId=2").left(2),
             QStringLiteral("ok"));
    QCOMPARE(m_site.sim->command("delete timerplan 2"), QStringLiteral("ok"));
    QTRY_COMPARE(table->rowCount(), 1);
    // With scheme 2 gone, the page moves to the shown scheme 1 and its label follows.
    QCOMPARE(page->currentScheme(), 1);
    QCOMPARE(panel->currentSchemeId(), 1);
    QCOMPARE(page->schemeNameLabel()->text(), QStringLiteral("默认方案"));
}

// QTEST_MAIN creates the application object that the widgets need; the .moc include is there
// because the test class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TestTaskScreens)
#include "tst_task_screens.moc"
