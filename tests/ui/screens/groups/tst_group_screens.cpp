/*
 * Drives the microphone-group and region pages and their edit dialogs under Qt Test, some cases on
 * hand-built terminal lists and most against a simulator reached through the real manage centre
 * and list managers. init starts a fresh simulator, logs in, waits for the terminal probe, fetches
 * the player and microphone lists and builds every manager, and cleanup tears them down in
 * reverse. Small helpers read a table column, find a row by the id in column 1 and tick picker
 * rows by id. Dialogs the pages open are answered by a DialogScript callback that fills fields and
 * presses OK, and the shown messages it collects are compared with the expected texts.
 */
#include "ScreenTestSupport.h"
#include "framework/MemberPickTable.h"
#include "framework/OvTermTbCtrl.h"
#include "framework/TableComfort.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/regions/OvRegionListMgr.h"
#include "managers/regions/OvRegionManage.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "protocol/OvManageCenter.h"
#include "screens/groups/OvMicGroupEditDialog.h"
#include "screens/groups/OvMicGroupInfoForm.h"
#include "screens/regions/OvRegionEditDialog.h"
#include "screens/regions/OvRegionMgrForm.h"
#include "view/ViewRegistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Returns the text of column col for every row, top to bottom; every row must hold an item in that
// column, because a missing item is dereferenced.
QStringList column(const QTableWidget *table, int col)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, col)->text();
    return out;
}

// Column 1 of these tables holds the record id as text; the first row whose text parses to id
// wins, and -1 means no row matched.
int rowOfId(const QTableWidget *table, int id)
{
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 1)->text().toInt() == id)
            return row;
    }
    return -1;
}

// Ticks or clears a picker row by its id rather than its position, so the tests do not depend on
// the table's order.
void setChecked(MemberPickTable &picker, int id, bool on)
{
    QTableWidget *table = picker.table();
    const int row = rowOfId(table, id);
    // A failed lookup is reported with the id as its message and returns from this helper only.
    QVERIFY2(row >= 0, qPrintable(QString::number(id)));
    // Column 0 carries the check box that the picker reads for its checked ids.
    table->item(row, 0)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Builds bare terminals named after their id, for dialogs shown without a server; for example
// {201} gives one terminal with id 201 named "T201".
std::vector<OvBaseTerminal> terminals(std::initializer_list<int> ids)
{
    std::vector<OvBaseTerminal> out;
    for (const int id : ids) {
        OvBaseTerminal t;
        t.id = id;
        t.name = "T" + QByteArray::number(id);
        out.push_back(t);
    }
    return out;
}

}  // namespace

// The group and region pages and their edit dialogs against the simulator's
// sample installation, through the real centre and list managers, offscreen.
// Every test starts its own simulator.
class TestGroupScreens : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void regionDialogSelectAllAndEmptyName();
    void memberFilterKeepsChecksAndSelectsShown_data();
    void memberFilterKeepsChecksAndSelectsShown();
    void groupDialogKeepsAnUnknownRule();
    void regionPageListsAndShowsMembers();
    void regionEditSavesTheSelection();
    void regionEditKeepsMembersNotListed();
    void regionRefusalKeepsTheTableAndSaysWhy();
    void regionDeleteOfSelectedRows();
    void serverDeleteRemovesTheRegionRow();
    void groupPageShowsRulesAndTimes();
    void serverDeleteRemovesTheGroupRow();
    void groupRenameKeepsTheRingOrder();
    void groupNewAndItsRefusal();
    void lateEditShowsTheServersRecord_data();
    void lateEditShowsTheServersRecord();

private:
    // Collects the players, the M26 list and, unless withM48 is false, the M48 list as the region
    // page sees them.
    RegionTerminals regionTerminals(bool withM48 = true) const;
    // Copies the microphone list under its lock, for the group page.
    std::vector<OvBaseTerminal> mics() const;
    // Selects the whole rows holding the given ids, adding each to the selection.
    void selectRows(QTableWidget *table, const QList<int> &ids);

    // A new simulator per test, so a fault or deletion in one test never reaches the next.
    std::unique_ptr<SimProcess> m_sim;
    // The centre the managers below talk through; the view registry is pointed at it for the
    // length of a test.
    std::unique_ptr<OvManageCenter> m_centre;
    std::unique_ptr<OvPlayTermListMgr> m_players;
    std::unique_ptr<OvM26ListMgr> m_m26;
    std::unique_ptr<OvM48ListMgr> m_m48;
    std::unique_ptr<OvMicListMgr> m_mics;
    std::unique_ptr<OvRegionListMgr> m_regions;
    std::unique_ptr<OvMicGroupListMgr> m_groups;
};

