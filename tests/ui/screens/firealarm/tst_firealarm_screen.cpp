/*
 * Drives the fire-alarm page, its settings dialog and its channel dialog against a simulated
 * server reached through ScreenSession. sim->command edits the server's tables with SQL, pushes or
 * deletes rows, injects faults (refuse, delay, no-delete-push) and keeps a log of the packets it
 * received. init gives each test a fresh session with the list fetched and 701 cached; cleanup
 * stops the thread, drops the managers and then finishes the session. Dialogs are answered through
 * DialogScript, which collects the message texts shown and runs a handler when a given dialog type
 * opens. Channel tables are flattened to strings so that a whole table compares in one step.
 */
#include "ScreenTestSupport.h"
#include "framework/OvSelectTableCtrl.h"
#include "framework/TableComfort.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "screens/firealarm/OvFAlarmChannelDialog.h"
#include "screens/firealarm/OvFAlarmInfoForm.h"
#include "screens/firealarm/OvFAlarmSettingDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Foreground of a state cell shown in alarm red.
const QColor kAlarmRed(252, 65, 54);
// Background of a channel name cell whose channel is bound to a task.
const QColor kBoundGrey(240, 240, 240);
// Expected when a typed channel name contains either separator of the broadcast text: "!!!"
// between channels, "#$%" between a channel's name and its task ID.
const char kSeparatorMessage[] = "通道名称不能包含“!!!”或“#$%”！";

}  // namespace

// The fire-alarm page and its dialogs against the sample installation:
// 701 教学楼消防 (online, fire trigger, channels 一楼烟感→7, 二楼烟感→7, 通道3,
// 通道4→8), 702 Dormitory Fire Panel (online, regular trigger, channels 1 and
// 3 triggered), 703 without a name (offline); fire-alarm / manual tasks 7
// 消防疏散广播, 8 紧急通知, 12 Pump room alarm.
class TestFAlarmScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableShowsTheInterfaces();
    void stateTexts_data();
    void stateTexts();
    void changeAndDeletionReachThePage();
    void removalOfflineOnlyAndRefusal();

    void channelTexts_data();
    void channelTexts();
    void triggeredChannel32IsGuarded();
    void channelBindingSentAndShownOnAcceptance();
    void unknownBoundTaskIsKept();
    void channelTasksHaveIdAndFilter();
    void channelNameRules_data();
    void channelNameRules();
    void clearingAChannelMakesThePageFetchAgain();
    void failedRenameDoesNotSwallowTheNextOk();
    void lateEditsAreReadAgain_data();
    void lateEditsAreReadAgain();

private:
    std::unique_ptr<OvFAlarmInfoForm> makeForm();
    // The interface as the cache has it after the server's rows changed.
    OvFAlarm refreshed(int id);
    // Sets a column of 701 with SQL and pushes the row.
    void setColumn(int id, const char *column, const QString &sqlValue);
    // "n|name|state|task", with "|red" for a red state and "|bound" for a grey row.
    static QStringList channelRows(const OvFAlarmSettingDialog &dialog);

    // Owns the simulator and the centre; both managers are rebuilt on its centre for each test.
    ScreenSession m_session;
    std::unique_ptr<OvFAlarmListMgr> m_list;
    std::unique_ptr<OvSsTaskDataMgr> m_tasks;
};

void TestFAlarmScreen::init()
{
    QVERIFY(m_session.start());
    m_list = std::make_unique<OvFAlarmListMgr>(m_session.centre.get());
    m_tasks = std::make_unique<OvSsTaskDataMgr>(m_session.centre.get());
    // A zero return only means the request went out; the list arrives later, so the wait polls the
    // cache until 701 appears.
    QCOMPARE(m_list->fetchList(), 0);
    QTRY_VERIFY(m_list->findCopy(701));
    // Cleared so that each test's receivedLog holds only its own traffic.
    m_session.sim->clearReceivedLog();
}

void TestFAlarmScreen::cleanup()
{
    // The managers were built on the session's centre, so they are released after the thread stops
    // and before the session finishes.
    m_session.stopThread();
    m_tasks.reset();
    m_list.reset();
    m_session.finish();
}

std::unique_ptr<OvFAlarmInfoForm> TestFAlarmScreen::makeForm()
{
    auto form = std::make_unique<OvFAlarmInfoForm>(*m_list, *m_tasks);
    form->resize(1100, 600);
    form->show();
    return form;
}

