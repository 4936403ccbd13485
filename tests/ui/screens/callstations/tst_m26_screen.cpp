/*
 * Runs the M26 call-station page (OvM26InfoForm) end to end against the simulator that
 * StationPageFixture starts. Each test builds a fresh list manager over the fixture's centre,
 * shows the form, selects rows by station id and then calls the form's delete or edit slot. A
 * DialogAnswers holder answers the setting dialog and the message boxes: its edit callback scripts
 * the dialog, and it records every message text. The simulator is steered with text commands
 * (status, set, delete, fault, sql). Its received log and the fixture's sent() counts show which
 * requests reached the server, and serverBindings reads back what the server stored.
 */
#include "StationPageFixture.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "screens/callstations/ButtonCallRow.h"
#include "screens/callstations/OvM26InfoForm.h"
#include "screens/callstations/OvM26SettingDialog.h"
#include "screens/callstations/StationBasics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using Answers = DialogAnswers<OvM26SettingDialog>;

// The M26 page against the simulator's sample installation (stations
// 201-205; 201 calls microphones 101 and 102 and group 1 and has its backup
// on, 202 calls microphone 105 and group 2 with the backup off).
class TestM26Screen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // QtTest runs private slots in declaration order, so this slow test, with its 3.5 s delayed
    // answer, runs first, right after init.
    void lateSettingsAreOutcomeUnknown();

    void tableShowsTheStations_data();
    void tableShowsTheStations();
    void changeAndServerDeletionReachThePage();
    void removalOfflineOnlyAndRefusal();
    void tableRebuiltWhileARemovalWaits();
    void dialogPresetsTheStationsBindings();
    void settingsAcceptedOrRefused_data();
    void settingsAcceptedOrRefused();
    void backupChoiceAloneIsSent();
    void unknownCalleeKeptAndRefusedByTheServer_data();
    void unknownCalleeKeptAndRefusedByTheServer();
    void unreadButtonCallsOpenNoDialog_data();
    void unreadButtonCallsOpenNoDialog();

private:
    // Builds the page over m_list and shows it; every test gets its own form, destroyed when the
    // test returns.
    std::unique_ptr<OvM26InfoForm> makeForm();
    // Selects table rows by station id, mapping each id to its current row through the form's
    // rowOf.
    bool selectIds(OvM26InfoForm &form, const QList<int> &ids);
    // Reads a station's button calls back from the server through the list manager, bypassing the
    // dialog.
    std::vector<OvMicBtnCall> serverBindings(int id);

    // Owns the simulator and the centre. start, stop and finish bracket each test function.
    StationPageFixture m_site;
    // Created in init once the fixture has started, and reset in cleanup between stop and finish.
    std::unique_ptr<OvM26ListMgr> m_list;
};

void TestM26Screen::init()
{
    // If the simulator or centre fails to come up, init fails here and the test function is not
    // run.
    QVERIFY(m_site.start());
    m_list = std::make_unique<OvM26ListMgr>(m_site.centre.get());
    // The list arrives asynchronously after construction. Waiting for all five sample stations
    // keeps later rowOf lookups from seeing a partial table.
    QTRY_COMPARE(m_list->lockList()->size(), size_t(5));
    // Clears what init's list fetch put in the log, so sent() and receivedLog() count only the
    // test's own requests.
    m_site.sim->clearReceivedLog();
}

void TestM26Screen::cleanup()
{
    m_site.stop();
    m_list.reset();
    m_site.finish();
}

std::unique_ptr<OvM26InfoForm> TestM26Screen::makeForm()
{
    // The callback calls m_site.choices() each time the form invokes it, so the form sees the
    // fixture's values at that moment rather than a copy.
    auto form = std::make_unique<OvM26InfoForm>(*m_list, [this] { return m_site.choices(); });
    form->resize(1200, 700);
    form->show();
    return form;
}

