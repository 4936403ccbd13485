/*
 * Drives OvManageCenter against a ScriptedPeer to check the pending-request table and the
 * connection's limits. It covers login numbering and password masking, and how answers, refusals,
 * silence and closure map to request results. It also covers timeouts, streamed answers,
 * keep-alives that overlap a request, and how each kind of connection end is reported. Tests that
 * depend on time install a ManualClock through ScopedClock and move it only from the event pump,
 * which runs while request() waits. Each timeout therefore lands on a known clock second.
 * startSession and the peer's reply settings prepare every case before a request is sent.
 */
#include "CentreFixture.h"
#include "protocol/OvCommandRequest.h"
#include "protocol/StreamFramer.h"
#include "util/Clock.h"

#include <QLoggingCategory>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>

// The request table and the connection's limits against a scripted peer.
Q_DECLARE_METATYPE(ConnectionEnd)

class TestConnection : public QObject
{
    Q_OBJECT
private slots:
    void loginUsesFirstCSeqAndSignedBody();
    void answers_data();
    void answers();
    void silentPeerTimesOutAndEmptiesTable();
    void staleEntryDoesNotHoldLaterRequests_data();
    void staleEntryDoesNotHoldLaterRequests();
    void lostAnswerTimesOutUnderSteadyTraffic();
    void streamingAnswer_data();
    void streamingAnswer();
    void unknownCSeqIsDropped();
    void passwordGoesOutButNotToTheLog();
    void keepAlivePendingMakesRequestWait();
    void ownAnswerDecides_data();
    void ownAnswerDecides();
    void closedConnectionGivesNotConnected();
    void systemTime_data();
    void systemTime();
    void brokenPeerEndsConnectionWithLoss_data();
    void brokenPeerEndsConnectionWithLoss();
    void ownStopIsToldAsStopped();
    void connectFailureRunsLossCallback_data();
    void connectFailureRunsLossCallback();
    void refusedLoginEndsQuietly();
};

void TestConnection::loginUsesFirstCSeqAndSignedBody()
{
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer));
    // The first text the peer saw is the login, numbered with CSeq 1.
    const QByteArray login = peer.received().value(0);
    QVERIFY(login.startsWith("LOGIN DBP/1.0\r\nCSeq: 1\r\nPacket-Type:TalkManagerLogin\r\nContent-Length:"));
    QVERIFY(login.contains("{\"Name\":\"admin\",\"PassWord\":\""));
    // The password goes out in some form other than the plain "admin".
    QVERIFY(!login.contains("\"PassWord\":\"admin\""));
    QCOMPARE(centre.loginOutcome(), int(OvLoginNetHandle::OutcomeAccepted));
    // Every later request takes the next number.
    QCOMPARE(centre.nextCSeq(), 2);
}

void TestConnection::answers_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("expected");
    QTest::newRow("ok") << int(ScriptedPeer::Reply::Ok) << int(Done);
    QTest::newRow("failed") << int(ScriptedPeer::Reply::Failed) << int(Refused);
}

void TestConnection::answers()
{
    QFETCH(int, reply);
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer));
    peer.setDefaultReply(ScriptedPeer::Reply(reply));
    OvCommandRequest r;
    // The second argument of request() is the code handed to the managers with the answer; see the
    // dispatch tests.
    QTEST(int(centre.request(r.buildPost(centre.nextCSeq(), "IpAmpSet", "{}\n"), 4)), "expected");
    // Whether the answer is ok or a refusal, the entry has left the table by the time request()
    // returns.
    QCOMPARE(centre.pendingCount(), size_t(0));
}

