/*
 * Runs the player page offscreen against a fresh simulator for each test and checks what it shows,
 * sends and keeps. init starts the simulator, logs a centre in, waits for the table permission and
 * builds the list manager. cleanup takes them down in the order that keeps the receive thread from
 * calling into freed objects. Each test builds a form with makeForm and drives it by clicks, keys
 * or a DialogScript that answers modal dialogs and records their messages. It then compares the
 * table model, the list manager's copies and the simulator's log of received requests, which is
 * cleared just before the action under test.
 */
#include "ScreenTestSupport.h"
#include "framework/BaseSetNameDialog.h"
#include "framework/TableComfort.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "managers/terminals/TerminalRequests.h"
#include "protocol/OvManageCenter.h"
#include "screens/terminals/OvPlayerInfoForm.h"
#include "screens/terminals/OvSetAmpFormCtr.h"
#include "screens/terminals/OvSetTCPForm.h"
#include "screens/terminals/OvTerDefaultSetCtr.h"
#include "view/ViewRegistry.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// What the page's table shows in a cell: its model's answer for the role.
QVariant cell(const QTableView *table, int row, int column, int role = Qt::DisplayRole)
{
    // The index comes from the model, so row and column are logical positions that sorting leaves
    // alone. A row of -1, as rowOf gives for a missing id, yields an invalid index and an empty
    // QVariant.
    return table->model()->index(row, column).data(role);
}

QString text(const QTableView *table, int row, int column)
{
    // An invalid cell becomes an empty string, so a check against a vanished row fails its
    // comparison instead of crashing.
    return cell(table, row, column).toString();
}

int rowCount(const QTableView *table)
{
    // Asks the model rather than the view, so rows that the page's filter hides are still counted.
    return table->model()->rowCount();
}

int count(const QByteArray &log, const QByteArray &what)
{
    // Counts how often the fragment appears in the simulator's log, such as a request name like
    // "RemoveDevice" or a JSON key and value pair.
    return log.count(what);
}

}  // namespace

// The player page against the simulator's sample installation, through the
// real centre and list manager, offscreen. Every test starts its own
// simulator, so each stands on the sample as built in and passes alone.
class TestPlayerScreen : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function, so each test gets its own simulator, centre
    // and list manager.
    void init();
    // Called after every test function, including one that failed, so a failing test cannot leave
    // its simulator running for the next.
    void cleanup();

    void tableFollowsTheList();
    void notificationBeforeTheFirstListIsDropped();
    void deletedTerminalLeavesTheTable();
    void removalBottomUpOfflineOnly();
    void refusedRemovalShowsBothMessages();
    void speakerCheckOfASelection();
    void refusedSpeakerCheckRestoresTheRow();
    void quickClicksSendOneVolume();
    void heldButtonStepsFromTheSecondTick();
    void renameByDoubleClick();
    // Each row added here runs renameOutcomes once, with its columns read through QFETCH.
    void renameOutcomes_data();
    void renameOutcomes();
    void firewallDialogReachesTheServer();
    void defaultDialogReachesTheServer();
    void amplifierLimitsReachTheServer();
    void lateSettingsAreReadAgain_data();
    void lateSettingsAreReadAgain();
    void filterSortAndKeysOnThePage();

private:
    // A value-initialised VolumeTiming keeps the form's own timings; only the held-button test
    // passes shorter ones.
    std::unique_ptr<OvPlayerInfoForm> makeForm(OvPlayerInfoForm::VolumeTiming timing = {});
    void selectIds(OvPlayerInfoForm &form, const QList<int> &ids);
    QPushButton *button(OvPlayerInfoForm &form, const char *name);
    QByteArray logSinceClear();

    // The form takes the list manager by reference, and the list manager takes the centre. For
    // that reason cleanup resets these members explicitly, list manager first, rather than relying
    // on the reverse of declaration order.
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<OvManageCenter> m_centre;
    std::unique_ptr<OvPlayTermListMgr> m_list;
};

void TestPlayerScreen::init()
{
    // Each test gets a new server process holding the built-in sample data, so one test's changes
    // never reach another.
    m_sim = std::make_unique<SimProcess>(QStringList{"--speaker-check-ms", "800"});
    // A failed start ends init at once, and the simulator's own error text becomes the failure
    // message.
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->errorString()));
    m_centre = std::make_unique<OvManageCenter>();
    ViewRegistry::create(m_centre.get());  // the level list after login decides the permission
    m_centre->setServerAddress(QStringLiteral("127.0.0.1"), m_sim->dbpPort());
    m_centre->setCredentials("admin", "admin");
    m_centre->startReceiveThread();
    // Login goes through the receive thread, so the test polls the state while the event loop
    // keeps running, for up to 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(m_centre->state() == ConnectionState::LoggedIn, 15000);
    OvTermTbCtrl probe;
    // A throwaway table control is polled until permitted() is true. The form built later then
    // starts with its permission settled, and buttons such as fSpeakerCheckBtn are already
    // visible.
    QTRY_VERIFY_WITH_TIMEOUT(probe.permitted(), 10000);
    // Built only after login, so its first list request goes to a logged-in centre.
    m_list = std::make_unique<OvPlayTermListMgr>(m_centre.get());
    // Drops the login and permission traffic, so request counts in a test cover only what that
    // test causes.
    m_sim->clearReceivedLog();
}

