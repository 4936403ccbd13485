/*
 * Exercises the task dialogs, their source pages and the taskcells text helpers with no server
 * behind them. Most tests build a task (often from timerTask) and a target list from targets(),
 * open a dialog on that task, drive its widgets and slots, and then check what OK wrote back into
 * the same task object. TaskDialogAnswers stands in for message boxes and nested dialogs: tests
 * set its answer function to drive a nested dialog such as the execution-time dialog, and compare
 * its messages list with the refusal texts they expect. Data-driven pairs feed tables of inputs to
 * the pure cell helpers and to the refusal checks.
 */
#include "TaskDialogAnswers.h"
#include "framework/OvSelectTableCtrl.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "screens/tasks/OvExecTimeDialog.h"
#include "screens/tasks/OvExecTimeViewCtrl.h"
#include "screens/tasks/OvPlanTaskEditDialog.h"
#include "screens/tasks/OvTimerTaskEditDialog.h"
#include "screens/tasks/QtSchemePropertyDialog.h"
#include "screens/tasks/TaskCells.h"
#include "screens/tasks/TaskCommonFields.h"
#include "screens/tasks/TaskSourcePages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QtTest>

namespace {

// Four terminals 1, 5, 9 and 12 named "T" plus the id, region 3 "Hall" holding 5 and 9, and
// capture box 501 with an IP. Tests address rows by this order, so terminal row 1 is id 5 and
// region row 0 is Hall.
TaskTargets targets()
{
    TaskTargets t;
    for (int id : {1, 5, 9, 12}) {
        OvBaseTerminal term;
        term.id = id;
        term.name = "T" + QByteArray::number(id);
        t.terminals.push_back(term);
    }
    OvRegion region;
    region.id = 3;
    region.name = "Hall";
    for (int id : {5, 9}) {
        OvBaseTerminal m;
        m.id = id;
        region.members.push_back(m);
    }
    t.regions.push_back(region);
    OvBaseTerminal cap;
    cap.id = 501;
    cap.name = "Cap";
    cap.ip = "10.0.0.5";
    t.captures.push_back(cap);
    return t;
}

// A timer task of scheme 1 whose values each show in a widget. The duration is 3725 s (1:02:05)
// with playTimes 0, so the time box should start checked. There is one execution time at 30600 s
// (08:30:00). Terminal 12 is listed in targets() and 77 is not, which lets tests check that
// unlisted ids survive OK.
SoundSourceTask timerTask()
{
    SoundSourceTask t;
    t.id = 40;
    t.name = "Bell";
    t.category = 3;
    t.timerPlanId = 1;
    t.playTimes = 0;
    t.duration = 3725;
    t.sourceType = 3;
    t.sourceContent = "hello";
    t.week = 1;
    t.startDate = 1735689600 + 3600;  // a time of day the dialog must keep
    t.setExecTimes({{30600, "执行时间"}});
    t.setTerminals({12, 77});  // 77 is not listed
    return t;
}

// Clicks by emitting itemClicked on column 0 instead of sending mouse events. A missing item fails
// the test but returns only from this helper, so the caller carries on.
void clickRow(QTableWidget *table, int row)
{
    QTableWidgetItem *item = table->item(row, 0);
    QVERIFY(item);
    emit table->itemClicked(item);
}

}  // namespace

// The task dialogs on their own (no server): what the operator sees for a
// task and what OK writes back, and the refusals.
class TestTaskDialogs : public QObject
{
    Q_OBJECT
private slots:
    void cellTexts_data();
    void cellTexts();
    void nameTexts_data();
    void nameTexts();
    void pageRows_data();
    void pageRows();
    void execTimeDefaults_data();
    void execTimeDefaults();
    void execNamesWithSeparatorsRefused_data();
    void execNamesWithSeparatorsRefused();
    void mediaPathWithSeparatorRefused();
    void timerDialogShowsAndKeeps();
    void weekDaysAndNewExecTime();
    void execTimesEditedAndDeletedInOrder();
    void manualTaskCarriesNoSchedule();
    void regionChecksItsMembers();
    void targetTabsFilledWhenShown();
    void terminalFilterKeepsSelection_data();
    void terminalFilterKeepsSelection();
    void regionsAndCapturesHaveIdAndFilter_data();
    void regionsAndCapturesHaveIdAndFilter();
    void textPageLimit();
    void planDialogRefusals_data();
    void planDialogRefusals();
    void schemeNameRequired_data();
    void schemeNameRequired();
    void dialogsFitTheSmallestScreen();
};

