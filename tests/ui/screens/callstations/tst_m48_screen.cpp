/*
 * Runs the M48 LED call-station page end to end against the simulator from StationPageFixture, in
 * the same pattern as the M26 tests: a fresh list manager per test, a shown form, rows selected by
 * id, and a DialogAnswers holder scripting dialogs and collecting messages. On top of that, it
 * checks the LED columns (move mode, colour, text) and that saving sends settings, then binding,
 * then LED in that order. It also checks that the volume buttons step the slider and apply it to
 * the selected stations after a short pause. The form is built with shortened repeat timing so
 * these checks finish quickly.
 */
#include "StationPageFixture.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "screens/callstations/ButtonCallRow.h"
#include "screens/callstations/OvM48InfoForm.h"
#include "screens/callstations/OvM48SettingDialog.h"
#include "screens/callstations/StationBasics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

using Answers = DialogAnswers<OvM48SettingDialog>;

// The M48 page against the simulator's sample installation (stations
// 301-304; 301 calls microphone 101, 302 calls group 1).
class TestM48Screen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    // Declared first so QtTest runs it first among the test slots, right after init.
    void lateSettingsAreOutcomeUnknown();

    void tableShowsTheStations_data();
    void tableShowsTheStations();
    void changeAndServerDeletionReachThePage();
    void removalLeavesTheTableOnTheServersYes();
    void settingsSentInOrder_data();
    void settingsSentInOrder();
    void unchangedDialogNormalisesTheMoveMode();
    void unknownColourKept();
    void bindingPresetAndNoDialogOnAnUnreadFetch_data();
    void bindingPresetAndNoDialogOnAnUnreadFetch();
    void unknownCalleeKeptAndRefusedByTheServer_data();
    void unknownCalleeKeptAndRefusedByTheServer();
    void volumeButtonsStepTheSelectedStations_data();
    void volumeButtonsStepTheSelectedStations();
    void refusedVolumeKeepsTheCells();
    void pageAndDialogFitTheScreen();

private:
    std::unique_ptr<OvM48InfoForm> makeForm();
    bool selectIds(OvM48InfoForm &form, const QList<int> &ids);
    // Positions of the Packet-Types in the log, -1 for one not sent.
    QList<int> sentOrder(const QList<QByteArray> &types);
    std::vector<OvMicBtnCall> serverBindings(int id);

    StationPageFixture m_site;
    // Recreated in init for every test and released in cleanup between stopping and finishing the
    // fixture.
    std::unique_ptr<OvM48ListMgr> m_list;
};

void TestM48Screen::init()
{
    QVERIFY(m_site.start());
    m_list = std::make_unique<OvM48ListMgr>(m_site.centre.get());
    // Waits for the asynchronous first list to hold all four sample stations before any test reads
    // the table.
    QTRY_COMPARE(m_list->lockList()->size(), size_t(4));
    // Clears init's own traffic from the log so the counts below see only the test's requests.
    m_site.sim->clearReceivedLog();
}

void TestM48Screen::cleanup()
{
    m_site.stop();
    m_list.reset();
    m_site.finish();
}

std::unique_ptr<OvM48InfoForm> TestM48Screen::makeForm()
{
    // A 5 ms repeat and a 20 ms apply delay keep the press-and-apply cycle of the volume buttons
    // to tens of milliseconds.
    VolumeRepeat::Timing quick;
    quick.repeatMs = 5;
    quick.applyMs = 20;
    auto form = std::make_unique<OvM48InfoForm>(
        *m_list, [this] { return m_site.choices(); }, quick);
    form->resize(1300, 700);
    form->show();
    return form;
}

bool TestM48Screen::selectIds(OvM48InfoForm &form, const QList<int> &ids)
{
    return StationPageFixture::select(
        form.table(), [&form](int id) { return form.rowOf(id); }, ids);
}

QList<int> TestM48Screen::sentOrder(const QList<QByteArray> &types)
{
    const QByteArray log = m_site.sim->receivedLog();
    QList<int> at;
    for (const QByteArray &t : types)
        at << log.indexOf("Packet-Type:" + t + "\r\n");
    return at;
}

