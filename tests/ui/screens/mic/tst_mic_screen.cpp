/*
 * Exercises the microphone page, OvMicInfoForm, over an OvMicListMgr built on the session's centre
 * and fed by the simulator. Each test starts a fresh session in init and waits with QTRY macros
 * for the table to reflect commands sent to the simulator: status and field changes, inserted and
 * pushed records, DELETE messages and injected faults. Dialogs are answered through
 * modal::setHook. MessageAnswers accepts every dialog and records message texts for the life of
 * its scope, and the hook it replaced is restored when it is destroyed. Rows are found by id with
 * rowOf, which reads the id held in the name cell's user role.
 */
#include "ScreenTestSupport.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "managers/mic/OvMicListMgr.h"
#include "screens/mic/OvMicInfoForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// Confirms every message dialog and records its text.
struct MessageAnswers
{
    QStringList messages;
    modal::Hook previous;

    // Every dialog is accepted, including ones that are not message boxes. Both message classes
    // are checked independently and only their texts are recorded.
    MessageAnswers()
    {
        previous = modal::setHook([this](QDialog &d) {
            if (auto *box = qobject_cast<BaseMessageDialog *>(&d))
                messages << box->text();
            if (auto *box = qobject_cast<OvMessageBox *>(&d))
                messages << box->text();
            return int(QDialog::Accepted);
        });
    }
    // Restoring the previous hook ends the answering, so the object's scope decides which dialogs
    // it confirms.
    ~MessageAnswers() { modal::setHook(previous); }
};

}  // namespace

// The microphone page against the simulator's sample installation (six
// microphones, 101-106), through the real centre and list manager.
class TestMicScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableShowsTheMicrophones_data();
    void tableShowsTheMicrophones();
    void changeAndDeletionReachThePage();
    void removalOfflineOnlyAndRefusal();
    void selectingFetchesTheDetails();
    void filterAndKeysOnThePage();

private:
    std::unique_ptr<OvMicInfoForm> makeForm();

    ScreenSession m_site;
    SimProcess *m_sim = nullptr;
    std::unique_ptr<OvMicListMgr> m_list;
};

void TestMicScreen::init()
{
    QVERIFY(m_site.start());
    m_sim = m_site.sim.get();
    m_list = std::make_unique<OvMicListMgr>(m_site.centre.get());
    m_sim->clearReceivedLog();
}

void TestMicScreen::cleanup()
{
    // Teardown runs in the reverse of init's order: the session's thread stops first, then the
    // list manager built on its centre goes, and only then does the session finish.
    m_site.stopThread();
    m_list.reset();
    m_site.finish();
    m_sim = nullptr;
}

std::unique_ptr<OvMicInfoForm> TestMicScreen::makeForm()
{
    // The form is shown because the key tests give its table focus and send it key clicks.
    auto form = std::make_unique<OvMicInfoForm>(*m_list);
    form->resize(1200, 700);
    form->show();
    return form;
}

void TestMicScreen::tableShowsTheMicrophones_data()
{
    QTest::addColumn<QString>("simCommand");
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("texts");
    const auto row = [](const char *name, const char *command, int id, QStringList texts) {
        QTest::newRow(name) << QString::fromUtf8(command) << id << texts;
    };
    // The sample's six, as listed.
    row("idle", "", 101, {"校长室话筒", "101", "Idle", "192.168.20.11"});
    row("to broadcast", "", 102, {"广播室主控", "102", "Mic to Broadcast", "192.168.20.12"});
    row("idle, English name", "", 103, {"Teacher Office", "103", "Idle", "192.168.20.13"});
    row("off line", "", 104, {"值班室", "104", "Off Line", "192.168.20.14"});
    row("talking back", "", 105, {"Security Desk", "105", "Talkbacking", "192.168.20.15"});
    row("idle, 106", "", 106, {"教务处", "106", "Idle", "192.168.20.16"});
    // Each state the server can put a microphone in.
    row("status 0", "set 103 status 0", 103, {"Teacher Office", "103", "Off Line", "192.168.20.13"});
    row("status 3", "set 103 status 3", 103, {"Teacher Office", "103", "Mic Call Ring", "192.168.20.13"});
    row("status 4", "set 103 status 4", 103, {"Teacher Office", "103", "Talkbacking", "192.168.20.13"});
    row("status 5", "set 103 status 5", 103, {"Teacher Office", "103", "Monitor Terminal", "192.168.20.13"});
    row("status 6", "set 103 status 6", 103, {"Teacher Office", "103", "Mic Stop Service", "192.168.20.13"});
    row("status 2", "set 104 status 2", 104, {"值班室", "104", "Mic to Broadcast", "192.168.20.14"});
    row("status 1", "set 104 status 1", 104, {"值班室", "104", "Idle", "192.168.20.14"});
    // A status outside the family's range reads as off line.
    row("status 7", "set 103 status 7", 103, {"Teacher Office", "103", "Off Line", "192.168.20.13"});
    row("status -1", "set 101 status -1", 101, {"校长室话筒", "101", "Off Line", "192.168.20.11"});
    row("new address", "set 106 ip 10.1.2.3", 106, {"教务处", "106", "Idle", "10.1.2.3"});
}