// Row 1 has no execution time, so the start column shows dashes. Row 2 shows 90 s as 00:01:30 and
// 30600 s as 08:30:00. Row 3 expects the first stored entry (50400 s = 14:00:00), not the earliest
// one (3600 s).
void TestTaskDialogs::cellTexts_data()
{
    QTest::addColumn<int>("playTimes");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QByteArray>("execTimes");
    QTest::addColumn<QString>("play");
    QTest::addColumn<QString>("start");
    QTest::newRow("count, no execution time") << 3 << 0 << QByteArray() << "3"
                                              << "------";
    QTest::newRow("duration 90 s") << 0 << 90 << QByteArray("a#$%30600") << "00:01:30"
                                   << "08:30:00";
    QTest::newRow("first execution time shown") << 1 << 0 << QByteArray("b#$%50400!!!a#$%3600") << "1"
                                                << "14:00:00";
}

void TestTaskDialogs::cellTexts()
{
    QFETCH(int, playTimes);
    QFETCH(int, duration);
    QFETCH(QByteArray, execTimes);
    SoundSourceTask t;
    t.playTimes = playTimes;
    t.duration = duration;
    // The times are parsed from the stored text form, so each row also exercises readExecTimes.
    t.setExecTimes(SoundSourceTask::readExecTimes(execTimes));
    QTEST(taskcells::playText(t), "play");
    QTEST(taskcells::startText(t), "start");
}

void TestTaskDialogs::nameTexts_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("terminals");
    QTest::addColumn<QString>("shown");
    QTest::newRow("own name kept") << QByteArray("早操") << QByteArray("12 15") << QStringLiteral("早操");
    // With no own name, the shown name is built from the terminal ids in the stored terminal text.
    QTest::newRow("no name: its terminals")
        << QByteArray() << QByteArray("12 15") << QStringLiteral("未命名任务（终端 12、15）");
    QTest::newRow("no name, no terminal") << QByteArray() << QByteArray() << QStringLiteral("未命名任务");
}

void TestTaskDialogs::nameTexts()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, terminals);
    SoundSourceTask t;
    t.name = name;
    t.terminalText = terminals;
    t.terminals = SoundSourceTask::readTerminals(terminals);
    QTEST(taskcells::nameText(t), "shown");
}

// Hand-picked cases come first, then a generated grid of every page against every status.
void TestTaskDialogs::pageRows_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("plan");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("stateText");
    QTest::newRow("plan page, plan") << 1 << -1 << 1 << -1 << 2 << true << "Idle";
    QTest::newRow("plan page, manual task") << 1 << -1 << 2 << -1 << 2 << false << "Idle";
    QTest::newRow("manual page, manual task") << 2 << -1 << 2 << -1 << 2 << true << "Idle";
    QTest::newRow("timer page, its scheme") << 3 << 2 << 3 << 2 << 2 << true << "Idle";
    QTest::newRow("timer page, other scheme") << 3 << 1 << 3 << 2 << 2 << false << "Idle";
    // A scheme of -1 means none is chosen: even a scheme 1 task stays hidden.
    QTest::newRow("timer page, no scheme chosen") << 3 << -1 << 3 << 1 << 2 << false << "Idle";
    QTest::newRow("integration page, timer task") << 4 << -1 << 3 << 1 << 2 << false << "Idle";
    QTest::newRow("integration page, integration task") << 4 << -1 << 4 << -1 << 2 << true << "Idle";

    // Every status on every page: the status never decides the page, only
    // the text of its column ("Illegality" for 3 and anything unknown).
    struct Page
    {
        const char *name;
        int page;
        int scheme;
    };
    const Page pages[] = {{"plan", 1, -1},
                          {"manual", 2, -1},
                          {"timer scheme 1", 3, 1},
                          {"timer scheme 2", 3, 2},
                          {"integration", 4, -1}};
    // Only 0, 1 and 2 have their own texts; 3, 7 and -1 all read "Illegality".
    const QPair<int, QString> statuses[] = {{0, "Unknow"},     {1, "Running"},    {2, "Idle"},
                                            {3, "Illegality"}, {7, "Illegality"}, {-1, "Illegality"}};
    for (const Page &p : pages) {
        for (const auto &status : statuses) {
            // The page number doubles as the category of the tasks it owns.
            const int category = p.page;
            // Its own page (for the timer page: its own scheme) ...
            QTest::addRow("%s, status %d, its task", p.name, status.first)
                << p.page << p.scheme << category << (category == 3 ? p.scheme : -1) << status.first << true
                << status.second;
            // ... and a task of the neighbouring category or the other scheme.
            if (category == 3) {
                // 3 - scheme swaps scheme 1 and scheme 2, giving the timer task of the other
                // scheme.
                QTest::addRow("%s, status %d, other scheme", p.name, status.first)
                    << p.page << p.scheme << 3 << 3 - p.scheme << status.first << false << status.second;
            } else {
                // category % 4 + 1 maps page 1 to category 2, page 2 to category 3 and page 4 to
                // category 1. When it lands on 3 the task gets scheme 1, so the manual page meets
                // a scheme 1 timer task and must hide it.
                QTest::addRow("%s, status %d, category %d", p.name, status.first, category % 4 + 1)
                    << p.page << p.scheme << category % 4 + 1 << (category % 4 + 1 == 3 ? 1 : -1)
                    << status.first << false << status.second;
            }
        }
    }
}

