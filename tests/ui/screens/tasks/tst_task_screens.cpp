#include "SimProcess.h"
#include "TaskDialogAnswers.h"
#include "framework/OvSelectTableCtrl.h"
#include "framework/OvTermTbCtrl.h"
#include "framework/TableHelpers.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "media/OvFtpClientMgr.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"
#include "protocol/OvManageCenter.h"
#include "screens/tasks/OvExecTimeDialog.h"
#include "screens/tasks/OvExecTimeViewCtrl.h"
#include "screens/tasks/OvPlanTaskEditDialog.h"
#include "screens/tasks/OvTaskMediaListViewCtrl.h"
#include "screens/tasks/OvPlanTaskMgrForm.h"
#include "screens/tasks/OvSsTaskMgrForm.h"
#include "screens/tasks/OvTimerTaskEditDialog.h"
#include "screens/tasks/OvTimerTaskMgrForm.h"
#include "screens/tasks/QtSchemeInfo.h"
#include "screens/tasks/QtSchemePropertyDialog.h"
#include "screens/tasks/TaskCells.h"
#include "screens/tasks/TaskCommonFields.h"
#include "screens/tasks/TaskSourcePages.h"
#include "view/OvSchemeStore.h"
#include "view/ViewRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QtTest>

#include <memory>

using namespace taskcells;

namespace {

QList<int> ids(const QTableWidget *table)
{
    QList<int> out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << tablehelp::idAt(table, row, NameColumn);
    return out;
}

void selectIds(OvBaseTaskMgrForm &page, const QList<int> &wanted)
{
    QTableWidget *table = page.table();
    table->clearSelection();
    for (const int id : wanted) {
        const int row = page.rowOf(id);
        QVERIFY2(row >= 0, qPrintable(QString::number(id)));
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        table->setCurrentCell(row, 0, QItemSelectionModel::NoUpdate);
    }
}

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
    return t;
}

QString status(OvBaseTaskMgrForm &page, int id)
{
    const int row = page.rowOf(id);
    return row < 0 ? QString() : page.table()->item(row, StateColumn)->text();
}

} // namespace

// The task pages against the simulator's sample installation (tasks 1-4
// plans, 7/8/12 manual, 20/21 scheme 1, 22/23 scheme 2, 30 integration; task
// 8 running, task 4 a microphone source). Every test starts its own simulator.
class TestTaskScreens : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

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

private:
    TaskDialogSources sources() const
    {
        TaskDialogSources s;
        s.targets = sampleTargets;
        return s;
    }

    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<OvManageCenter> m_centre;
    std::unique_ptr<OvSsTaskDataMgr> m_tasks;
    std::unique_ptr<OvSchemeStore> m_schemes;
};

void TestTaskScreens::init()
{
    m_sim = std::make_unique<SimProcess>(QStringList{"--task-second-ms", "3000"});
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->errorString()));
    m_centre = std::make_unique<OvManageCenter>();
    ViewRegistry::create(m_centre.get());
    m_centre->setServerAddress(QStringLiteral("127.0.0.1"), m_sim->dbpPort());
    m_centre->setCredentials("admin", "admin");
    m_centre->startReceiveThread();
    QTRY_VERIFY_WITH_TIMEOUT(m_centre->state() == ConnectionState::LoggedIn, 15000);
    OvTermTbCtrl probe;
    QTRY_VERIFY_WITH_TIMEOUT(probe.permitted(), 10000);
    m_tasks = std::make_unique<OvSsTaskDataMgr>(m_centre.get());
    QTRY_COMPARE_WITH_TIMEOUT(int(m_tasks->copyList().size()), 12, 10000);
    m_schemes = std::make_unique<OvSchemeStore>(m_centre.get());
    m_schemes->schemeList(0);
    QTRY_VERIFY_WITH_TIMEOUT(m_schemes->schemeList(0).has_value(), 10000);
}

void TestTaskScreens::cleanup()
{
    if (m_centre)
        m_centre->stopReceiveThread();
    m_schemes.reset();
    m_tasks.reset();
    ViewRegistry::create(nullptr);
    m_centre.reset();
    m_sim.reset();
}