void TestPlayerScreen::cleanup()
{
    // The receive thread goes first: nothing may call into the list manager
    // once it is destroyed.
    if (m_centre)
        m_centre->stopReceiveThread();
    m_list.reset();
    // The registry binds a centre only when it is another one; the next
    // test's centre may be made at this one's address.
    ViewRegistry::create(nullptr);
    // The centre goes before the simulator it was connected to.
    m_centre.reset();
    m_sim.reset();
}

std::unique_ptr<OvPlayerInfoForm> TestPlayerScreen::makeForm(OvPlayerInfoForm::VolumeTiming timing)
{
    // The form holds the list manager by reference. This works because every test keeps its form
    // in a local that is destroyed when the test returns, before cleanup frees m_list.
    auto form = std::make_unique<OvPlayerInfoForm>(*m_list, timing);
    form->resize(1200, 700);
    // Shown at a fixed size so that isVisible checks, focus and simulated mouse and key events act
    // on a real laid-out widget.
    form->show();
    return form;
}

void TestPlayerScreen::selectIds(OvPlayerInfoForm &form, const QList<int> &ids)
{
    // Ids are mapped to rows through rowOf at call time. A failed QVERIFY here returns only from
    // this helper: the failure is recorded, but the calling test goes on.
    QVERIFY(selectRows(
        form.table(), [&form](int id) { return form.tableCtrl().rowOf(id); }, ids));
    // The count must equal the number of ids, so a duplicate or unknown id in the list fails here.
    QCOMPARE(form.table()->selectionModel()->selectedRows().size(), ids.size());
}

QPushButton *TestPlayerScreen::button(OvPlayerInfoForm &form, const char *name)
{
    // Searches every descendant by object name, which is how the page's buttons are reached
    // without accessors.
    return form.findChild<QPushButton *>(QString::fromLatin1(name));
}

QByteArray TestPlayerScreen::logSinceClear()
{
    // Holds every request since the last clearReceivedLog, whether that was in init or just before
    // the action.
    return m_sim->receivedLog();
}

void TestPlayerScreen::tableFollowsTheList()
{
    auto form = makeForm();
    QTableView *table = form->table();
    // The sample installation yields 26 rows once the first list arrives; QTRY waits for it.
    QTRY_COMPARE(rowCount(table), 26);
    QCOMPARE(table->objectName(), QStringLiteral("fTerListViewWidget"));
    // Strictly rising ids in column 2 prove both id order and the absence of duplicates.
    for (int row = 1; row < rowCount(table); ++row)
        QVERIFY(text(table, row - 1, 2).toInt() < text(table, row, 2).toInt());
    const int row23 = form->tableCtrl().rowOf(23);
    QCOMPARE(text(table, row23, 1), QStringLiteral("23"));  // empty name: the id
    // Column 0 carries the terminal id under Qt::UserRole, which the dialogs' tables use too.
    QCOMPARE(cell(table, row23, 0, Qt::UserRole).toInt(), 23);
    QCOMPARE(text(table, form->tableCtrl().rowOf(12), 7), QStringLiteral("Short Circuit"));

    // A changed row is patched in place.
    QCOMPARE(m_sim->command("set 4 broVol 33"), QStringLiteral("ok"));
    // Column 3 is the broadcast volume; the notification changes it without a fresh list request.
    QTRY_COMPARE(text(table, form->tableCtrl().rowOf(4), 3), QStringLiteral("33"));
    // The row count is unchanged, so the notification patched the row rather than adding one.
    QCOMPARE(rowCount(table), 26);

    // A new terminal rebuilds the table, still in id order.
    QVERIFY(
        m_sim
            ->command("sql insert into ipamp(terminalId, type, status, name, ip, exten, ver, broVol, power,"
                      " ampTemp, localTemp, speaker, input, masterId) values(100, 'IP', 1, 'New', '10.0.0.1',"
                      " '--', 'V1', 10, 1, 40, 30, 1, 0, 0)")
            .startsWith("ok"));
    // The sql insert writes only the simulator's table; the push is what the test uses to send the
    // console its notification for id 100.
    QVERIFY(m_sim->command("push ipamp 100").startsWith("ok"));
    QTRY_COMPARE(rowCount(table), 27);
    // Id 100 sorts after the 24 sample ids below it, so it takes row 24. The extension units 10001
    // and 10002 move down to rows 25 and 26.
    QCOMPARE(form->tableCtrl().rowOf(100), 24);
    QCOMPARE(text(table, 24, 2), QStringLiteral("100"));
    QCOMPARE(form->tableCtrl().rowOf(10001), 25);
    QCOMPARE(text(table, 25, 2), QStringLiteral("10001"));
}