std::vector<OvMicBtnCall> TestM48Screen::serverBindings(int id)
{
    // A failed fetch returns an empty vector, the same as a station without bindings.
    if (m_list->fetchButtonCalls(id) != 0)
        return {};
    return m_list->buttonCalls();
}

void TestM48Screen::tableShowsTheStations_data()
{
    QTest::addColumn<QString>("simCommand");
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("red");
    // Each data row carries an optional command, the station id, eight expected texts (name, id,
    // status, volume, address, move mode, colour, LED text) and whether the status cell is red.
    const auto row = [](const char *name, const char *command, int id, QStringList texts, bool red) {
        QTest::newRow(name) << QString::fromLatin1(command) << id << texts << red;
    };
    // Mode 1 is shown as "Left Move".
    row("mode 1 reads as left, red", "", 301,
        {"大厅LED对讲", "301", "Idle", "80", "192.168.31.11", "Left Move", "Red", "欢迎光临"}, false);
    row("emergency broadcast in red, green", "", 302,
        {"Reception LED", "302", "EmergencyBroadcast", "80", "192.168.31.12", "Left Move", "Green",
         "Welcome"},
        true);
    // An empty name is shown as "M48_" plus the id, and an empty LED text as an empty cell.
    row("empty name without exten", "", 303,
        {"M48_303", "303", "Login Out", "80", "192.168.31.13", "Right Move", "Red", ""}, false);
    // Colour 252 is shown as "Yellow".
    row("yellow, down", "set 304 ledColor 252", 304,
        {"实验楼LED", "304", "Idle", "80", "192.168.31.14", "Left Move", "Yellow", "注意安全"}, false);
    // A colour value the page does not list (3) is shown as "Red".
    row("unknown colour reads as red", "set 304 ledColor 3", 304,
        {"实验楼LED", "304", "Idle", "80", "192.168.31.14", "Left Move", "Red", "注意安全"}, false);
    // Mode 4 is shown as "Up Move".
    row("up", "set 304 switchMode 4", 304,
        {"实验楼LED", "304", "Idle", "80", "192.168.31.14", "Up Move", "Green", "注意安全"}, false);
    // A mode the page has no text for is shown as its number.
    row("a mode the station does not offer shows its number", "set 304 switchMode 9", 304,
        {"实验楼LED", "304", "Idle", "80", "192.168.31.14", "9", "Green", "注意安全"}, false);
}

void TestM48Screen::tableShowsTheStations()
{
    QFETCH(QString, simCommand);
    QFETCH(int, id);
    QFETCH(QStringList, texts);
    QFETCH(bool, red);
    auto form = makeForm();
    QTableWidget *table = form->table();
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(table->columnCount(), 8);
    QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("广播音量"));
    // The last station added, 304, is on top.
    QCOMPARE(form->rowOf(304), 0);
    if (!simCommand.isEmpty()) {
        // Attached before the command so an early push is still counted.
        QSignalSpy changed(m_list.get(), &OvM48ListMgr::m48Changed);
        QCOMPARE(m_site.sim->command(simCommand), QStringLiteral("ok"));
        QTRY_VERIFY(!changed.isEmpty());
    }
    const int row = form->rowOf(id);
    QVERIFY(row >= 0);
    for (int column = 0; column < texts.size(); ++column)
        QCOMPARE(table->item(row, column)->text(), texts[column]);
    // The volume cell holds 80 as UserRole data besides its text.
    QCOMPARE(table->item(row, 3)->data(Qt::UserRole).toInt(), 80);
    // Only the status column (2) is checked for the red foreground.
    QCOMPARE(table->item(row, 2)->foreground().color() == QColor(255, 0, 0), red);
}

void TestM48Screen::changeAndServerDeletionReachThePage()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    // A pushed LED text change reaches column 7 of the existing row.
    QCOMPARE(m_site.sim->command("set 304 ledTxt 小心地滑"), QStringLiteral("ok"));
    QTRY_COMPARE(table->item(form->rowOf(304), 7)->text(), QStringLiteral("小心地滑"));
    QCOMPARE(m_site.sim->command("delete Mic48 303"), QStringLiteral("ok"));
    QTRY_COMPARE(table->rowCount(), 3);
    QCOMPARE(form->rowOf(303), -1);
}