void TestTaskScreens::pagesShowTheirRows_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("hiddenColumns");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("plans, newest on top") << 1 << QList<int>{4, 3, 2, 1} << QList<int>{IdColumn, StartColumn}
                                          << QStringList{"addBtn", "editBtn", "deleteBtn", "stopBtn"};
    QTest::newRow("fire-alarm and manual") << 2 << QList<int>{12, 8, 7} << QList<int>{StartColumn}
                                           << QStringList{"addBtn", "editBtn", "deleteBtn", "startBtn", "stopBtn"};
    QTest::newRow("timer, scheme 1 by start time")
        << 3 << QList<int>{20, 21} << QList<int>{IdColumn}
        << QStringList{"addBtn", "editBtn", "deleteBtn", "startBtn", "stopBtn"};
    QTest::newRow("integration: start and stop only")
        << 4 << QList<int>{30} << QList<int>{IdColumn, StartColumn, VolumeColumn, PlayColumn, ContentColumn}
        << QStringList{"startBtn", "stopBtn"};
}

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
    page->show();
    QTEST(ids(page->table()), "rows");
    for (int c = 0; c < ColumnCount; ++c)
        QCOMPARE(page->table()->isColumnHidden(c), hiddenColumns.contains(c));
    QStringList visible;
    for (QPushButton *b : {page->addButton(), page->editButton(), page->deleteButton(), page->startButton(),
                           page->stopButton()}) {
        if (b->isVisible())
            visible << b->objectName();
    }
    QCOMPARE(visible, buttons);
    QCOMPARE(page->schemeNameLabel()->isVisible(), category == 3);
    if (category == 2) {
        const int row = page->rowOf(8);
        QCOMPARE(page->table()->item(row, StateColumn)->text(), QStringLiteral("Running"));
        QCOMPARE(page->table()->item(row, PlayColumn)->text(), QStringLiteral("00:02:00"));
        QCOMPARE(page->table()->item(row, TypeColumn)->text(), QStringLiteral("TTS Broadcast"));
    }
    if (category == 3) {
        QCOMPARE(page->table()->item(0, StartColumn)->text(), QStringLiteral("06:30:00"));
        QCOMPARE(page->schemeNameLabel()->text(), QStringLiteral("默认方案"));
    }
}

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

void TestTaskScreens::taskThatLeavesAPageLeavesItsTable()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    OvTimerTaskMgrForm timer(*m_tasks, *m_schemes, sources());
    QCOMPARE(ids(timer.table()), QList<int>({20, 21}));
    // Task 7 becomes a timer task of scheme 1, task 21 moves to scheme 2.
    QVERIFY(m_sim->command("sql UPDATE soundsource SET sourceCategory=3, timerPlanId=1, "
                           "executeTime='x#$%3600' WHERE sourceId=7").startsWith("ok"));
    QCOMPARE(m_sim->command("push soundsource 7"), QStringLiteral("ok"));
    QCOMPARE(m_sim->command("set soundsource 21 timerPlanId 2"), QStringLiteral("ok"));
    QTRY_COMPARE(ids(manual.table()), QList<int>({12, 8}));
    QTRY_COMPARE(ids(timer.table()), QList<int>({7, 20}));
    // Back again: a row update in place for a task that stays.
    QCOMPARE(m_sim->command("set soundsource 20 playVol 33"), QStringLiteral("ok"));
    QTRY_COMPARE(timer.table()->item(timer.rowOf(20), VolumeColumn)->text(), QStringLiteral("33"));
    QCOMPARE(ids(timer.table()), QList<int>({7, 20}));
}

void TestTaskScreens::timerAddAndEditRoundTrip()
{
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    TaskDialogAnswers answers;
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
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(1, 0));
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(4, 0));
        f->sourceTypeCombo()->setCurrentIndex(2);
        f->sourcePages()->textEdit()->setPlainText(QStringLiteral("请准时到校"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    page.slot_addClicked();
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
    QCOMPARE(added->playTimes, 0);
    QCOMPARE(added->duration, 125);
    QCOMPARE(added->openAmp, 7);
    QCOMPARE(added->week, 69);
    QCOMPARE(added->startDate, QDateTime(QDate(2030, 3, 4), QTime(0, 0)).toSecsSinceEpoch());
    QCOMPARE(added->endDate, QDateTime(QDate(2030, 6, 30), QTime(0, 0)).toSecsSinceEpoch());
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
            || dialog.execTable()->item(1, 0)->text() != QStringLiteral("上午") || !dialog.endDateBox()->isChecked()
            || dialog.terminalSelect()->selectedIds() != QVector<int>({2, 5}) || f->sourceTypeCombo()->currentIndex() != 2
            || f->sourcePages()->textEdit()->toPlainText() != QStringLiteral("请准时到校"))
            return int(QDialog::Rejected);
        dialog.endDateBox()->setChecked(false);
        f->sourceTypeCombo()->setCurrentIndex(1);
        emit f->sourcePages()->captureTable()->itemClicked(f->sourcePages()->captureTable()->item(0, 0));
        dialog.slot_okClicked();
        return dialog.result();
    };
    selectIds(page, {added->id});
    m_sim->clearReceivedLog();
    page.slot_editClicked();
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(m_tasks->findCopy(added->id)->sourceType, 2);
    const SoundSourceTask edited = *m_tasks->findCopy(added->id);
    QCOMPARE(edited.sourceContent, QByteArray("502"));
    QCOMPARE(edited.endDate, qint64(0));
    QCOMPARE(edited.startDate, added->startDate);
    QCOMPARE(edited.executeTime, added->executeTime);
    QVERIFY(m_sim->receivedLog().contains("\"Action\":\"Mod\""));
}

