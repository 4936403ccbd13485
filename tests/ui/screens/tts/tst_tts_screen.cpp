/*
 * Drives the TTS page OvTtsInfoForm against a simulated server holding boxes 601 (online) and 602
 * (offline). Each test starts a ScreenSession and builds an OvTtsListMgr on its centre. It then
 * sends text commands to the SimProcess to change, delete or fault the server's side, and waits
 * with QTRY for the table to follow. Dialogs the page opens are answered by a DialogScript, whose
 * collected messages the tests compare; answerName answers the name dialog.
 */
#include "ScreenTestSupport.h"
#include "framework/BaseSetNameDialog.h"
#include "managers/tts/OvTtsListMgr.h"
#include "screens/tts/OvTtsInfoForm.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

// The name dialog gets `name` and is confirmed.
void answerName(DialogScript &script, const QString &name)
{
    // The handler types the name, clicks confirm and returns the dialog's result as its answer.
    script.on<BaseSetNameDialog>([name](BaseSetNameDialog &dialog) {
        dialog.nameEdit()->setText(name);
        dialog.confirmButton()->click();
        return dialog.result();
    });
}

}  // namespace

// The TTS page against the sample installation (601 online, 602 offline).
class TestTtsScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableShowsTheBoxes_data();
    void tableShowsTheBoxes();
    void changeAndDeletionReachThePage();
    void renameOnlyOnAcceptance();
    void lateRenameShowsTheServersName();
    void removalOfflineOnlyAndRefusal();

private:
    void select(OvTtsInfoForm &form, const QList<int> &ids);

    ScreenSession m_site;
    SimProcess *m_sim = nullptr;
    std::unique_ptr<OvTtsListMgr> m_list;
};

void TestTtsScreen::init()
{
    // A failed start fails init, so the test function does not run.
    QVERIFY(m_site.start());
    m_sim = m_site.sim.get();
    // Each test gets a fresh list manager on the session's centre.
    m_list = std::make_unique<OvTtsListMgr>(m_site.centre.get());
}

void TestTtsScreen::cleanup()
{
    // The thread stops before the list manager goes, and the session finishes last; m_sim is
    // cleared because it points into the session.
    m_site.stopThread();
    m_list.reset();
    m_site.finish();
    m_sim = nullptr;
}