// The managers are made only after the login and the probe succeed, because several of them fetch
// from the server at once.
void TestGroupScreens::init()
{
    m_sim = std::make_unique<SimProcess>();
    // Fails the test with the simulator's own error text when it did not start.
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->errorString()));
    m_centre = std::make_unique<OvManageCenter>();
    // Registers the centre with the view registry before any page or manager is made.
    ViewRegistry::create(m_centre.get());
    // Connects to the simulator's DBP port on the loopback address.
    m_centre->setServerAddress(QStringLiteral("127.0.0.1"), m_sim->dbpPort());
    m_centre->setCredentials("admin", "admin");
    m_centre->startReceiveThread();
    // Waits up to 15 s for the login to finish on the receive thread.
    QTRY_VERIFY_WITH_TIMEOUT(m_centre->state() == ConnectionState::LoggedIn, 15000);
    OvTermTbCtrl probe;
    // Waits up to 10 s until a fresh OvTermTbCtrl reports permitted before any list is fetched.
    QTRY_VERIFY_WITH_TIMEOUT(probe.permitted(), 10000);
    m_players = std::make_unique<OvPlayTermListMgr>(m_centre.get());
    // fetchList returns 0 on success; the player list is read here, while the M26 and M48 lists
    // are left to regionTerminals, which checks whether they exist.
    QCOMPARE(m_players->fetchList(), 0);
    m_m26 = std::make_unique<OvM26ListMgr>(m_centre.get());
    m_m48 = std::make_unique<OvM48ListMgr>(m_centre.get());
    m_mics = std::make_unique<OvMicListMgr>(m_centre.get());
    // mics() copies the microphone list without checking that it exists, so it is fetched here
    // first.
    QCOMPARE(m_mics->fetchList(), 0);
    m_regions = std::make_unique<OvRegionListMgr>(m_centre.get());
    m_groups = std::make_unique<OvMicGroupListMgr>(m_centre.get());
}

// Runs after a failed init too, so the centre may be null here.
void TestGroupScreens::cleanup()
{
    if (m_centre)
        m_centre->stopReceiveThread();
    // The managers go in the reverse of their creation order, before the centre they hold.
    m_groups.reset();
    m_regions.reset();
    m_mics.reset();
    m_m48.reset();
    m_m26.reset();
    m_players.reset();
    // The registry is cleared before the centre it points at is destroyed.
    ViewRegistry::create(nullptr);
    m_centre.reset();
    // The simulator goes last, once nothing is connected to it.
    m_sim.reset();
}

RegionTerminals TestGroupScreens::regionTerminals(bool withM48) const
{
    RegionTerminals t;
    // An absent snapshot yields no players rather than a failure.
    for (const OvTerminal &p : m_players->snapshot().value_or(std::vector<OvTerminal>()))
        t.players.push_back(p);
    {
        const auto locked = m_m26->lockList();
        // A list that was never had gives an empty M26 part.
        if (locked.exists())
            t.m26.assign(locked.records().begin(), locked.records().end());
    }
    // withM48 false stands for an M48 list that could not be read, as
    // regionEditKeepsMembersNotListed needs.
    if (withM48) {
        const auto locked = m_m48->lockList();
        if (locked.exists())
            t.m48.assign(locked.records().begin(), locked.records().end());
    }
    return t;
}

std::vector<OvBaseTerminal> TestGroupScreens::mics() const
{
    const auto locked = m_mics->lockList();
    return std::vector<OvBaseTerminal>(locked.records().begin(), locked.records().end());
}