void TestTaskDialogs::pageRows()
{
    QFETCH(int, page);
    QFETCH(int, scheme);
    QFETCH(int, category);
    QFETCH(int, plan);
    QFETCH(int, status);
    SoundSourceTask t;
    t.id = 77;
    t.category = category;
    t.timerPlanId = plan;
    t.status = status;
    QTEST(taskcells::pageShows(page, scheme, t), "shown");
    // writeRow fills one row of a bare table. The state column must carry the status both as text
    // and as its id role, and the name column must carry the task id 77.
    QTableWidget table(1, taskcells::ColumnCount);
    taskcells::writeRow(&table, 0, t);
    QTEST(table.item(0, taskcells::StateColumn)->text(), "stateText");
    QCOMPARE(tablehelp::idAt(&table, 0, taskcells::StateColumn), status);
    QCOMPARE(tablehelp::idAt(&table, 0, taskcells::NameColumn), 77);
}

// The preset is the current minute plus three, and it wraps past midnight: 8:10:45 gives 8:13,
// 9:58:30 gives 10:01 and 23:59:59 gives 00:02.
void TestTaskDialogs::execTimeDefaults_data()
{
    QTest::addColumn<QTime>("now");
    QTest::addColumn<QTime>("preset");
    QTest::newRow("same hour") << QTime(8, 10, 45) << QTime(8, 13, 0);
    QTest::newRow("next hour") << QTime(9, 58, 30) << QTime(10, 1, 0);
    QTest::newRow("past midnight") << QTime(23, 59, 59) << QTime(0, 2, 0);
}

void TestTaskDialogs::execTimeDefaults()
{
    QFETCH(QTime, now);
    OvExecTimeDialog dialog(now);
    QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("执行时间"));
    QTEST(dialog.timeEdit()->time(), "preset");
    dialog.timeEdit()->setTime(QTime(8, 30, 0));
    dialog.nameEdit()->clear();  // an empty name keeps the entry's name
    dialog.slot_okClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // 8:30 is stored as seconds since midnight: 8*3600 + 30*60 = 30600.
    QCOMPARE(dialog.entry().time, qint64(30600));
    QCOMPARE(dialog.entry().name, QByteArray("执行时间"));
}

// The three refused rows each hold one stored separator: "!!!" between entries, "#$%" between name
// and time, "@#$%" between media paths. "!!" is two marks, not a separator. Twelve U+6674
// characters take 36 UTF-8 bytes and must be accepted but cut.
void TestTaskDialogs::execNamesWithSeparatorsRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("entry separator") << "a!!!b" << false;
    QTest::newRow("time separator") << "x#$%y" << false;
    QTest::newRow("media separator") << "m@#$%n" << false;
    QTest::newRow("two marks are fine") << "wake up!!" << true;
    QTest::newRow("long Chinese name cut at a character") << QString(12, QChar(0x6674)) << true;
}

void TestTaskDialogs::execNamesWithSeparatorsRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    TaskDialogAnswers answers;
    OvExecTimeDialog dialog(QTime(7, 0));
    dialog.nameEdit()->setText(name);
    dialog.slot_okClicked();
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(answers.messages.size(), accepted ? 0 : 1);
    if (accepted) {
        // The stored name is capped at 31 bytes.
        QVERIFY(dialog.entry().name.size() <= 31);
        // Decoding and encoding again must give the same bytes, so the cut never splits a
        // character. The 36-byte name becomes 30 bytes (ten characters), not 31.
        QCOMPARE(QString::fromUtf8(dialog.entry().name).toUtf8(), dialog.entry().name);
        QVERIFY(name.toUtf8().startsWith(dialog.entry().name));
        // What the server keeps reads back as this one entry.
        const auto back = SoundSourceTask::readExecTimes(SoundSourceTask::writeExecTimes({dialog.entry()}));
        QCOMPARE(int(back.size()), 1);
        QCOMPARE(back.front().name, dialog.entry().name);
    }
}

void TestTaskDialogs::mediaPathWithSeparatorRefused()
{
    TaskDialogAnswers answers;
    TaskSourcePages pages(nullptr, {}, true);
    QVERIFY(pages.addPlayPath(QStringLiteral("/m/a.mp3")));
    // A path containing the media separator is refused, and that is the one message counted below.
    QVERIFY(!pages.addPlayPath(QStringLiteral("/m/b@#$%c.mp3")));
    // Adding the same path a second time is accepted; duplicates are not refused.
    QVERIFY(pages.addPlayPath(QStringLiteral("/m/a.mp3")));
    QCOMPARE(answers.messages.size(), 1);
    // content(1) is the file-source content: the paths joined by "@#$%" in the order they were
    // added.
    QCOMPARE(pages.content(1), QByteArray("/m/a.mp3@#$%/m/a.mp3"));
    QCOMPARE(pages.playTable()->rowCount(), 2);
    // The play table shows only the file name, while the content keeps the full path.
    QCOMPARE(pages.playTable()->item(1, 0)->text(), QStringLiteral("a.mp3"));
}