bool TestM26Screen::selectIds(OvM26InfoForm &form, const QList<int> &ids)
{
    return StationPageFixture::select(
        form.table(), [&form](int id) { return form.rowOf(id); }, ids);
}

std::vector<OvMicBtnCall> TestM26Screen::serverBindings(int id)
{
    // A non-zero fetch result yields an empty vector, which reads the same as a station with no
    // bindings. Callers that expect four entries therefore catch both cases.
    if (m_list->fetchButtonCalls(id) != 0)
        return {};
    return m_list->buttonCalls();
}

void TestM26Screen::tableShowsTheStations_data()
{
    QTest::addColumn<QString>("simCommand");
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("red");
    // Each data row carries an optional simulator command, the station id, the six expected cell
    // texts (name, id, AEC, PPT, status, address) and whether the status cell is red.
    const auto row = [](const char *name, const char *command, int id, QStringList texts, bool red) {
        QTest::newRow(name) << QString::fromLatin1(command) << id << texts << red;
    };
    row("idle, aec and ppt", "", 201, {"一号楼求助点", "201", "Yes", "Yes", "Idle", "192.168.30.11"}, false);
    row("talking, ppt 0", "", 202, {"Gate Help Point", "202", "Yes", "No", "Talking", "192.168.30.12"},
        false);
    row("logged out, aec 0", "", 203, {"地下车库", "203", "No", "Yes", "Login Out", "192.168.30.13"}, false);
    // A station with an empty name is shown as "M26_" followed by its id.
    row("empty name", "", 205, {"M26_205", "205", "Yes", "Yes", "Idle", "192.168.30.15"}, false);
    // Status 7 is shown as EmergencyBroadcast. This is the only row here whose status cell is
    // expected red.
    row("emergency broadcast in red", "status 204 7", 204,
        {"Playground Call", "204", "No", "No", "EmergencyBroadcast", "192.168.30.14"}, true);
    // A status value the page does not list (9) falls back to the logged-out text and is not red.
    row("unknown status reads as logged out", "status 204 9", 204,
        {"Playground Call", "204", "No", "No", "Login Out", "192.168.30.14"}, false);
    // Any non-zero PPT value counts as "Yes", not only 1.
    row("ppt 2 counts as yes", "set 204 ppt 2", 204,
        {"Playground Call", "204", "No", "Yes", "Idle", "192.168.30.14"}, false);
}

void TestM26Screen::tableShowsTheStations()
{
    QFETCH(QString, simCommand);
    QFETCH(int, id);
    QFETCH(QStringList, texts);
    QFETCH(bool, red);
    auto form = makeForm();
    QTableWidget *table = form->table();
    QCOMPARE(table->rowCount(), 5);
    QCOMPARE(table->columnCount(), 6);
    QCOMPARE(table->horizontalHeaderItem(2)->text(), QStringLiteral("Is AEC"));
    // Each station went in above the one before.
    QCOMPARE(form->rowOf(205), 0);
    // With five stations inserted in order 201..205, each on top, 201 ends at the bottom row (4).
    QCOMPARE(form->rowOf(201), 4);
    if (!simCommand.isEmpty()) {
        // The spy is attached before the command is sent, so a change pushed before QTRY_VERIFY
        // starts is still counted.
        QSignalSpy changed(m_list.get(), &OvM26ListMgr::m26Changed);
        QCOMPARE(m_site.sim->command(simCommand), QStringLiteral("ok"));
        QTRY_VERIFY(!changed.isEmpty());
    }
    const int row = form->rowOf(id);
    QVERIFY(row >= 0);
    // The name cell carries the station id as UserRole data, apart from its visible text.
    QCOMPARE(table->item(row, 0)->data(Qt::UserRole).toInt(), id);
    for (int column = 0; column < texts.size(); ++column)
        QCOMPARE(table->item(row, column)->text(), texts[column]);
    // Only the status column (4) is checked for red foreground. The expected flag is true only for
    // emergency broadcast.
    QCOMPARE(table->item(row, 4)->foreground().color() == QColor(255, 0, 0), red);
}