// The last id given also becomes the current cell.
void TestGroupScreens::selectRows(QTableWidget *table, const QList<int> &ids)
{
    // Clearing first means only the listed ids end up selected.
    table->clearSelection();
    for (const int id : ids) {
        const int row = rowOfId(table, id);
        QVERIFY2(row >= 0, qPrintable(QString::number(id)));
        // Select together with Rows adds the whole row to the selection instead of replacing it.
        table->setCurrentCell(row, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

// Runs the region dialog alone, on three players, one M26 and one M48 terminal, with region 5
// already holding member 2.
void TestGroupScreens::regionDialogSelectAllAndEmptyName()
{
    DialogScript script;
    RegionTerminals t;
    t.players = terminals({1, 2, 3});
    t.m26 = terminals({201});
    t.m48 = terminals({301});
    OvRegion region;
    region.id = 5;
    region.name = "Old";
    region.setMemberIds({2});
    // The dialog is built for an existing region; the group test below shows that a true flag
    // opens it as a new record.
    OvRegionEditDialog dialog(region, false, t, nullptr);
    QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("Old"));
    QCOMPARE(dialog.nameEdit()->maxLength(), 32);
    // The picker lists the players, then the M26, then the M48 terminals, each in the order given.
    QCOMPARE(column(dialog.picker().table(), 1), QStringList({"1", "2", "3", "201", "301"}));
    // Only the region's existing member starts checked.
    QCOMPARE(dialog.picker().checkedIds(), std::vector<int>({2}));

    dialog.nameEdit()->clear();
    // An empty name is refused with a message, and the dialog result stays Rejected.
    dialog.slot_ok_clicked();
    QCOMPARE(script.messages, QStringList({"The name cannot be empty!"}));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // A non-ASCII name is accepted, and the edit limits names to 32 characters.
    dialog.nameEdit()->setText(QStringLiteral("全部"));
    dialog.selectAllBox()->setChecked(true);
    // Select-all checks every row, in table order.
    QCOMPARE(dialog.picker().checkedIds(), std::vector<int>({1, 2, 3, 201, 301}));
    dialog.slot_ok_clicked();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The name is kept as UTF-8 bytes.
    QCOMPARE(dialog.region().name, QByteArray("全部"));
    // The old member first, the new ones in table order, with their names.
    QCOMPARE(dialog.region().memberIds(), std::vector<int>({2, 1, 3, 201, 301}));
    // Members carry the names of their terminals: the fifth member, 301, is "T301".
    QCOMPARE(dialog.region().members.at(4).name, QByteArray("T301"));
}

// Each row names a filter text and the ids the table still shows, in table order.
void TestGroupScreens::memberFilterKeepsChecksAndSelectsShown_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");  // ids, table order

    // An empty filter shows the players 1, 2 and 23 and then the M48 terminal 301.
    QTest::newRow("nothing typed") << QString() << QStringList({"1", "2", "23", "301"});
    // The name match ignores case: "LOBBY" finds the player named "Lobby".
    QTest::newRow("name, any case") << QStringLiteral("LOBBY") << QStringList({"2"});
    QTest::newRow("Chinese name") << QStringLiteral("走廊") << QStringList({"301"});
    QTest::newRow("id") << QStringLiteral("23") << QStringList({"23"});
    QTest::newRow("IP prefix") << QStringLiteral("10.0.0.") << QStringList({"1", "2"});
    // A text that matches nothing hides every row.
    QTest::newRow("no row") << QStringLiteral("xyz") << QStringList();
}

// Checks that the picker's filter hides rows without unchecking them and that select-all then adds
// only the rows left visible.
void TestGroupScreens::memberFilterKeepsChecksAndSelectsShown()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    RegionTerminals t;
    t.players = terminals({1, 2, 23});
    // Each terminal gets its own name and address, so every filter row hits a different field.
    t.players[0].name = "大厅";
    t.players[0].ip = "10.0.0.11";
    t.players[1].name = "Lobby";
    t.players[1].ip = "10.0.0.12";
    t.players[2].name = "Hall B";
    t.players[2].ip = "10.0.1.5";
    t.m48 = terminals({301});
    t.m48[0].name = "走廊";
    t.m48[0].ip = "192.168.3.1";
    OvRegion region;
    region.id = 5;
    region.name = "R";
    // Members 1 and 301 start checked whatever the filter later hides.
    region.setMemberIds({1, 301});
    OvRegionEditDialog dialog(region, false, t, nullptr);
    QTableWidget *table = dialog.picker().table();
    // TableComfort::of returns the helper attached to the picker's table, which owns the filter
    // field.
    TableComfort *comfort = TableComfort::of(table);
    QVERIFY(comfort);
    QVERIFY(!comfort->filterField()->isHidden());
    QCOMPARE(comfort->filterField()->placeholderText(), QStringLiteral("筛选…"));

    comfort->setFilterText(filter);
    // The filter text takes effect only once applyPending runs.
    comfort->applyPending();
    QStringList visible;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->isRowHidden(row))
            visible << table->item(row, 1)->text();
    }
    QCOMPARE(visible, shown);
    // Hidden members stay checked; select-all adds only the rows shown.
    QCOMPARE(dialog.picker().checkedIds(), std::vector<int>({1, 301}));
    dialog.selectAllBox()->setChecked(true);
    std::vector<int> expected;
    // Worked case: with "LOBBY" only 2 is shown, so select-all adds 2 and the result is 1, 2, 301;
    // with "xyz" nothing is added and it stays 1, 301.
    for (const int id : {1, 2, 23, 301}) {
        if (id == 1 || id == 301 || shown.contains(QString::number(id)))
            expected.push_back(id);
    }
    // Clearing the filter shows every row again, so checkedIds reads the whole table in table
    // order.
    comfort->setFilterText(QString());
    comfort->applyPending();
    for (int row = 0; row < table->rowCount(); ++row)
        QVERIFY(!table->isRowHidden(row));
    QCOMPARE(dialog.picker().checkedIds(), expected);
}