void TestPlayerScreen::notificationBeforeTheFirstListIsDropped()
{
    // Only the terminal list request is ignored; other requests, such as the power request below,
    // are still answered.
    QVERIFY(m_sim->command("fault ignore SqlConfig/TerminalList").startsWith("ok"));
    auto form = makeForm();  // its list request goes unanswered
    // The spies are made after the form, so only signals raised by the later notification are
    // counted.
    QSignalSpy lists(m_list.get(), &OvPlayTermListMgr::gotPlayTermList);
    QSignalSpy changes(m_list.get(), &OvPlayTermListMgr::playTermChanged);
    QVERIFY(m_sim->command("set 4 broVol 21").startsWith("ok"));
    // An answered request after the push: the push has been handled by then.
    QCOMPARE(centreIpAmpPower(m_centre.get(), 99999, true), 1);
    // Delivers anything the receive thread has queued, so the checks below see every effect of the
    // push.
    QCoreApplication::processEvents();
    QVERIFY(!m_list->hasList());
    QCOMPARE(rowCount(form->table()), 0);
    // With no list yet, the notification raised neither a list signal nor a change signal; it was
    // dropped, not queued.
    QCOMPARE(lists.count() + changes.count(), 0);

    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    // fetchList is called directly once the fault is cleared and reports 0 here; the form then
    // fills from the list signal.
    QCOMPARE(m_list->fetchList(), 0);
    QTRY_COMPARE(rowCount(form->table()), 26);
    // The volume of 21 comes from the fresh list, which reflects the server's state and not the
    // dropped notification.
    QCOMPARE(text(form->table(), form->tableCtrl().rowOf(4), 3), QStringLiteral("21"));
}

void TestPlayerScreen::removalBottomUpOfflineOnly()
{
    auto form = makeForm();
    QTRY_COMPARE(rowCount(form->table()), 26);
    // Created before the click so that the confirmation and the refusal message are answered
    // rather than blocking the test.
    DialogScript script;
    // Terminal 1 is not removable here, while 9 and 16 are, so the single refusal message covers 1
    // alone.
    selectIds(*form, {9, 1, 16});
    m_sim->clearReceivedLog();
    QTest::mouseClick(button(*form, "fDelTerBtn"), Qt::LeftButton);
    QCOMPARE(script.messages,
             (QStringList{"Delete current record?", "Terminal can not be removed without offline!"}));
    // Two of the three selected rows go: 26 - 2 = 24.
    QCOMPARE(rowCount(form->table()), 24);
    QCOMPARE(form->tableCtrl().rowOf(9), -1);
    QCOMPARE(form->tableCtrl().rowOf(16), -1);
    QVERIFY(form->tableCtrl().rowOf(1) >= 0);
    // The last row, 10002, moves from 25 to 23 because the two removed rows were above it.
    QCOMPARE(form->tableCtrl().rowOf(10002), 23);
    const QByteArray log = logSinceClear();
    const int at16 = log.indexOf("\"Id\":\"16\"");
    const int at9 = log.indexOf("\"Id\":\"9\"");
    // Removal runs from the bottom of the table up, so the request for 16 is logged before the one
    // for 9.
    QVERIFY2(at16 >= 0 && at9 > at16, log.constData());
    // Two requests and not three: the terminal that is not offline is refused on the console
    // without a request.
    QCOMPARE(count(log, "RemoveDevice"), 2);
}

void TestPlayerScreen::deletedTerminalLeavesTheTable()
{
    auto form = makeForm();
    QTRY_COMPARE(rowCount(form->table()), 26);
    // A terminal removed by the server: the record goes with its DELETE message.
    QCOMPARE(m_sim->command("delete ipamp 5"), QStringLiteral("ok"));
    QTRY_COMPARE(rowCount(form->table()), 25);
    QCOMPARE(form->tableCtrl().rowOf(5), -1);
    // The list manager's copy goes as well, not only the table row.
    QVERIFY(!m_list->findCopy(5));
    // The rows after it are still found by their ids.
    const int row6 = form->tableCtrl().rowOf(6);
    QCOMPARE(text(form->table(), row6, 2), QStringLiteral("6"));
    // idOfRow and rowOf still invert each other after the removal, so the id-to-row mapping was
    // rebuilt.
    QCOMPARE(form->tableCtrl().idOfRow(row6), 6);
    QCOMPARE(text(form->table(), form->tableCtrl().rowOf(10002), 2), QStringLiteral("10002"));
    // The DELETE message alone, as another console's removal brings it.
    QCOMPARE(m_sim->command("delete 01 8"), QStringLiteral("ok"));
    QTRY_COMPARE(rowCount(form->table()), 24);
    QCOMPARE(form->tableCtrl().rowOf(8), -1);
    // An id without a row, or another family's DELETE, changes nothing.
    QCOMPARE(m_sim->command("delete 01 999"), QStringLiteral("ok"));
    QCOMPARE(m_sim->command("delete MIC 6"), QStringLiteral("ok"));
    // The volume change works as a marker. Once it shows, the two DELETE messages before it have
    // been handled, so the unchanged count and row prove they were ignored.
    QCOMPARE(m_sim->command("set 4 broVol 33"), QStringLiteral("ok"));
    QTRY_COMPARE(text(form->table(), form->tableCtrl().rowOf(4), 3), QStringLiteral("33"));
    QCOMPARE(rowCount(form->table()), 24);
    QCOMPARE(form->tableCtrl().rowOf(6), row6);
}

