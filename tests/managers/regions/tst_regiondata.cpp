/*
 * Checks the broadcast-region cache in two layers: OvRegionManage turns server text into region
 * rows and builds request texts, and OvRegionListMgr holds the rows and emits signals. The first
 * tests feed the manager's onOk, onNotify and onDelete directly through the manager that the
 * OvManageCenter holds, with no server. The last three run list.send against a FamilyPeer whose
 * reply for each packet type is scripted before the call. Across these tests the cache changes on
 * an agreed answer, a list or a push, stays put on a refused edit, and is refilled from a fresh
 * list when an answer never comes.
 */
#include "FamilyPeer.h"
#include "TestWaits.h"
#include "managers/regions/OvRegionListMgr.h"
#include "managers/regions/OvRegionManage.h"

#include <QtTest>

#include <atomic>
#include <thread>

namespace {

// Collects ids in cache order, so the comparisons also check that updates keep rows in place and
// that new rows are appended.
QList<int> ids(const OvRegionListMgr &list)
{
    QList<int> out;
    for (const OvRegion &r : list.regionList())
        out.append(r.id);
    return out;
}

// Copies memberIds() into a QList<int> so it compares against a QList literal.
QList<int> memberIds(const OvRegion &r)
{
    QList<int> out;
    for (const int id : r.memberIds())
        out.append(id);
    return out;
}

// Builds a region for the edit tests, with members set through setMemberIds.
OvRegion region(int id, const QByteArray &name, const std::vector<int> &members)
{
    OvRegion r;
    r.id = id;
    r.name = name;
    r.setMemberIds(members);
    return r;
}

// Takes the manager that the centre itself holds in RegionSlot; a null result means that slot
// holds no OvRegionManage.
OvRegionManage *manageOf(OvManageCenter &centre)
{
    return dynamic_cast<OvRegionManage *>(centre.manager(OvManageCenter::RegionSlot));
}

// Two rows with string ids: region 3, whose space-separated terminalId gives members 1, 201 and
// 301, and region 12, whose empty terminalId must give no members.
const QByteArray kTwoRegions =
    R"([{"regionId":"3","name":"A","terminalId":"1 201 301"},{"regionId":"12","name":"B","terminalId":""}])";

}  // namespace

// The broadcast regions: rows, request texts, the cache from the manager's
// events, and the edits against a scripted server.
class TestRegionData : public QObject
{
    Q_OBJECT
private slots:
    void rows();
    void requestTexts_data();
    void requestTexts();
    void eventsChangeTheCache();
    void snapshotWhileTheListIsReplaced();
    void refusedEditsLeaveTheCache_data();
    void refusedEditsLeaveTheCache();
    void timedOutEditFetchesTheListAgain();
    void agreedEditsChangeTheCache();
};

void TestRegionData::rows()
{
    std::vector<OvRegion> list;
    QVERIFY(OvRegionManage::parseRows(kTwoRegions, list));
    QCOMPARE(int(list.size()), 2);
    QCOMPARE(list[0].id, 3);
    QCOMPARE(memberIds(list[0]), QList<int>({1, 201, 301}));
    QVERIFY(list[1].members.empty());
    // Text that is not JSON makes parseRows return false and leaves the vector as it was, so the
    // two rows from the first parse are still there.
    QVERIFY(!OvRegionManage::parseRows("not json", list));
    QCOMPARE(int(list.size()), 2);
}

void TestRegionData::requestTexts_data()
{
    QTest::addColumn<int>("action");  // 0: the list
    QTest::addColumn<QByteArray>("text");
    // Content-Length is the body's byte count: "select * from region" is 20 characters.
    QTest::newRow("list")
        << 0
        << QByteArray("GET DBP/1.0\r\nCSeq: 7\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: RegionList\r\n"
                      "Content-Length:20\r\n\r\nselect * from region");
    // The three bodies differ only in Action. Their 68 bytes include the trailing newline: the 54
    // of the del body in agreedEditsChangeTheCache, plus 5 because the name here is six bytes
    // instead of "B", plus 9 for "4 201 301" instead of an empty TerminalId.
    QTest::newRow("add")
        << int(EditAction::Add)
        << QByteArray("POST DBP/1.0\r\nCSeq: 7\r\nPacket-Type:BroadRegion\r\nContent-Length:68\r\n\r\n"
                      "{\"Action\":\"Add\",\"Id\":\"15\",\"Name\":\"\xe6\x93\x8d\xe5\x9c\xba\","
                      "\"TerminalId\":\"4 201 301\"}\n");
    QTest::newRow("mod")
        << int(EditAction::Mod)
        << QByteArray("POST DBP/1.0\r\nCSeq: 7\r\nPacket-Type:BroadRegion\r\nContent-Length:68\r\n\r\n"
                      "{\"Action\":\"Mod\",\"Id\":\"15\",\"Name\":\"\xe6\x93\x8d\xe5\x9c\xba\","
                      "\"TerminalId\":\"4 201 301\"}\n");
    QTest::newRow("del")
        << int(EditAction::Del)
        << QByteArray("POST DBP/1.0\r\nCSeq: 7\r\nPacket-Type:BroadRegion\r\nContent-Length:68\r\n\r\n"
                      "{\"Action\":\"Del\",\"Id\":\"15\",\"Name\":\"\xe6\x93\x8d\xe5\x9c\xba\","
                      "\"TerminalId\":\"4 201 301\"}\n");
}