void TestTaskDialogs::timerDialogShowsAndKeeps()
{
    SoundSourceTask task = timerTask();
    const SoundSourceTask before = task;
    OvTimerTaskEditDialog dialog(task, targets(), nullptr);
    TaskCommonFields *f = dialog.fields();
    QVERIFY(f->playTimeBox()->isChecked());
    // 3725 s is shown as 01:02:05 in the time edit.
    QCOMPARE(f->playTimeEdit()->time(), QTime(1, 2, 5));
    QVERIFY(!f->playCountBox()->isChecked());
    QCOMPARE(f->sourcePages()->textEdit()->toPlainText(), QStringLiteral("hello"));
    QCOMPARE(dialog.execTable()->rowCount(), 1);
    // Column 0 of the execution table holds the name and column 1 the time.
    QCOMPARE(dialog.execTable()->item(0, 1)->text(), QStringLiteral("08:30:00"));
    QVERIFY(!dialog.scheduleWidget()->isHidden());
    // Checking the count box unchecks the time box and sets 1 for 0.
    f->playCountBox()->setChecked(true);
    QVERIFY(!f->playTimeBox()->isChecked());
    QCOMPARE(f->playCountEdit()->text(), QStringLiteral("1"));
    // OK must write the count mode back: playTimes 1 and duration 0.
    dialog.slot_okClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(task.playTimes, 1);
    QCOMPARE(task.duration, 0);
    // The start date, including its time of day, must come back unchanged.
    QCOMPARE(task.startDate, before.startDate);
    // Terminal 77 is not listed in the dialog, yet it must be kept.
    QCOMPARE(task.terminals, std::vector<qint32>({12, 77}));
    // A single execution time is stored as name, "#$%", then seconds since midnight.
    QCOMPARE(task.executeTime, QByteArray("执行时间#$%30600"));
    QCOMPARE(task.sourceType, 3);
    QCOMPARE(task.sourceContent, QByteArray("hello"));
}

void TestTaskDialogs::weekDaysAndNewExecTime()
{
    SoundSourceTask task;
    task.category = 3;
    task.timerPlanId = 1;
    TaskDialogAnswers answers;
    OvTimerTaskEditDialog dialog(task, targets(), nullptr);
    // A new task gets a default name, an openAmp of 3 and every week day checked.
    QCOMPARE(dialog.fields()->nameEdit()->text(), QStringLiteral("新建任务"));
    QCOMPARE(dialog.openAmpBox()->value(), 3);
    for (int day = 0; day < 7; ++day)
        QVERIFY(dialog.weekBox(day)->isChecked());
    // Days 0, 2 and 6 stay checked. With one bit per day and day 0 lowest, the week is 1 + 4 + 64
    // = 69.
    for (int day : {1, 3, 4, 5})
        dialog.weekBox(day)->setChecked(false);
    // No execution time yet: refused.
    clickRow(dialog.terminalTable(), 0);
    dialog.fields()->sourcePages()->textEdit()->setPlainText(QStringLiteral("t"));
    dialog.fields()->sourceTypeCombo()->setCurrentIndex(2);
    dialog.slot_okClicked();
    // The task is otherwise complete (a terminal and text content), so the only refusal is the
    // missing execution time.
    QCOMPARE(answers.messages, QStringList({QStringLiteral("请添加执行时间！")}));
    // The first entry keeps the default name and is stored at 30600 s.
    answers.answer = [](QDialog &d) {
        auto &exec = static_cast<OvExecTimeDialog &>(d);
        exec.timeEdit()->setTime(QTime(8, 30));
        exec.slot_okClicked();
        return exec.result();
    };
    dialog.slot_addExecTime();
    // The second entry is 12:00 = 43200 s and goes after the first, joined by "!!!".
    answers.answer = [](QDialog &d) {
        auto &exec = static_cast<OvExecTimeDialog &>(d);
        exec.nameEdit()->setText(QStringLiteral("午"));
        exec.timeEdit()->setTime(QTime(12, 0));
        exec.slot_okClicked();
        return exec.result();
    };
    dialog.slot_addExecTime();
    dialog.slot_okClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(task.week, 69);
    QCOMPARE(task.executeTime, QByteArray("执行时间#$%30600!!!午#$%43200"));
    // Terminal row 0 is id 1.
    QCOMPARE(task.terminalText, QByteArray("1"));
    QCOMPARE(task.openAmp, 3);
    QCOMPARE(task.endDate, qint64(0));
}