void TestConnection::silentPeerTimesOutAndEmptiesTable()
{
    ManualClock clock;
    ScopedClock scoped(&clock);
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer, true, &clock));
    peer.setDefaultReply(ScriptedPeer::Reply::Silent);
    int turns = 0;
    qint64 timedOutAt = 0;
    const qint64 sentAt = clock.nowSeconds();
    // Every fifth pump turn moves the clock one second. timedOutAt keeps the clock reading of the
    // last turn before request() gave up.
    centre.setEventPump([&] {
        if (++turns % 5 == 0)
            clock.advance(1);
        timedOutAt = clock.nowSeconds();
    });
    OvCommandRequest r;
    QCOMPARE(int(centre.request(r.buildPost(centre.nextCSeq(), "IpAmpSet", "{}\n"), 4)), int(TimedOut));
    // Sent at second s, the wait ends at s+3, the first reading more than two whole seconds later.
    QCOMPARE(timedOutAt - sentAt, qint64(3));  // "more than 2 whole seconds"
    QCOMPARE(centre.pendingCount(), size_t(0));
    // A late answer now finds an empty table and changes nothing.
    peer.send(ScriptedPeer::answer(true, centre.nextCSeq() - 1));
    QVERIFY(waitTurns(centre));
    // The late answer changes neither the table nor the session state.
    QCOMPARE(centre.state(), ConnectionState::LoggedIn);
}

namespace {

// The three ways an entry can be left in the table before the request under test is sent.
enum class Leftover { UnansweredKeepAlive, KeepAliveAnswered400Error, LoginOfEarlierAttempt };

// Pumps the GUI side of a waiting request; after `turns` turns with the
// clock standing still it closes the peer, so a request that would wait for
// ever returns 4 instead of hanging the test.
void closeAfterTurns(OvManageCenter &centre, ScriptedPeer &peer, int turns)
{
    // The pump outlives this function, so its count lives in a shared_ptr rather than in a local
    // captured by reference.
    auto counter = std::make_shared<int>(0);
    centre.setEventPump([counter, &peer, turns] {
        if (++*counter == turns)
            peer.closeClient();
    });
}

}  // namespace

void TestConnection::staleEntryDoesNotHoldLaterRequests_data()
{
    QTest::addColumn<int>("leftover");
    QTest::newRow("unanswered keep-alive") << int(Leftover::UnansweredKeepAlive);
    QTest::newRow("keep-alive answered 400 Error") << int(Leftover::KeepAliveAnswered400Error);
    QTest::newRow("login of an earlier attempt") << int(Leftover::LoginOfEarlierAttempt);
}

void TestConnection::staleEntryDoesNotHoldLaterRequests()
{
    QFETCH(int, leftover);
    ManualClock clock;
    ScopedClock scoped(&clock);
    ScriptedPeer peer;
    OvManageCenter centre;
    if (Leftover(leftover) == Leftover::LoginOfEarlierAttempt) {
        // The first attempt's login is never answered; the second is.
        peer.setLoginReply(ScriptedPeer::Reply::Silent);
        QVERIFY(startSession(centre, peer, false, &clock));
        QVERIFY(peer.waitFor("LOGIN ", 1));
        QTRY_COMPARE(centre.pendingCount(), size_t(1));
        // Stopping the receive thread ends the first connection while its login entry is still
        // pending.
        centre.stopReceiveThread();
        peer.setLoginReply(ScriptedPeer::Reply::Ok);
        QVERIFY(startSession(centre, peer, true, &clock));
        // Not two seconds later: only the new connection's start forgets it.
    } else {
        QVERIFY(startSession(centre, peer, true, &clock));
        peer.setKeepAliveReply(ScriptedPeer::Reply::Silent);
        // One clock second makes a keep-alive fall due. Its reply is silenced, so its entry stays
        // in the table.
        clock.advance(1);
        QVERIFY(peer.waitFor("ONLINE ", 1));
        QTRY_COMPARE(centre.pendingCount(), size_t(1));
        if (Leftover(leftover) == Leftover::KeepAliveAnswered400Error) {
            const quint64 before = centre.bytesReceived();
            const QByteArray answer = "DBP/1.0 400 Error\r\nCSeq: "
                + QByteArray::number(ScriptedPeer::cseqOf(peer.received().last())) + "\r\n\r\n";
            peer.send(answer);
            // bytesReceived rising by the answer's size shows the console has read all of it
            // before the table is checked.
            QTRY_COMPARE(centre.bytesReceived(), before + quint64(answer.size()));
            QVERIFY(waitTurns(centre));
            QCOMPARE(centre.pendingCount(), size_t(1));  // the answer completes nothing
        }
        // Moves the clock one second past kAnswerLimitSeconds, so the kept entry is older than the
        // answer limit before the new request is made.
        clock.advance(OvNetManage::kAnswerLimitSeconds + 1);
    }
    // If the stale entry held the request back, the peer closes after 500 turns and the wait ends
    // with a failure instead of hanging.
    closeAfterTurns(centre, peer, 500);
    OvCommandRequest r;
    QCOMPARE(int(centre.request(r.buildPost(centre.nextCSeq(), "IpAmpSet", "{}\n"), 4)), int(Done));
    // The POST really reached the peer, not just some answer.
    QVERIFY(peer.received().last().startsWith("POST "));
    QCOMPARE(centre.pendingCount(), size_t(0));
}