void TestTaskScreens::planAddRoundTrip()
{
    OvPlanTaskMgrForm page(*m_tasks, sources());
    TaskDialogAnswers answers;
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<OvPlanTaskEditDialog &>(d);
        TaskCommonFields *f = dialog.fields();
        f->nameEdit()->setText(QStringLiteral("Assembly"));
        f->playCountEdit()->setText(QStringLiteral("4"));
        f->sourcePages()->addPlayPath(QStringLiteral("/media/a.mp3"));
        f->sourcePages()->addPlayPath(QStringLiteral("/media/sub/b.mp3"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    page.slot_addClicked();
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(page.table()->rowCount(), 5);
    const int id = page.table()->item(0, NameColumn)->data(tablehelp::kIdRole).toInt();
    const SoundSourceTask t = *m_tasks->findCopy(id);
    QCOMPARE(t.name, QByteArray("Assembly"));
    QCOMPARE(t.category, 1);
    QCOMPARE(t.playVolume, 75);
    QCOMPARE(t.playTimes, 4);
    QCOMPARE(t.sourceType, 1);
    QCOMPARE(t.sourceContent, QByteArray("/media/a.mp3@#$%/media/sub/b.mp3"));
    // Read back into the dialog: the play list is rebuilt in order.
    SoundSourceTask copy = t;
    OvPlanTaskEditDialog dialog(copy, sampleTargets(), nullptr);
    QCOMPARE(dialog.fields()->sourcePages()->playList(),
             QStringList({QStringLiteral("/media/a.mp3"), QStringLiteral("/media/sub/b.mp3")}));
    QCOMPARE(dialog.fields()->sourcePages()->playTable()->item(1, 0)->text(), QStringLiteral("b.mp3"));
}

void TestTaskScreens::runningAndMicTasksRefused()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    OvPlanTaskMgrForm plans(*m_tasks, sources());
    TaskDialogAnswers answers;
    bool opened = false;
    answers.answer = [&opened](QDialog &) {
        opened = true;
        return int(QDialog::Rejected);
    };
    // Task 12 gets a microphone source on the manual page.
    QCOMPARE(m_sim->command("set soundsource 12 sourceType 4"), QStringLiteral("ok"));
    QTRY_COMPARE(manual.table()->item(manual.rowOf(12), TypeColumn)->text(), QStringLiteral("Mic Broadcast"));
    m_sim->clearReceivedLog();
    selectIds(manual, {8});
    manual.slot_editClicked();
    selectIds(manual, {12});
    manual.slot_editClicked();
    selectIds(plans, {4});
    plans.slot_editClicked();
    selectIds(manual, {8});
    manual.slot_deleteClicked();
    // A source type this console does not know is not rewritten either.
    QCOMPARE(m_sim->command("set soundsource 7 sourceType 9"), QStringLiteral("ok"));
    QTRY_COMPARE(m_tasks->findCopy(7)->sourceType, 9);
    selectIds(manual, {7});
    manual.slot_editClicked();
    const QString running = QStringLiteral("Task is runnig, it is not editable!");
    const QString mic = QStringLiteral("Mic broadcast it is not editable!");
    QCOMPARE(answers.messages.mid(0, 3), QStringList({running, mic, mic}));
    QCOMPARE(answers.messages.size(), 6);  // the delete question, the summary, the unknown type
    QVERIFY(answers.messages.at(4).contains(running));
    QCOMPARE(answers.messages.at(5), QStringLiteral("不支持的音源类型，不可编辑!"));
    QVERIFY(!opened);
    QVERIFY(!m_sim->receivedLog().contains("SoundSource"));
    QCOMPARE(ids(manual.table()), QList<int>({12, 8, 7}));
}

void TestTaskScreens::startAndStopFollowThePushes()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    TaskDialogAnswers answers;
    m_sim->clearReceivedLog();
    // 8 runs already: Start goes to 7 and 12 only.
    selectIds(manual, {7, 8, 12});
    manual.slot_startTaskClicked();
    QCOMPARE(answers.messages, QStringList());
    const QByteArray log = m_sim->receivedLog();
    QCOMPARE(log.count("\"Action\":\"Start\""), 2);
    QVERIFY(!log.contains("\"Id\":\"8\""));
    QTRY_COMPARE(status(manual, 7), QStringLiteral("Running"));
    QTRY_COMPARE(status(manual, 12), QStringLiteral("Running"));
    selectIds(manual, {7, 8});
    manual.slot_stopTaskClicked();
    QCOMPARE(answers.messages, QStringList({QStringLiteral("停止选择任务？")}));
    QTRY_COMPARE(status(manual, 7), QStringLiteral("Idle"));
    QTRY_COMPARE(status(manual, 8), QStringLiteral("Idle"));
    QCOMPARE(status(manual, 12), QStringLiteral("Running"));
}