// Gives the group dialog a stored rule value, 9, that none of the rule box's choices select, and
// checks it survives an untouched OK.
void TestGroupScreens::groupDialogKeepsAnUnknownRule()
{
    DialogScript script;
    MicGroup g;
    g.id = 3;
    g.name = "G";
    g.ringRule = 9;
    g.ringTime = 45;
    g.members = {104, 102};
    // Only 101 to 103 are listed, so member 104 cannot appear in the picker.
    OvMicGroupEditDialog dialog(g, false, terminals({101, 102, 103}), nullptr);
    // The rule box has five entries, the fifth reading "Fixed Order".
    QCOMPARE(dialog.ruleBox()->count(), 5);
    QCOMPARE(dialog.ruleBox()->itemText(4), QStringLiteral("Fixed Order"));
    QCOMPARE(dialog.ringTimeBox()->value(), 45);
    dialog.slot_ok_clicked();
    QCOMPARE(dialog.group().ringRule, 9);
    // 104 is no listed microphone: it stays, in front of 102.
    QCOMPARE(dialog.group().members, std::vector<int>({104, 102}));
    // Box index 2 stores rule value 3, so box positions and stored values differ.
    dialog.ruleBox()->setCurrentIndex(2);
    dialog.slot_ok_clicked();
    QCOMPARE(dialog.group().ringRule, 3);

    // A new group opens with a 60 s ring time and the first rule.
    OvMicGroupEditDialog fresh(MicGroup(), true, terminals({101}), nullptr);
    QCOMPARE(fresh.windowTitle(), QStringLiteral("Mic Group New"));
    QCOMPARE(fresh.ringTimeBox()->value(), 60);
    QCOMPARE(fresh.ruleBox()->currentIndex(), 0);
}

// The region page over the simulator's four sample regions, with the member table following clicks
// and arrow keys.
void TestGroupScreens::regionPageListsAndShowsMembers()
{
    OvRegionMgrForm form(*m_regions, [this] { return regionTerminals(); });
    form.resize(1200, 700);
    form.show();
    // Each region went in on top: the cache shows reversed.
    QCOMPARE(column(form.regionTable(), 1), QStringList({"4", "3", "2", "1"}));
    // Column 0 keeps the region id under Qt::UserRole: row 1 holds region 3.
    QCOMPARE(form.regionTable()->item(1, 0)->data(Qt::UserRole).toInt(), 3);
    // Region 3 holds 13 14 301 201: the M48 members, then the M26, then the
    // players, each in member order.
    form.widget_item_clicked(form.regionTable()->item(1, 0));
    QCOMPARE(column(form.memberTable(), 0),
             QStringList({QStringLiteral("大厅LED对讲"), QStringLiteral("一号楼求助点"),
                          QStringLiteral("宿舍A栋"), QStringLiteral("Dormitory B")}));
    // Region 4 has no members, so its member table is empty.
    form.widget_item_clicked(form.regionTable()->item(0, 0));
    QCOMPARE(form.memberTable()->rowCount(), 0);

    // Arrow keys on the list: the members follow the current row.
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.regionTable()->setFocus();
    form.regionTable()->setCurrentCell(0, 0);
    QTest::keyClick(form.regionTable(), Qt::Key_Down);
    // Down from region 4 moves to region 3, whose four members show; Up returns to the empty
    // region 4.
    QCOMPARE(form.regionTable()->currentRow(), 1);
    QCOMPARE(form.memberTable()->rowCount(), 4);
    QTest::keyClick(form.regionTable(), Qt::Key_Up);
    QCOMPARE(form.memberTable()->rowCount(), 0);
}

