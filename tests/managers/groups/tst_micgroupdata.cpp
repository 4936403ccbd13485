/*
 * Covers the microphone groups: row parsing, exact request texts, the cache as the manager's
 * events change it, and edits sent to a scripted server through FamilyPeer. The offline tests
 * drive OvMicGroupManage by hand with onOk, onNotify and onDelete. The peer tests set a canned
 * reply per packet type and check what send returns: 0 when agreed, 1 when refused, and 3 when the
 * edit's answer never came. They also check that the cache follows only what the server confirmed.
 */
#include "FamilyPeer.h"
#include "TestWaits.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/groups/OvMicGroupManage.h"

#include <QtTest>

namespace {

QList<int> ids(const OvMicGroupListMgr &list)
{
    QList<int> out;
    for (const MicGroup &g : list.groupList())
        out.append(g.id);
    return out;
}

// Builds a group with every field set, so each test states the whole record it sends.
MicGroup group(int id, const QByteArray &name, int rule, int ringTime, const std::vector<int> &members)
{
    MicGroup g;
    g.id = id;
    g.name = name;
    g.ringRule = rule;
    g.ringTime = ringTime;
    g.members = members;
    return g;
}

OvMicGroupManage *manageOf(OvManageCenter &centre)
{
    return dynamic_cast<OvMicGroupManage *>(centre.manager(OvManageCenter::MicGroupSlot));
}

// Group 1 lists its members as a space-separated terminalId string. Group 4 has an empty one,
// which must parse to no members.
const QByteArray kTwoGroups =
    R"([{"groupId":"1","name":"Duty","callWaitRule":"3","ringTime":"45","terminalId":"105 103 101"},)"
    R"({"groupId":"4","name":"Night","callWaitRule":"1","ringTime":"60","terminalId":""}])";

}  // namespace

// The microphone groups: rows, request texts, the cache from the manager's
// events, and the edits against a scripted server.
class TestMicGroupData : public QObject
{
    Q_OBJECT
private slots:
    void rows();
    void requestTexts_data();
    void requestTexts();
    void eventsChangeTheCache();
    void refusedEditsLeaveTheCache_data();
    void refusedEditsLeaveTheCache();
    void timedOutEditFetchesTheListAgain();
    void agreedEditsChangeTheCache();
};

void TestMicGroupData::rows()
{
    std::vector<MicGroup> list;
    QVERIFY(OvMicGroupManage::parseRows(kTwoGroups, list));
    QCOMPARE(int(list.size()), 2);
    QCOMPARE(list[0].id, 1);
    QCOMPARE(list[0].ringRule, 3);
    QCOMPARE(list[0].ringTime, 45);
    QCOMPARE(list[0].members, std::vector<int>({105, 103, 101}));
    QVERIFY(list[1].members.empty());
    // A default-built group has id -1 and a ring time of 60.
    QCOMPARE(MicGroup().id, -1);
    QCOMPARE(MicGroup().ringTime, 60);
}

void TestMicGroupData::requestTexts_data()
{
    QTest::addColumn<int>("action");  // 0: the list
    QTest::addColumn<QByteArray>("text");
    // Content-Length 29 is the length of "select * from callservergroup".
    QTest::newRow("list")
        << 0
        << QByteArray("GET DBP/1.0\r\nCSeq: 9\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: MicGroupList\r\n"
                      "Content-Length:29\r\n\r\nselect * from callservergroup");
    const QByteArray head =
        "POST DBP/1.0\r\nCSeq: 9\r\nPacket-Type:CallService\r\nContent-Length:102\r\n\r\n";
    // The three edit bodies differ only in the Action value, so Del also carries the whole group.
    // Keys are in alphabetical order, and FixedOrder is written as CallWaitRule 5.
    const QByteArray tail = "\",\"CallWaitRule\":\"5\",\"Id\":\"14\",\"Mic35Id\":\"105 103 101\","
                            "\"Name\":\"\xe5\xa4\x9c\xe7\x8f\xad\",\"RingTime\":\"45\"}\n";
    QTest::newRow("add") << int(EditAction::Add) << head + "{\"Action\":\"Add" + tail;
    QTest::newRow("mod") << int(EditAction::Mod) << head + "{\"Action\":\"Mod" + tail;
    QTest::newRow("del") << int(EditAction::Del) << head + "{\"Action\":\"Del" + tail;
}

void TestMicGroupData::requestTexts()
{
    QFETCH(int, action);
    QFETCH(QByteArray, text);
    OvMicGroupManage manage;
    // Action 0 selects the list request; any other value is cast to an EditAction.
    const QByteArray built = action == 0
        ? manage.buildList(9)
        : manage.buildEdit(9, group(14, "夜班", MicGroup::FixedOrder, 45, {105, 103, 101}),
                           EditAction(action));
    QCOMPARE(built, text);
}