void TestMicScreen::tableShowsTheMicrophones()
{
    QFETCH(QString, simCommand);
    QFETCH(int, id);
    QFETCH(QStringList, texts);
    auto form = makeForm();
    QTableWidget *table = form->table();
    // The table fills asynchronously from the list manager, so the row count is waited for before
    // any cell is read.
    QTRY_COMPARE(table->rowCount(), 6);
    QCOMPARE(table->columnCount(), 4);
    const QStringList headers = {"Name", "Code", "Status", "IP"};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(table->horizontalHeaderItem(column)->text(), headers[column]);
    // Ascending ids, each row's id in the name cell.
    for (int row = 0; row < 6; ++row)
        QCOMPARE(table->item(row, 0)->data(Qt::UserRole).toInt(), 101 + row);
    // The wait is on the manager's micChanged. processEvents then lets the form handle that change
    // before its cells are compared.
    if (!simCommand.isEmpty()) {
        QSignalSpy changed(m_list.get(), &OvMicListMgr::micChanged);
        QCOMPARE(m_sim->command(simCommand), QStringLiteral("ok"));
        QTRY_VERIFY(!changed.isEmpty());
        QCoreApplication::processEvents();
    }
    // Rows are located by id rather than position, since a status change must not be assumed to
    // keep row order.
    const int row = form->rowOf(id);
    QVERIFY(row >= 0);
    QCOMPARE(table->item(row, 0)->data(Qt::UserRole).toInt(), id);
    for (int column = 0; column < texts.size(); ++column)
        QCOMPARE(table->item(row, column)->text(), texts[column]);
}

void TestMicScreen::changeAndDeletionReachThePage()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QTRY_COMPARE(table->rowCount(), 6);
    QCOMPARE(m_sim->command("set 106 name Library"), QStringLiteral("ok"));
    QTRY_COMPARE(table->item(form->rowOf(106), 0)->text(), QStringLiteral("Library"));
    QCOMPARE(table->rowCount(), 6);

    // A microphone the page has not seen comes in as the top row.
    QVERIFY(m_sim
                ->command("sql insert into mic35(terminalId, type, status, name, ip) values(107, 'Mic35', 1,"
                          " 'Hall', '10.0.0.7')")
                .startsWith("ok"));
    QVERIFY(m_sim->command("push mic35 107").startsWith("ok"));
    QTRY_COMPARE(table->rowCount(), 7);
    // A record the page has not seen is inserted at row 0, not sorted among the ascending ids.
    QCOMPARE(form->rowOf(107), 0);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("Idle"));

    // Removed by the server: the record goes with its DELETE message.
    QCOMPARE(m_sim->command("delete mic35 106"), QStringLiteral("ok"));
    QTRY_COMPARE(table->rowCount(), 6);
    QCOMPARE(form->rowOf(106), -1);
    // findCopy gives an empty result here, so the record has left the list manager as well as the
    // table.
    QVERIFY(!m_list->findCopy(106));
    // The DELETE message alone, as another console's removal brings it.
    QCOMPARE(m_sim->command("delete MIC 104"), QStringLiteral("ok"));
    QTRY_COMPARE(table->rowCount(), 5);
    QCOMPARE(form->rowOf(104), -1);
    // Another family's DELETE, or an unknown type, with a microphone's id leaves the page alone.
    QCOMPARE(m_sim->command("delete M26 103"), QStringLiteral("ok"));
    QCOMPARE(m_sim->command("delete Speaker 105"), QStringLiteral("ok"));
    // The two foreign DELETE messages come first, so once this later rename shows up they have
    // been handled; the row count and rows 103 and 105 then prove both were ignored.
    QCOMPARE(m_sim->command("set 101 name Office"), QStringLiteral("ok"));
    QTRY_COMPARE(table->item(form->rowOf(101), 0)->text(), QStringLiteral("Office"));
    QCOMPARE(table->rowCount(), 5);
    QVERIFY(form->rowOf(103) >= 0);
    QVERIFY(form->rowOf(105) >= 0);
}