OvFAlarm TestFAlarmScreen::refreshed(int id)
{
    // The spy is attached before the fetch, so a reply that arrives at once is still counted.
    QSignalSpy lists(m_list.get(), &OvFAlarmListMgr::gotFAlarmList);
    m_list->fetchList();
    // A timeout only warns. The cache's copy is returned regardless, and a default OvFAlarm when
    // the id is missing.
    if (!lists.wait(5000) && lists.isEmpty())
        qWarning("no list");
    return m_list->findCopy(id).value_or(OvFAlarm());
}

void TestFAlarmScreen::setColumn(int id, const char *column, const QString &sqlValue)
{
    // The value goes in raw, so text values bring their own quotes. For example, setColumn(701,
    // "status", "1") gives "sql update firealarm set status = 1 where terminalId = 701". The SQL
    // only changes the server's table; nothing here pushes the row.
    const QString sql = QStringLiteral("sql update firealarm set %1 = %2 where terminalId = %3")
                            .arg(QLatin1String(column), sqlValue)
                            .arg(id);
    QVERIFY2(m_session.sim->command(sql).startsWith("ok"), qPrintable(sql));
}

QStringList TestFAlarmScreen::channelRows(const OvFAlarmSettingDialog &dialog)
{
    const QTableWidget *table = dialog.channelTable();
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QString text;
        for (int column = 0; column < OvFAlarmSettingDialog::ColumnCount; ++column)
            text += (column ? "|" : "") + table->item(row, column)->text();
        // A triggered and bound channel reads "1|一楼烟感|报警|消防疏散广播|red|bound", always with "red"
        // before "bound".
        if (table->item(row, OvFAlarmSettingDialog::StateColumn)->foreground().color() == kAlarmRed)
            text += "|red";
        if (table->item(row, OvFAlarmSettingDialog::NameColumn)->background().color() == kBoundGrey)
            text += "|bound";
        rows << text;
    }
    return rows;
}

void TestFAlarmScreen::tableShowsTheInterfaces()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    // Rows come from the asynchronous list, so the test waits for all three sample interfaces.
    QTRY_COMPARE(table->rowCount(), 3);
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, QStringList({"Name", "Code", "Status", "IP"}));
    // 703 has no name and is shown as "FAlarm_703". 702 has a regular trigger with channels set,
    // so it reads 短路触发.
    const QStringList expected[] = {
        {"教学楼消防", "701", "空闲", "192.168.70.11"},
        {"Dormitory Fire Panel", "702", "短路触发", "192.168.70.12"},
        {"FAlarm_703", "703", "断线", "192.168.70.13"},
    };
    for (int row = 0; row < 3; ++row) {
        QStringList texts;
        for (int column = 0; column < OvFAlarmInfoForm::ColumnCount; ++column)
            texts << table->item(row, column)->text();
        QCOMPARE(texts, expected[row]);
        // The interface's ID sits in the first column's UserRole; rows 0 to 2 hold 701 to 703 in
        // this order.
        QCOMPARE(table->item(row, 0)->data(Qt::UserRole).toInt(), 701 + row);
    }
}

void TestFAlarmScreen::stateTexts_data()
{
    QTest::addColumn<int>("status");
    // Bit n-1 stands for channel n: "4" is channel 3, and "2147483648" (bit 31) is channel 32.
    QTest::addColumn<QString>("mask");  // as the server's row gives it
    QTest::addColumn<int>("triggerType");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("red");
    // Offline wins over a triggered mask: 断线, not red.
    QTest::newRow("offline, triggered") << 0 << "4" << 2 << "断线" << false;
    QTest::newRow("online, idle") << 1 << "0" << 2 << "空闲" << false;
    QTest::newRow("fire trigger") << 1 << "4" << 2 << "消防报警" << true;
    QTest::newRow("regular trigger") << 1 << "4" << 1 << "短路触发" << false;
    // A trigger type of 0 is shown like a fire trigger, in red.
    QTest::newRow("unknown trigger type") << 1 << "1" << 0 << "消防报警" << true;
    QTest::newRow("channel 32, unsigned text") << 1 << "2147483648" << 2 << "消防报警" << true;
    // The same 32 bits written as a signed number still mark channel 32 as triggered.
    QTest::newRow("channel 32, signed text") << 1 << "-2147483648" << 2 << "消防报警" << true;
}