void TestPlayerScreen::refusedRemovalShowsBothMessages()
{
    auto form = makeForm();
    QTRY_COMPARE(rowCount(form->table()), 26);
    // The server's row no longer matches what the console shows.
    QVERIFY(m_sim->command("sql update ipamp set type = 'PT' where terminalId = 5").startsWith("ok"));
    DialogScript script;
    selectIds(*form, {5});
    QTest::mouseClick(button(*form, "fDelTerBtn"), Qt::LeftButton);
    // The server's refusal text arrives asynchronously, so the test waits for all three messages.
    QTRY_COMPARE(script.messages.size(), 3);
    // The refusal text may come first: it is queued while the request waits.
    const QString serverText = QStringLiteral("terminal 5 has type PT, not IP");
    QCOMPARE(script.messages[0], QStringLiteral("Delete current record?"));
    QStringList rest = script.messages.mid(1);
    // The order of the last two messages is not fixed, so they are sorted before they are
    // compared.
    rest.sort();
    QCOMPARE(rest, (QStringList{"Delete Error!", serverText}));
    // The list manager keeps the server's text as its last error, decoded here as UTF-8.
    QCOMPARE(QString::fromUtf8(m_list->lastErrorText()), serverText);
    // A refused removal leaves the row in the table.
    QVERIFY(form->tableCtrl().rowOf(5) >= 0);
}

void TestPlayerScreen::speakerCheckOfASelection()
{
    auto form = makeForm();
    QTRY_VERIFY(rowCount(form->table()) > 0);
    // Visible only because the permission was settled in init.
    QVERIFY(button(*form, "fSpeakerCheckBtn")->isVisible());
    DialogScript script;
    selectIds(*form, {1, 3, 8});  // idle amplifier, broadcasting amplifier, player terminal
    m_sim->clearReceivedLog();
    QTest::mouseClick(button(*form, "fSpeakerCheckBtn"), Qt::LeftButton);
    // The two terminals that are not idle produce one message between them, not one each.
    QCOMPARE(script.messages, QStringList{"Can't check speaker when terminal not idle!"});
    const QByteArray log = logSinceClear();
    // Only the idle amplifier is sent a check, so its id is the one in the single request.
    QCOMPARE(count(log, "IpAmpSpkCheck"), 1);
    QVERIFY(log.contains("\"Id\":\"1\""));
    QTableView *table = form->table();
    const int row1 = form->tableCtrl().rowOf(1);
    // The row shows Checking as soon as the request is sent, before the result arrives.
    QCOMPARE(text(table, row1, 7), QStringLiteral("Checking"));
    // The simulator finishes the check later, so the test waits up to 10 seconds for Pass.
    QTRY_COMPARE_WITH_TIMEOUT(text(table, row1, 7), QStringLiteral("Pass"), 10000);
}

void TestPlayerScreen::refusedSpeakerCheckRestoresTheRow()
{
    auto form = makeForm();
    QTRY_COMPARE(rowCount(form->table()), 26);
    QTableView *table = form->table();
    const int row1 = form->tableCtrl().rowOf(1);
    // The row's speaker text and the copy's speaker state are recorded first, to show that a
    // refusal restores both.
    const QString before = text(table, row1, 7);
    QCOMPARE(m_list->findCopy(1)->speaker, int(OvTerminal::Pass));
    // The server has it busy, the console does not know yet: it refuses the check.
    QVERIFY(m_sim->command("sql update ipamp set status = 2 where terminalId = 1").startsWith("ok"));
    DialogScript script;
    selectIds(*form, {1});
    m_sim->clearReceivedLog();
    QTest::mouseClick(button(*form, "fSpeakerCheckBtn"), Qt::LeftButton);
    // The console still sees terminal 1 as idle, so it sends the request and the refusal comes
    // from the server.
    QCOMPARE(count(logSinceClear(), "IpAmpSpkCheck"), 1);
    QCOMPARE(script.messages, QStringList{"Setting Error!"});
    QCOMPARE(text(table, row1, 7), before);
    QCOMPARE(m_list->findCopy(1)->speaker, int(OvTerminal::Pass));
}