// Renames region 1 and changes its members through the edit dialog, then reads the region back
// from the server.
void TestGroupScreens::regionEditSavesTheSelection()
{
    DialogScript script;
    OvRegionMgrForm form(*m_regions, [this] { return regionTerminals(); });
    form.show();
    // The page needs a current row for edit to open its dialog.
    const int row = rowOfId(form.regionTable(), 1);
    form.regionTable()->setCurrentCell(row, 0);
    form.widget_item_clicked(form.regionTable()->item(row, 0));
    // The answer runs inside the page's edit call: it renames, drops member 2, adds 204 and
    // presses OK.
    script.answer = [](QDialog &d) {
        auto &dialog = dynamic_cast<OvRegionEditDialog &>(d);
        dialog.nameEdit()->setText(QStringLiteral("Teaching Block"));
        setChecked(dialog.picker(), 2, false);
        setChecked(dialog.picker(), 204, true);
        dialog.slot_ok_clicked();
        return dialog.result();
    };
    form.slot_edit_clicked();
    QVERIFY(script.messages.isEmpty());
    // The row changes only when the server's reply comes back, hence the retrying compare.
    QTRY_COMPARE(form.regionTable()->item(row, 0)->text(), QStringLiteral("Teaching Block"));
    // The member table of the current row follows.
    QCOMPARE(column(form.memberTable(), 0).value(0), QStringLiteral("Playground Call"));
    // Fetching again compares with what the server holds, not with the page's cache.
    QCOMPARE(m_regions->fetchList(), 0);
    OvRegion stored;
    QVERIFY(m_regions->findRegion(1, stored));
    // Member 2 is gone and 204 follows the members that were kept.
    QCOMPARE(stored.memberIds(), std::vector<int>({1, 3, 10001, 204}));
}

void TestGroupScreens::regionEditKeepsMembersNotListed()
{
    DialogScript script;
    // The M48 list could not be had: region 3's member 301 is not shown, and
    // a rename must not take it out of the region.
    OvRegionMgrForm form(*m_regions, [this] { return regionTerminals(false); });
    // Only the current cell is set; the page is neither shown nor clicked before the edit.
    form.regionTable()->setCurrentCell(rowOfId(form.regionTable(), 3), 0);
    script.answer = [](QDialog &d) {
        auto &dialog = dynamic_cast<OvRegionEditDialog &>(d);
        dialog.nameEdit()->setText(QStringLiteral("Dorms"));
        dialog.slot_ok_clicked();
        return dialog.result();
    };
    form.slot_edit_clicked();
    QVERIFY(script.messages.isEmpty());
    QCOMPARE(m_regions->fetchList(), 0);
    OvRegion stored;
    QVERIFY(m_regions->findRegion(3, stored));
    QCOMPARE(stored.name, QByteArray("Dorms"));
    // 301 keeps its place although the dialog never listed it.
    QCOMPARE(stored.memberIds(), std::vector<int>({13, 14, 301, 201}));
}

// With the simulator refusing region requests, add, edit and delete each show the server's reason
// and leave the table and the cache as they were.
void TestGroupScreens::regionRefusalKeepsTheTableAndSaysWhy()
{
    DialogScript script;
    // The fault stays on for the rest of this test; the next test has its own simulator.
    QVERIFY(m_sim->command("fault refuse BroadRegion").startsWith("ok"));
    OvRegionMgrForm form(*m_regions, [this] { return regionTerminals(); });
    script.answer = [](QDialog &d) {
        auto &dialog = dynamic_cast<OvRegionEditDialog &>(d);
        dialog.nameEdit()->setText(QStringLiteral("Refused"));
        dialog.slot_ok_clicked();
        return dialog.result();
    };
    form.slot_add_clicked();
    // The message joins the page's own heading with the server's reason on a second line.
    QCOMPARE(script.messages, QStringList({"Add Error!\n服务器：refused by fault injection"}));
    form.regionTable()->setCurrentCell(rowOfId(form.regionTable(), 2), 0);
    form.slot_edit_clicked();
    // The delete first asks to confirm, then reports the refusal.
    selectRows(form.regionTable(), {4});
    form.slot_delete_clicked();
    QCOMPARE(script.messages,
             QStringList({"Add Error!\n服务器：refused by fault injection",
                          "Edit Error!\n服务器：refused by fault injection", "Delete current record?",
                          "Delete Error!\n服务器：refused by fault injection"}));
    // Lets any queued update run before the checks, so a late change would show.
    QCoreApplication::processEvents();
    QCOMPARE(column(form.regionTable(), 1), QStringList({"4", "3", "2", "1"}));
    // Region 2 keeps its old name although the edit asked for "Refused".
    QCOMPARE(form.regionTable()->item(rowOfId(form.regionTable(), 2), 0)->text(),
             QStringLiteral("Sports Area"));
    QCOMPARE(int(m_regions->regionList().size()), 4);
}

