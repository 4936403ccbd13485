/*
 * Drives the mobile-device page (OvM37InfoForm) through an OvM37ListMgr against the simulator.
 * Devices are changed with simulator commands and fault switches, and the test checks the table,
 * the dialog texts and the manager's copies. Each test gets a fresh session from init; cleanup
 * tears it down. Rows are matched by the device id stored as UserRole data in the hidden first
 * column, found through the form's rowOf.
 */
#include "ScreenTestSupport.h"
#include "managers/m37/OvM37ListMgr.h"
#include "screens/m37/OvM37InfoForm.h"

#include <QTableWidget>
#include <QtTest>

#include <memory>

// The mobile-device page against the sample installation (401 online, 402
// offline, 403 online).
class TestM37Screen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableShowsTheDevices_data();
    void tableShowsTheDevices();
    void changeAndDeletionReachThePage();
    void removalOfflineOnlyAndRefusal();
    void lateRemovalIsReadAgain();

private:
    ScreenSession m_site;
    SimProcess *m_sim = nullptr;
    std::unique_ptr<OvM37ListMgr> m_list;
};

void TestM37Screen::init()
{
    // A failed start fails the test before any member is used; m_sim only borrows the session's
    // simulator and is not owned here.
    QVERIFY(m_site.start());
    m_sim = m_site.sim.get();
    m_list = std::make_unique<OvM37ListMgr>(m_site.centre.get());
}

void TestM37Screen::cleanup()
{
    // The session's thread is stopped before the list manager built on its centre is destroyed,
    // and the session is finished last.
    m_site.stopThread();
    m_list.reset();
    m_site.finish();
    m_sim = nullptr;
}

void TestM37Screen::tableShowsTheDevices_data()
{
    QTest::addColumn<QString>("simCommand");
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("texts");  // the hidden name column, code, status, address
    // Each row gives an optional simulator command, the device id to look at and the expected cell
    // texts left to right, starting with the hidden column.
    const auto row = [](const char *name, const char *command, int id, QStringList texts) {
        QTest::newRow(name) << QString::fromUtf8(command) << id << texts;
    };
    row("online", "", 401, {"401", "401", "空闲", "192.168.40.11"});
    row("offline", "", 402, {"402", "402", "断线", "192.168.40.12"});
    row("online without a name", "", 403, {"403", "403", "空闲", "192.168.40.13"});
    row("goes offline", "set 401 status 0", 401, {"401", "401", "断线", "192.168.40.11"});
    row("comes online", "set 402 status 1", 402, {"402", "402", "空闲", "192.168.40.12"});
    // Any status but 0 reads as idle.
    row("status 3", "set 402 status 3", 402, {"402", "402", "空闲", "192.168.40.12"});
    // Negative status reads as idle too; only 0 reads as offline.
    row("status -1", "set 403 status -1", 403, {"403", "403", "空闲", "192.168.40.13"});
    row("new address", "set 403 ip 10.4.0.3", 403, {"403", "403", "空闲", "10.4.0.3"});
}

void TestM37Screen::tableShowsTheDevices()
{
    QFETCH(QString, simCommand);
    QFETCH(int, id);
    QFETCH(QStringList, texts);
    OvM37InfoForm form(*m_list);
    QTableWidget *table = form.table();
    QTRY_COMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 4);
    QVERIFY(table->isColumnHidden(0));
    const QStringList headers = {"Name", "Code", "Status", "IP"};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(table->horizontalHeaderItem(column)->text(), headers[column]);
    // On first load the rows hold ids 401, 402 and 403 in that order, so row r holds id 401 + r.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(table->item(row, 0)->data(Qt::UserRole).toInt(), 401 + row);
    if (!simCommand.isEmpty()) {
        // The spy is attached before the command so a change signal raised while the command is
        // answered is not missed.
        QSignalSpy changed(m_list.get(), &OvM37ListMgr::m37Changed);
        QCOMPARE(m_sim->command(simCommand), QStringLiteral("ok"));
        QTRY_VERIFY(!changed.isEmpty());
        // After the manager signals, queued work is run once more so the form has applied the
        // change before its cells are read.
        QCoreApplication::processEvents();
    }
    const int row = form.rowOf(id);
    QVERIFY(row >= 0);
    QCOMPARE(table->item(row, 0)->data(Qt::UserRole).toInt(), id);
    for (int column = 0; column < texts.size(); ++column)
        QCOMPARE(table->item(row, column)->text(), texts[column]);
}