void TestM48Screen::removalLeavesTheTableOnTheServersYes()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QVERIFY(m_site.sim->command("fault refuse RemoveDevice").startsWith("ok"));
    {
        Answers answers;
        QVERIFY(selectIds(*form, {303}));
        form->slot_delete_clicked();
        QCOMPARE(answers.messages,
                 QStringList(
                     {"Delete current record?", "Delete Error!\n服务器：refused by fault injection"}));
        QCOMPARE(table->rowCount(), 4);
    }
    QVERIFY(m_site.sim->command("fault clear").startsWith("ok"));
    QVERIFY(m_site.sim->command("fault no-delete-push").contains("no-delete-push=1"));
    Answers answers;
    // 301 is online and is refused with the offline message. 303 is logged out and is removed even
    // though the server sends no DELETE.
    QVERIFY(selectIds(*form, {301, 303}));
    form->slot_delete_clicked();
    QCOMPARE(answers.messages,
             QStringList({"Delete current record?", "Terminal can not be removed without offline!"}));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(form->rowOf(303), -1);
    QVERIFY(form->rowOf(301) >= 0);
}

void TestM48Screen::settingsSentInOrder_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("messages");
    // One flag for each request type, in the order the page must send them.
    QTest::addColumn<QList<bool>>("sent");  // ModTalkTerminal, M48ButtonCall, ModM48Led
    QTest::addColumn<QString>("cachedName");
    QTest::addColumn<QByteArray>("cachedLedText");
    QTest::newRow("accepted") << QString() << QStringList() << QList<bool>{true, true, true} << "前台"
                              << QByteArray("你好");
    // A refused settings request stops the chain, and the cache keeps the old name and text.
    QTest::newRow("settings refused: nothing more")
        << "refuse ModTalkTerminal" << QStringList({"Setting Error!\n服务器：refused by fault injection"})
        << QList<bool>{true, false, false} << "Reception LED" << QByteArray("Welcome");
    QTest::newRow("binding refused: no LED")
        << "refuse M48ButtonCall"
        << QStringList({"Button Call Config Setting Error!\n服务器：refused by fault injection"})
        << QList<bool>{true, true, false} << "前台" << QByteArray("Welcome");
    // LED refused: the name is saved and the LED request was sent, but the cached text stays
    // "Welcome".
    QTest::newRow("LED refused: the cache keeps the old text")
        << "refuse ModM48Led"
        << QStringList({"Led Config Setting Error!\n服务器：refused by fault injection"})
        << QList<bool>{true, true, true} << "前台" << QByteArray("Welcome");
}

void TestM48Screen::settingsSentInOrder()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, messages);
    QFETCH(QList<bool>, sent);
    QFETCH(QString, cachedName);
    QFETCH(QByteArray, cachedLedText);
    auto form = makeForm();
    if (!fault.isEmpty())
        QVERIFY(m_site.sim->command("fault " + fault).startsWith("ok"));
    QVERIFY(selectIds(*form, {302}));
    Answers answers;
    answers.edit = [](OvM48SettingDialog &d) {
        d.basics()->nameEdit()->setText(QStringLiteral("前台"));
        d.ledText()->setText(QStringLiteral("你好"));
        // 252 is the yellow radio, as the table data shows.
        d.colourRadio(252)->setChecked(true);
        d.callBox()->setChecked(true);
        ButtonCallRow *row = d.buttonRow();
        row->micBox()->setChecked(true);
        row->micCombo()->setCurrentIndex(row->micCombo()->findData(402));
        d.slot_ok_clicked();
        return d.result();
    };
    form->slot_edit_clicked();
    QCOMPARE(answers.messages, messages);
    const QList<int> at = sentOrder({"ModTalkTerminal", "M48ButtonCall", "ModM48Led"});
    // Each request type is present in the log exactly when its flag says so.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(at[i] >= 0, sent[i]);
    // Each sent request appears after the one before it, so settings come before binding and
    // binding before LED. Flags never skip, so the earlier position is present whenever the later
    // one is.
    for (int i = 1; i < 3; ++i) {
        if (sent[i])
            QVERIFY(at[i - 1] < at[i]);
    }
    // The cached name follows the server's push, so it is waited for. The text check then sees the
    // same update.
    QTRY_COMPARE(m_list->findCopy(302)->name, cachedName.toUtf8());
    QCOMPARE(m_list->findCopy(302)->ledTxt, cachedLedText);
    QCOMPARE(form->table()->item(form->rowOf(302), 7)->text(), QString::fromUtf8(cachedLedText));
}