void TestTaskDialogs::execTimesEditedAndDeletedInOrder()
{
    SoundSourceTask task = timerTask();
    // The stored order 14:00, 7:30, 20:00 is deliberately not sorted.
    task.setExecTimes({{50400, "下午"}, {27000, "上午"}, {72000, "晚上"}});
    TaskDialogAnswers answers;
    OvTimerTaskEditDialog dialog(task, targets(), nullptr);
    QTableWidget *table = dialog.execTable();
    const auto shown = [table] {
        QStringList rows;
        for (int row = 0; row < table->rowCount(); ++row)
            rows << table->item(row, 0)->text() + QLatin1Char(' ') + table->item(row, 1)->text();
        return rows;
    };
    // Shown as stored, not sorted.
    QCOMPARE(shown(), QStringList({"下午 14:00:00", "上午 07:30:00", "晚上 20:00:00"}));

    // No current row: edit opens nothing, delete removes nothing.
    table->setCurrentCell(-1, -1);
    dialog.slot_editExecTime();
    dialog.slot_delExecTime();
    QCOMPARE(table->rowCount(), 3);

    // Edit the middle entry: the dialog comes preset with it; a name with a
    // separator is refused and the entry stays until a good one is given.
    QString presetName;
    QTime presetTime;
    // The first OK carries "!!!" and must be refused with one message. The answer then retries
    // with a good name and 6:45:30 = 24330 s. The early return would be taken only if the
    // separator were accepted.
    answers.answer = [&presetName, &presetTime](QDialog &d) {
        auto &exec = static_cast<OvExecTimeDialog &>(d);
        presetName = exec.nameEdit()->text();
        presetTime = exec.timeEdit()->time();
        exec.nameEdit()->setText(QStringLiteral("早!!!读"));
        exec.slot_okClicked();
        if (exec.result() == QDialog::Accepted)
            return exec.result();
        exec.nameEdit()->setText(QStringLiteral("早读"));
        exec.timeEdit()->setTime(QTime(6, 45, 30));
        exec.slot_okClicked();
        return exec.result();
    };
    table->setCurrentCell(1, 0);
    dialog.slot_editExecTime();
    QCOMPARE(presetName, QStringLiteral("上午"));
    QCOMPARE(presetTime, QTime(7, 30));
    QCOMPARE(answers.messages.size(), 1);
    QCOMPARE(shown(), QStringList({"下午 14:00:00", "早读 06:45:30", "晚上 20:00:00"}));

    // A cancelled edit changes nothing.
    answers.answer = [](QDialog &d) {
        auto &exec = static_cast<OvExecTimeDialog &>(d);
        exec.timeEdit()->setTime(QTime(1, 0));
        return int(QDialog::Rejected);
    };
    table->setCurrentCell(2, 0);
    dialog.slot_editExecTime();
    QCOMPARE(shown(), QStringList({"下午 14:00:00", "早读 06:45:30", "晚上 20:00:00"}));

    // Delete the first; a new entry goes last; the order is what OK saves.
    table->setCurrentCell(0, 0);
    dialog.slot_delExecTime();
    QCOMPARE(shown(), QStringList({"早读 06:45:30", "晚上 20:00:00"}));
    // An added entry goes after the existing ones rather than into time order.
    answers.answer = [](QDialog &d) {
        auto &exec = static_cast<OvExecTimeDialog &>(d);
        exec.nameEdit()->setText(QStringLiteral("午间"));
        exec.timeEdit()->setTime(QTime(12, 10));
        exec.slot_okClicked();
        return exec.result();
    };
    dialog.slot_addExecTime();
    QCOMPARE(shown(), QStringList({"早读 06:45:30", "晚上 20:00:00", "午间 12:10:00"}));
    // Double-clicking a row edits it too.
    answers.answer = [](QDialog &d) {
        auto &exec = static_cast<OvExecTimeDialog &>(d);
        exec.timeEdit()->setTime(QTime(21, 0));
        exec.slot_okClicked();
        return exec.result();
    };
    // Row 1 is the 20:00 entry. Double-clicking must open the same edit, which sets it to 21:00 =
    // 75600 s.
    table->setCurrentCell(1, 1);
    emit table->itemDoubleClicked(table->item(1, 1));
    QCOMPARE(shown(), QStringList({"早读 06:45:30", "晚上 21:00:00", "午间 12:10:00"}));

    dialog.slot_okClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The stored entries follow the table order: 24330, 75600, then 12:10 = 43800 s.
    QCOMPARE(task.executeTime, QByteArray("早读#$%24330!!!晚上#$%75600!!!午间#$%43800"));
    // The start text follows the first entry, not the earliest one.
    QCOMPARE(taskcells::startText(task), QStringLiteral("06:45:30"));

    // Deleting every entry leaves nothing to save.
    SoundSourceTask again = task;
    OvTimerTaskEditDialog second(again, targets(), nullptr);
    answers.messages.clear();
    while (second.execTable()->rowCount() > 0) {
        second.execTable()->setCurrentCell(0, 0);
        second.slot_delExecTime();
    }
    second.slot_okClicked();
    QCOMPARE(answers.messages, QStringList({QStringLiteral("请添加执行时间！")}));
    // A refused OK leaves the task's stored execution times as they were.
    QCOMPARE(again.executeTime, task.executeTime);
}