void TestM37Screen::changeAndDeletionReachThePage()
{
    OvM37InfoForm form(*m_list);
    QTableWidget *table = form.table();
    QTRY_COMPARE(table->rowCount(), 3);
    // A device not yet shown comes in as the top row.
    QVERIFY(m_sim
                ->command("sql insert into m37(terminalId, type, status, name, ip, ver) values(404, 'M37', 0,"
                          " 'Spare', '10.0.0.4', 'V1')")
                .startsWith("ok"));
    QVERIFY(m_sim->command("push m37 404").startsWith("ok"));
    QTRY_COMPARE(table->rowCount(), 4);
    // The pushed device 404 goes to row 0 and shows as offline, since it was inserted with status
    // 0.
    QCOMPARE(form.rowOf(404), 0);
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("断线"));

    // Removed by the server: the record goes with its DELETE message.
    QCOMPARE(m_sim->command("delete m37 402"), QStringLiteral("ok"));
    QTRY_COMPARE(table->rowCount(), 3);
    QCOMPARE(form.rowOf(402), -1);
    // Besides leaving the table, the deleted device must be gone from the manager's own copies.
    QVERIFY(!m_list->findCopy(402));
    // The DELETE message alone, as another console's removal brings it.
    QCOMPARE(m_sim->command("delete M37 404"), QStringLiteral("ok"));
    QTRY_COMPARE(table->rowCount(), 2);
    QCOMPARE(form.rowOf(404), -1);
    // Another family's DELETE with a device's id leaves the page alone.
    QCOMPARE(m_sim->command("delete MIC 401"), QStringLiteral("ok"));
    // The later address change is waited for on screen; only then are the row count and row 401
    // checked, to show the MIC deletion did not reach the page.
    QCOMPARE(m_sim->command("set 403 ip 10.4.0.3"), QStringLiteral("ok"));
    QTRY_COMPARE(table->item(form.rowOf(403), 3)->text(), QStringLiteral("10.4.0.3"));
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(form.rowOf(401) >= 0);
}

void TestM37Screen::removalOfflineOnlyAndRefusal()
{
    OvM37InfoForm form(*m_list);
    QTableWidget *table = form.table();
    QTRY_COMPARE(table->rowCount(), 3);
    // With RemoveDevice refused, the server's reason is appended to the error dialog and no row is
    // removed.
    QVERIFY(m_sim->command("fault refuse RemoveDevice").startsWith("ok"));
    {
        DialogScript answers;
        QVERIFY(selectRows(
            form.table(), [&](int id) { return form.rowOf(id); }, {402}, 1));
        form.slot_delMicClicked();
        QCOMPARE(answers.messages,
                 QStringList(
                     {"Delete current record?", "Delete Error!\n服务器：refused by fault injection"}));
        QCOMPARE(table->rowCount(), 3);
    }
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    // The reply must report the switch as on; the second half then relies on the page dropping the
    // offline row without a delete push.
    QVERIFY(m_sim->command("fault no-delete-push").contains("no-delete-push=1"));
    DialogScript answers;
    QVERIFY(selectRows(
        form.table(), [&](int id) { return form.rowOf(id); }, {401, 402}, 1));
    form.slot_delMicClicked();
    QCOMPARE(answers.messages,
             QStringList({"Delete current record?", "Terminal can not be removed without offline!"}));
    // Of 401 (online) and 402 (offline), only 402 is removed, and the dialog says the online one
    // was refused.
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(form.rowOf(402), -1);
    QVERIFY(form.rowOf(401) >= 0);
}

// The server removes the device but answers after the answer limit: the
// page says the outcome is unknown, reads the list again and then shows
// the server's devices.
void TestM37Screen::lateRemovalIsReadAgain()
{
    OvM37InfoForm form(*m_list);
    QTableWidget *table = form.table();
    QTRY_COMPARE(table->rowCount(), 3);
    DialogScript answers;
    QVERIFY(selectRows(
        form.table(), [&](int id) { return form.rowOf(id); }, {402}, 1));
    // The delay makes the server's answer to the removal come late, so the page reports the
    // outcome as unknown.
    QVERIFY(m_sim->command("fault delay 3500").startsWith("ok"));
    form.slot_delMicClicked();
    QCOMPARE(answers.messages, QStringList({"Delete current record?", "服务器没有及时应答，结果未知"}));
    QTRY_COMPARE_WITH_TIMEOUT(form.rowOf(402), -1, 20000);
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    // A direct re-read succeeds (0) and agrees: 402 is gone and 401 and 403 remain.
    QCOMPARE(m_list->fetchList(), 0);
    QTRY_COMPARE(table->rowCount(), 2);
    QVERIFY(!m_list->findCopy(402));
    for (const int id : {401, 403})
        QVERIFY(form.rowOf(id) >= 0 && m_list->findCopy(id));
}

QTEST_MAIN(TestM37Screen)
#include "tst_m37_screen.moc"