void TestRegionData::requestTexts()
{
    QFETCH(int, action);
    QFETCH(QByteArray, text);
    OvRegionManage manage;
    // Row 0 goes to buildList and the other rows cast the column back to EditAction; the members
    // go out joined by spaces, as "4 201 301".
    const QByteArray built = action == 0
        ? manage.buildList(7)
        : manage.buildEdit(7, region(15, "操场", {4, 201, 301}), EditAction(action));
    QCOMPARE(built, text);
}

void TestRegionData::eventsChangeTheCache()
{
    OvManageCenter centre;
    OvRegionListMgr list(&centre);
    OvRegionManage *manage = manageOf(centre);
    QVERIFY(manage);
    QCOMPARE(manage->familyKey(), QByteArray("Region"));
    QSignalSpy got(&list, &OvRegionListMgr::gotRegionList);
    QSignalSpy changed(&list, &OvRegionListMgr::regionChanged);
    QSignalSpy deleted(&list, &OvRegionListMgr::regionDeleted);

    // A ListCode answer replaces the cache; maxRegionId is the largest id, 12, not the row count.
    manage->onOk(OvRegionManage::ListCode, kTwoRegions);
    QCOMPARE(ids(list), QList<int>({3, 12}));
    QCOMPARE(list.maxRegionId(), 12);
    // A pushed row of a known region overwrites it in place; a new one is appended.
    QVERIFY(
        manage->onNotify("SqlConfig_region",
                         R"([{"regionId":"3","name":"A2","terminalId":"2"},{"regionId":"20","name":"C"}])"));
    // onNotify returns false for a table that is not the region table, and the cache is left
    // alone.
    QVERIFY(!manage->onNotify("SqlConfig_ipamp", "[]"));
    QCOMPARE(ids(list), QList<int>({3, 12, 20}));
    OvRegion three;
    QVERIFY(list.findRegion(3, three));
    QCOMPARE(three.name, QByteArray("A2"));
    QCOMPARE(memberIds(three), QList<int>({2}));

    // A server DELETE of another family, or of a region never listed, changes nothing.
    manage->onDelete("MicGroup", 12);
    // onDelete acts only when the family key matches "Region", the key checked above, and then
    // only when the id is cached.
    manage->onDelete("Region", 99);
    QCOMPARE(ids(list), QList<int>({3, 12, 20}));
    QVERIFY(!list.findRegion(99, three));
    manage->onDelete("Region", 12);
    QCOMPARE(ids(list), QList<int>({3, 20}));
    // QTRY_COMPARE spins the event loop, so the test passes whether regionDeleted is emitted
    // directly or queued.
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), 12);

    // An empty list is a list: no regions are left.
    manage->onOk(OvRegionManage::ListCode, "[]");
    QVERIFY(ids(list).isEmpty());
    QCOMPARE(list.maxRegionId(), 0);
    // The broken list emits nothing and leaves the empty cache. got therefore counts 2, the first
    // list and the empty one, and changed counts 2, the pushed rows for 3 and 20.
    manage->onOk(OvRegionManage::ListCode, "{broken");
    QTRY_COMPARE(got.count(), 2);
    QCOMPARE(changed.count(), 2);
}

void TestRegionData::snapshotWhileTheListIsReplaced()
{
    OvManageCenter centre;
    OvRegionListMgr list(&centre);
    OvRegionManage *manage = manageOf(centre);
    const QByteArray three = R"([{"regionId":"1"},{"regionId":"2"},{"regionId":"3"}])";
    const QByteArray one = R"([{"regionId":"9","terminalId":"1 2 3"}])";
    std::atomic<bool> stop{false};
    // The receive thread's part: lists replacing the cache over and over.
    std::thread receiver([&] {
        for (int i = 0; !stop.load(); ++i)
            manage->onOk(OvRegionManage::ListCode, i % 2 ? three : one);
    });
    bool consistent = true;
    for (int i = 0; i < 2000 && consistent; ++i) {
        const std::vector<OvRegion> snapshot = list.regionList();
        // Only a whole list passes: empty before the first answer, the three rows ending in id 3,
        // or the single row with three members. A snapshot mixing both lists fails, and the loop
        // stops at 2000 tries or at the first failure.
        consistent = snapshot.empty() || (snapshot.size() == 3 && snapshot[2].id == 3)
            || (snapshot.size() == 1 && snapshot[0].members.size() == 3);
    }
    // The receiver checks stop on each pass, so it must be set before join or join never returns.
    stop.store(true);
    receiver.join();
    QVERIFY(consistent);
}