// Three selected rows are deleted after one confirmation, leaving region 2.
void TestGroupScreens::regionDeleteOfSelectedRows()
{
    DialogScript script;
    OvRegionMgrForm form(*m_regions, [this] { return regionTerminals(); });
    selectRows(form.regionTable(), {1, 3, 4});
    form.slot_delete_clicked();
    QCOMPARE(script.messages, QStringList({"Delete current record?"}));
    QTRY_COMPARE(column(form.regionTable(), 1), QStringList({"2"}));
    QCOMPARE(m_regions->fetchList(), 0);
    QCOMPARE(int(m_regions->regionList().size()), 1);
}

// A deletion made on the server reaches the page through the receive path, not through the page's
// own request.
void TestGroupScreens::serverDeleteRemovesTheRegionRow()
{
    OvRegionMgrForm form(*m_regions, [this] { return regionTerminals(); });
    form.regionTable()->setCurrentCell(rowOfId(form.regionTable(), 3), 0);
    form.widget_item_clicked(form.regionTable()->item(rowOfId(form.regionTable(), 3), 0));
    // Region 3 is current and shows its four members before it is removed.
    QCOMPARE(form.memberTable()->rowCount(), 4);
    // Another console's removal: the simulator drops the record and sends
    // "DELETE", "Packet-Type:Region", "Id: 3" through the receive path.
    QCOMPARE(m_sim->command("delete region 3"), QStringLiteral("ok"));
    QTRY_COMPARE(column(form.regionTable(), 1), QStringList({"4", "2", "1"}));
    // The removed row was the current one, so its member table empties.
    QCOMPARE(form.memberTable()->rowCount(), 0);
    QCOMPARE(m_regions->fetchList(), 0);
    QCOMPARE(int(m_regions->regionList().size()), 3);
}

// The group page lists groups newest first, with the rule as text in column 2 and the ring time in
// seconds in column 3.
void TestGroupScreens::groupPageShowsRulesAndTimes()
{
    OvMicGroupInfoForm form(*m_groups, [this] { return mics(); });
    QCOMPARE(column(form.groupTable(), 1), QStringList({"3", "2", "1"}));
    QCOMPARE(column(form.groupTable(), 2), QStringList({"Answer Least First", "Fixed Order", "All Ring"}));
    QCOMPARE(column(form.groupTable(), 3), QStringList({"30 s", "45 s", "60 s"}));
    // Row 1 is group 2; its members show under their names.
    form.widget_item_clicked(form.groupTable()->item(1, 0));
    QCOMPARE(column(form.memberTable(), 0),
             QStringList({QStringLiteral("Security Desk"), QStringLiteral("Teacher Office"),
                          QStringLiteral("校长室话筒")}));

    // Arrow keys: the members follow the current row.
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.groupTable()->setFocus();
    form.groupTable()->setCurrentCell(1, 0);
    // The members of row 1 are kept, so the Up key can be checked to bring exactly them back.
    const QStringList second = column(form.memberTable(), 0);
    QTest::keyClick(form.groupTable(), Qt::Key_Down);
    QCOMPARE(form.groupTable()->currentRow(), 2);
    QVERIFY(column(form.memberTable(), 0) != second);
    QTest::keyClick(form.groupTable(), Qt::Key_Up);
    QCOMPARE(column(form.memberTable(), 0), second);
}