void TestConnection::lostAnswerTimesOutUnderSteadyTraffic()
{
    ManualClock clock;
    ScopedClock scoped(&clock);
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer, true, &clock));
    peer.setKeepAliveReply(ScriptedPeer::Reply::Silent);
    // The handler runs on the peer's side, so the POST's CSeq is shared through an atomic; 0 means
    // the POST has not arrived yet.
    std::atomic<int> cseq{0};
    peer.setHandler([&](const QByteArray &request) {
        cseq = ScriptedPeer::cseqOf(request);
        return QByteArrayList();  // the answer is lost
    });
    // A notification every half clock second, each one seen by the console
    // before the next is sent.
    const QByteArray notification = "POST DBP/1.0\r\nPacket-Type:SqlConfig\r\nPacket-Subtype:ticker\r\n"
                                    "Content-Length:2\r\n\r\n[]";
    quint64 expected = centre.bytesReceived();
    int sent = 0;
    qint64 sentAt = 0;
    centre.setEventPump([&] {
        // Nothing is sent until the POST has reached the peer.
        if (cseq == 0)
            return;
        if (sentAt == 0)
            sentAt = clock.nowSeconds();
        // Sends the next notification only after the console has read all earlier ones.
        if (centre.bytesReceived() < expected)
            return;
        // Every second notification moves the clock one second, so two arrive per clock second.
        if (++sent % 2 == 0)
            clock.advance(1);
        if (clock.nowSeconds() - sentAt > 60)
            peer.closeClient();  // never answered: end the wait with 4
        peer.send(notification);
        expected += quint64(notification.size());
    });
    OvCommandRequest r;
    QCOMPARE(int(centre.request(r.buildPost(centre.nextCSeq(), "IpAmpSet", "{}\n"), 4)), int(TimedOut));
    // The clock moves only in the pump: it shows when the wait ended.
    QCOMPARE(clock.nowSeconds() - sentAt, OvNetManage::kAnswerLimitSeconds + 1);
    // At least four notifications went by, so the limit was reached under traffic.
    QVERIFY(sent >= 4);
    QCOMPARE(centre.pendingCount(), size_t(0));
}

void TestConnection::streamingAnswer_data()
{
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<int>("pieces");  // one each clock second
    QTest::addColumn<int>("expected");
    // One piece arrives per clock second. The first two rows finish while pieces keep coming, but
    // 40 pieces outlast kAnswerCapSeconds and the request times out mid-stream.
    QTest::newRow("200 KB over 10 s") << 200000 << 10 << int(Done);
    QTest::newRow("20 MB over 20 s") << 20 * 1024 * 1024 << 20 << int(Done);
    QTest::newRow("still streaming after 30 s") << 400000 << 40 << int(TimedOut);
}