void TestTaskDialogs::manualTaskCarriesNoSchedule()
{
    SoundSourceTask task = timerTask();
    // Category 2 hides the schedule widget. The non-zero openAmp and endDate show that OK resets
    // them.
    task.category = 2;
    task.openAmp = 9;
    task.endDate = 4102444800;
    OvTimerTaskEditDialog dialog(task, targets(), nullptr);
    QVERIFY(dialog.scheduleWidget()->isHidden());
    dialog.weekBox(6)->setChecked(true);
    dialog.slot_okClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(task.executeTime, QByteArray());
    QVERIFY(task.execTimes.empty());
    QCOMPARE(task.startDate, qint64(0));
    QCOMPARE(task.endDate, qint64(0));
    QCOMPARE(task.openAmp, 0);
    // The week is still saved for a manual task: day 0 from timerTask (1) plus day 6 (64) gives
    // 65.
    QCOMPARE(task.week, 65);
}

void TestTaskDialogs::regionChecksItsMembers()
{
    SoundSourceTask task = timerTask();
    OvTimerTaskEditDialog dialog(task, targets(), nullptr);
    OvSelectTableCtrl *terminals = dialog.terminalSelect();
    // Only 12 shows as selected; 77 has no row in the table.
    QCOMPARE(terminals->selectedIds(), QVector<int>({12}));
    clickRow(dialog.regionTable(), 0);
    // Hall adds its members 5 and 9, and the ids come back in row order.
    QCOMPARE(terminals->selectedIds(), QVector<int>({5, 9, 12}));
    // Row 1 is terminal 5, which is now painted in the selection colour.
    QCOMPARE(dialog.terminalTable()->item(1, 0)->background().color(), OvSelectTableCtrl::selectedColour());
    clickRow(dialog.regionTable(), 0);  // unchecking the region keeps them
    QCOMPARE(terminals->selectedIds(), QVector<int>({5, 9, 12}));
}

// The terminal and region tabs are filled when first shown; OK before that
// keeps the task's terminals, those the console does not list too.
void TestTaskDialogs::targetTabsFilledWhenShown()
{
    SoundSourceTask task = timerTask();
    // Set explicitly so both dialogs start from the same two ids, one of them unlisted.
    task.terminals = {12, 77};
    {
        OvTimerTaskEditDialog dialog(task, targets(), nullptr);
        // Before its tab is shown, the terminal table does not exist yet.
        QVERIFY(!dialog.findChild<QTableWidget *>(QStringLiteral("terminalTable")));
        dialog.slot_okClicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // OK without the table built keeps the task's terminals as they were, including 77.
        QCOMPARE(task.terminals, std::vector<int>({12, 77}));
    }
    OvTimerTaskEditDialog dialog(task, targets(), nullptr);
    auto *tabs = dialog.findChild<QTabWidget *>(QStringLiteral("taskTabs"));
    QVERIFY(tabs);
    // Showing the region tab must build both the region table and the terminal table.
    tabs->setCurrentIndex(tabs->indexOf(dialog.findChild<QWidget *>(QStringLiteral("regionTab"))));
    auto *table = dialog.findChild<QTableWidget *>(QStringLiteral("terminalTable"));
    QVERIFY(table);
    // One row for each terminal in targets().
    QCOMPARE(table->rowCount(), 4);
    QVERIFY(dialog.findChild<QTableWidget *>(QStringLiteral("regionTable")));
    // The preselection matches the task: only the listed id 12.
    QCOMPARE(dialog.terminalSelect()->selectedIds(), QVector<int>({12}));
    clickRow(table, 1);
    dialog.slot_okClicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Row 1 is id 5, which is appended after the kept ids 12 and 77.
    QCOMPARE(task.terminals, std::vector<int>({12, 77, 5}));
}

void TestTaskDialogs::terminalFilterKeepsSelection_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QVector<int>>("shown");

    QTest::newRow("nothing typed") << QString() << QVector<int>({1, 5, 9, 12});
    // "t5" matches the name "T5" regardless of case.
    QTest::newRow("name, any case") << QStringLiteral("t5") << QVector<int>({5});
    QTest::newRow("id") << QStringLiteral("12") << QVector<int>({12});
    // Only 9 and 12 receive 10.2.0.x addresses below.
    QTest::newRow("IP prefix") << QStringLiteral("10.2.") << QVector<int>({9, 12});
    QTest::newRow("no row") << QStringLiteral("xyz") << QVector<int>();
}