// Clears the selection, then adds each id's whole row. QVERIFY2 names an id with no row, and being
// in a helper it returns only from select, not from the caller.
void TestTtsScreen::select(OvTtsInfoForm &form, const QList<int> &ids)
{
    QTableWidget *table = form.table();
    table->clearSelection();
    for (const int id : ids) {
        const int row = form.rowOf(id);
        QVERIFY2(row >= 0, qPrintable(QString::number(id)));
        table->setCurrentCell(row, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// An empty command checks the table as loaded. Each other row first changes the server with its
// command.
void TestTtsScreen::tableShowsTheBoxes_data()
{
    QTest::addColumn<QString>("simCommand");
    QTest::addColumn<int>("id");
    QTest::addColumn<QStringList>("texts");
    const auto row = [](const char *name, const char *command, int id, QStringList texts) {
        QTest::newRow(name) << QString::fromUtf8(command) << id << texts;
    };
    row("idle", "", 601, {"601", "语音合成一号", "Idle", "192.168.60.11"});
    row("off line", "", 602, {"602", "TTS Box 2", "Off Line", "192.168.60.12"});
    // Each state the server can put a box in.
    row("status 0", "set 601 status 0", 601, {"601", "语音合成一号", "Off Line", "192.168.60.11"});
    row("status 1", "set 602 status 1", 602, {"602", "TTS Box 2", "Idle", "192.168.60.12"});
    row("status 2", "set 601 status 2", 601, {"601", "语音合成一号", "Begin Work", "192.168.60.11"});
    row("status 3", "set 601 status 3", 601, {"601", "语音合成一号", "Working", "192.168.60.11"});
    row("status 4", "set 601 status 4", 601, {"601", "语音合成一号", "End Work", "192.168.60.11"});
    // Outside 0..4 a box reads as off line.
    row("status 5", "set 601 status 5", 601, {"601", "语音合成一号", "Off Line", "192.168.60.11"});
    row("status -1", "set 601 status -1", 601, {"601", "语音合成一号", "Off Line", "192.168.60.11"});
    row("renamed by the server", "set 602 name 报时", 602, {"602", "报时", "Off Line", "192.168.60.12"});
}

// The table's shape and headers are checked before any change.
void TestTtsScreen::tableShowsTheBoxes()
{
    QFETCH(QString, simCommand);
    QFETCH(int, id);
    QFETCH(QStringList, texts);
    OvTtsInfoForm form(*m_list);
    QTableWidget *table = form.table();
    QTRY_COMPARE(table->rowCount(), 2);
    QCOMPARE(table->columnCount(), 4);
    const QStringList headers = {"ID", "Name", "Status", "IP"};
    for (int column = 0; column < headers.size(); ++column)
        QCOMPARE(table->horizontalHeaderItem(column)->text(), headers[column]);
    if (!simCommand.isEmpty()) {
        // The spy exists before the command, so the TTsChanged it causes cannot be missed.
        QSignalSpy changed(m_list.get(), &OvTtsListMgr::TTsChanged);
        QCOMPARE(m_sim->command(simCommand), QStringLiteral("ok"));
        QTRY_VERIFY(!changed.isEmpty());
        // The manager has signalled, but the form's handling may still be queued; processing
        // events lets it land before the row is read.
        QCoreApplication::processEvents();
    }
    const int row = form.rowOf(id);
    QVERIFY(row >= 0);
    // Column 0 carries the id under UserRole, as rowOf relies on.
    QCOMPARE(table->item(row, 0)->data(Qt::UserRole).toInt(), id);
    for (int column = 0; column < texts.size(); ++column)
        QCOMPARE(table->item(row, column)->text(), texts[column]);
}

void TestTtsScreen::changeAndDeletionReachThePage()
{
    OvTtsInfoForm form(*m_list);
    QTableWidget *table = form.table();
    QTRY_COMPARE(table->rowCount(), 2);
    // Another family's DELETE with a box's id leaves the page alone.
    QCOMPARE(m_sim->command("delete CAP 601"), QStringLiteral("ok"));
    // Removed by the server: the record goes with its DELETE message.
    QCOMPARE(m_sim->command("delete tts83 602"), QStringLiteral("ok"));
    QTRY_COMPARE(table->rowCount(), 1);
    QCOMPARE(form.rowOf(602), -1);
    QVERIFY(!m_list->findCopy(602));
    // Box 601's row is looked up again, since it follows the deletion of 602.
    QCOMPARE(m_sim->command("set 601 name 合成甲"), QStringLiteral("ok"));
    QTRY_COMPARE(table->item(form.rowOf(601), 1)->text(), QStringLiteral("合成甲"));
    // The DELETE message alone, as another console's removal brings it.
    QCOMPARE(m_sim->command("delete Tts 601"), QStringLiteral("ok"));
    QTRY_COMPARE(table->rowCount(), 0);
    // The record leaves the manager as well as the table.
    QVERIFY(!m_list->findCopy(601));
}

// A refused rename shows the server's error, and the name stays in both the table and the
// manager's copy. Once the fault is cleared, the same steps show no message and the new name
// appears.
void TestTtsScreen::renameOnlyOnAcceptance()
{
    OvTtsInfoForm form(*m_list);
    QTableWidget *table = form.table();
    QTRY_COMPARE(table->rowCount(), 2);
    QVERIFY(m_sim->command("fault refuse TTs83Name").startsWith("ok"));
    {
        DialogScript script;
        answerName(script, QStringLiteral("Refused"));
        select(form, {602});
        form.slot_editTtsClicked();
        QCOMPARE(script.messages, QStringList({"Setting Error!\n服务器：refused by fault injection"}));
        // Pending events are handled first, so a late change would show up before the name is
        // checked.
        QCoreApplication::processEvents();
        QCOMPARE(table->item(form.rowOf(602), 1)->text(), QStringLiteral("TTS Box 2"));
        QCOMPARE(m_list->findCopy(602)->name, QByteArray("TTS Box 2"));
    }
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    DialogScript script;
    answerName(script, QStringLiteral("广播合成"));
    select(form, {602});
    form.slot_editTtsClicked();
    QVERIFY(script.messages.isEmpty());
    QTRY_COMPARE(table->item(form.rowOf(602), 1)->text(), QStringLiteral("广播合成"));
}

// With a 3500 ms delay, the page reports the result as unknown. The server's rename still arrives
// later, and the test waits up to 15 s for it.
void TestTtsScreen::lateRenameShowsTheServersName()
{
    OvTtsInfoForm form(*m_list);
    QTableWidget *table = form.table();
    QTRY_COMPARE(table->rowCount(), 2);
    // The server renames and answers after the answer limit.
    QVERIFY(m_sim->command("fault delay 3500").startsWith("ok"));
    DialogScript script;
    answerName(script, QStringLiteral("广播合成"));
    select(form, {602});
    form.slot_editTtsClicked();
    QCOMPARE(script.messages, QStringList({"服务器没有及时应答，结果未知"}));
    QTRY_COMPARE_WITH_TIMEOUT(table->item(form.rowOf(602), 1)->text(), QStringLiteral("广播合成"), 15000);
    // The fault is cleared at the end, so the delay does not stay on the simulator.
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
}

// A refused removal keeps both rows. After the fault is cleared, removing 601 and 602 together
// brings the offline-only message for online 601, while offline 602 is removed.
void TestTtsScreen::removalOfflineOnlyAndRefusal()
{
    OvTtsInfoForm form(*m_list);
    QTableWidget *table = form.table();
    QTRY_COMPARE(table->rowCount(), 2);
    QVERIFY(m_sim->command("fault refuse RemoveDevice").startsWith("ok"));
    {
        DialogScript script;
        select(form, {602});
        form.delTtsClicked();
        QCOMPARE(script.messages,
                 QStringList(
                     {"Delete current record?", "Delete Error!\n服务器：refused by fault injection"}));
        QCoreApplication::processEvents();
        // Events are processed first, so a removal that had slipped through would already show in
        // the row count.
        QCOMPARE(table->rowCount(), 2);
    }
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    DialogScript script;
    select(form, {601, 602});
    form.delTtsClicked();
    QCOMPARE(script.messages,
             QStringList({"Delete current record?", "Terminal can not be removed without offline!"}));
    QTRY_COMPARE(table->rowCount(), 1);
    QCOMPARE(form.rowOf(602), -1);
}

QTEST_MAIN(TestTtsScreen)
#include "tst_tts_screen.moc"
