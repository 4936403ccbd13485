/*
 * Tests M26 and M48 call-station edits against a FamilyPeer whose reply is set per request type.
 * Each test checks the result an edit returns and that the cache changes only after success. init
 * logs in and sets each SqlConfig answer just before the matching list manager is built, so each
 * manager receives its own list. cleanup stops the peer before destroying the managers and then
 * the peer. The results seen are 0 on success, 1 when refused, 3 when no answer comes and 4 once
 * the connection is closed.
 */
#include "FamilyPeer.h"
#include "TestWaits.h"
#include "managers/callstations/ButtonCallRecords.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"

#include <QtTest>

// The call stations' edits against a scripted server: the result of every
// request is the server's, and the cache changes only when it agreed.
class TestCallStationEdits : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void failedEditsLeaveTheCache_data();
    void failedEditsLeaveTheCache();
    void agreedEditsChangeTheCache();
    void closedConnection();

private:
    std::unique_ptr<FamilyPeer> m_peer;
    std::unique_ptr<OvM26ListMgr> m_m26;
    std::unique_ptr<OvM48ListMgr> m_m48;
};

void TestCallStationEdits::init()
{
    m_peer = std::make_unique<FamilyPeer>();
    QVERIFY(m_peer->loggedIn);
    // Both lists are fetched with SqlConfig, so this reply must be set while the M26 manager is
    // constructed and then replaced before the M48 one.
    m_peer->setReply("SqlConfig", ScriptedPeer::Reply::Ok,
                     R"([{"terminalId":"201","name":"Gate","type":"Mic26","bellVol":"80"}])");
    m_m26 = std::make_unique<OvM26ListMgr>(m_peer->centre.get());
    m_peer->setReply("SqlConfig", ScriptedPeer::Reply::Ok,
                     R"([{"terminalId":"301","name":"Hall","type":"Mic48","ledTxt":"Welcome"}])");
    m_m48 = std::make_unique<OvM48ListMgr>(m_peer->centre.get());
    // Both constructors have already fetched, so the seeded stations are in the caches before any
    // test runs.
    QVERIFY(m_m26->findCopy(201));
    QVERIFY(m_m48->findCopy(301));
}

void TestCallStationEdits::cleanup()
{
    // The peer is stopped first; the managers are destroyed before the peer whose centre they were
    // built on.
    if (m_peer)
        m_peer->stop();
    m_m26.reset();
    m_m48.reset();
    m_peer.reset();
}

void TestCallStationEdits::failedEditsLeaveTheCache_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("result");
    // The reply kind is stored as an int for the data table and cast back to ScriptedPeer::Reply
    // in the test.
    QTest::newRow("refused") << int(ScriptedPeer::Reply::Failed) << 1;
    QTest::newRow("timed out") << int(ScriptedPeer::Reply::Silent) << 3;
}

void TestCallStationEdits::failedEditsLeaveTheCache()
{
    QFETCH(int, reply);
    QFETCH(int, result);
    const auto kind = ScriptedPeer::Reply(reply);
    // All three edit request types get the same failing reply.
    for (const char *type : {"ModTalkTerminal", "RemoveDevice", "ModM48Led"})
        m_peer->setReply(type, kind);
    QSignalSpy m26Changed(m_m26.get(), &OvM26ListMgr::m26Changed);
    QSignalSpy m26Deleted(m_m26.get(), &OvM26ListMgr::m26Deleted);

    OvMic station = *m_m26->findCopy(201);
    station.name = "Renamed";
    QCOMPARE(m_m26->saveSettings(station), result);
    QCOMPARE(m_m26->removeStation(station), result);
    // The edit was made on a copy, and the cached name stays Gate because the server did not
    // agree.
    QCOMPARE(m_m26->findCopy(201)->name, QByteArray("Gate"));

    OvMic led = *m_m48->findCopy(301);
    led.ledTxt = "Closed";
    QCOMPARE(m_m48->setLed(led), result);
    QCOMPARE(m_m48->findCopy(301)->ledTxt, QByteArray("Welcome"));

    // Runs pending queued calls before counting, so a signal that arrives late would still be
    // counted.
    QVERIFY(testwaits::drainQueued());
    QCOMPARE(m26Changed.count(), 0);
    QCOMPARE(m26Deleted.count(), 0);
}

void TestCallStationEdits::agreedEditsChangeTheCache()
{
    QSignalSpy m26Deleted(m_m26.get(), &OvM26ListMgr::m26Deleted);
    QSignalSpy m48Changed(m_m48.get(), &OvM48ListMgr::m48Changed);
    OvMic led = *m_m48->findCopy(301);
    led.ledTxt = "Closed";
    // On success the cache already holds the new text when setLed returns. The m48Changed signal
    // arrives later through the event loop.
    QCOMPARE(m_m48->setLed(led), 0);
    QCOMPARE(m_m48->findCopy(301)->ledTxt, QByteArray("Closed"));
    QVERIFY(m48Changed.wait());

    QCOMPARE(m_m26->removeStation(*m_m26->findCopy(201)), 0);
    QVERIFY(!m_m26->findCopy(201));
    QVERIFY(m26Deleted.wait());

    // An empty button list with backup off is still sent, as exactly one M26ButtonCall request.
    QCOMPARE(m_m26->commitButtonCalls(201, callstations::m26CommitRecords(201, {}, false)), 0);
    QCOMPARE(m_peer->countOf("M26ButtonCall"), 1);
}

void TestCallStationEdits::closedConnection()
{
    m_peer->peer->closeClient();
    // Waits up to 10 s for the centre to see the closed connection before any edit is tried.
    QTRY_VERIFY_WITH_TIMEOUT(m_peer->centre->state() == ConnectionState::Closed, 10000);
    OvMic station = *m_m26->findCopy(201);
    station.name = "Renamed";
    QCOMPARE(m_m26->saveSettings(station), 4);
    QCOMPARE(m_m26->removeStation(station), 4);
    QCOMPARE(m_m48->commitButtonCall(301, callstations::m48CommitRecord(301, {101, 0})), 4);
    QCOMPARE(m_m26->findCopy(201)->name, QByteArray("Gate"));
}

QTEST_MAIN(TestCallStationEdits)
#include "tst_callstationedits.moc"