void TestConnection::streamingAnswer()
{
    QFETCH(int, bodyBytes);
    QFETCH(int, pieces);
    ManualClock clock;
    ScopedClock scoped(&clock);
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer, true, &clock));
    // Let the first keep-alive go and come back; later ones stay unanswered,
    // so no answer of the peer cuts into the streamed one.
    clock.advance(1);
    QVERIFY(peer.waitFor("ONLINE ", 1));
    // An empty table shows the first keep-alive was answered before keep-alives are silenced.
    QTRY_COMPARE(centre.pendingCount(), size_t(0));
    peer.setKeepAliveReply(ScriptedPeer::Reply::Silent);
    std::atomic<int> cseq{0};
    peer.setHandler([&](const QByteArray &request) {
        cseq = ScriptedPeer::cseqOf(request);
        return QByteArrayList();
    });
    // Each clock second the next piece arrives, and the clock moves on only
    // once the console has read it: never two seconds without bytes.
    const QByteArray body(bodyBytes, 'x');
    QByteArray answer;
    int piece = 0;
    quint64 expected = 0;
    qint64 sentAt = 0;
    centre.setEventPump([&] {
        // Waits for the request to reach the peer and for the console to read the previous piece.
        if (cseq == 0 || centre.bytesReceived() < expected)
            return;
        // The first turn builds the whole answer and notes the start time; each later turn
        // advances the clock one second before the next piece goes.
        if (answer.isEmpty()) {
            answer = ScriptedPeer::answer(true, cseq, body);
            sentAt = clock.nowSeconds();
            // expected restarts from what has already been read, so from here on only the answer's
            // pieces count.
            expected = centre.bytesReceived();
        } else {
            clock.advance(1);
        }
        // Adding one byte to the piece size lets the given number of pieces cover the answer. A
        // 1001-byte answer in 10 pieces uses 101-byte pieces, and the last holds 92.
        const int size = answer.size() / pieces + 1;
        // After the last piece the pump sends nothing more.
        if (piece * size < answer.size()) {
            const QByteArray part = answer.mid(piece++ * size, size);
            expected += quint64(part.size());
            peer.send(part);
        }
    });
    OvCommandRequest r;
    QTEST(int(centre.request(r.buildSqlConfig(centre.nextCSeq(), "ipamp", "select * from ipamp"), 3)),
          "expected");
    if (QTest::currentDataTag() == QByteArray("still streaming after 30 s")) {
        // The over-long stream ends one second past kAnswerCapSeconds with pieces still unsent,
        // although bytes arrived every second.
        QCOMPARE(clock.nowSeconds() - sentAt, OvNetManage::kAnswerCapSeconds + 1);
        QVERIFY(piece < pieces);
    } else {
        QCOMPARE(piece, pieces);
        // A finished stream sent every piece, taking at least one clock second per piece after the
        // first.
        QVERIFY(clock.nowSeconds() - sentAt >= pieces - 1);
    }
}

namespace {

// Messages may be logged from threads other than the test's, so appends and the final read both
// hold g_logLock.
std::mutex g_logLock;
QStringList g_log;
// The filter that was active before protocolLogOn was installed; it is chained to and put back
// afterwards.
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

// The tests run with the protocol log switched off; this test needs it on.
void protocolLogOn(QLoggingCategory *category)
{
    // The earlier filter sets its defaults first, then debug output is switched on for the
    // protocol category alone.
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "talkback.dbp") == 0)
        category->setEnabled(QtDebugMsg, true);
}

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    std::lock_guard<std::mutex> guard(g_logLock);
    g_log.append(text);
}

}  // namespace

void TestConnection::passwordGoesOutButNotToTheLog()
{
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer));
    // Capture starts after login, so only the ModifyPassWord exchange is recorded.
    g_previousFilter = QLoggingCategory::installFilter(protocolLogOn);
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    OvCommandRequest r;
    const QByteArray body = R"({"Name":"operator","NewPassWord":"s3cret-9"})"
                            "\n";
    const int result = int(centre.request(r.buildPost(centre.nextCSeq(), "ModifyPassWord", body), 4));
    // The handler and filter are restored before any QCOMPARE could return early and leave them
    // installed.
    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(g_previousFilter);
    QCOMPARE(result, int(Done));
    // The peer receives the body with the password unmasked.
    QVERIFY(peer.received().last().endsWith(body));
    std::lock_guard<std::mutex> guard(g_logLock);
    const QString logged = g_log.join('\n');
    // The log shows the NewPassWord value as *** and never the password itself.
    QVERIFY(logged.contains(QStringLiteral("\"NewPassWord\":\"***\"")));
    QVERIFY(!logged.contains(QStringLiteral("s3cret-9")));
}