void TestTaskDialogs::terminalFilterKeepsSelection()
{
    QFETCH(QString, filter);
    QFETCH(QVector<int>, shown);
    SoundSourceTask task = timerTask();
    TaskTargets t = targets();
    for (OvBaseTerminal &term : t.terminals)
        term.ip = (term.id < 9 ? "10.1.0." : "10.2.0.") + QByteArray::number(term.id);
    OvTimerTaskEditDialog dialog(task, t, nullptr);
    QTableWidget *table = dialog.terminalTable();
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("IP"));
    QCOMPARE(table->item(3, 2)->text(), QStringLiteral("10.2.0.12"));
    // Column 1 (the ID) must be visible as well.
    QVERIFY(!table->isColumnHidden(1));
    TableComfort *comfort = TableComfort::of(table);
    QVERIFY(comfort);
    QVERIFY(!comfort->filterField()->isHidden());

    comfort->setFilterText(filter);
    // The typed filter is applied before the rows are read.
    comfort->applyPending();
    QVector<int> visible;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->isRowHidden(row))
            visible << tablehelp::idAt(table, row, 0);
    }
    QCOMPARE(visible, shown);
    // The hidden selection stays; select-all adds only the rows shown.
    QCOMPARE(dialog.terminalSelect()->selectedIds(), QVector<int>({12}));
    auto *all = dialog.findChild<QCheckBox *>(QStringLiteral("selectAllTerminals"));
    QVERIFY(all);
    // Select-all is checked while the filter is still active.
    all->setChecked(true);
    // The filter is cleared so every row can be read again.
    comfort->setFilterText(QString());
    comfort->applyPending();
    QVector<int> expected;
    // Expected is 12, which was preselected, plus the rows the filter showed. For "10.2." that
    // gives {9, 12}; for "xyz" it gives {12}.
    for (const int id : {1, 5, 9, 12}) {
        if (id == 12 || shown.contains(id))
            expected << id;
    }
    QCOMPARE(dialog.terminalSelect()->selectedIds(), expected);
}

void TestTaskDialogs::regionsAndCapturesHaveIdAndFilter_data()
{
    QTest::addColumn<bool>("captures");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QVector<int>>("shown");
    QTest::newRow("regions by name") << false << QStringList{"名称", "ID"} << QStringLiteral("hall")
                                     << QVector<int>({3});
    // "7" matches only region 7, "Yard", which the test adds; region 3 does not match.
    QTest::newRow("regions by id") << false << QStringList{"名称", "ID"} << QStringLiteral("7")
                                   << QVector<int>({7});
    QTest::newRow("captures by IP") << true << QStringList{"Name", "ID", "IP"} << QStringLiteral("10.0.0.")
                                    << QVector<int>({501});
    // Capture 502 "Gate" is added by the test, and "502" matches only it.
    QTest::newRow("captures by id") << true << QStringList{"Name", "ID", "IP"} << QStringLiteral("502")
                                    << QVector<int>({502});
}

// The region and capture lists of the task dialog show each entry's ID (and
// a capture box's IP) and have the list pages' filter, as the terminal list.
void TestTaskDialogs::regionsAndCapturesHaveIdAndFilter()
{
    QFETCH(bool, captures);
    QFETCH(QStringList, headers);
    QFETCH(QString, filter);
    QFETCH(QVector<int>, shown);
    TaskTargets t = targets();
    OvRegion other;
    other.id = 7;
    other.name = "Yard";
    t.regions.push_back(other);
    OvBaseTerminal cap;
    cap.id = 502;
    cap.name = "Gate";
    cap.ip = "172.16.0.9";
    t.captures.push_back(cap);
    SoundSourceTask task = timerTask();
    OvTimerTaskEditDialog dialog(task, t, nullptr);
    QTableWidget *table = captures ? dialog.fields()->sourcePages()->captureTable() : dialog.regionTable();
    QStringList shownHeaders;
    for (int c = 0; c < table->columnCount(); ++c) {
        // Hidden columns are left out, so only the headers the operator sees are compared.
        if (!table->isColumnHidden(c))
            shownHeaders << table->horizontalHeaderItem(c)->text();
    }
    QCOMPARE(shownHeaders, headers);
    TableComfort *comfort = TableComfort::of(table);
    QVERIFY(comfort);
    QVERIFY(!comfort->filterField()->isHidden());
    comfort->setFilterText(filter);
    comfort->applyPending();
    QVector<int> visible;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->isRowHidden(row))
            visible << tablehelp::idAt(table, row, 0);
    }
    QCOMPARE(visible, shown);
}