// Server-side group deletions remove their rows, and the member table of a removed current row
// empties.
void TestGroupScreens::serverDeleteRemovesTheGroupRow()
{
    OvMicGroupInfoForm form(*m_groups, [this] { return mics(); });
    const int row = rowOfId(form.groupTable(), 2);
    form.groupTable()->setCurrentCell(row, 0);
    form.widget_item_clicked(form.groupTable()->item(row, 0));
    QCOMPARE(form.memberTable()->rowCount(), 3);
    // "DELETE", "Packet-Type:MicGroup", "Id: 2", after the simulator removed it.
    QCOMPARE(m_sim->command("delete callservergroup 2"), QStringLiteral("ok"));
    QTRY_COMPARE(column(form.groupTable(), 1), QStringList({"3", "1"}));
    QCOMPARE(form.memberTable()->rowCount(), 0);
    // A DELETE for a group the page does not show leaves it as it is.
    QCOMPARE(m_sim->command("delete MicGroup 77"), QStringLiteral("ok"));
    QCOMPARE(m_sim->command("delete callservergroup 1"), QStringLiteral("ok"));
    QTRY_COMPARE(column(form.groupTable(), 1), QStringList({"3"}));
    QCOMPARE(m_groups->fetchList(), 0);
    QCOMPARE(int(m_groups->groupList().size()), 1);
}

// Renaming group 2 keeps its members and its ring rule, and the dialog shows those members
// checked.
void TestGroupScreens::groupRenameKeepsTheRingOrder()
{
    DialogScript script;
    OvMicGroupInfoForm form(*m_groups, [this] { return mics(); });
    form.groupTable()->setCurrentCell(rowOfId(form.groupTable(), 2), 0);
    std::vector<int> shownChecked;
    // The checked ids are captured while the dialog is open, before OK closes it.
    script.answer = [&shownChecked](QDialog &d) {
        auto &dialog = dynamic_cast<OvMicGroupEditDialog &>(d);
        shownChecked = dialog.picker().checkedIds();
        dialog.nameEdit()->setText(QStringLiteral("Guards"));
        dialog.slot_ok_clicked();
        return dialog.result();
    };
    form.slot_edit_clicked();
    QVERIFY(script.messages.isEmpty());
    // The members are checked, shown in the table's (descending id) order.
    QCOMPARE(shownChecked, std::vector<int>({105, 103, 101}));
    QTRY_COMPARE(form.groupTable()->item(rowOfId(form.groupTable(), 2), 0)->text(), QStringLiteral("Guards"));
    QCOMPARE(m_groups->fetchList(), 0);
    MicGroup stored;
    QVERIFY(m_groups->findGroup(2, stored));
    QCOMPARE(stored.members, std::vector<int>({105, 103, 101}));
    // The rule stays Fixed Order, as the rename left the rule box untouched.
    QCOMPARE(stored.ringRule, int(MicGroup::FixedOrder));
}

// Adds a group with chosen rule, time and members, then repeats the add with the server refusing
// it.
void TestGroupScreens::groupNewAndItsRefusal()
{
    DialogScript script;
    OvMicGroupInfoForm form(*m_groups, [this] { return mics(); });
    script.answer = [](QDialog &d) {
        auto &dialog = dynamic_cast<OvMicGroupEditDialog &>(d);
        dialog.nameEdit()->setText(QStringLiteral("Late Shift"));
        // Index 3 is shown on the page as "Talk Least First".
        dialog.ruleBox()->setCurrentIndex(3);
        dialog.ringTimeBox()->setValue(25);
        setChecked(dialog.picker(), 106, true);
        setChecked(dialog.picker(), 102, true);
        dialog.slot_ok_clicked();
        return dialog.result();
    };
    form.slot_add_clicked();
    QVERIFY(script.messages.isEmpty());
    // The new row appears once the server has answered, on top of the three sample groups.
    QTRY_COMPARE(form.groupTable()->rowCount(), 4);
    const int id = form.groupTable()->item(0, 1)->text().toInt();
    // The server chooses the new id; the test accepts anything from 4 to 13.
    QVERIFY2(id >= 4 && id <= 13, qPrintable(QString::number(id)));
    QCOMPARE(form.groupTable()->item(0, 2)->text(), QStringLiteral("Talk Least First"));
    QCOMPARE(m_groups->fetchList(), 0);
    MicGroup stored;
    QVERIFY(m_groups->findGroup(id, stored));
    QCOMPARE(stored.members, std::vector<int>({106, 102}));  // table order: the microphones by descending id
    QCOMPARE(stored.ringTime, 25);

    // The second add runs the same answer, but the server refuses it and no row is added.
    QVERIFY(m_sim->command("fault refuse CallService").startsWith("ok"));
    form.slot_add_clicked();
    QCOMPARE(script.messages, QStringList({"Add Error!\n服务器：refused by fault injection"}));
    QCoreApplication::processEvents();
    QCOMPARE(form.groupTable()->rowCount(), 4);
}