void TestM48Screen::unchangedDialogNormalisesTheMoveMode()
{
    auto form = makeForm();
    // 301 stores mode 1, which the table shows as "Left Move".
    QVERIFY(selectIds(*form, {301}));  // switchMode 1
    Answers answers;
    answers.edit = [](OvM48SettingDialog &d) {
        d.slot_ok_clicked();
        return d.result();
    };
    form->slot_edit_clicked();
    QCOMPARE(answers.messages, QStringList());
    // OK without edits still sends SwitchMode 2 for that station, and the cache then holds 2.
    QVERIFY(m_site.sim->receivedLog().contains("\"SwitchMode\":\"2\""));
    QTRY_COMPARE(m_list->findCopy(301)->switchMode, 2);
    // The call box was left unchecked, so no binding request goes out.
    QCOMPARE(m_site.sent("M48ButtonCall"), 0);
}

void TestM48Screen::unknownColourKept()
{
    QCOMPARE(m_site.sim->command("set 304 ledColor 3"), QStringLiteral("ok"));
    // The cache must hold the unknown colour 3 before the dialog reads it.
    QTRY_COMPARE(m_list->findCopy(304)->ledColor, 3);
    auto form = makeForm();
    QVERIFY(selectIds(*form, {304}));
    Answers answers;
    bool noneChecked = false;
    answers.edit = [&noneChecked](OvM48SettingDialog &d) {
        // No colour radio matches 3, so none of the three listed ones is checked.
        noneChecked = !d.colourRadio(224)->isChecked() && !d.colourRadio(28)->isChecked()
            && !d.colourRadio(252)->isChecked();
        d.ledText()->setText(QStringLiteral("Exit"));
        d.slot_ok_clicked();
        return d.result();
    };
    form->slot_edit_clicked();
    QVERIFY(noneChecked);
    // The unknown colour goes back to the server unchanged while only the text is edited.
    QVERIFY(m_site.sim->receivedLog().contains("\"LedColor\":\"3\""));
    QTRY_COMPARE(m_list->findCopy(304)->ledTxt, QByteArray("Exit"));
    QCOMPARE(m_list->findCopy(304)->ledColor, 3);
}

void TestM48Screen::bindingPresetAndNoDialogOnAnUnreadFetch_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    const QString error = QStringLiteral("Button Call Config Read Error!\n");
    // Two unread cases: a refused fetch and an answer that does not parse, each with its own
    // reason after the common prefix.
    QTest::newRow("fetch refused") << "refuse SqlConfig/M48ButtonCall"
                                   << error + QStringLiteral("服务器拒绝了此请求");
    // Answered 200 with a broken body: unread, though the holder had 302's binding.
    QTest::newRow("answer that does not parse")
        << "malformed-next" << error + QStringLiteral("服务器应答无法解析");
}

void TestM48Screen::bindingPresetAndNoDialogOnAnUnreadFetch()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    auto form = makeForm();
    QVERIFY(selectIds(*form, {302}));
    {
        Answers answers;
        int presetGroup = 0;
        // Records the preset group only if the group box is checked, and cancels the dialog.
        answers.edit = [&presetGroup](OvM48SettingDialog &d) {
            if (d.buttonRow()->groupBox()->isChecked())
                presetGroup = d.buttonRow()->groupCombo()->currentData().toInt();
            return int(QDialog::Rejected);
        };
        form->slot_edit_clicked();
        // 302's sample binding (group 1) is preset, and the cancelled dialog sends nothing.
        QCOMPARE(presetGroup, 1);
        QCOMPARE(m_site.sent("ModTalkTerminal"), 0);  // cancelled: nothing sent
    }
    // The fetch for 304 is not read: no dialog, 302's binding is neither
    // offered nor sent, and the failure is told.
    QVERIFY(selectIds(*form, {304}));
    QVERIFY(m_site.sim->command("fault " + fault).startsWith("ok"));
    Answers answers;
    form->slot_edit_clicked();
    QCOMPARE(answers.dialogsSeen, 0);
    QCOMPARE(answers.messages, QStringList({message}));
    QCOMPARE(m_site.sent("ModTalkTerminal"), 0);
    QCOMPARE(m_site.sent("M48ButtonCall"), 0);
    QCOMPARE(m_site.sent("ModM48Led"), 0);
}