void TestRegionData::refusedEditsLeaveTheCache_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("id");
    // Add uses the unknown id 15, while mod and del target the cached 3, so an applied edit would
    // show as a new 15 or a renamed or missing 3.
    QTest::newRow("add") << int(EditAction::Add) << 15;
    QTest::newRow("mod") << int(EditAction::Mod) << 3;
    QTest::newRow("del") << int(EditAction::Del) << 3;
}

void TestRegionData::refusedEditsLeaveTheCache()
{
    QFETCH(int, action);
    QFETCH(int, id);
    FamilyPeer peer;
    QVERIFY(peer.loggedIn);
    peer.setReply("SqlConfig", ScriptedPeer::Reply::Ok, kTwoRegions);
    peer.setReply("BroadRegion", ScriptedPeer::Reply::Failed, "refused");
    // The list is loaded by the time the constructor returns: the ids are compared at once,
    // without waiting.
    OvRegionListMgr list(peer.centre.get());
    QCOMPARE(ids(list), QList<int>({3, 12}));
    QSignalSpy changed(&list, &OvRegionListMgr::regionChanged);
    QSignalSpy deleted(&list, &OvRegionListMgr::regionDeleted);
    // A refused edit returns 1.
    QCOMPARE(list.send(region(id, "X", {9}), EditAction(action)), 1);
    QCOMPARE(ids(list), QList<int>({3, 12}));
    OvRegion three;
    QVERIFY(list.findRegion(3, three));
    QCOMPARE(three.name, QByteArray("A"));
    // Runs queued events so that a late regionChanged or regionDeleted would still be counted.
    QVERIFY(testwaits::drainQueued());
    QCOMPARE(changed.count() + deleted.count(), 0);
    // One SqlConfig request, the constructor's, means a refusal does not fetch the list again.
    QCOMPARE(peer.countOf("SqlConfig"), 1);
    peer.stop();
}

void TestRegionData::timedOutEditFetchesTheListAgain()
{
    FamilyPeer peer;
    QVERIFY(peer.loggedIn);
    peer.setReply("SqlConfig", ScriptedPeer::Reply::Ok, kTwoRegions);
    OvRegionListMgr list(peer.centre.get());
    // The server took the removal but its answer never came: the list it
    // gives next is the truth, and the page follows it.
    peer.setReply("BroadRegion", ScriptedPeer::Reply::Silent);
    peer.setReply("SqlConfig", ScriptedPeer::Reply::Ok, R"([{"regionId":"3","name":"A","terminalId":"1"}])");
    // Delivers the first list's gotRegionList before the spy exists, so got counts only the
    // refetch.
    QCoreApplication::processEvents();  // the first list's signal
    QSignalSpy got(&list, &OvRegionListMgr::gotRegionList);
    // 3 means no answer came. send then fetches the list, the second SqlConfig request, and the
    // cache takes the server's list without 12.
    QCOMPARE(list.send(region(12, "B", {}), EditAction::Del), 3);
    QCOMPARE(peer.countOf("SqlConfig"), 2);
    QCOMPARE(ids(list), QList<int>({3}));
    QTRY_COMPARE(got.count(), 1);
    peer.stop();
}

void TestRegionData::agreedEditsChangeTheCache()
{
    FamilyPeer peer;
    QVERIFY(peer.loggedIn);
    peer.setReply("SqlConfig", ScriptedPeer::Reply::Ok, kTwoRegions);
    OvRegionListMgr list(peer.centre.get());
    QSignalSpy changed(&list, &OvRegionListMgr::regionChanged);
    QSignalSpy deleted(&list, &OvRegionListMgr::regionDeleted);
    QCOMPARE(list.send(region(15, "New", {4}), EditAction::Add), 0);
    QCOMPARE(list.send(region(3, "Renamed", {1, 201}), EditAction::Mod), 0);
    QCOMPARE(list.send(region(12, "B", {}), EditAction::Del), 0);
    // Each agreed edit returns 0; 15 is appended after 3 and 12 is removed, which leaves {3, 15}.
    QCOMPARE(ids(list), QList<int>({3, 15}));
    OvRegion three;
    QVERIFY(list.findRegion(3, three));
    QCOMPARE(three.name, QByteArray("Renamed"));
    QTRY_COMPARE(changed.count(), 2);
    QTRY_COMPARE(deleted.count(), 1);
    // The CSeq is read back from the request itself because it depends on how many requests went
    // before. The 54 bytes are the body including its newline.
    QCOMPARE(peer.requests().last(),
             QByteArray("POST DBP/1.0\r\nCSeq: ")
                 + QByteArray::number(ScriptedPeer::cseqOf(peer.requests().last()))
                 + "\r\nPacket-Type:BroadRegion\r\nContent-Length:54\r\n\r\n"
                   "{\"Action\":\"Del\",\"Id\":\"12\",\"Name\":\"B\",\"TerminalId\":\"\"}\n");
    peer.stop();
}

QTEST_MAIN(TestRegionData)
#include "tst_regiondata.moc"