void TestPlayerScreen::quickClicksSendOneVolume()
{
    auto form = makeForm();
    QTRY_VERIFY(rowCount(form->table()) > 0);
    // Without a terminal chosen the volume has nothing to act on.
    form->table()->clearSelection();
    // With no selection, both step buttons and the slider are disabled.
    QVERIFY(!button(*form, "fAddVolumnBtn")->isEnabled());
    QVERIFY(!button(*form, "fDecVolumnBtn")->isEnabled());
    QVERIFY(!form->volumeSlider()->isEnabled());
    selectIds(*form, {2});
    QVERIFY(button(*form, "fAddVolumnBtn")->isEnabled());
    QVERIFY(form->volumeSlider()->isEnabled());
    // Selecting terminal 2 loads its volume of 80 into the slider.
    QCOMPARE(form->volumeSlider()->value(), 80);
    m_sim->clearReceivedLog();
    for (int i = 0; i < 5; ++i)
        QTest::mouseClick(button(*form, "fAddVolumnBtn"), Qt::LeftButton);
    // Five clicks move the slider by one each, 80 + 5 = 85, straight away. Nothing has been sent
    // yet: the apply timer is still pending.
    QCOMPARE(form->volumeSlider()->value(), 85);
    QVERIFY(form->applyTimer()->isActive());
    QTRY_COMPARE(text(form->table(), form->tableCtrl().rowOf(2), 3), QStringLiteral("85"));
    const QByteArray log = logSinceClear();
    // The five steps are merged into one IpAmpSet carrying the final 85, not one request per
    // click.
    QCOMPARE(count(log, "IpAmpSet"), 1);
    // The fragment fixes the key order in the request body: BroVol before Id.
    QVERIFY2(log.contains("\"BroVol\":\"85\",\"Id\":\"2\""), log.constData());
}

void TestPlayerScreen::heldButtonStepsFromTheSecondTick()
{
    OvPlayerInfoForm::VolumeTiming fast;
    // Short repeat and apply intervals keep the held-button test to a fraction of a second.
    fast.repeatMs = 20;
    fast.applyMs = 50;
    auto form = makeForm(fast);
    QTRY_VERIFY(rowCount(form->table()) > 0);
    selectIds(*form, {6});
    const int start = form->volumeSlider()->value();
    QCOMPARE(start, 50);
    QSignalSpy ticks(form->repeatTimer(), &QTimer::timeout);
    m_sim->clearReceivedLog();
    QPushButton *dec = button(*form, "fDecVolumnBtn");
    QTest::mousePress(dec, Qt::LeftButton);
    // The press starts the repeat timer; the test waits for at least five ticks before releasing.
    QTRY_VERIFY(ticks.count() >= 5);
    QTest::mouseRelease(dec, Qt::LeftButton);
    // The first tick is skipped, the release adds one step.
    const int expected = start - ticks.count();
    QCOMPARE(form->volumeSlider()->value(), expected);
    // Release stops the repeat timer, so no step follows the release.
    QVERIFY(!form->repeatTimer()->isActive());
    QTRY_COMPARE(text(form->table(), form->tableCtrl().rowOf(6), 3), QString::number(expected));
    // The whole hold is sent as a single IpAmpSet once the apply timer fires.
    QCOMPARE(count(logSinceClear(), "IpAmpSet"), 1);
}

void TestPlayerScreen::renameByDoubleClick()
{
    auto form = makeForm();
    QTRY_VERIFY(rowCount(form->table()) > 0);
    DialogScript script;
    QByteArray shown;
    script.answer = [&shown](QDialog &d) {
        // dynamic_cast on a reference throws if a different dialog opens, so an unexpected dialog
        // fails the test.
        auto &dialog = dynamic_cast<BaseSetNameDialog &>(d);
        shown = dialog.name();
        dialog.nameEdit()->setText(QStringLiteral("体育馆"));
        dialog.confirmButton()->click();
        // Clicking confirm sets the dialog's result, and returning it tells the page how the
        // dialog ended.
        return d.result();
    };
    const int row = form->tableCtrl().rowOf(4);
    const QModelIndex nameCell = form->table()->model()->index(row, 1);
    form->table()->setCurrentIndex(nameCell);
    // The signal is emitted directly rather than through a mouse double click, so only the current
    // index decides the row.
    emit form->table()->doubleClicked(nameCell);
    // The dialog opens holding the terminal's current name.
    QCOMPARE(shown, QByteArray("Gym Hall"));
    QCOMPARE(text(form->table(), row, 1), QStringLiteral("体育馆"));
    QVERIFY(script.messages.isEmpty());
    // A successful rename updates the list manager's copy as well as the cell, with the UTF-8
    // bytes of the new name.
    QCOMPARE(m_list->findCopy(4)->name, QByteArray("体育馆"));
}

void TestPlayerScreen::renameOutcomes_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("serverName");  // what the server holds afterwards
    // A refused request shows a fixed prefix and the server's own text on a second line.
    QTest::newRow("refused") << "refuse IpAmpSet"
                             << "Setting Error!\n服务器：refused by fault injection"
                             << "Gym Hall";
    // The server renames and answers after the answer limit.
    QTest::newRow("answered late") << "delay 3500"
                                   << "服务器没有及时应答，结果未知"
                                   << "体育馆";
    // An ignored request means the server never renames, so the row falls back to the old name
    // once it is read again.
    QTest::newRow("never answered") << "ignore IpAmpSet"
                                    << "服务器没有及时应答，结果未知"
                                    << "Gym Hall";
}