void TestM26Screen::changeAndServerDeletionReachThePage()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QCOMPARE(m_site.sim->command("set 204 name Sports Hall"), QStringLiteral("ok"));
    // A pushed change updates the existing row in place; the row count stays at five.
    QTRY_COMPARE(table->item(form->rowOf(204), 0)->text(), QStringLiteral("Sports Hall"));
    QCOMPARE(table->rowCount(), 5);

    // A server-side delete of a Mic26 station removes its row, and rowOf then returns -1.
    QCOMPARE(m_site.sim->command("delete Mic26 203"), QStringLiteral("ok"));
    QTRY_COMPARE(table->rowCount(), 4);
    QCOMPARE(form->rowOf(203), -1);
    // A DELETE of the other family leaves the page alone.
    QCOMPARE(m_site.sim->command("delete M48 204"), QStringLiteral("ok"));
    // This later change serves as a marker. Once its name shows, the M48 deletion pushed before it
    // has had its chance to reach the page, so the count of four proves it was ignored.
    QCOMPARE(m_site.sim->command("set 201 name Lobby"), QStringLiteral("ok"));
    QTRY_COMPARE(table->item(form->rowOf(201), 0)->text(), QStringLiteral("Lobby"));
    QCOMPARE(table->rowCount(), 4);
}

void TestM26Screen::removalOfflineOnlyAndRefusal()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    // Takes 205 offline so that it, like 203, can be removed; 201 stays online.
    QCOMPARE(m_site.sim->command("status 205 0"), QStringLiteral("ok"));
    QTRY_COMPARE(table->item(form->rowOf(205), 4)->text(), QStringLiteral("Login Out"));

    // The server refuses every RemoveDevice. The form first asks for confirmation, then shows the
    // server's reason after the "服务器：" prefix, and keeps every row.
    QVERIFY(m_site.sim->command("fault refuse RemoveDevice").startsWith("ok"));
    {
        Answers answers;
        QVERIFY(selectIds(*form, {203}));
        form->slot_delete_clicked();
        QCOMPARE(answers.messages,
                 QStringList(
                     {"Delete current record?", "Delete Error!\n服务器：refused by fault injection"}));
        QCOMPARE(table->rowCount(), 5);
    }
    // Without the server's DELETE message the rows go on the page's own
    // confirmed result, before any signal could have been delivered.
    QVERIFY(m_site.sim->command("fault clear").startsWith("ok"));
    // Stops the simulator from pushing DELETE. The rows can then only disappear because of the
    // page's own confirmed result.
    QVERIFY(m_site.sim->command("fault no-delete-push").contains("no-delete-push=1"));
    Answers answers;
    // Of the three selected stations, 201 is online and is refused with the offline message. 203
    // and 205 are removed, leaving three rows.
    QVERIFY(selectIds(*form, {201, 203, 205}));
    form->slot_delete_clicked();
    QCOMPARE(answers.messages,
             QStringList({"Delete current record?", "Terminal can not be removed without offline!"}));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(form->rowOf(203), -1);
    QCOMPARE(form->rowOf(205), -1);
    QVERIFY(form->rowOf(201) >= 0);
    // Re-reading the whole list from the server must not bring the removed stations back, which
    // shows the server really deleted them.
    QSignalSpy lists(m_list.get(), &OvM26ListMgr::gotM26List);
    QCOMPARE(m_list->fetchList(), 0);
    QTRY_VERIFY(!lists.isEmpty());
    QCOMPARE(table->rowCount(), 3);
}