void TestMicScreen::removalOfflineOnlyAndRefusal()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QTRY_COMPARE(table->rowCount(), 6);
    // 106 is taken off line here, while 104 is already off line in the sample, so two of the three
    // selected later are removable.
    QVERIFY(m_sim->command("set 106 status 0").startsWith("ok"));
    QTRY_COMPARE(table->item(form->rowOf(106), 2)->text(), QStringLiteral("Off Line"));

    // The server refuses: the rows stay and the refusal is told.
    QVERIFY(m_sim->command("fault refuse RemoveDevice").startsWith("ok"));
    {
        MessageAnswers answers;
        QVERIFY(selectIds(*form, {104}));
        // The confirmation is accepted and the refused removal is reported with the server's text
        // after "服务器：", yet all six rows remain.
        form->slot_delMicClicked();
        QCOMPARE(answers.messages,
                 QStringList(
                     {"Delete current record?", "Delete Error!\n服务器：refused by fault injection"}));
        QCOMPARE(table->rowCount(), 6);
    }
    // Without the server's DELETE message the page drops the rows on its
    // own confirmed result.
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    // The simulator's answer reports the flag as set. With the DELETE push withheld, any row that
    // disappears must be removed by the page itself.
    QVERIFY(m_sim->command("fault no-delete-push").contains("no-delete-push=1"));

    // Two offline microphones go, the online one stays with one message.
    MessageAnswers answers;
    // 101 is Idle and so online; only 104 and 106 go, and the one refusal message covers 101.
    QVERIFY(selectIds(*form, {101, 104, 106}));
    form->slot_delMicClicked();
    QCOMPARE(answers.messages,
             QStringList({"Delete current record?", "Terminal can not be removed without offline!"}));
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(form->rowOf(104), -1);
    QCOMPARE(form->rowOf(106), -1);
    QVERIFY(form->rowOf(101) >= 0);
    // The server has them no more: a fresh list holds four.
    QSignalSpy lists(m_list.get(), &OvMicListMgr::gotMicList);
    // fetchList returns 0 when the request goes out, and gotMicList marks the reply; the reread
    // table must still hold four rows.
    QCOMPARE(m_list->fetchList(), 0);
    QTRY_VERIFY(!lists.isEmpty());
    QCOMPARE(table->rowCount(), 4);
}

void TestMicScreen::selectingFetchesTheDetails()
{
    auto form = makeForm();
    QTRY_COMPARE(form->table()->rowCount(), 6);
    m_sim->clearReceivedLog();
    QSignalSpy changed(m_list.get(), &OvMicListMgr::micChanged);
    // Selecting a row makes the list manager fetch that microphone's details, which arrive as a
    // micChanged carrying its id.
    QVERIFY(selectIds(*form, {103}));
    QTRY_VERIFY(!changed.isEmpty());
    QCOMPARE(changed.first().first().toInt(), 103);
    QVERIFY(m_list->findCopy(103)->detailsLoaded);
    QCOMPARE(m_list->findCopy(103)->ver, QByteArray("V2.1.4"));
}

void TestMicScreen::filterAndKeysOnThePage()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QTRY_COMPARE(table->rowCount(), 6);
    TableComfort *comfort = TableComfort::of(table);
    QVERIFY(comfort);
    // Filtering hides rows rather than removing them, so only rows that are not hidden count, read
    // by the id in column 0.
    const auto shownIds = [table] {
        QList<int> ids;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (!table->isRowHidden(row))
                ids << tablehelp::idAt(table, row, 0);
        }
        return ids;
    };

    // Name, id and address are searched; the server's notifications keep
    // the filtered view current.
    comfort->filterField()->setText(QStringLiteral("SECURITY"));
    QCOMPARE(shownIds(), QList<int>({105}));
    comfort->filterField()->setText(QStringLiteral("192.168.20.1"));
    QCOMPARE(shownIds(), QList<int>({101, 102, 103, 104, 105, 106}));
    comfort->filterField()->setText(QStringLiteral("104"));
    QCOMPARE(shownIds(), QList<int>({104}));
    // With "desk" in the filter, renaming 105 to Gate hides it and renaming 103 to FrontDesk shows
    // it, without the filter being retyped.
    comfort->filterField()->setText(QStringLiteral("desk"));
    QCOMPARE(m_sim->command("set 105 name Gate"), QStringLiteral("ok"));
    QTRY_COMPARE(shownIds(), QList<int>());
    QCOMPARE(m_sim->command("set 103 name FrontDesk"), QStringLiteral("ok"));
    QTRY_COMPARE(shownIds(), QList<int>({103}));

    // Delete on the table runs the page's removal with its confirmation;
    // Enter opens the settings dialog of the current row.
    QStringList asked;
    // Every dialog is rejected. Message texts are recorded, and for other dialogs their class
    // name, so the settings dialog can be recognised without being accepted.
    const modal::Hook previous = modal::setHook([&asked](QDialog &d) {
        if (auto *box = qobject_cast<BaseMessageDialog *>(&d))
            asked << box->text();
        else
            asked << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
    });
    comfort->filterField()->clear();
    table->setFocus();
    QVERIFY(selectIds(*form, {104}));
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(asked, QStringList({"Delete current record?"}));
    QCOMPARE(table->rowCount(), 6);
    QTest::keyClick(table, Qt::Key_Return);
    // QTRY waits because the settings dialog may open only after the Return key's handling, not
    // within the key click.
    QTRY_COMPARE(asked.size(), 2);
    QCOMPARE(asked.last(), QStringLiteral("OvM35SettingDialog"));

    // With the row filtered away, neither key acts on it.
    comfort->filterField()->setText(QStringLiteral("Front"));
    table->setFocus();
    // 104 stays selected but is hidden by "Front", so neither key may ask for deletion or open a
    // dialog.
    QTest::keyClick(table, Qt::Key_Delete);
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(asked.size(), 2);
    modal::setHook(previous);
}

QTEST_MAIN(TestMicScreen)
#include "tst_mic_screen.moc"