void TestFAlarmScreen::stateTexts()
{
    QFETCH(int, status);
    QFETCH(QString, mask);
    QFETCH(int, triggerType);
    QFETCH(QString, text);
    QFETCH(bool, red);
    auto form = makeForm();
    QTRY_COMPARE(form->table()->rowCount(), 3);
    setColumn(701, "status", QString::number(status));
    setColumn(701, "shortCircuit", mask);
    setColumn(701, "triggerType", QString::number(triggerType));
    // setColumn only updates the table; this push is what sends the changed row to the page, and
    // the wait below polls until the status cell follows.
    QVERIFY(m_session.sim->command("push firealarm 701").startsWith("ok"));
    const int row = form->rowOf(701);
    QTRY_COMPARE(form->table()->item(row, OvFAlarmInfoForm::StatusColumn)->text(), text);
    QCOMPARE(form->table()->item(row, OvFAlarmInfoForm::StatusColumn)->foreground().color() == kAlarmRed,
             red);
}

void TestFAlarmScreen::changeAndDeletionReachThePage()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QTRY_COMPARE(table->rowCount(), 3);
    // The "set" command reaches the open page without a separate push; the wait covers the
    // asynchronous update.
    QCOMPARE(m_session.sim->command("set 702 name North Hall"), QStringLiteral("ok"));
    QTRY_COMPARE(table->item(form->rowOf(702), 0)->text(), QStringLiteral("North Hall"));

    QVERIFY(m_session.sim
                ->command("sql insert into firealarm(terminalId, type, status, name, ip)"
                          " values(704, 'FAlarm', 1, 'Library', '10.0.0.4')")
                .startsWith("ok"));
    // The inserted row reaches the page only once pushed. It lands at row 0, and being online with
    // no mask set it reads 空闲.
    QVERIFY(m_session.sim->command("push firealarm 704").startsWith("ok"));
    QTRY_COMPARE(table->rowCount(), 4);
    QCOMPARE(form->rowOf(704), 0);
    QCOMPARE(table->item(0, OvFAlarmInfoForm::StatusColumn)->text(), QStringLiteral("空闲"));

    // After the deletion, rowOf returns -1 for the removed ID.
    QVERIFY(m_session.sim->command("delete firealarm 703").startsWith("ok"));
    QTRY_COMPARE(form->rowOf(703), -1);
    QCOMPARE(table->rowCount(), 3);
}

void TestFAlarmScreen::removalOfflineOnlyAndRefusal()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QTRY_COMPARE(table->rowCount(), 3);
    // The server refuses every RemoveDevice, so 703's removal fails after the confirmation and its
    // row stays.
    QVERIFY(m_session.sim->command("fault refuse RemoveDevice").startsWith("ok"));
    {
        DialogScript script;
        QVERIFY(selectIds(*form, {703}));
        form->slot_delMicClicked();
        QCOMPARE(script.messages,
                 QStringList(
                     {"Delete current record?", "Delete Error!\n服务器：refused by fault injection"}));
        // Lets queued updates run before the row count is read, so a late removal would be seen.
        QCoreApplication::processEvents();
        QCOMPARE(table->rowCount(), 3);
    }
    QVERIFY(m_session.sim->command("fault clear").startsWith("ok"));
    // The server no longer pushes deletions, so the row and the cache entry for 703 must go on the
    // strength of the reply alone.
    QVERIFY(m_session.sim->command("fault no-delete-push").contains("no-delete-push=1"));
    DialogScript script;
    // 701 is online and is kept, with the message shown; offline 703 is removed.
    QVERIFY(selectIds(*form, {701, 703}));
    form->slot_delMicClicked();
    QCOMPARE(script.messages,
             QStringList({"Delete current record?", "Terminal can not be removed without offline!"}));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(form->rowOf(703), -1);
    QVERIFY(!m_list->findCopy(703));
}

