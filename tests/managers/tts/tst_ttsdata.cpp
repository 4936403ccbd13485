/*
 * Tests the TTS box list that OvTtsListMgr keeps on top of OvTtsManage. rowNames checks row
 * parsing on its own. cacheKeepsTheReceivedOrder calls the manager's handlers directly, with no
 * server, and watches the list and its three signals. The last two tests run rename and remove
 * against a FamilyPeer whose scripted server agrees, refuses, stays silent or drops the
 * connection. An edit must change the list only when the server agrees; a failed edit must leave
 * both the list and its signals untouched.
 */
#include "FamilyPeer.h"
#include "TestWaits.h"
#include "managers/tts/OvTtsListMgr.h"
#include "managers/tts/OvTtsManage.h"

#include <QtTest>

namespace {

// Flattens a copy of the list into ids, so order can be checked with a single QCOMPARE.
QList<int> ids(const OvTtsListMgr &list)
{
    QList<int> out;
    for (const OvTts &t : list.copyList())
        out.append(t.id);
    return out;
}

}  // namespace

// The TTS boxes: rows and the cache from the manager's events (no server),
// and the edits against a scripted server.
class TestTtsData : public QObject
{
    Q_OBJECT
private slots:
    void rowNames_data();
    void rowNames();
    void cacheKeepsTheReceivedOrder();
    void failedEditsLeaveTheList_data();
    void failedEditsLeaveTheList();
    void agreedEditsChangeTheList();
};

void TestTtsData::rowNames_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("name");
    // An empty name becomes the id text as written, leading zero included.
    QTest::newRow("empty name") << QByteArray(R"({"terminalId":"0601","name":""})") << QByteArray("0601");
    QTest::newRow("named") << QByteArray(R"({"terminalId":"601","name":"Box"})") << QByteArray("Box");
}

void TestTtsData::rowNames()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, name);
    std::vector<OvTts> rows;
    QVERIFY(OvTtsManage::parseRows("[" + row + "]", rows));
    QCOMPARE(rows.at(0).name, name);
}

void TestTtsData::cacheKeepsTheReceivedOrder()
{
    OvManageCenter centre;
    OvTtsListMgr list(&centre);
    // Takes the TTS manager the centre holds, so its handlers can be called the way replies would
    // call them.
    auto *manage = dynamic_cast<OvTtsManage *>(centre.manager(OvManageCenter::TtsSlot));
    QSignalSpy got(&list, &OvTtsListMgr::gotTTsList);
    QSignalSpy changed(&list, &OvTtsListMgr::TTsChanged);
    QSignalSpy deleted(&list, &OvTtsListMgr::TTsDeleted);

    // An empty list raises no gotTTsList, as the count of 0 after draining the queue shows.
    manage->onOk(254, "[]");
    QVERIFY(testwaits::drainQueued());
    QCOMPARE(got.count(), 0);
    manage->onOk(254, R"([{"terminalId":"602"},{"terminalId":"601"}])");
    // The notification updates 602 in place and appends 603 after the rows already held, which
    // gives 602, 601, 603.
    QVERIFY(manage->onNotify("SqlConfig_tts83", R"([{"terminalId":"602","name":"N"},{"terminalId":"603"}])"));
    QCOMPARE(ids(list), QList<int>({602, 601, 603}));
    QCOMPARE(list.findCopy(602)->name, QByteArray("N"));
    // A delete with an unknown id or with a kind other than "Tts" is ignored; only the third call
    // removes a row.
    manage->onDelete("Tts", 999);
    manage->onDelete("CAP", 601);
    manage->onDelete("Tts", 601);
    QCOMPARE(ids(list), QList<int>({602, 603}));
    // The deletion signal arrives through the event loop, hence QTRY; the other counts are checked
    // once it has arrived.
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(got.count(), 1);
    QCOMPARE(changed.count(), 2);
}

void TestTtsData::failedEditsLeaveTheList_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("result");
    // Each way of failing maps to the code that both rename and remove must return: refused 1,
    // timed out 3, closed 4. The -1 row marks the closed case, which has no scripted reply.
    QTest::newRow("refused") << int(ScriptedPeer::Reply::Failed) << 1;
    QTest::newRow("timed out") << int(ScriptedPeer::Reply::Silent) << 3;
    QTest::newRow("closed") << -1 << 4;
}

void TestTtsData::failedEditsLeaveTheList()
{
    QFETCH(int, reply);
    QFETCH(int, result);
    FamilyPeer peer;
    QVERIFY(peer.loggedIn);
    peer.setReply("SqlConfig", ScriptedPeer::Reply::Ok,
                  R"([{"terminalId":"602","name":"Box","type":"Tts"}])");
    OvTtsListMgr list(peer.centre.get());
    QVERIFY(list.findCopy(602));
    // In the closed case the peer drops the client, and the test waits up to 10 s for the centre
    // to notice before any edit is sent.
    if (reply < 0) {
        peer.peer->closeClient();
        QTRY_VERIFY_WITH_TIMEOUT(peer.centre->state() == ConnectionState::Closed, 10000);
    } else {
        peer.setReply("RemoveDevice", ScriptedPeer::Reply(reply));
        peer.setReply("TTs83Name", ScriptedPeer::Reply(reply));
    }
    QSignalSpy changed(&list, &OvTtsListMgr::TTsChanged);
    QSignalSpy deleted(&list, &OvTtsListMgr::TTsDeleted);
    // Edits a copy only; the list's own row must keep "Box" because the server did not agree.
    OvTts tts = *list.findCopy(602);
    tts.name = "Renamed";
    QCOMPARE(list.rename(tts), result);
    QCOMPARE(list.remove(tts), result);
    QCOMPARE(list.findCopy(602)->name, QByteArray("Box"));
    // Signals are counted only after queued events have run, so a late change or deletion signal
    // would still be caught.
    QVERIFY(testwaits::drainQueued());
    QCOMPARE(changed.count() + deleted.count(), 0);
    peer.stop();
}

void TestTtsData::agreedEditsChangeTheList()
{
    FamilyPeer peer;
    QVERIFY(peer.loggedIn);
    peer.setReply("SqlConfig", ScriptedPeer::Reply::Ok,
                  R"([{"terminalId":"602","name":"Box","type":"Tts"}])");
    OvTtsListMgr list(peer.centre.get());
    QSignalSpy deleted(&list, &OvTtsListMgr::TTsDeleted);
    OvTts tts = *list.findCopy(602);
    tts.name = "Renamed";
    // An agreed rename shows in the list as soon as rename returns.
    QCOMPARE(list.rename(tts), 0);
    QCOMPARE(list.findCopy(602)->name, QByteArray("Renamed"));
    QCOMPARE(list.remove(tts), 0);
    QVERIFY(!list.findCopy(602));
    // remove has already dropped the row; the deletion signal follows later through the event
    // loop.
    QVERIFY(deleted.wait());
    peer.stop();
}

QTEST_MAIN(TestTtsData)
#include "tst_ttsdata.moc"