void TestPlayerScreen::renameOutcomes()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(QString, serverName);
    auto form = makeForm();
    QTRY_VERIFY(rowCount(form->table()) > 0);
    DialogScript script;
    script.answer = [](QDialog &d) {
        auto &dialog = dynamic_cast<BaseSetNameDialog &>(d);
        dialog.nameEdit()->setText(QStringLiteral("体育馆"));
        dialog.confirmButton()->click();
        return d.result();
    };
    // The fault is set only after the form's list has arrived, so it affects the rename request
    // alone.
    QVERIFY(m_sim->command("fault " + fault).startsWith("ok"));
    const QModelIndex nameCell = form->table()->model()->index(form->tableCtrl().rowOf(4), 1);
    form->table()->setCurrentIndex(nameCell);
    emit form->table()->doubleClicked(nameCell);
    // Whatever the outcome, the page shows exactly one message.
    QCOMPARE(script.messages, QStringList{message});
    // Within seconds the row shows what the server holds.
    QTRY_COMPARE_WITH_TIMEOUT(text(form->table(), form->tableCtrl().rowOf(4), 1), serverName, 15000);
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    // With the fault cleared, a fresh list must agree with both the copy and the row.
    QCOMPARE(m_list->fetchList(), 0);
    QCOMPARE(QString::fromUtf8(m_list->findCopy(4)->name), serverName);
    QCOMPARE(text(form->table(), form->tableCtrl().rowOf(4), 1), serverName);
}

void TestPlayerScreen::firewallDialogReachesTheServer()
{
    auto form = makeForm();
    QTRY_VERIFY(rowCount(form->table()) > 0);
    QVERIFY(button(*form, "fTcpModeBtn")->isVisible());
    // Terminal 12 starts with TCP on in the sample.
    QVERIFY(m_list->findCopy(12)->transport_tcp);
    DialogScript script;
    int rows = 0;
    script.answer = [&rows](QDialog &d) {
        auto &dialog = dynamic_cast<OvSetTCPForm &>(d);
        // The dialog is built with one row for each row of the page, which is compared after it
        // closes.
        rows = dialog.table()->rowCount();
        // allNoBtn clears every flag before confirm.
        dialog.findChild<QPushButton *>(QStringLiteral("allNoBtn"))->click();
        dialog.findChild<QPushButton *>(QStringLiteral("confirmBtn"))->click();
        return d.result();
    };
    m_sim->clearReceivedLog();
    QTest::mouseClick(button(*form, "fTcpModeBtn"), Qt::LeftButton);
    QCOMPARE(rows, rowCount(form->table()));
    // Only the two terminals whose flag changed are sent.
    const QByteArray log = logSinceClear();
    // The count is 2, so terminals 12 and 22 were the only ones sent.
    QCOMPARE(count(log, "\"TransportTcp\":\"0\""), 2);
    QVERIFY(!m_list->findCopy(12)->transport_tcp);
    QVERIFY(!m_list->findCopy(22)->transport_tcp);
    // The server keeps it: a fresh list carries it back.
    QCOMPARE(m_list->fetchList(), 0);
    // Read back through a fresh list, so the change was kept by the server and not only by the
    // console.
    QVERIFY(!m_list->findCopy(22)->transport_tcp);
    QVERIFY(script.messages.isEmpty());
}