void TestFAlarmScreen::channelTexts_data()
{
    // Empty keeps the sample's broadcast text, "一楼烟感#$%7!!!二楼烟感#$%7!!!!!!8".
    QTest::addColumn<QString>("broadcast");  // SQL text; empty: the sample's
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("sample channels") << QString() << "0"
                                     << QStringList({"1|一楼烟感|空闲|消防疏散广播|bound",
                                                     "2|二楼烟感|空闲|消防疏散广播|bound",
                                                     "3|通道3|空闲|[未配置]", "4|通道4|空闲|紧急通知|bound"});
    QTest::newRow("channels 1 and 3 triggered")
        << QString() << "5"
        << QStringList({"1|一楼烟感|报警|消防疏散广播|red|bound", "2|二楼烟感|空闲|消防疏散广播|bound",
                        "3|通道3|报警|[未配置]|red", "4|通道4|空闲|紧急通知|bound"});
    // An empty text still gives a single channel, and mask 1 marks it as triggered.
    QTest::newRow("empty channel text") << "''"
                                        << "1" << QStringList({"1|通道1|报警|[未配置]|red"});
    QTest::newRow("task of another category")
        << "'门禁#$%20!!!12'"
        << "0" << QStringList({"1|门禁|空闲|[任务不存在]|bound", "2|通道2|空闲|Pump room alarm|bound"});
}

void TestFAlarmScreen::channelTexts()
{
    QFETCH(QString, broadcast);
    QFETCH(QString, mask);
    QFETCH(QStringList, rows);
    // An empty broadcast keeps the sample's text.
    if (!broadcast.isEmpty())
        setColumn(701, "broadcast", broadcast);
    setColumn(701, "shortCircuit", mask);
    // No push follows the SQL, so the dialog is built from a freshly fetched copy.
    OvFAlarm record = refreshed(701);
    OvFAlarmSettingDialog dialog(record, *m_list, *m_tasks);
    QCOMPARE(channelRows(dialog), rows);
    QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("教学楼消防"));
    QVERIFY(dialog.fireBox()->isChecked());
    QVERIFY(!dialog.regularBox()->isChecked());
    // Only the fire-alarm / manual tasks are offered, in the task list's order.
    QVector<int> offered;
    for (const SoundSourceTask &task : dialog.taskChoices())
        offered << task.id;
    // Sample task IDs 7, 8 and 12, in this order.
    QCOMPARE(offered, QVector<int>({7, 8, 12}));
}

void TestFAlarmScreen::triggeredChannel32IsGuarded()
{
    QStringList pieces;
    // 33 empty pieces joined by "!!!" give 33 unconfigured channels.
    for (int channel = 1; channel <= 33; ++channel)
        pieces << QString();
    setColumn(701, "broadcast", "'" + pieces.join("!!!") + "'");
    // Only bit 31 is set. Rows 30 and 32 stay idle, so that bit maps to channel 32 alone, and
    // channel 33 has no bit.
    setColumn(701, "shortCircuit", "2147483648");
    OvFAlarm record = refreshed(701);
    OvFAlarmSettingDialog dialog(record, *m_list, *m_tasks);
    const QStringList rows = channelRows(dialog);
    QCOMPARE(rows.size(), 33);
    QCOMPARE(rows.at(31), QStringLiteral("32|通道32|报警|[未配置]|red"));
    QCOMPARE(rows.at(30), QStringLiteral("31|通道31|空闲|[未配置]"));
    QCOMPARE(rows.at(32), QStringLiteral("33|通道33|空闲|[未配置]"));

    DialogScript script;
    bool opened = false;
    script.on<OvFAlarmChannelDialog>([&](OvFAlarmChannelDialog &) {
        opened = true;
        return int(QDialog::Rejected);
    });
    m_session.sim->clearReceivedLog();
    // Row 31 is channel 32, the triggered one; both edit and clear must refuse it, each with its
    // own message.
    dialog.channelTable()->setCurrentCell(31, 0);
    dialog.slot_editChannelClicked();
    dialog.slot_delChannelClicked();
    QVERIFY(!opened);
    QCOMPARE(script.messages,
             QStringList({"通道32触发状态，请空闲再配置！", "通道32触发状态，请空闲再配置！"}));
    // Neither attempt sends a binding, and the dialog stays unchanged, so accepting it would send
    // nothing.
    QVERIFY(!m_session.sim->receivedLog().contains("SetFRTrigger"));
    QVERIFY(!dialog.changed());
}