void TestM48Screen::unknownCalleeKeptAndRefusedByTheServer_data()
{
    QTest::addColumn<int>("station");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("member");
    QTest::newRow("microphone") << 301 << "mic35Id" << 999 << QByteArray("\"Mic35\":\"999\"");
    QTest::newRow("group") << 302 << "groupId" << 77 << QByteArray("\"CallServiceGroup\":\"77\"");
}

void TestM48Screen::unknownCalleeKeptAndRefusedByTheServer()
{
    QFETCH(int, station);
    QFETCH(QString, column);
    QFETCH(int, id);
    QFETCH(QByteArray, member);
    // A binding to a callee the server no longer has.
    QVERIFY(m_site.sim
                ->command(QStringLiteral("sql update m48buttoncall set %1 = %2 where terminalId = %3")
                              .arg(column)
                              .arg(id)
                              .arg(station))
                .startsWith("ok 1"));
    auto form = makeForm();
    QVERIFY(selectIds(*form, {station}));
    Answers answers;
    QString shown;
    answers.edit = [&shown, &column](OvM48SettingDialog &d) {
        ButtonCallRow *row = d.buttonRow();
        shown = (column == QLatin1String("mic35Id") ? row->micCombo() : row->groupCombo())->currentText();
        // Checking the call box sends the binding back with the unknown id.
        d.callBox()->setChecked(true);
        d.slot_ok_clicked();
        return d.result();
    };
    form->slot_edit_clicked();
    QCOMPARE(shown, ButtonCallRow::unknownText(id));
    // The id went back as it was (never 0), and the server refused it.
    QVERIFY(m_site.sim->receivedLog().contains(member));
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY(answers.messages.at(0).startsWith("Button Call Config Setting Error!\n服务器："));
    const std::vector<OvMicBtnCall> calls = serverBindings(station);
    // The server still holds the single binding with the unknown id, unchanged by the refused
    // request.
    QCOMPARE(calls.size(), size_t(1));
    QCOMPARE(column == QLatin1String("mic35Id") ? calls[0].mic35Id : calls[0].groupId, id);
}

void TestM48Screen::volumeButtonsStepTheSelectedStations_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("applied");
    // Each press steps by one, and the volume is held within 0 to 100.
    QTest::newRow("+") << "fAddVolumnBtn" << 60 << 61;
    QTest::newRow("-") << "fDecVolumnBtn" << 60 << 59;
    QTest::newRow("- stops at 0") << "fDecVolumnBtn" << 0 << 0;
    QTest::newRow("+ stops at 100") << "fAddVolumnBtn" << 100 << 100;
}

void TestM48Screen::volumeButtonsStepTheSelectedStations()
{
    QFETCH(QString, button);
    QFETCH(int, start);
    QFETCH(int, applied);
    auto form = makeForm();
    QTableWidget *table = form->table();
    QVERIFY(selectIds(*form, {301, 304}));
    // Both 301 and 304 are selected, so the step applies to both.
    form->volumeSlider()->setValue(start);
    auto *pressed = form->findChild<QPushButton *>(button);
    QVERIFY(pressed);
    QTest::mouseClick(pressed, Qt::LeftButton);
    // The slider moves at once on the click; the server request comes later.
    QCOMPARE(form->volumeSlider()->value(), applied);
    // Applied once, a pause after the release.
    QTRY_COMPARE(m_site.sent("IpAmpSet"), 2);
    QVERIFY(m_site.sim->receivedLog().contains("\"BroVol\":\"" + QByteArray::number(applied) + "\""));
    QCOMPARE(table->item(form->rowOf(301), 3)->text(), QString::number(applied));
    QCOMPARE(table->item(form->rowOf(304), 3)->text(), QString::number(applied));
    // 302 was not selected and keeps 80.
    QCOMPARE(table->item(form->rowOf(302), 3)->text(), QStringLiteral("80"));
    QTRY_COMPARE(m_list->findCopy(304)->broVol, applied);
}