// Each row picks the page (regions or groups), whether to delete or rename, and the record it acts
// on.
void TestGroupScreens::lateEditShowsTheServersRecord_data()
{
    QTest::addColumn<bool>("regions");
    QTest::addColumn<bool>("remove");
    QTest::addColumn<int>("id");
    QTest::newRow("region renamed") << true << false << 2;
    QTest::newRow("region removed") << true << true << 4;
    QTest::newRow("group renamed") << false << false << 2;
    QTest::newRow("group removed") << false << true << 3;
}

// The server applies the edit but answers after the answer limit: the page
// says the outcome is unknown and then shows what the server holds.
void TestGroupScreens::lateEditShowsTheServersRecord()
{
    QFETCH(bool, regions);
    QFETCH(bool, remove);
    QFETCH(int, id);
    DialogScript script;
    // Both forms derive from MemberListPage, so the same steps run on either page.
    std::unique_ptr<MemberListPage> page;
    if (regions)
        page = std::make_unique<OvRegionMgrForm>(*m_regions, [this] { return regionTerminals(); });
    else
        page = std::make_unique<OvMicGroupInfoForm>(*m_groups, [this] { return mics(); });
    // The table is found by its object name, which differs between the two pages.
    auto *table = page->findChild<QTableWidget *>(regions ? "regionTable" : "groupTable");
    QVERIFY(table);
    QTRY_VERIFY(rowOfId(table, id) >= 0);
    // nameOf gives an empty string once the row is gone, so after a removal the stored name must
    // be empty too.
    const auto nameOf = [table](int wanted) {
        const int row = rowOfId(table, wanted);
        return row < 0 ? QString() : table->item(row, 0)->text();
    };
    // Handles either edit dialog; any other dialog is returned with its result untouched.
    script.answer = [](QDialog &d) {
        if (auto *region = dynamic_cast<OvRegionEditDialog *>(&d)) {
            region->nameEdit()->setText(QStringLiteral("Late Name"));
            region->slot_ok_clicked();
        } else if (auto *group = dynamic_cast<OvMicGroupEditDialog *>(&d)) {
            group->nameEdit()->setText(QStringLiteral("Late Name"));
            group->slot_ok_clicked();
        }
        return d.result();
    };
    // Makes the simulator's answer arrive after the page has stopped waiting for it.
    QVERIFY(m_sim->command("fault delay 3500").startsWith("ok"));
    if (remove) {
        selectRows(table, {id});
        page->slot_delete_clicked();
        // The confirmation comes first, then the page says the outcome is unknown.
        QCOMPARE(script.messages, QStringList({"Delete current record?", "服务器没有及时应答，结果未知"}));
        // The row goes only when the page has read the server's state again, which can take up to
        // 15 s here.
        QTRY_COMPARE_WITH_TIMEOUT(rowOfId(table, id), -1, 15000);
    } else {
        table->setCurrentCell(rowOfId(table, id), 0);
        page->slot_edit_clicked();
        QCOMPARE(script.messages, QStringList({"服务器没有及时应答，结果未知"}));
        QTRY_COMPARE_WITH_TIMEOUT(nameOf(id), QStringLiteral("Late Name"), 15000);
    }
    // The fault is cleared before the final read, so that read is answered in time.
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    // The page's row matches the server's record, read once more.
    QByteArray stored;
    bool found = false;
    if (regions) {
        QCOMPARE(m_regions->fetchList(), 0);
        OvRegion region;
        found = m_regions->findRegion(id, region);
        stored = region.name;
    } else {
        QCOMPARE(m_groups->fetchList(), 0);
        MicGroup group;
        found = m_groups->findGroup(id, group);
        stored = group.name;
    }
    // The record exists on the server exactly when it was not deleted.
    QCOMPARE(found, !remove);
    // The page's row and the server's record carry the same name.
    QCOMPARE(QString::fromUtf8(stored), nameOf(id));
}

QTEST_MAIN(TestGroupScreens)
#include "tst_group_screens.moc"