void TestFAlarmScreen::channelBindingSentAndShownOnAcceptance()
{
    OvFAlarm record = *m_list->findCopy(701);
    OvFAlarmSettingDialog dialog(record, *m_list, *m_tasks);
    DialogScript script;
    QStringList offered;
    // The handler records the offered tasks, marking the checked one with "*", then the name
    // field. It then picks row 2 (task 12), renames the channel and confirms, returning the
    // dialog's own result.
    script.on<OvFAlarmChannelDialog>([&](OvFAlarmChannelDialog &d) {
        offered.clear();
        QTableWidget *tasks = d.taskTable();
        for (int row = 0; row < tasks->rowCount(); ++row)
            offered << tasks->item(row, 0)->text()
                    + (tasks->item(row, 0)->checkState() == Qt::Checked ? "*" : "");
        offered << d.nameEdit()->text();
        d.picker().slot_singleTableItemClicked(tasks->item(2, 0));
        d.nameEdit()->setText(QStringLiteral("Pump room"));
        d.confirmButton()->click();
        return d.result();
    });

    // Refused: told, the row and the record stay.
    QVERIFY(m_session.sim->command("fault refuse SetFRTrigger").startsWith("ok"));
    dialog.channelTable()->setCurrentCell(2, 0);
    dialog.slot_editChannelClicked();
    // Channel 3 is unbound, so no task is checked and the name field starts as its label 通道3.
    QCOMPARE(offered, QStringList({"消防疏散广播", "紧急通知", "Pump room alarm", "通道3"}));
    QCOMPARE(script.messages, QStringList({"通道3设置错误！\n服务器：refused by fault injection"}));
    QCOMPARE(channelRows(dialog).at(2), QStringLiteral("3|通道3|空闲|[未配置]"));
    QVERIFY(!dialog.changed());

    // Accepted: the binding as sent, the row rewritten, the server's row follows.
    QVERIFY(m_session.sim->command("fault clear").startsWith("ok"));
    script.messages.clear();
    m_session.sim->clearReceivedLog();
    // The same channel and handler again, now accepted.
    dialog.slot_editChannelClicked();
    QVERIFY(script.messages.isEmpty());
    const QByteArray log = m_session.sim->receivedLog();
    QVERIFY2(log.contains("Packet-Type:SetFRTrigger\r\n"), log.constData());
    // Body of the SetFRTrigger packet: the channel and its new name, interface 701, task 12 as
    // SourceId, StopPlay 0 and TriggerSwitch 1.
    QVERIFY2(
        log.contains(
            R"({"Channel":"3","ChannelName":"Pump room","Id":"701","SourceId":"12","StopPlay":"0","TriggerSwitch":"1"})"
            "\n"),
        log.constData());
    QCOMPARE(channelRows(dialog).at(2), QStringLiteral("3|Pump room|空闲|Pump room alarm|bound"));
    QVERIFY(dialog.changed());
    // The cache follows the server: the third piece becomes "Pump room#$%12" and the rest stay as
    // they were.
    QTRY_COMPARE(m_list->findCopy(701)->broadcast,
                 QStringLiteral("一楼烟感#$%7!!!二楼烟感#$%7!!!Pump room#$%12!!!8").toUtf8());

    // A bound channel opens with its task checked.
    dialog.channelTable()->setCurrentCell(0, 0);
    dialog.slot_editChannelClicked();
    QCOMPARE(offered, QStringList({"消防疏散广播*", "紧急通知", "Pump room alarm", "一楼烟感"}));
}

void TestFAlarmScreen::unknownBoundTaskIsKept()
{
    // A fire-alarm task the console's task list has not heard of yet.
    QVERIFY(m_session.sim
                ->command("sql insert into soundsource(sourceId, name, status, sourceCategory, sourceType)"
                          " values(40, 'Gate bell', 2, 2, 1)")
                .startsWith("ok"));
    setColumn(701, "broadcast", "'门禁#$%40'");
    OvFAlarm record = refreshed(701);
    OvFAlarmSettingDialog dialog(record, *m_list, *m_tasks);
    QCOMPARE(channelRows(dialog), QStringList({"1|门禁|空闲|[任务不存在]|bound"}));
    DialogScript script;
    QStringList offered;
    script.on<OvFAlarmChannelDialog>([&](OvFAlarmChannelDialog &d) {
        QTableWidget *tasks = d.taskTable();
        for (int row = 0; row < tasks->rowCount(); ++row)
            offered << tasks->item(row, 0)->text()
                    + (tasks->item(row, 0)->checkState() == Qt::Checked ? "*" : "");
        d.nameEdit()->setText(QStringLiteral("Gate"));
        d.confirmButton()->click();
        return d.result();
    });
    m_session.sim->clearReceivedLog();
    dialog.channelTable()->setCurrentCell(0, 0);
    dialog.slot_editChannelClicked();
    // The unknown bound task is appended after the offered tasks as "[任务不存在] 40" and checked, so
    // confirming without a pick keeps it.
    QCOMPARE(offered, QStringList({"消防疏散广播", "紧急通知", "Pump room alarm", "[任务不存在] 40*"}));
    QVERIFY(script.messages.isEmpty());
    // SourceId stays 40 in the packet, and the cache then holds "Gate#$%40".
    QVERIFY(m_session.sim->receivedLog().contains(R"("ChannelName":"Gate","Id":"701","SourceId":"40")"));
    QTRY_COMPARE(m_list->findCopy(701)->broadcast, QByteArray("Gate#$%40"));
}