void TestM48Screen::refusedVolumeKeepsTheCells()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    // Refused: the cells keep their volume and the refusal is told.
    QVERIFY(m_site.sim->command("fault refuse IpAmpSet").startsWith("ok"));
    Answers answers;
    QVERIFY(selectIds(*form, {302}));
    form->volumeSlider()->setValue(20);
    // Applies the slider value at once instead of waiting for the buttons' pause.
    form->doChangeVol();
    QCOMPARE(answers.messages, QStringList({"Setting Error!\n服务器：refused by fault injection"}));
    // After the refusal, the cell and the cache both keep 80.
    QCOMPARE(table->item(form->rowOf(302), 3)->text(), QStringLiteral("80"));
    QCOMPARE(m_list->findCopy(302)->broVol, 80);
}

void TestM48Screen::pageAndDialogFitTheScreen()
{
    // The page shares the screen with the side list (180) and the header (114).
    auto form = makeForm();
    const QSize page = form->minimumSizeHint();
    // Checked against a 1366x768 screen, less 180 for the side list and 114 for the header. The
    // message gives the actual size on failure.
    QVERIFY2(page.width() <= 1366 - 180 && page.height() <= 768 - 114,
             qPrintable(QStringLiteral("%1x%2").arg(page.width()).arg(page.height())));
    QVERIFY(selectIds(*form, {301}));
    Answers answers;
    QSize dialog;
    answers.edit = [&dialog](OvM48SettingDialog &d) {
        // Showing the dialog first makes its size hints reflect the laid-out widgets. The larger
        // of hint and minimum is kept.
        d.show();
        dialog = d.sizeHint().expandedTo(d.minimumSizeHint());
        return int(QDialog::Rejected);
    };
    form->slot_edit_clicked();
    QVERIFY2(dialog.width() <= 1366 && dialog.height() <= 768,
             qPrintable(QStringLiteral("%1x%2").arg(dialog.width()).arg(dialog.height())));
}

// The server takes the settings but answers after the answer limit: the
// outcome is told as unknown (nothing more is sent), the list read again,
// and the row then shows what the server holds.
void TestM48Screen::lateSettingsAreOutcomeUnknown()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QVERIFY(selectIds(*form, {302}));
    Answers answers;
    bool faultSet = false;
    answers.edit = [this, &faultSet](OvM48SettingDialog &d) {
        // Once the station's own binding is read: only the save is late.
        faultSet = m_site.sim->command("fault delay 3500").startsWith("ok");
        d.basics()->nameEdit()->setText(QStringLiteral("前台"));
        d.slot_ok_clicked();
        return d.result();
    };
    form->slot_edit_clicked();
    QVERIFY(faultSet);
    // The single message reports the outcome as unknown. No binding or LED request follows it.
    QCOMPARE(answers.messages, QStringList({"服务器没有及时应答，结果未知"}));
    // Waits up to 20 s, which covers the 3.5 s late answer and the list re-read.
    QTRY_COMPARE_WITH_TIMEOUT(table->item(form->rowOf(302), OvM48InfoForm::NameColumn)->text(),
                              QStringLiteral("前台"), 20000);
    QVERIFY(m_site.sim->command("fault clear").startsWith("ok"));
    // With the fault cleared, a direct fetch confirms the server's name, and the table shows it
    // again.
    QCOMPARE(m_list->fetchList(), 0);
    QCOMPARE(m_list->findCopy(302)->name, QByteArray("前台"));
    QTRY_COMPARE(table->item(form->rowOf(302), OvM48InfoForm::NameColumn)->text(), QStringLiteral("前台"));
}

QTEST_MAIN(TestM48Screen)
#include "tst_m48_screen.moc"