void TestM26Screen::tableRebuiltWhileARemovalWaits()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QCOMPARE(m_site.sim->command("status 205 0"), QStringLiteral("ok"));
    QTRY_COMPARE(table->item(form->rowOf(205), 4)->text(), QStringLiteral("Login Out"));
    // The answers come late; meanwhile the whole table is built again, so
    // every row the removal had selected is a new item.
    QVERIFY(m_site.sim->command("fault delay 300").startsWith("ok"));
    QVERIFY(selectIds(*form, {203, 205}));
    int rebuilds = 0;
    // The 50 ms timer rebuilds the table while the removal waits. At least two rebuilds afterwards
    // show that slot_delete_clicked kept the event loop running during the wait.
    QTimer rebuild;
    connect(&rebuild, &QTimer::timeout, form.get(), [&] {
        ++rebuilds;
        form->slot_showM26List();
    });
    rebuild.start(50);
    Answers answers;
    form->slot_delete_clicked();
    rebuild.stop();
    QVERIFY(rebuilds >= 2);
    // Both selected stations are offline, so only the confirmation appears, with no error or
    // offline message.
    QCOMPARE(answers.messages, QStringList({"Delete current record?"}));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(form->rowOf(203), -1);
    QCOMPARE(form->rowOf(205), -1);
    // The manager's own list also drops 203, not just the table.
    QVERIFY(m_list->findCopy(203) == std::nullopt);
}

void TestM26Screen::dialogPresetsTheStationsBindings()
{
    auto form = makeForm();
    QVERIFY(selectIds(*form, {201}));
    Answers answers;
    // Any mismatch with 201's sample bindings makes the callback reject the dialog. Nothing is
    // then saved, and the sent() checks below fail.
    answers.edit = [](OvM26SettingDialog &d) {
        // Whom each button calls, shown checked with its combo enabled.
        const struct
        {
            int row;
            int mic;
            int group;
        } expected[] = {{0, 101, 0}, {1, 102, 0}, {2, 0, 1}};
        for (const auto &e : expected) {
            ButtonCallRow *row = d.buttonRow(e.row);
            if (row->micBox()->isChecked() != (e.mic != 0) || row->micCombo()->isEnabled() != (e.mic != 0)
                || row->groupBox()->isChecked() != (e.group != 0))
                return int(QDialog::Rejected);
            if (e.mic && row->micCombo()->currentData().toInt() != e.mic)
                return int(QDialog::Rejected);
            if (e.group && row->groupCombo()->currentData().toInt() != e.group)
                return int(QDialog::Rejected);
        }
        // 201's backup is on. The call box starts unchecked but enabled, so the user could turn
        // bindings on.
        if (!d.backupOn()->isChecked() || d.callBox()->isChecked() || !d.callBox()->isEnabled())
            return int(QDialog::Rejected);
        if (d.basics()->nameEdit()->text() != QStringLiteral("一号楼求助点")
            || d.basics()->volumeBox(StationBasics::CallVol)->value() != 85)
            return int(QDialog::Rejected);
        // Pressing OK runs the saving. The callback returns the dialog's resulting code to the
        // caller.
        d.slot_ok_clicked();
        return d.result();
    };
    form->slot_edit_clicked();
    QCOMPARE(answers.dialogsSeen, 1);
    // Joining the messages lets an empty list compare equal to an empty string, and shows every
    // message if there are any.
    QCOMPARE(answers.messages.join(QLatin1Char('|')), QString());
    // Saved unchanged with the box unchecked: the settings only.
    QCOMPARE(m_site.sent("ModTalkTerminal"), 1);
    QCOMPARE(m_site.sent("M26ButtonCall"), 0);
}

void TestM26Screen::settingsAcceptedOrRefused_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("bindingsSaved");
    // Columns: fault to inject, expected messages, whether the settings reached the server,
    // whether the bindings did.
    QTest::newRow("accepted") << QString() << QStringList() << true << true;
    // When the settings request is refused, the page sends no button-call request and the row
    // keeps its old name and volume 80.
    QTest::newRow("settings refused: nothing more is sent")
        << "refuse ModTalkTerminal" << QStringList({"Setting Error!\n服务器：refused by fault injection"})
        << false << false;
    // Bindings refused: the name and volume are saved, but the server keeps none of 204's
    // bindings.
    QTest::newRow("bindings refused")
        << "refuse M26ButtonCall"
        << QStringList({"Button Call Config Setting Error!\n服务器：refused by fault injection"}) << true
        << false;
}