void TestConnection::unknownCSeqIsDropped()
{
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer));
    peer.setHandler([](const QByteArray &request) {
        const int cseq = ScriptedPeer::cseqOf(request);
        // A refusal for a request nobody sent, then the real answer.
        return QByteArrayList{ScriptedPeer::answer(false, cseq + 1000), ScriptedPeer::answer(true, cseq)};
    });
    OvCommandRequest r;
    // The refusal numbered CSeq+1000 matches no entry and is dropped, so the real answer decides
    // and gives Done.
    QCOMPARE(int(centre.request(r.buildPost(centre.nextCSeq(), "IpAmpSet", "{}\n"), 4)), int(Done));
}

void TestConnection::keepAlivePendingMakesRequestWait()
{
    ManualClock clock;
    ScopedClock scoped(&clock);
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer, true, &clock));
    peer.setKeepAliveReply(ScriptedPeer::Reply::Silent);
    clock.advance(1);
    QVERIFY(peer.waitFor("ONLINE ", 1));
    // A keep-alive is now pending with no answer.
    QTRY_COMPARE(centre.pendingCount(), size_t(1));

    int turns = 0;
    int seenBeforeAnswer = -1;
    int keepAliveCSeq = -1;
    // On the tenth pump turn, records how many texts the peer has seen and answers the pending
    // keep-alive.
    centre.setEventPump([&] {
        if (++turns != 10)
            return;
        const QByteArrayList got = peer.received();
        seenBeforeAnswer = got.size();
        keepAliveCSeq = ScriptedPeer::cseqOf(got.last());
        peer.send(ScriptedPeer::answer(true, keepAliveCSeq));
    });
    OvCommandRequest r;
    QCOMPARE(int(centre.request(r.buildPost(centre.nextCSeq(), "IpAmpSet", "{}\n"), 4)), int(Done));
    QVERIFY(turns >= 10);
    const QByteArrayList got = peer.received();
    QCOMPARE(got.size(), seenBeforeAnswer + 1);  // the request left only after the keep-alive's answer
    QVERIFY(got.last().startsWith("POST "));
    // The POST was numbered after the keep-alive.
    QVERIFY(ScriptedPeer::cseqOf(got.last()) > keepAliveCSeq);
}

void TestConnection::ownAnswerDecides_data()
{
    QTest::addColumn<bool>("ownOk");
    QTest::addColumn<bool>("answerKeepAlive");
    QTest::addColumn<int>("expected");
    // A keep-alive goes out while the request waits; its answer comes last.
    QTest::newRow("refusal, then the keep-alive's ok") << false << true << int(Refused);
    QTest::newRow("ok, keep-alive never answered") << true << false << int(Done);
}

void TestConnection::ownAnswerDecides()
{
    QFETCH(bool, ownOk);
    QFETCH(bool, answerKeepAlive);
    ManualClock clock;
    ScopedClock scoped(&clock);
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer, true, &clock));
    peer.setKeepAliveReply(ScriptedPeer::Reply::Silent);
    std::atomic<int> cseq{0};
    peer.setHandler([&](const QByteArray &request) {
        cseq = ScriptedPeer::cseqOf(request);
        return QByteArrayList();
    });
    int stage = 0;
    // Stage 0 waits for the POST to reach the peer and lets a keep-alive fall due. Stage 1, once
    // that keep-alive is out, answers the POST and then, if asked, the keep-alive.
    centre.setEventPump([&] {
        if (stage == 0 && cseq != 0) {
            clock.advance(1);  // the keep-alive falls due
            stage = 1;
        } else if (stage == 1 && peer.count("ONLINE ") == 1) {
            const int keepAlive = ScriptedPeer::cseqOf(peer.received().last());
            peer.send(ScriptedPeer::answer(ownOk, cseq));
            if (answerKeepAlive)
                peer.send(ScriptedPeer::answer(true, keepAlive));
            stage = 2;
        }
    });
    OvCommandRequest r;
    // The result follows the POST's own answer, even when the keep-alive's ok arrives after a
    // refusal.
    QTEST(int(centre.request(r.buildPost(centre.nextCSeq(), "IpAmpSet", "{}\n"), 4)), "expected");
    // Both stages ran, so the keep-alive really was outstanding while the request waited.
    QCOMPARE(stage, 2);
}