void TestPlayerScreen::defaultDialogReachesTheServer()
{
    auto form = makeForm();
    QTRY_VERIFY(rowCount(form->table()) > 0);
    DialogScript script;
    int rows = 0;
    script.answer = [&rows](QDialog &d) {
        auto &dialog = dynamic_cast<OvTerDefaultSetCtr &>(d);
        QTableWidget *table = dialog.table();
        // Counted inside the dialog while it is open, because its table is gone once it closes.
        rows = rowCount(table);
        for (int row = 0; row < rows; ++row) {
            // Rows are matched on the id in Qt::UserRole, so the dialog's row order does not
            // matter.
            if (cell(table, row, 0, Qt::UserRole).toInt() != 6)
                continue;
            table->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
        // The volume and the power-on choice apply to the selected row only.
        dialog.volumeBox()->setValue(33);
        dialog.findChild<QPushButton *>(QStringLiteral("powerOnBtn"))->click();
        dialog.findChild<QPushButton *>(QStringLiteral("confirmBtn"))->click();
        return d.result();
    };
    m_sim->clearReceivedLog();
    QTest::mouseClick(button(*form, "fDefaultSetBtn"), Qt::LeftButton);
    QCOMPARE(rows, 24);  // the extension units 10001 and 10002 are not listed
    const QByteArray log = logSinceClear();
    // The fragment fixes the key order in the request body and shows that power on is sent as "1".
    QVERIFY2(log.contains("{\"DefaultPower\":\"1\",\"DefaultVolumn\":\"33\",\"Id\":\"6\""), log.constData());
    // One DefaultVolumn means only terminal 6 was sent.
    QCOMPARE(count(log, "DefaultVolumn"), 1);
    QCOMPARE(m_list->fetchList(), 0);
    QCOMPARE(m_list->findCopy(6)->defaultVolumn, 33);
    QVERIFY(m_list->findCopy(6)->defaultPower);
}

void TestPlayerScreen::amplifierLimitsReachTheServer()
{
    auto form = makeForm();
    QTRY_VERIFY(rowCount(form->table()) > 0);
    QVERIFY(button(*form, "fAmpSetBtn")->isVisible());
    DialogScript script;
    QList<int> listed;
    script.answer = [&listed](QDialog &d) {
        auto &dialog = dynamic_cast<OvSetAmpFormCtr &>(d);
        QTableWidget *table = dialog.table();
        for (int row = 0; row < rowCount(table); ++row)
            listed << cell(table, row, 0, Qt::UserRole).toInt();
        // The first row is terminal 1, as checked after the dialog closes.
        table->setCurrentCell(0, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        if (dialog.limitBox(OvSetAmpFormCtr::WarnTempColumn)->value() != 70)
            return int(QDialog::Rejected);  // the row's limits were not loaded
        dialog.limitBox(OvSetAmpFormCtr::WarnTempColumn)->setValue(80);
        dialog.findChild<QPushButton *>(QStringLiteral("confirmBtn"))->click();
        return d.result();
    };
    m_sim->clearReceivedLog();
    QTest::mouseClick(button(*form, "fAmpSetBtn"), Qt::LeftButton);
    QVERIFY(!listed.isEmpty());
    QCOMPARE(listed.first(), 1);
    for (const int id : {8, 11, 10001})  // player terminals and extension units
        QVERIFY(!listed.contains(id));
    // Confirming sends a single PlayTermConfig request for the edited row.
    QCOMPARE(count(logSinceClear(), "PlayTermConfig"), 1);
    // The threshold reaches the list manager's copy asynchronously, so the test waits for it.
    QTRY_COMPARE(m_list->findCopy(1)->warnTempThreshold, 80);
    // The fan threshold keeps the sample's 55: only the warning value was changed.
    QCOMPARE(m_list->findCopy(1)->fanTempThreshold, 55);
    QVERIFY(script.messages.isEmpty());
}

void TestPlayerScreen::lateSettingsAreReadAgain_data()
{
    QTest::addColumn<QString>("dialog");
    // Each row holds the object name of the page button that starts the action; button() looks it
    // up through qPrintable.
    QTest::newRow("firewall") << "fTcpModeBtn";
    QTest::newRow("defaults") << "fDefaultSetBtn";
    QTest::newRow("amplifier limits") << "fAmpSetBtn";
    QTest::newRow("power switch") << "fAmpCloseBtn";
    QTest::newRow("removal") << "fDelTerBtn";
}

// The server takes the settings but answers after the answer limit: the page
// says the outcome is unknown and the list, read again, holds them.
void TestPlayerScreen::lateSettingsAreReadAgain()
{
    QFETCH(QString, dialog);
    auto form = makeForm();
    QTRY_VERIFY(rowCount(form->table()) > 0);
    DialogScript script;
    script.answer = [](QDialog &d) {
        // One script serves every row, so it picks its steps by the dialog's type and ends every
        // dialog with confirm.
        if (auto *tcp = dynamic_cast<OvSetTCPForm *>(&d)) {
            tcp->findChild<QPushButton *>(QStringLiteral("allNoBtn"))->click();
        } else if (auto *defaults = dynamic_cast<OvTerDefaultSetCtr *>(&d)) {
            QTableWidget *table = defaults->table();
            for (int row = 0; row < rowCount(table); ++row) {
                if (cell(table, row, 0, Qt::UserRole).toInt() == 6)
                    table->setCurrentCell(row, 0,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
            defaults->volumeBox()->setValue(33);
        } else if (auto *amp = dynamic_cast<OvSetAmpFormCtr *>(&d)) {
            amp->table()->setCurrentCell(0, 0,
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            if (amp->limitBox(OvSetAmpFormCtr::WarnTempColumn)->value() != 70)
                return int(QDialog::Rejected);  // the row's limits were not loaded
            amp->limitBox(OvSetAmpFormCtr::WarnTempColumn)->setValue(80);
        }
        d.findChild<QPushButton *>(QStringLiteral("confirmBtn"))->click();
        return d.result();
    };
    // Reads the list manager's copies, or the table for removal. The last return covers the
    // amplifier-limits row.
    const auto taken = [this, dialog, &form] {
        if (dialog == QLatin1String("fTcpModeBtn"))
            return !m_list->findCopy(12)->transport_tcp && !m_list->findCopy(22)->transport_tcp;
        if (dialog == QLatin1String("fDefaultSetBtn"))
            return m_list->findCopy(6)->defaultVolumn == 33;
        if (dialog == QLatin1String("fAmpCloseBtn"))
            return !m_list->findCopy(1)->power;
        if (dialog == QLatin1String("fDelTerBtn"))
            return !m_list->findCopy(5) && form->tableCtrl().rowOf(5) < 0;
        return m_list->findCopy(1)->warnTempThreshold == 80;
    };
    // Checked before the action, so the later true result must come from this action.
    QVERIFY(!taken());
    if (dialog == QLatin1String("fAmpCloseBtn"))  // switches the selected amplifiers
        selectIds(*form, {1});
    if (dialog == QLatin1String("fDelTerBtn"))  // removes the selected offline terminal
        selectIds(*form, {5});
    QVERIFY(m_sim->command("fault delay 3500").startsWith("ok"));
    QTest::mouseClick(button(*form, qPrintable(dialog)), Qt::LeftButton);
    // Removal also asks for confirmation first; dropping that question lets every row expect the
    // same single message.
    script.messages.removeAll(QStringLiteral("Delete current record?"));
    QCOMPARE(script.messages, QStringList{"服务器没有及时应答，结果未知"});
    // The delayed answer still applies on the server, and the page rereads the list, so the state
    // appears without help within 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(taken(), 20000);
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    QCOMPARE(m_list->fetchList(), 0);
    // Still true in a fresh list, so the server holds the change.
    QVERIFY(taken());
}

void TestPlayerScreen::filterSortAndKeysOnThePage()
{
    auto form = makeForm();
    QTableView *table = form->table();
    QTRY_COMPARE(rowCount(table), 26);
    TableComfort *comfort = TableComfort::of(table);
    QVERIFY(comfort);
    const auto shownIds = [table] {
        // Walks the rows in their visual order through the vertical header and skips hidden rows,
        // so the result reflects both sorting and the filter.
        QList<int> ids;
        for (int visual = 0; visual < rowCount(table); ++visual) {
            const int row = table->verticalHeader()->logicalIndex(visual);
            if (!table->isRowHidden(row))
                ids << cell(table, row, 0, Qt::UserRole).toInt();
        }
        return ids;
    };

    // Name, id and address are searched, whatever the case; the server's
    // notifications keep the filtered view current.
    const QString ip4 = text(table, form->tableCtrl().rowOf(4), 8);
    QVERIFY(!ip4.isEmpty());
    comfort->setFilterText(QStringLiteral("gym hall"));
    QCOMPARE(shownIds(), QList<int>({4}));
    comfort->setFilterText(ip4);
    // The address may also match other rows, so only the presence of 4 is checked.
    QVERIFY(shownIds().contains(4));
    comfort->setFilterText(QStringLiteral("10002"));
    QCOMPARE(shownIds(), QList<int>({10002}));
    comfort->setFilterText(QStringLiteral("gym"));
    QCOMPARE(m_sim->command("set 4 name Pool"), QStringLiteral("ok"));
    // Renaming terminal 4 to Pool takes it out of the "gym" filter without the filter being set
    // again.
    QTRY_COMPARE(shownIds(), QList<int>());
    QCOMPARE(m_sim->command("set 7 name Gymnasium"), QStringLiteral("ok"));
    // A terminal renamed to match the filter appears under it.
    QTRY_COMPARE(shownIds(), QList<int>({7}));
    QCOMPARE(rowCount(table), 26);  // the model keeps every row

    // Sorting changes only the order shown: rows keep their numbers.
    comfort->setFilterText(QString());
    const int row10002 = form->tableCtrl().rowOf(10002);
    comfort->sortBy(OvPlayerTableCtrl::IdColumn, TableComfort::Sort::Descending);
    // Sorting by id, descending, puts 10002 first while its logical row stays the same.
    QCOMPARE(shownIds().first(), 10002);
    QCOMPARE(form->tableCtrl().rowOf(10002), row10002);
    comfort->sortBy(OvPlayerTableCtrl::IdColumn, TableComfort::Sort::PageOrder);
    // PageOrder restores the identity mapping: visual row 0 is logical row 0 again.
    QCOMPARE(table->verticalHeader()->logicalIndex(0), 0);

    // Delete acts on the selected rows the filter shows, never on one it
    // hides; Enter opens the rename dialog of the current row.
    DialogScript script;
    QByteArray renameAsked;
    // Every dialog is rejected; a rename dialog first records the name it was opened with.
    script.answer = [&renameAsked](QDialog &d) {
        if (auto *dialog = qobject_cast<BaseSetNameDialog *>(&d))
            renameAsked = dialog->name();
        return int(QDialog::Rejected);
    };
    const QString name9 = text(table, form->tableCtrl().rowOf(9), 1);
    selectIds(*form, {9, 16});
    comfort->setFilterText(name9);
    QVERIFY(shownIds().contains(9));
    // Terminal 16 stays selected but hidden by the filter on terminal 9's name.
    QVERIFY(!shownIds().contains(16));
    m_sim->clearReceivedLog();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Delete);
    // The Delete key asks the same confirmation as the button, and only once.
    QCOMPARE(script.messages, QStringList({"Delete current record?"}));
    QCOMPARE(script.cancelDefaultQuestions, QStringList({"Delete current record?"}));
    QTRY_COMPARE(form->tableCtrl().rowOf(9), -1);
    QVERIFY(form->tableCtrl().rowOf(16) >= 0);
    // One RemoveDevice: only the shown, selected terminal 9 is removed, and 16 keeps its row.
    QCOMPARE(count(logSinceClear(), "RemoveDevice"), 1);

    comfort->setFilterText(QStringLiteral("Gymnasium"));
    table->setCurrentIndex(table->model()->index(form->tableCtrl().rowOf(7), 1));
    table->setFocus();
    // Return on the current row opens the rename dialog with that row's current name, here the
    // Gymnasium set earlier.
    QTest::keyClick(table, Qt::Key_Return);
    QTRY_COMPARE(renameAsked, QByteArray("Gymnasium"));
}

// Creates the application object and runs every private slot as a test; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPlayerScreen)
#include "tst_player_screen.moc"