void TestM26Screen::settingsAcceptedOrRefused()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, messages);
    QFETCH(bool, saved);
    QFETCH(bool, bindingsSaved);
    auto form = makeForm();
    QTableWidget *table = form->table();
    if (!fault.isEmpty())
        QVERIFY(m_site.sim->command("fault " + fault).startsWith("ok"));
    QVERIFY(selectIds(*form, {204}));
    Answers answers;
    answers.edit = [](OvM26SettingDialog &d) {
        d.basics()->nameEdit()->setText(QStringLiteral("操场"));
        d.basics()->volumeSlider(StationBasics::BroVol)->setValue(40);
        // Checking the call box is what makes the dialog send the button bindings after the
        // settings.
        d.callBox()->setChecked(true);
        // Both boxes of the left button: a binding with a microphone and a group.
        d.buttonRow(0)->micBox()->setChecked(true);
        d.buttonRow(0)->micCombo()->setCurrentIndex(d.buttonRow(0)->micCombo()->findData(103));
        d.buttonRow(0)->groupBox()->setChecked(true);
        d.buttonRow(0)->groupCombo()->setCurrentIndex(d.buttonRow(0)->groupCombo()->findData(2));
        // Button row 2 gets microphone 401; row 1 stays empty.
        d.buttonRow(2)->micBox()->setChecked(true);
        d.buttonRow(2)->micCombo()->setCurrentIndex(d.buttonRow(2)->micCombo()->findData(401));
        d.slot_ok_clicked();
        return d.result();
    };
    form->slot_edit_clicked();
    QCOMPARE(answers.messages, messages);
    // The button-call request is sent once whenever the settings were accepted, even if it is then
    // refused.
    QCOMPARE(m_site.sent("M26ButtonCall"), saved ? 1 : 0);
    if (saved) {
        // On success the row name follows the server's push, so it is waited for.
        QTRY_COMPARE(table->item(form->rowOf(204), 0)->text(), QStringLiteral("操场"));
        QCOMPARE(m_list->findCopy(204)->broVol, 40);
    } else {
        QCOMPARE(table->item(form->rowOf(204), 0)->text(), QStringLiteral("Playground Call"));
        QCOMPARE(m_list->findCopy(204)->broVol, 80);
    }
    const std::vector<OvMicBtnCall> calls = serverBindings(204);
    if (!bindingsSaved) {
        QVERIFY(calls.empty());
        return;
    }
    // Four entries come back: buttons 0, 1 and 2, then the backup entry at index 3.
    QCOMPARE(calls.size(), size_t(4));
    // Button 0 is stored under "ButtonPopUp" and button 2 under "Alarm2ShortPress".
    QCOMPARE(calls[0].startCall, QByteArray("ButtonPopUp"));
    QCOMPARE(calls[0].mic35Id, 103);
    QCOMPARE(calls[0].groupId, 2);
    QCOMPARE(calls[1].mic35Id + calls[1].groupId, 0);
    QCOMPARE(calls[2].startCall, QByteArray("Alarm2ShortPress"));
    QCOMPARE(calls[2].mic35Id, 401);
    QCOMPARE(calls[3].startCall, QByteArray(""));  // the backup stays off
}