void TestConnection::closedConnectionGivesNotConnected()
{
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer));
    peer.setDefaultReply(ScriptedPeer::Reply::Silent);
    OvCommandRequest r;
    int turns = 0;
    // On the third turn the peer drops the connection while the request is still waiting.
    centre.setEventPump([&] {
        if (++turns == 3)
            peer.closeClient();
    });
    QCOMPARE(int(centre.request(r.buildPost(centre.nextCSeq(), "IpAmpSet", "{}\n"), 4)), int(NotConnected));
    QCOMPARE(centre.state(), ConnectionState::Closed);
    // Once closed, at once and without sending.
    const int before = peer.received().size();
    QCOMPARE(int(centre.request(r.buildPost(centre.nextCSeq(), "IpAmpSet", "{}\n"), 4)), int(NotConnected));
    // The second request returns at once and sends nothing.
    QCOMPARE(peer.received().size(), before);
}

void TestConnection::systemTime_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("seconds") << QByteArray("{\"SystemTime\":\"1765362000\"}") << QByteArray("1765362000");
    // An empty or missing SystemTime member stores "----", while unparseable text keeps the value
    // 1000 stored earlier.
    QTest::newRow("empty member") << QByteArray("{\"SystemTime\":\"\"}") << QByteArray("----");
    QTest::newRow("missing member") << QByteArray("{\"Other\":\"1\"}") << QByteArray("----");
    QTest::newRow("not json keeps the old value") << QByteArray("garbage") << QByteArray("1000");
}

void TestConnection::systemTime()
{
    QFETCH(QByteArray, body);
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer));
    std::atomic<int> served{0};
    QByteArray next = "{\"SystemTime\":\"1000\"}";
    peer.setHandler([&](const QByteArray &request) {
        ++served;
        return QByteArrayList{ScriptedPeer::answer(true, ScriptedPeer::cseqOf(request), next)};
    });
    // getSystemTime returns 0 at once; the value arrives later with the answer, hence QTRY.
    QCOMPARE(centre.getSystemTime(), 0);
    QTRY_COMPARE(centre.systemTime(), QByteArray("1000"));
    const QByteArray sent = peer.received().last();
    // This request writes "CSeq:" with no space.
    QCOMPARE(sent,
             QByteArray("GET DBP/1.0\r\nCSeq:") + QByteArray::number(ScriptedPeer::cseqOf(sent))
                 + "\r\nPacket-Type:GetSystemTime\r\nContent-Length:0\r\n\r\n");
    QCOMPARE(centre.pendingCount(), size_t(0));

    next = body;
    QCOMPARE(centre.getSystemTime(), 0);
    // Waits until the second request has been served and its answer handled before reading the
    // value.
    QTRY_COMPARE(served.load(), 2);
    QVERIFY(waitTurns(centre));
    QTEST(centre.systemTime(), "expected");
}

void TestConnection::brokenPeerEndsConnectionWithLoss_data()
{
    QTest::addColumn<QByteArray>("sent");
    // A declared length of four billion bytes ends the connection rather than being waited for.
    QTest::newRow("content length of four billion")
        << QByteArray("POST DBP/1.0\r\nContent-Length:4000000000\r\n\r\n");
    QByteArray endless = "POST DBP/1.0\r\n";
    // Filler header lines until the block is longer than StreamFramer::kMaxHeaderBytes, with no
    // blank line to end it.
    while (endless.size() <= StreamFramer::kMaxHeaderBytes)
        endless += "X-Filler: 0123456789012345678901234567890123456789\r\n";
    QTest::newRow("header block that never ends") << endless;
    QTest::newRow("peer closes") << QByteArray();
}