void TestFAlarmScreen::channelNameRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: accepted
    QTest::addColumn<QString>("sent");
    QTest::newRow("!!! refused") << "A!!!B" << kSeparatorMessage << QString();
    QTest::newRow("#$% refused") << "A#$%B" << kSeparatorMessage << QString();
    // An empty name is sent as the channel's label.
    QTest::newRow("empty: the channel label") << "" << QString() << "通道3";
    // 40 copies of one character are sent and shown as the first 32.
    QTest::newRow("capped at 32 characters")
        << QString(40, QChar(0x957f)) << QString() << QString(32, QChar(0x957f));
}

void TestFAlarmScreen::channelNameRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, sent);
    OvFAlarm record = *m_list->findCopy(701);
    OvFAlarmSettingDialog dialog(record, *m_list, *m_tasks);
    DialogScript script;
    bool accepted = false;
    script.on<OvFAlarmChannelDialog>([&](OvFAlarmChannelDialog &d) {
        d.nameEdit()->setText(typed);
        d.confirmButton()->click();
        accepted = d.result() == QDialog::Accepted;
        return d.result();
    });
    m_session.sim->clearReceivedLog();
    dialog.channelTable()->setCurrentCell(2, 0);
    dialog.slot_editChannelClicked();
    const QByteArray log = m_session.sim->receivedLog();
    // Refused names: the dialog is not accepted, exactly one message is shown and no binding is
    // sent.
    if (!message.isEmpty()) {
        QVERIFY(!accepted);
        QCOMPARE(script.messages, QStringList({message}));
        QVERIFY(!log.contains("SetFRTrigger"));
        return;
    }
    QVERIFY(accepted);
    QVERIFY(script.messages.isEmpty());
    // Accepted names appear both in the packet's ChannelName and in the dialog's name column.
    QVERIFY2(log.contains("\"ChannelName\":\"" + sent.toUtf8() + "\""), log.constData());
    QCOMPARE(dialog.channelTable()->item(2, OvFAlarmSettingDialog::NameColumn)->text(), sent);
}

// The channel's task list shows each task's ID and has the list pages'
// filter: a fire-alarm installation may offer many tasks.
void TestFAlarmScreen::channelTasksHaveIdAndFilter()
{
    std::vector<SoundSourceTask> tasks;
    for (const int id : {11, 24, 37}) {
        SoundSourceTask t;
        t.id = id;
        t.name = id == 24 ? QByteArray("一楼疏散") : "Drill " + QByteArray::number(id);
        tasks.push_back(t);
    }
    // Three tasks, with 24 as the bound one; it is row 1, which the selection check at the end
    // relies on.
    OvFAlarmChannelDialog dialog(tasks, 24, QStringLiteral("通道1"), QStringLiteral("1"));
    QTableWidget *table = dialog.taskTable();
    QVERIFY(!table->isColumnHidden(1));
    QCOMPARE(table->horizontalHeaderItem(1)->text(), QStringLiteral("ID"));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("37"));
    TableComfort *comfort = TableComfort::of(table);
    QVERIFY(comfort);
    QVERIFY(!comfort->filterField()->isHidden());
    const auto shown = [table] {
        QStringList ids;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (!table->isRowHidden(row))
                ids << table->item(row, 1)->text();
        }
        return ids;
    };
    // "drill" matches "Drill 11" and "Drill 37" regardless of case; applyPending runs after each
    // filter change and before the hidden rows are read.
    comfort->setFilterText(QStringLiteral("drill"));
    comfort->applyPending();
    QCOMPARE(shown(), QStringList({"11", "37"}));
    // "24" matches through the ID column alone, since task 24's name holds no digits.
    comfort->setFilterText(QStringLiteral("24"));
    comfort->applyPending();
    QCOMPARE(shown(), QStringList({"24"}));
    // The bound task stays checked while the filter hides it.
    comfort->setFilterText(QStringLiteral("37"));
    comfort->applyPending();
    comfort->setFilterText(QString());
    comfort->applyPending();
    QCOMPARE(shown(), QStringList({"11", "24", "37"}));
    QVERIFY(dialog.findChild<OvSelectTableCtrl *>()->isRowSelected(1));
}