void TestM26Screen::backupChoiceAloneIsSent()
{
    auto form = makeForm();
    QVERIFY(selectIds(*form, {201}));
    Answers answers;
    answers.edit = [](OvM26SettingDialog &d) {
        d.backupOff()->setChecked(true);  // "呼叫配置：" stays unchecked
        d.slot_ok_clicked();
        return d.result();
    };
    form->slot_edit_clicked();
    QCOMPARE(answers.messages, QStringList());
    // Changing only the backup choice, with the call box unchecked, still sends exactly one
    // button-call request.
    QCOMPARE(m_site.sent("M26ButtonCall"), 1);
    // The request carries the AlarmCall member as a single-space string.
    QVERIFY(m_site.sim->receivedLog().contains("\"AlarmCall\":\" \""));
    // The buttons keep whom they called.
    const std::vector<OvMicBtnCall> calls = serverBindings(201);
    QCOMPARE(calls.size(), size_t(4));
    QCOMPARE(calls[0].mic35Id, 101);
    QCOMPARE(calls[1].mic35Id, 102);
    QCOMPARE(calls[2].groupId, 1);
    QCOMPARE(calls[3].startCall, QByteArray(""));
}

void TestM26Screen::unknownCalleeKeptAndRefusedByTheServer_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("startCall");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("member");
    // Microphone case: button 0 ("ButtonPopUp") is bound to microphone 999. The member is the
    // exact JSON text expected in the outgoing request.
    QTest::newRow("microphone") << "mic35Id"
                                << "ButtonPopUp" << 0 << 999 << QByteArray("\"Mic35\":\"999\"");
    // Group case: button 2 ("Alarm2ShortPress") is bound to group 77.
    QTest::newRow("group") << "groupId"
                           << "Alarm2ShortPress" << 2 << 77 << QByteArray("\"CallServiceGroup\":\"77\"");
}

void TestM26Screen::unknownCalleeKeptAndRefusedByTheServer()
{
    QFETCH(QString, column);
    QFETCH(QString, startCall);
    QFETCH(int, button);
    QFETCH(int, id);
    QFETCH(QByteArray, member);
    // A binding to a callee the server no longer has.
    QVERIFY(
        m_site.sim
            ->command(QStringLiteral(
                          "sql update m26buttoncall set %1 = %2 where terminalId = 201 and startCall = '%3'")
                          .arg(column)
                          .arg(id)
                          .arg(startCall))
            .startsWith("ok 1"));
    auto form = makeForm();
    QVERIFY(selectIds(*form, {201}));
    Answers answers;
    QString shown;
    answers.edit = [&shown, button, &column](OvM26SettingDialog &d) {
        ButtonCallRow *row = d.buttonRow(button);
        // Records what the dialog shows for the id it cannot find among its choices.
        shown = (column == QLatin1String("mic35Id") ? row->micCombo() : row->groupCombo())->currentText();
        // The call box is checked so the bindings, unknown id included, are sent back.
        d.callBox()->setChecked(true);
        d.slot_ok_clicked();
        return d.result();
    };
    form->slot_edit_clicked();
    QCOMPARE(shown, ButtonCallRow::unknownText(id));
    // The id went back as it was (never 0), and the server refused it.
    QVERIFY(m_site.sim->receivedLog().contains(member));
    // Exactly one message, the server's refusal of the button-call request.
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY(answers.messages.at(0).startsWith("Button Call Config Setting Error!\n服务器："));
    const std::vector<OvMicBtnCall> calls = serverBindings(201);
    QCOMPARE(calls.size(), size_t(4));
    // The refusal leaves the server's bindings as they were. The edited button still holds the
    // unknown id, and the others keep 101, 102 and group 1.
    QCOMPARE(calls[0].mic35Id, button == 0 ? id : 101);
    QCOMPARE(calls[1].mic35Id, 102);
    QCOMPARE(calls[2].groupId, button == 2 ? id : 1);
}