void TestTaskScreens::refusalsShowTheServersReason()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    manual.show();  // the page in view shows refusals nobody else reported
    TaskDialogAnswers answers;
    QVERIFY(m_sim->command("fault refuse SoundSourceSwitch,SoundSource").startsWith("ok"));
    selectIds(manual, {7, 12});
    manual.slot_startTaskClicked();
    QCOMPARE(answers.messages.size(), 1);
    const QString summary = answers.messages.first();
    QVERIFY2(summary.contains(QStringLiteral("Pump room alarm (12)")) && summary.contains(QStringLiteral("(7)"))
                 && summary.count(QStringLiteral("refused by fault injection")) == 2,
             qPrintable(summary));
    answers.messages.clear();
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<OvTimerTaskEditDialog &>(d);
        dialog.slot_okClicked();
        return dialog.result();
    };
    selectIds(manual, {7});
    manual.slot_editClicked();
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages.first().startsWith(QStringLiteral("Edit Error!\n"))
                 && answers.messages.first().contains(QStringLiteral("refused by fault injection")),
             qPrintable(answers.messages.first()));
    answers.messages.clear();
    selectIds(manual, {7});
    manual.slot_deleteClicked();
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
    // While the question is open a new manual task arrives on top and
    // renumbers every row; the deletes still go to 7 and 12.
    selectIds(manual, {7, 12});
    QVERIFY(m_sim->command("fault delay 300").startsWith("ok"));
    QVERIFY(m_sim->command("sql INSERT INTO soundsource(sourceId, name, status, sourceCategory, sourceType, "
                           "timerPlanId, sourceContent, playVol, duration, playTimes, openAmp, week, startDate, "
                           "endDate, executeTime, terminalId) VALUES (40, 'New', 2, 2, 1, -1, 'n.mp3', 70, 0, 1, 0, "
                           "0, 0, 0, '', '1')").startsWith("ok"));
    QCOMPARE(m_sim->command("push soundsource 40"), QStringLiteral("ok"));
    manual.slot_deleteClicked();
    QTRY_COMPARE(ids(manual.table()), QList<int>({40, 8}));
    QVERIFY(m_tasks->findCopy(40));
}

void TestTaskScreens::integrationPageStartsAndStops()
{
    OvSsTaskMgrForm page(*m_tasks, 4, sources());
    TaskDialogAnswers answers;
    selectIds(page, {30});
    page.slot_editClicked();
    page.slot_deleteClicked();
    page.slot_startTaskClicked();
    QTRY_COMPARE(status(page, 30), QStringLiteral("Running"));
    page.slot_stopTaskClicked();
    QTRY_COMPARE(status(page, 30), QStringLiteral("Idle"));
    QCOMPARE(answers.messages, QStringList({QStringLiteral("停止选择任务？")}));
    QCOMPARE(ids(page.table()), QList<int>({30}));
}