void TestFAlarmScreen::clearingAChannelMakesThePageFetchAgain()
{
    auto form = makeForm();
    QTRY_COMPARE(form->table()->rowCount(), 3);
    DialogScript script;
    QStringList rowAfter;
    bool changed = false;
    script.on<OvFAlarmSettingDialog>([&](OvFAlarmSettingDialog &d) {
        // The handler clears channel 2 (row 1) and then closes the dialog as rejected.
        d.channelTable()->setCurrentCell(1, 0);
        d.slot_delChannelClicked();
        rowAfter = channelRows(d);
        changed = d.changed();
        return int(QDialog::Rejected);  // closed by the title bar
    });
    QVERIFY(selectIds(*form, {701}));
    m_session.sim->clearReceivedLog();
    form->slot_editClicked();
    QVERIFY(script.messages.isEmpty());
    QCOMPARE(rowAfter.at(1), QStringLiteral("2|通道2|空闲|[未配置]"));
    QVERIFY(changed);
    const QByteArray log = m_session.sim->receivedLog();
    // The clear is sent at once as a binding to task 0, under the channel's label 通道2.
    QVERIFY2(log.contains(QStringLiteral(R"({"Channel":"2","ChannelName":"通道2","Id":"701","SourceId":"0",)"
                                         R"("StopPlay":"0","TriggerSwitch":"1"})")
                              .toUtf8()),
             log.constData());
    // The page asks for the list again, so the next dialog shows the cleared channel.
    const int setTrigger = log.indexOf("SetFRTrigger");
    // Though the dialog was rejected, its change makes the page request the list after the
    // SetFRTrigger.
    QVERIFY(log.indexOf("FAlarmList", setTrigger) > setTrigger);
    QTRY_COMPARE(m_list->findCopy(701)->broadcast,
                 QStringLiteral("一楼烟感#$%7!!!通道2#$%0!!!!!!8").toUtf8());
}

void TestFAlarmScreen::failedRenameDoesNotSwallowTheNextOk()
{
    auto form = makeForm();
    QTRY_COMPARE(form->table()->rowCount(), 3);
    OvFAlarm record = *m_list->findCopy(702);
    OvFAlarmSettingDialog dialog(record, *m_list, *m_tasks);
    // 702 starts with the regular trigger.
    QVERIFY(dialog.regularBox()->isChecked());
    DialogScript script;

    // Nothing changed: nothing sent, accepted.
    m_session.sim->clearReceivedLog();
    dialog.confirmButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!m_session.sim->receivedLog().contains("SetFRName"));
    // Resets the result so that later checks see only later clicks.
    dialog.setResult(QDialog::Rejected);

    // An empty name is refused locally, with nothing sent.
    dialog.nameEdit()->clear();
    dialog.confirmButton()->click();
    QCOMPARE(script.messages, QStringList({"名称不能为空！"}));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    QVERIFY(m_session.sim->command("fault refuse SetFRName").startsWith("ok"));
    script.messages.clear();
    dialog.nameEdit()->setText(QStringLiteral("Hall"));
    // Switches 702 to the fire trigger, sent as TriggerType 2.
    dialog.fireBox()->click();
    dialog.confirmButton()->click();
    QCOMPARE(script.messages, QStringList({"设置错误！\n服务器：refused by fault injection"}));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // The refusal leaves the record as it was: old name, trigger type 1.
    QCOMPARE(record.name, QByteArray("Dormitory Fire Panel"));
    QCOMPARE(record.triggerType, 1);

    // The same values again once the server agrees: sent, stored, shown.
    QVERIFY(m_session.sim->command("fault clear").startsWith("ok"));
    script.messages.clear();
    m_session.sim->clearReceivedLog();
    // The same values are sent again once the server agrees; the refused attempt was not taken as
    // done.
    dialog.confirmButton()->click();
    QVERIFY(script.messages.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_session.sim->receivedLog().contains(R"({"Id":"702","Name":"Hall","TriggerType":"2"})"));
    QCOMPARE(record.name, QByteArray("Hall"));
    QCOMPARE(record.triggerType, 2);
    QTRY_COMPARE(form->table()->item(form->rowOf(702), OvFAlarmInfoForm::NameColumn)->text(),
                 QStringLiteral("Hall"));
    // 702 has triggered channels, and under the fire trigger its state reads 消防报警.
    QCOMPARE(form->table()->item(form->rowOf(702), OvFAlarmInfoForm::StatusColumn)->text(),
             QStringLiteral("消防报警"));
}