void TestM26Screen::unreadButtonCallsOpenNoDialog_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    const QString error = QStringLiteral("Button Call Config Read Error!\n");
    // Two ways the bindings fetch can go unread: a refused request and an unparsable answer. Each
    // gets its own text after the common prefix.
    QTest::newRow("fetch refused") << "refuse SqlConfig/M26ButtonCall"
                                   << error + QStringLiteral("服务器拒绝了此请求");
    // Answered 200 with a broken body: unread, though the holder had 201's bindings.
    QTest::newRow("answer that does not parse")
        << "malformed-next" << error + QStringLiteral("服务器应答无法解析");
}

void TestM26Screen::unreadButtonCallsOpenNoDialog()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    // Fetching 201 first leaves the manager holding four bindings. The test then shows that none
    // of them leaks into 204's dialog.
    QCOMPARE(serverBindings(201).size(), size_t(4));
    auto form = makeForm();
    QVERIFY(selectIds(*form, {204}));
    m_site.sim->clearReceivedLog();
    // Set just before the fetch, so that "malformed-next" meets its answer.
    QVERIFY(m_site.sim->command("fault " + fault).startsWith("ok"));
    Answers answers;
    form->slot_edit_clicked();
    // An unread fetch opens no dialog and sends nothing. The single message names the reason, and
    // the row stays unchanged.
    QCOMPARE(answers.dialogsSeen, 0);
    QCOMPARE(answers.messages, QStringList({message}));
    QCOMPARE(m_site.sent("ModTalkTerminal"), 0);
    QCOMPARE(m_site.sent("M26ButtonCall"), 0);
    QCOMPARE(form->table()->item(form->rowOf(204), 0)->text(), QStringLiteral("Playground Call"));

    // Once the fetch is read again the dialog opens with the station's own (empty) bindings.
    QVERIFY(m_site.sim->command("fault clear").startsWith("ok"));
    Answers again;
    bool presetNothing = false;
    // With the fault cleared, the dialog must open without 201's bindings: no microphone on button
    // 0, no group on button 2, and backup off. It is then cancelled.
    again.edit = [&presetNothing](OvM26SettingDialog &d) {
        presetNothing = !d.buttonRow(0)->micBox()->isChecked() && !d.buttonRow(2)->groupBox()->isChecked()
            && d.backupOff()->isChecked();
        return int(QDialog::Rejected);
    };
    form->slot_edit_clicked();
    QCOMPARE(again.dialogsSeen, 1);
    QVERIFY(presetNothing);
}

// The server takes the settings but answers after the answer limit: the
// outcome is told as unknown, the list read again, and the row then shows
// what the server holds.
void TestM26Screen::lateSettingsAreOutcomeUnknown()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QVERIFY(selectIds(*form, {204}));
    Answers answers;
    bool faultSet = false;
    answers.edit = [this, &faultSet](OvM26SettingDialog &d) {
        // Once the station's own bindings are read: only the save is late.
        faultSet = m_site.sim->command("fault delay 3500").startsWith("ok");
        d.basics()->nameEdit()->setText(QStringLiteral("操场"));
        d.slot_ok_clicked();
        return d.result();
    };
    form->slot_edit_clicked();
    QVERIFY(faultSet);
    // The single message reports the outcome as unknown rather than as success or error.
    QCOMPARE(answers.messages, QStringList({"服务器没有及时应答，结果未知"}));
    // The 20 s limit leaves time for the 3.5 s late answer and the following re-read of the list.
    QTRY_COMPARE_WITH_TIMEOUT(table->item(form->rowOf(204), 0)->text(), QStringLiteral("操场"), 20000);
    QVERIFY(m_site.sim->command("fault clear").startsWith("ok"));
    // Once the fault is cleared, a direct fetch confirms that the server holds the new name and
    // that the table agrees.
    QCOMPARE(m_list->fetchList(), 0);
    QCOMPARE(m_list->findCopy(204)->name, QByteArray("操场"));
    QTRY_COMPARE(table->item(form->rowOf(204), 0)->text(), QStringLiteral("操场"));
}

QTEST_MAIN(TestM26Screen)
#include "tst_m26_screen.moc"