void TestTaskDialogs::textPageLimit()
{
    TaskSourcePages pages(nullptr, {}, false);
    QTextEdit *edit = pages.textEdit();
    // The edit gets focus and the cursor moves to the end so the typed keys append.
    edit->setFocus();
    edit->setPlainText(QString(199, QLatin1Char('a')));
    QTextCursor end = edit->textCursor();
    end.movePosition(QTextCursor::End);
    edit->setTextCursor(end);
    // The counter shows characters left out of 200: 199 typed leaves 1.
    QCOMPARE(pages.textCounter()->text(), QStringLiteral("1/200"));
    QTest::keyClicks(edit, QStringLiteral("bc"));
    // Only "b" fits; "c" is dropped at the limit.
    QCOMPARE(edit->toPlainText(), QString(199, QLatin1Char('a')) + QLatin1Char('b'));
    QCOMPARE(pages.textCounter()->text(), QStringLiteral("0/200"));
    QCOMPARE(edit->textCursor().position(), 200);
}

// The type is the 1-based source type, and the combo index is type - 1. With a capture source and
// no box chosen, the refusal asks for a terminal.
void TestTaskDialogs::planDialogRefusals_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty name") << "" << 1 << "The name cannot be empty!";
    QTest::newRow("no file") << "p" << 1 << "Please select play file!";
    QTest::newRow("no capture box") << "p" << 2 << "Please select terminal!";
    QTest::newRow("no text") << "p" << 3 << "Tts content can't be empty!";
}

void TestTaskDialogs::planDialogRefusals()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(QString, message);
    SoundSourceTask task;
    task.category = 1;
    TaskDialogAnswers answers;
    OvPlanTaskEditDialog dialog(task, targets(), nullptr);
    // A new plan dialog presets volume 75.
    QCOMPARE(dialog.fields()->volumeBox()->value(), 75);
    dialog.fields()->nameEdit()->setText(name);
    dialog.fields()->sourceTypeCombo()->setCurrentIndex(type - 1);
    dialog.slot_okClicked();
    QCOMPARE(answers.messages, QStringList({message}));
    QVERIFY(dialog.result() != QDialog::Accepted);
    // The capture box then makes it complete.
    if (type == 2) {
        clickRow(dialog.fields()->sourcePages()->captureTable(), 0);
        dialog.slot_okClicked();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(task.sourceContent, QByteArray("501"));
        // A play count of 1 is written by default.
        QCOMPARE(task.playTimes, 1);
    }
}

// The scheme name is required; the comment may be empty.
void TestTaskDialogs::schemeNameRequired_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty name") << ""
                                << "备注" << false;
    QTest::newRow("empty name and comment") << ""
                                            << "" << false;
    QTest::newRow("name without comment") << "夏令时"
                                          << "" << true;
    QTest::newRow("name and comment") << "Summer"
                                      << "June to August" << true;
}

void TestTaskDialogs::schemeNameRequired()
{
    QFETCH(QString, name);
    QFETCH(QString, comment);
    QFETCH(bool, accepted);
    TaskDialogAnswers answers;
    // The dialog is preset with the old name and comment, which the test then overwrites.
    QtSchemePropertyDialog dialog(QStringLiteral("旧名"), QStringLiteral("旧备注"));
    QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("旧名"));
    QCOMPARE(dialog.commentEdit()->text(), QStringLiteral("旧备注"));
    dialog.nameEdit()->setText(name);
    dialog.commentEdit()->setText(comment);
    dialog.slot_okClicked();
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE(answers.messages, accepted ? QStringList() : QStringList({QStringLiteral("方案名称不可以空!")}));
    if (accepted) {
        QCOMPARE(dialog.name(), name);
        QCOMPARE(dialog.comment(), comment);
    }
}

void TestTaskDialogs::dialogsFitTheSmallestScreen()
{
    // The smallest screen the dialogs have to fit.
    const QSize screen(1366, 768);
    SoundSourceTask timer = timerTask();
    OvTimerTaskEditDialog timerDialog(timer, targets(), nullptr);
    SoundSourceTask plan;
    OvPlanTaskEditDialog planDialog(plan, targets(), nullptr);
    OvExecTimeDialog execDialog(QTime(8, 0));
    for (QDialog *d : std::initializer_list<QDialog *>{&timerDialog, &planDialog, &execDialog}) {
        d->show();
        QVERIFY2(d->width() <= screen.width() && d->height() <= screen.height(),
                 d->metaObject()->className());
        // The minimum size hint must also fit inside the shown size, so no part is squeezed.
        QVERIFY2(d->minimumSizeHint().width() <= d->width() && d->minimumSizeHint().height() <= d->height(),
                 d->metaObject()->className());
    }
}

QTEST_MAIN(TestTaskDialogs)
#include "tst_task_dialogs.moc"