void TestMicGroupData::eventsChangeTheCache()
{
    OvManageCenter centre;
    OvMicGroupListMgr list(&centre);
    OvMicGroupManage *manage = manageOf(centre);
    QVERIFY(manage);
    QCOMPARE(manage->familyKey(), QByteArray("MicGroup"));
    QSignalSpy got(&list, &OvMicGroupListMgr::gotGroupList);
    QSignalSpy changed(&list, &OvMicGroupListMgr::groupChanged);
    QSignalSpy deleted(&list, &OvMicGroupListMgr::groupDeleted);

    manage->onOk(OvMicGroupManage::ListCode, kTwoGroups);
    QCOMPARE(ids(list), QList<int>({1, 4}));
    // maxGroupId reports the highest cached id, here 4.
    QCOMPARE(list.maxGroupId(), 4);
    // The notification merges into the cached group 4, changing its name and rule.
    QVERIFY(manage->onNotify("SqlConfig_callservergroup",
                             R"([{"groupId":"4","name":"Late","callWaitRule":"5"}])"));
    MicGroup four;
    QVERIFY(list.findGroup(4, four));
    QCOMPARE(four.name, QByteArray("Late"));
    QCOMPARE(four.ringRule, 5);
    // A delete for another family, or for an id that is not cached, leaves the cache as it was.
    manage->onDelete("Region", 1);
    manage->onDelete("MicGroup", 77);
    QCOMPARE(ids(list), QList<int>({1, 4}));
    manage->onDelete("MicGroup", 1);
    QCOMPARE(ids(list), QList<int>({4}));
    QTRY_COMPARE(deleted.count(), 1);
    manage->onOk(OvMicGroupManage::ListCode, "[]");
    QVERIFY(ids(list).isEmpty());
    // With the cache empty, maxGroupId falls to 0.
    QCOMPARE(list.maxGroupId(), 0);
    // The two gotGroupList signals come from the two list answers, and the single groupChanged
    // comes from the notification; deletes and list answers add no groupChanged.
    QTRY_COMPARE(got.count(), 2);
    QCOMPARE(changed.count(), 1);
}

void TestMicGroupData::refusedEditsLeaveTheCache_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("id");
    QTest::newRow("add") << int(EditAction::Add) << 9;
    QTest::newRow("mod") << int(EditAction::Mod) << 1;
    QTest::newRow("del") << int(EditAction::Del) << 1;
}

void TestMicGroupData::refusedEditsLeaveTheCache()
{
    QFETCH(int, action);
    QFETCH(int, id);
    FamilyPeer peer;
    QVERIFY(peer.loggedIn);
    peer.setReply("SqlConfig", ScriptedPeer::Reply::Ok, kTwoGroups);
    // Every CallService edit is refused, while the list query still answers with the two groups.
    peer.setReply("CallService", ScriptedPeer::Reply::Failed, "refused");
    OvMicGroupListMgr list(peer.centre.get());
    QSignalSpy changed(&list, &OvMicGroupListMgr::groupChanged);
    QSignalSpy deleted(&list, &OvMicGroupListMgr::groupDeleted);
    // An Add of a new id, a Mod of group 1 and a Del of group 1 are each refused with 1.
    QCOMPARE(list.send(group(id, "X", 2, 30, {101}), EditAction(action)), 1);
    QCOMPARE(ids(list), QList<int>({1, 4}));
    MicGroup one;
    QVERIFY(list.findGroup(1, one));
    QCOMPARE(one.name, QByteArray("Duty"));
    // Queued signals are delivered before counting, so a change emitted late would still show.
    QVERIFY(testwaits::drainQueued());
    QCOMPARE(changed.count() + deleted.count(), 0);
    peer.stop();
}

void TestMicGroupData::timedOutEditFetchesTheListAgain()
{
    FamilyPeer peer;
    QVERIFY(peer.loggedIn);
    peer.setReply("SqlConfig", ScriptedPeer::Reply::Ok, kTwoGroups);
    OvMicGroupListMgr list(peer.centre.get());
    // The server added the group but its answer was lost.
    peer.setReply("CallService", ScriptedPeer::Reply::Silent);
    peer.setReply(
        "SqlConfig", ScriptedPeer::Reply::Ok,
        R"([{"groupId":"1","name":"Duty"},{"groupId":"4","name":"Night"},{"groupId":"9","name":"New"}])");
    // The edit returns 3 and the list is asked for a second time, so the cache takes group 9 from
    // the server's new list.
    QCOMPARE(list.send(group(9, "New", 1, 60, {}), EditAction::Add), 3);
    QCOMPARE(peer.countOf("SqlConfig"), 2);
    QCOMPARE(ids(list), QList<int>({1, 4, 9}));
    peer.stop();
}

void TestMicGroupData::agreedEditsChangeTheCache()
{
    FamilyPeer peer;
    QVERIFY(peer.loggedIn);
    peer.setReply("SqlConfig", ScriptedPeer::Reply::Ok, kTwoGroups);
    OvMicGroupListMgr list(peer.centre.get());
    QSignalSpy changed(&list, &OvMicGroupListMgr::groupChanged);
    QSignalSpy deleted(&list, &OvMicGroupListMgr::groupDeleted);
    // The canned list still holds only groups 1 and 4, so the ids 1 and 9 below show the agreed
    // edits were applied to the cache directly, not read back from a refetched list.
    QCOMPARE(list.send(group(9, "New", 2, 20, {102}), EditAction::Add), 0);
    QCOMPARE(list.send(group(1, "Duty", 5, 45, {101, 105}), EditAction::Mod), 0);
    QCOMPARE(list.send(group(4, "Night", 1, 60, {}), EditAction::Del), 0);
    QCOMPARE(ids(list), QList<int>({1, 9}));
    MicGroup one;
    QVERIFY(list.findGroup(1, one));
    QCOMPARE(one.members, std::vector<int>({101, 105}));
    // The add and the modify each raise groupChanged; the delete raises groupDeleted.
    QTRY_COMPARE(changed.count(), 2);
    QTRY_COMPARE(deleted.count(), 1);
    peer.stop();
}

QTEST_MAIN(TestMicGroupData)
#include "tst_micgroupdata.moc"