void TestFAlarmScreen::lateEditsAreReadAgain_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("rename") << "rename";
    QTest::newRow("channel binding") << "channel";
    QTest::newRow("delete") << "delete";
}

// The server takes each edit but answers after the answer limit: the page
// says the outcome is unknown (the dialog closes) and reads the list again;
// the page and the records then hold what the server holds.
void TestFAlarmScreen::lateEditsAreReadAgain()
{
    QFETCH(QString, edit);
    auto form = makeForm();
    QTableWidget *table = form->table();
    QTRY_COMPARE(table->rowCount(), 3);
    DialogScript script;
    int dialogResult = -1;
    script.on<OvFAlarmSettingDialog>([&](OvFAlarmSettingDialog &d) {
        if (edit == QLatin1String("rename")) {
            d.nameEdit()->setText(QStringLiteral("Hall"));
            d.confirmButton()->click();
        } else {
            d.channelTable()->setCurrentCell(2, 0);
            d.slot_editChannelClicked();
        }
        dialogResult = d.result();
        return d.result();
    });
    // Picks row 2 (task 12) under the name "Pump room", which is the text the check below waits
    // for in the cache.
    script.on<OvFAlarmChannelDialog>([](OvFAlarmChannelDialog &d) {
        d.picker().slot_singleTableItemClicked(d.taskTable()->item(2, 0));
        d.nameEdit()->setText(QStringLiteral("Pump room"));
        d.confirmButton()->click();
        return d.result();
    });
    // Only an offline interface can be removed, so the deletion uses 703 and the edits use 701.
    const int id = edit == QLatin1String("delete") ? 703 : 701;
    QVERIFY(selectIds(*form, {id}));
    // Every answer is held back 3500 ms, longer than the page waits.
    QVERIFY(m_session.sim->command("fault delay 3500").startsWith("ok"));
    if (edit == QLatin1String("delete")) {
        form->slot_delMicClicked();
        QCOMPARE(script.messages, QStringList({"Delete current record?", "服务器没有及时应答，结果未知"}));
    } else {
        form->slot_editClicked();
        QCOMPARE(script.messages, QStringList({"服务器没有及时应答，结果未知"}));
        // The page's wait ran out, so the dialog's result is Rejected.
        QCOMPARE(dialogResult, int(QDialog::Rejected));
    }
    const auto taken = [&]() -> bool {
        const std::optional<OvFAlarm> alarm = m_list->findCopy(id);
        if (edit == QLatin1String("delete"))
            return !alarm && form->rowOf(id) < 0;
        if (edit == QLatin1String("rename"))
            return alarm && alarm->name == "Hall"
                && table->item(form->rowOf(id), 0)->text() == QStringLiteral("Hall");
        return alarm && alarm->broadcast.contains("Pump room#$%12");
    };
    // The server did take the edit; the wait lets the page's re-read bring it into the cache and
    // the table.
    QTRY_VERIFY_WITH_TIMEOUT(taken(), 20000);
    QVERIFY(m_session.sim->command("fault clear").startsWith("ok"));
    // With the delay gone, a fresh fetch must find the cache already matching the server.
    const OvFAlarm server = refreshed(id);
    QVERIFY(taken());
    if (edit != QLatin1String("delete")) {
        QCOMPARE(server.name, m_list->findCopy(id)->name);
        QCOMPARE(server.broadcast, m_list->findCopy(id)->broadcast);
    }
}

// Creates the application and runs every private slot, with init and cleanup around each test row.
QTEST_MAIN(TestFAlarmScreen)
#include "tst_firealarm_screen.moc"