void TestTaskScreens::schemePanelEdits()
{
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    QtSchemeInfo *panel = page.schemePanel();
    TaskDialogAnswers answers;
    m_sim->clearReceivedLog();
    panel->schemeTable()->setCurrentCell(0, 0);
    panel->delSchemeClicked();
    QCOMPARE(answers.messages, QStringList({QStringLiteral("默认方案不可以删除！")}));
    QVERIFY(!m_sim->receivedLog().contains("TimerPlan"));
    answers.messages.clear();
    panel->schemeTable()->setCurrentCell(1, 0);
    panel->delSchemeClicked();
    // The refusal is told with the server's own reason.
    QCOMPARE(answers.messages.size(), 2);
    QCOMPARE(answers.messages.at(0), QStringLiteral("确认删除方案？"));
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
    panel->addSchemeClicked();
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(panel->schemeTable()->rowCount(), 4);
    QCOMPARE(panel->schemeTable()->item(3, QtSchemeInfo::NameColumn)->text(), QStringLiteral("夏令时"));
    // Disable it, then delete it (it holds no task).
    panel->schemeTable()->setCurrentCell(3, 0);
    panel->startOrStopSchemeClicked();
    QTRY_COMPARE(panel->schemeTable()->item(3, QtSchemeInfo::StateColumn)->text(), QStringLiteral("禁用"));
    panel->delSchemeClicked();
    QCOMPARE(panel->schemeTable()->rowCount(), 3);
    QCOMPARE(answers.messages, QStringList({QStringLiteral("确认删除方案？")}));
}

void TestTaskScreens::schemePanelChecksPermission()
{
    QVERIFY(m_sim->command("levels 1:高级设置:1:4,2:终端操作:0:5").startsWith("ok"));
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
    m_sim->clearReceivedLog();
    panel->schemeTable()->setCurrentCell(1, 0);
    panel->addSchemeClicked();
    panel->editSchemeClicked();
    panel->delSchemeClicked();
    panel->startOrStopSchemeClicked();
    const QString denied = QStringLiteral("Current user does not have permission to edit!");
    QCOMPARE(answers.messages, QStringList({denied, denied, denied, denied}));
    QVERIFY(!opened);
    QVERIFY(!m_sim->receivedLog().contains("TimerPlan"));
}

void TestTaskScreens::disabledSchemeRefusesStart()
{
    QCOMPARE(m_sim->command("set soundsource 22 timerPlanId 3"), QStringLiteral("ok"));
    QTRY_COMPARE(m_tasks->findCopy(22)->timerPlanId, 3);
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    page.schemePanel()->schemeTable()->setCurrentCell(2, 0);
    page.schemePanel()->showTask();
    QCOMPARE(ids(page.table()), QList<int>({22}));
    TaskDialogAnswers answers;
    m_sim->clearReceivedLog();
    selectIds(page, {22});
    page.slot_startTaskClicked();
    QCOMPARE(answers.messages, QStringList({QStringLiteral("方案已禁用!")}));
    QVERIFY(!m_sim->receivedLog().contains("SoundSourceSwitch"));
}

void TestTaskScreens::mediaListBrowsesTheStore()
{
    TcpSocketClientThread thread;
    TcpSocketClient *worker = thread.client();
    worker->setServer(QStringLiteral("127.0.0.1"), m_sim->mediaPort());
    OvFtpClientMgr media(worker);
    TaskSourcePages pages(&media, {}, true);
    QTableWidget *table = pages.mediaTable();
    // The root is asked for first; the listing follows its answer.
    pages.mediaView()->showRoot();
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() > 0, 10000);
    const QString root = worker->mediaRoot();
    QVERIFY(!root.isEmpty());
    QList<QTableWidgetItem *> music = table->findItems(QStringLiteral("背景音乐"), Qt::MatchExactly);
    QCOMPARE(music.size(), 1);
    QVERIFY(pages.mediaView()->isDirRow(music.first()->row()));
    emit table->itemDoubleClicked(music.first());
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral(".."));
    int fileRow = -1;
    for (int row = 1; row < table->rowCount() && fileRow < 0; ++row) {
        if (!pages.mediaView()->isDirRow(row))
            fileRow = row;
    }
    QVERIFY(fileRow > 0);
    const QString name = table->item(fileRow, 0)->text();
    emit table->itemDoubleClicked(table->item(fileRow, 0));
    QCOMPARE(pages.playList(), QStringList({root + QStringLiteral("/背景音乐/") + name}));
    QCOMPARE(pages.content(1), (root + QStringLiteral("/背景音乐/") + name).toUtf8());
    // ".." goes back to the root listing.
    emit table->itemDoubleClicked(table->item(0, 0));
    QCOMPARE(table->findItems(QStringLiteral("背景音乐"), Qt::MatchExactly).size(), 1);
    QVERIFY(pages.mediaView()->relPath().isEmpty());
}

QTEST_MAIN(TestTaskScreens)
#include "tst_task_screens.moc"