void TestConnection::brokenPeerEndsConnectionWithLoss()
{
    QFETCH(QByteArray, sent);
    ScriptedPeer peer;
    OvManageCenter centre;
    std::atomic<int> losses{0};
    centre.setLossCallback([&] { ++losses; });
    QVERIFY(startSession(centre, peer));
    if (sent.isEmpty())
        peer.closeClient();
    else
        peer.send(sent);
    QTRY_COMPARE(centre.state(), ConnectionState::Closed);
    QTRY_COMPARE(losses.load(), 1);
    // All three cases end as ServerClosed and run the loss callback exactly once.
    QCOMPARE(centre.connectionEnd(), ConnectionEnd::ServerClosed);
}

void TestConnection::ownStopIsToldAsStopped()
{
    ScriptedPeer peer;
    OvManageCenter centre;
    QVERIFY(startSession(centre, peer));
    QCOMPARE(centre.connectionEnd(), ConnectionEnd::None);
    centre.stopReceiveThread();
    // Stopping on one's own is reported as Stopped, which isSessionLoss does not count as a loss.
    QCOMPARE(centre.connectionEnd(), ConnectionEnd::Stopped);
    QVERIFY(!isSessionLoss(centre.connectionEnd()));
}

void TestConnection::connectFailureRunsLossCallback_data()
{
    quint16 deadPort;
    {
        ScriptedPeer gone;
        // The peer is destroyed at the end of this block, leaving a port that the first row
        // expects to be refused.
        deadPort = gone.port();
    }
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<ConnectionEnd>("end");
    QTest::newRow("nobody listens") << "127.0.0.1" << int(deadPort) << ConnectionEnd::Refused;
    // "10.0.0" has only three parts and counts as BadAddress, as do port 0 and ports above 65535.
    QTest::newRow("address not IPv4") << "10.0.0" << int(deadPort) << ConnectionEnd::BadAddress;
    QTest::newRow("port 0") << "127.0.0.1" << 0 << ConnectionEnd::BadAddress;
    QTest::newRow("port past 65535") << "127.0.0.1" << 70000 << ConnectionEnd::BadAddress;
}

void TestConnection::connectFailureRunsLossCallback()
{
    QFETCH(QString, address);
    QFETCH(int, port);
    OvManageCenter centre;
    std::atomic<int> losses{0};
    centre.setLossCallback([&] { ++losses; });
    centre.setServerAddress(address, port);
    centre.startReceiveThread();
    QTRY_COMPARE(centre.state(), ConnectionState::Closed);
    QTRY_COMPARE(losses.load(), 1);
    // No session began, yet the loss callback ran once and the login outcome was reset.
    QCOMPARE(centre.loginOutcome(), int(OvLoginNetHandle::OutcomeReset));
    // Why it failed is kept for the login that started it.
    QTEST(centre.connectionEnd(), "end");
    QVERIFY(!isSessionLoss(centre.connectionEnd()));
}

void TestConnection::refusedLoginEndsQuietly()
{
    ScriptedPeer peer;
    peer.setLoginReply(ScriptedPeer::Reply::Failed);
    OvManageCenter centre;
    std::atomic<int> losses{0};
    centre.setLossCallback([&] { ++losses; });
    QVERIFY(startSession(centre, peer, false));
    QTRY_COMPARE(centre.loginOutcome(), int(OvLoginNetHandle::OutcomeRefused));
    QTRY_COMPARE(centre.state(), ConnectionState::Closed);
    // The loss callback would run after the state turned Closed: wait for
    // the receive thread to end before asserting it did not.
    centre.stopReceiveThread();
    QCOMPARE(losses.load(), 0);
    // A refused login ends as LoginRefused without running the loss callback.
    QCOMPARE(centre.connectionEnd(), ConnectionEnd::LoginRefused);

    // A second attempt on the same centre starts afresh.
    peer.setLoginReply(ScriptedPeer::Reply::Ok);
    QVERIFY(startSession(centre, peer));
    QCOMPARE(centre.loginOutcome(), int(OvLoginNetHandle::OutcomeAccepted));
}

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
