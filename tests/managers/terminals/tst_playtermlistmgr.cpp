/*
 * Drives the terminal list manager through PeerFixture, a logged-in centre with a scripted peer
 * whose reply to each packet type the test sets before the call. Each test reads the manager's
 * result code (0 accepted, 1 refused, 3 unanswered, as the edit rows pair them with reply kinds),
 * the cache through cachedIds and findCopy, and the queued signals through spies. List and push
 * bodies are JSON text built by row and rowsBody. Every test makes its own fixture, except
 * requestTexts, whose rows share one fixture and compare each request's exact text once its CSeq
 * is filled in.
 */
#include "PeerFixture.h"
#include "managers/terminals/TerminalRequests.h"

#include <QtTest>

#include <functional>

namespace {

// Builds one list row with every value as a JSON string. For example, row(4, "PT", 0, "Gate")
// gives {"terminalId":"4","type":"PT","status":"0","name":"Gate","broVol":"50","speaker":"1"}. The
// name is pasted in as it is, so callers pass names without quotes or backslashes.
QByteArray row(int id, const QByteArray &type = "IP", int status = 1, const QByteArray &name = QByteArray())
{
    return R"({"terminalId":")" + QByteArray::number(id) + R"(","type":")" + type + R"(","status":")"
        + QByteArray::number(status) + R"(","name":")" + name + R"(","broVol":"50","speaker":"1"})";
}

// Joins rows into a JSON array; an empty list gives "[]", which the tests use as an empty list.
QByteArray rowsBody(const QByteArrayList &rows)
{
    return "[" + rows.join(',') + "]";
}

}  // namespace

// The IP amplifier list manager over a real centre and a scripted server:
// cache, events, edits and the texts they send.
class TestPlayTermListMgr : public QObject
{
    Q_OBJECT
private slots:
    void listFillsTheCacheInIdOrder();
    void changesBeforeTheFirstListAreDropped();
    void changeNotifications();
    void brokenOrForeignNotificationsChangeNothing();
    void refusedRemovalReportsTheServerText_data();
    void refusedRemovalReportsTheServerText();
    void acceptedRemovalDropsTheRecord();
    void editsUpdateTheCacheOnlyOnSuccess_data();
    void editsUpdateTheCacheOnlyOnSuccess();
    void speakerCheckOfASelection();
    void refusedSpeakerCheckRestoresTheState_data();
    void refusedSpeakerCheckRestoresTheState();
    void requestTexts_data();
    void requestTexts();
    // Drops the shared session after the last test function, so its fixture stops before the
    // application object goes away.
    void cleanupTestCase() { m_shared.reset(); }

private:
    // One session for all rows of requestTexts: a login costs up to a second.
    std::unique_ptr<PeerFixture> m_shared;
};

// The rows arrive as 30, 4, 17 and are cached as 4, 17, 30. Row 17 has an empty name, and its
// cached name is "17", so an empty name falls back to the id's text.
void TestPlayTermListMgr::listFillsTheCacheInIdOrder()
{
    PeerFixture f;
    QVERIFY(f.loggedIn);
    // Before any fetch there is no list at all, which is not the same as the empty list checked
    // further down.
    QVERIFY(!f.list->lockList().exists());
    QSignalSpy got(f.list.get(), &OvPlayTermListMgr::gotPlayTermList);
    f.setListBody(rowsBody({row(30), row(4, "PT", 0, "Gate"), row(17, "IP", 2, "")}));
    QCOMPARE(f.list->fetchList(), 0);
    // The cache is filled when the request returns; the signal follows queued.
    QCOMPARE(f.cachedIds(), (QList<int>{4, 17, 30}));
    QTRY_COMPARE(got.count(), 1);
    QCOMPARE(f.list->findCopy(17)->name, QByteArray("17"));
    QCOMPARE(f.list->findCopy(4)->name, QByteArray("Gate"));
    QVERIFY(!f.list->findCopy(5));

    // An empty list is a list: an empty cache, and a signal.
    f.setListBody("[]");
    QCOMPARE(f.list->fetchList(), 0);
    QVERIFY(f.list->lockList().exists());
    QCOMPARE(f.cachedIds(), QList<int>{});
    QTRY_COMPARE(got.count(), 2);
}

// Pushes that arrive while no list has been cached are not applied later and raise no change
// signal.
void TestPlayTermListMgr::changesBeforeTheFirstListAreDropped()
{
    PeerFixture f;
    QVERIFY(f.loggedIn);
    QSignalSpy got(f.list.get(), &OvPlayTermListMgr::gotPlayTermList);
    QSignalSpy changed(f.list.get(), &OvPlayTermListMgr::playTermChanged);
    // A refused list registers the callback but creates no cache.
    f.setReply("SqlConfig", ScriptedPeer::Reply::Failed);
    QCOMPARE(f.list->fetchList(), 1);
    f.pushChange(rowsBody({row(8)}));
    // Gives the centre turns to handle the push of row 8 before the real list is fetched, so the
    // push cannot race the fetch.
    QVERIFY(waitTurns(*f.centre, 5));
    f.setListBody(rowsBody({row(1)}));
    QCOMPARE(f.list->fetchList(), 0);
    QTRY_COMPARE(got.count(), 1);
    QCOMPARE(f.cachedIds(), QList<int>{1});
    // Row 8 was neither added to the cache nor reported, even though the callback was already
    // registered by the refused fetch.
    QCOMPARE(changed.count(), 0);
}

// A pushed row with a known id updates that record in place and raises playTermChanged. A pushed
// row with an unknown id is inserted and raises gotPlayTermList again instead.
void TestPlayTermListMgr::changeNotifications()
{
    PeerFixture f;
    QVERIFY(f.loggedIn);
    QSignalSpy got(f.list.get(), &OvPlayTermListMgr::gotPlayTermList);
    QSignalSpy changed(f.list.get(), &OvPlayTermListMgr::playTermChanged);
    f.setListBody(rowsBody({row(2), row(9)}));
    QCOMPARE(f.list->fetchList(), 0);
    QTRY_COMPARE(got.count(), 1);

    // One known row, one new row: changed for the first, a rebuild for the
    // second, and the cache stays in id order.
    f.pushChange(rowsBody({row(9, "IP", 2, "Stage"), row(5, "PT", 1, "New")}));
    // Row 5 was new, so the push counts as a rebuild: this is the second list signal.
    QTRY_COMPARE(got.count(), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 9);
    QCOMPARE(f.cachedIds(), (QList<int>{2, 5, 9}));
    QCOMPARE(f.list->findCopy(9)->name, QByteArray("Stage"));
    QCOMPARE(f.list->findCopy(9)->status, 2);
    QCOMPARE(f.list->findCopy(5)->name, QByteArray("New"));

    // Several rows of one push: one signal per row, in order.
    f.pushChange(rowsBody({row(2, "IP", 0), row(5, "PT", 0), row(9, "IP", 0)}));
    QTRY_COMPARE(changed.count(), 4);
    QCOMPARE(changed.at(1).at(0).toInt(), 2);
    QCOMPARE(changed.at(2).at(0).toInt(), 5);
    QCOMPARE(changed.at(3).at(0).toInt(), 9);
    // The second push holds only known ids, so the list signal is not raised again.
    QCOMPARE(got.count(), 2);
}

// The pushes, in order: truncated JSON, a foreign subtype, and the right subtype with a trailing
// space. None of them may touch the cache or raise a signal.
void TestPlayTermListMgr::brokenOrForeignNotificationsChangeNothing()
{
    PeerFixture f;
    QVERIFY(f.loggedIn);
    QSignalSpy changed(f.list.get(), &OvPlayTermListMgr::playTermChanged);
    QSignalSpy got(f.list.get(), &OvPlayTermListMgr::gotPlayTermList);
    f.setListBody(rowsBody({row(2)}));
    QCOMPARE(f.list->fetchList(), 0);
    f.pushChange(R"([{"terminalId":"2","name":"Broken"},{"terminalId":)");
    f.pushChange(rowsBody({row(2, "IP", 1, "Mic")}), "mic35");
    f.pushChange(rowsBody({row(3)}), "ipamp ");
    // The last push is the barrier: once it is in, the others were handled.
    f.pushChange(rowsBody({row(2, "IP", 1, "Last")}));
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(f.list->findCopy(2)->name, QByteArray("Last"));
    QCOMPARE(f.cachedIds(), QList<int>{2});
    QCOMPARE(got.count(), 1);
}

void TestPlayTermListMgr::refusedRemovalReportsTheServerText_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("amplifier") << 2 << QByteArray("IP");
    QTest::newRow("paging microphone of another family") << 101 << QByteArray("3");
}

// Both the manager's own removal and the centre-level removal of a device outside this list report
// the server's text through this manager.
void TestPlayTermListMgr::refusedRemovalReportsTheServerText()
{
    QFETCH(int, id);
    QFETCH(QByteArray, type);
    PeerFixture f;
    QVERIFY(f.loggedIn);
    f.setListBody(rowsBody({row(2)}));
    QCOMPARE(f.list->fetchList(), 0);
    QSignalSpy error(f.list.get(), &OvPlayTermListMgr::delTermError);
    const QByteArray reason = "Terminal can not be removed without offline!";
    f.setReply("RemoveDevice", ScriptedPeer::Reply::Failed, reason);

    int result = -1;
    if (type == "IP") {
        OvTerminal t = *f.list->findCopy(id);
        result = f.list->removeTerminal(t);
    } else {
        // Id 101 is not in the cache, so it goes through the centre function with its type text.
        result = centreRemoveDevice(f.centre.get(), id, type);
    }
    QCOMPARE(result, 1);
    QCOMPARE(f.list->lastErrorText(), reason);
    QTRY_COMPARE(error.count(), 1);
    // A refused removal keeps the record cached.
    QCOMPARE(f.cachedIds(), QList<int>{2});
}

void TestPlayTermListMgr::acceptedRemovalDropsTheRecord()
{
    PeerFixture f;
    QVERIFY(f.loggedIn);
    f.setListBody(rowsBody({row(2, "IP", 0), row(3, "PT", 0)}));
    QCOMPARE(f.list->fetchList(), 0);
    QSignalSpy error(f.list.get(), &OvPlayTermListMgr::delTermError);
    // An accepted removal drops the record before removeTerminal returns, without waiting, and
    // clears the error text.
    QCOMPARE(f.list->removeTerminal(*f.list->findCopy(3)), 0);
    QCOMPARE(f.cachedIds(), QList<int>{2});
    QVERIFY(f.list->lastErrorText().isEmpty());
    QCOMPARE(error.count(), 0);
}

void TestPlayTermListMgr::editsUpdateTheCacheOnlyOnSuccess_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("result");
    QTest::newRow("accepted") << int(ScriptedPeer::Reply::Ok) << 0;
    QTest::newRow("refused") << int(ScriptedPeer::Reply::Failed) << 1;
    QTest::newRow("not answered") << int(ScriptedPeer::Reply::Silent) << 3;
}

// Each edit is run under one reply kind. The cache must change only when the result is 0; a
// refused or unanswered edit leaves the listed values.
void TestPlayTermListMgr::editsUpdateTheCacheOnlyOnSuccess()
{
    QFETCH(int, reply);
    QFETCH(int, result);
    const auto kind = ScriptedPeer::Reply(reply);
    const bool applied = result == 0;
    PeerFixture f;
    QVERIFY(f.loggedIn);
    f.setListBody(rowsBody({row(2, "IP", 1, "Old")}));
    QCOMPARE(f.list->fetchList(), 0);
    // All four packet types the edits below send get the same reply kind, so every call returns
    // the row's expected code.
    for (const char *type : {"IpAmpSet", "IpAmpPower", "Terminal", "PlayTermConfig"})
        f.setReply(type, kind);

    OvTerminal edited = *f.list->findCopy(2);
    edited.name = "Renamed";
    edited.broVol = 80;
    QCOMPARE(f.list->setNameAndVolume(edited), result);
    QCOMPARE(f.list->findCopy(2)->name, QByteArray(applied ? "Renamed" : "Old"));
    // 50 is the broVol that row() gives every record.
    QCOMPARE(f.list->findCopy(2)->broVol, applied ? 80 : 50);

    QCOMPARE(f.list->switchAmplifier(2, true), result);
    QCOMPARE(f.list->findCopy(2)->power, applied);
    // An amplifier the cache does not know: sent, nothing added.
    QCOMPARE(f.list->switchAmplifier(44, true), result);
    QCOMPARE(f.cachedIds(), QList<int>{2});

    OvTerminal settings = *f.list->findCopy(2);
    settings.defaultVolumn = 45;
    settings.transport_tcp = true;
    QCOMPARE(f.list->applyTerminalSettings(settings), result);
    // row() carries no default volume or transport field, so a record that was not edited keeps 0
    // and false.
    QCOMPARE(f.list->findCopy(2)->defaultVolumn, applied ? 45 : 0);
    QCOMPARE(f.list->findCopy(2)->transport_tcp, applied);

    // This server does not send the limits back: the cache keeps what was
    // accepted, so a later reset to -1 differs from it and is sent.
    OvTerminal limits = *f.list->findCopy(2);
    limits.warnTempThreshold = 80;
    limits.fanTempThreshold = 60;
    limits.maxVol = 90;
    QCOMPARE(f.list->setAmplifierLimits(limits), result);
    // The limits are absent from the list row and read -1 until an accepted edit sets them.
    QCOMPARE(f.list->findCopy(2)->warnTempThreshold, applied ? 80 : -1);
    QCOMPARE(f.list->findCopy(2)->fanTempThreshold, applied ? 60 : -1);
    QCOMPARE(f.list->findCopy(2)->maxVol, applied ? 90 : -1);
}

// Of the selection, only 1 and 5 are checked. Record 2 has status 2, 3 is a PT terminal, 4 carries
// an amplifier warning, and 99 is not cached. Because some were left out, the outcome is marked
// refused, and the skipped records keep their speaker state.
void TestPlayTermListMgr::speakerCheckOfASelection()
{
    PeerFixture f;
    QVERIFY(f.loggedIn);
    f.setListBody(
        rowsBody({row(1, "IP", 1), row(2, "IP", 2), row(3, "PT", 1), row(4, "IP", 1), row(5, "IP", 1)}));
    QCOMPARE(f.list->fetchList(), 0);
    OvTerminal warned = *f.list->findCopy(4);
    warned.ampWarning = true;
    // replaceEntry changes the cached record only; no request is sent for it.
    QVERIFY(f.list->replaceEntry(warned));

    QList<int> marked;
    const SpeakerCheckOutcome outcome =
        f.list->checkSpeakers({1, 2, 3, 4, 99, 5}, [&marked](int id) { marked.append(id); });
    QCOMPARE(outcome.sent, 2);
    QCOMPARE(outcome.failed, 0);
    QVERIFY(outcome.refused);
    QCOMPARE(marked, (QList<int>{1, 5}));
    QCOMPARE(f.list->findCopy(1)->speaker, int(OvTerminal::Checking));
    QCOMPARE(f.list->findCopy(2)->speaker, int(OvTerminal::Pass));
    QCOMPARE(f.list->findCopy(3)->speaker, int(OvTerminal::Pass));
    QByteArrayList checked;
    // Keeps each speaker-check body, which is the text after the blank line that ends the headers.
    for (const QByteArray &r : f.requests()) {
        if (PeerFixture::packetTypeOf(r) == "IpAmpSpkCheck")
            checked.append(r.mid(r.indexOf("\r\n\r\n") + 4));
    }
    QCOMPARE(checked,
             (QByteArrayList{"{\"Id\":\"1\",\"SpkCheck\":\"1\"}\n", "{\"Id\":\"5\",\"SpkCheck\":\"1\"}\n"}));

    // A selection of idle amplifiers only is not refused.
    f.pushChange(rowsBody({row(1, "IP", 1)}));
    QTRY_COMPARE(f.list->findCopy(1)->speaker, int(OvTerminal::Pass));
    QVERIFY(!f.list->checkSpeakers({1}).refused);
}

void TestPlayTermListMgr::refusedSpeakerCheckRestoresTheState_data()
{
    QTest::addColumn<int>("reply");
    QTest::newRow("refused") << int(ScriptedPeer::Reply::Failed);
    QTest::newRow("not answered") << int(ScriptedPeer::Reply::Silent);
}

// When a check fails, the callback reports each id twice: once when it is marked Checking, and
// once when its earlier state is given back. Record 2 returns to ShortCircuit rather than Pass, so
// the saved state is per record.
void TestPlayTermListMgr::refusedSpeakerCheckRestoresTheState()
{
    QFETCH(int, reply);
    PeerFixture f;
    QVERIFY(f.loggedIn);
    f.setListBody(rowsBody({row(1, "IP", 1), row(2, "IP", 1)}));
    QCOMPARE(f.list->fetchList(), 0);
    OvTerminal shorted = *f.list->findCopy(2);
    shorted.speaker = OvTerminal::ShortCircuit;
    QVERIFY(f.list->replaceEntry(shorted));
    f.setReply("IpAmpSpkCheck", ScriptedPeer::Reply(reply));

    // What the row would show at each report: marked, then given back.
    QList<QPair<int, int>> shown;
    const SpeakerCheckOutcome outcome = f.list->checkSpeakers({1, 2}, [&](int id) {
        shown.append({id, f.list->findCopy(id)->speaker});
    });
    QCOMPARE(outcome.sent, 2);
    QCOMPARE(outcome.failed, 2);
    // Nothing was skipped, so the outcome is not marked refused even though every send failed.
    QVERIFY(!outcome.refused);
    const QList<QPair<int, int>> expected{{1, OvTerminal::Checking},
                                          {1, OvTerminal::Pass},
                                          {2, OvTerminal::Checking},
                                          {2, OvTerminal::ShortCircuit}};
    QCOMPARE(shown, expected);
    QCOMPARE(f.list->findCopy(1)->speaker, int(OvTerminal::Pass));
    QCOMPARE(f.list->findCopy(2)->speaker, int(OvTerminal::ShortCircuit));
}

using Operation = std::function<int(PeerFixture &)>;
// The metatype is declared so that addColumn and QFETCH can carry the std::function operations.
Q_DECLARE_METATYPE(Operation)

void TestPlayTermListMgr::requestTexts_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QByteArray>("expected");  // %1 stands for the CSeq

    OvTerminal t;
    t.id = 12;
    t.type = "IP";
    t.name = "Gym";
    t.broVol = 60;
    t.warnTempThreshold = 70;
    t.fanTempThreshold = 55;
    t.maxVol = 90;

    // The length 19 is the byte count of "select * from ipamp".
    QTest::newRow("list") << Operation([](PeerFixture &f) { return f.list->fetchList(); })
                          << QByteArray("GET DBP/1.0\r\nCSeq: %1\r\nPacket-Type:SqlConfig\r\n"
                                        "Packet-Subtype: TerminalList\r\nContent-Length:19\r\n\r\n"
                                        "select * from ipamp");
    // The JSON keys appear in alphabetical order. The length 39 counts the closing newline: 38
    // bytes of object plus the newline.
    QTest::newRow("name and volume")
        << Operation([t](PeerFixture &f) { return f.list->setNameAndVolume(t); })
        << QByteArray("POST DBP/1.0\r\nCSeq: %1\r\nPacket-Type:IpAmpSet\r\nContent-Length:39\r\n\r\n"
                      "{\"BroVol\":\"60\",\"Id\":\"12\",\"Name\":\"Gym\"}\n");
    OvTerminal escaped = t;
    escaped.id = 7;
    escaped.broVol = 0;
    // A multibyte UTF-8 name ending in a quote and a backslash. The body escapes these as \" and
    // \\. The length 45 counts bytes, so the six name bytes count six.
    escaped.name = "\xe6\x95\x99\xe5\xae\xa4\"1\\";
    QTest::newRow("name with quote and backslash")
        << Operation([escaped](PeerFixture &f) { return f.list->setNameAndVolume(escaped); })
        << QByteArray("POST DBP/1.0\r\nCSeq: %1\r\nPacket-Type:IpAmpSet\r\nContent-Length:45\r\n\r\n"
                      "{\"BroVol\":\"0\",\"Id\":\"7\",\"Name\":\"\xe6\x95\x99\xe5\xae\xa4\\\"1\\\\\"}\n");
    QTest::newRow("power on") << Operation([](PeerFixture &f) { return f.list->switchAmplifier(12, true); })
                              << QByteArray("POST DBP/1.0\r\nCSeq: %1\r\nPacket-Type:IpAmpPower\r\n"
                                            "Content-Length:24\r\n\r\n{\"Id\":\"12\",\"Power\":\"1\"}\n");
    QTest::newRow("power off") << Operation([](PeerFixture &f) { return f.list->switchAmplifier(12, false); })
                               << QByteArray("POST DBP/1.0\r\nCSeq: %1\r\nPacket-Type:IpAmpPower\r\n"
                                             "Content-Length:24\r\n\r\n{\"Id\":\"12\",\"Power\":\"0\"}\n");
    QTest::newRow("speaker check") << Operation([t](PeerFixture &f) { return f.list->checkSpeaker(t); })
                                   << QByteArray(
                                          "POST DBP/1.0\r\nCSeq: %1\r\nPacket-Type:IpAmpSpkCheck\r\n"
                                          "Content-Length:27\r\n\r\n{\"Id\":\"12\",\"SpkCheck\":\"1\"}\n");
    // Limits go as a SET request with header fields and no body or Content-Length, and here CSeq
    // follows Command.
    QTest::newRow("amplifier limits")
        << Operation([t](PeerFixture &f) { return f.list->setAmplifierLimits(t); })
        << QByteArray("SET DBP/1.0\r\nCommand: PlayTermConfig\r\nCSeq: %1\r\n"
                      "Id: 12\r\nType: IP\r\nWarnTempThreshold: 70\r\n"
                      "FanTempThreshold: 55\r\nMaxVol: 90\r\n\r\n");
    OvTerminal settings = t;
    settings.id = 6;
    settings.defaultPower = true;
    settings.defaultVolumn = 45;
    settings.isDefault = true;
    // Only the four settings keys and Id are sent. The name, volume and limits carried over from t
    // do not appear, and transport_tcp left false gives "0".
    QTest::newRow("terminal settings")
        << Operation([settings](PeerFixture &f) { return f.list->applyTerminalSettings(settings); })
        << QByteArray("POST DBP/1.0\r\nCSeq: %1\r\nPacket-Type:Terminal\r\nContent-Length:86\r\n\r\n"
                      "{\"DefaultPower\":\"1\",\"DefaultVolumn\":\"45\",\"Id\":\"6\",\"IsDefault\":\"1\","
                      "\"TransportTcp\":\"0\"}\n");
    QTest::newRow("remove") << Operation([t](PeerFixture &f) { return f.list->removeTerminal(t); })
                            << QByteArray("POST DBP/1.0\r\nCSeq: %1\r\nPacket-Type:RemoveDevice\r\n"
                                          "Content-Length:24\r\n\r\n{\"Id\":\"12\",\"Type\":\"IP\"}\n");
    QTest::newRow("remove of another family")
        << Operation([](PeerFixture &f) { return centreRemoveDevice(f.centre.get(), 101, "3"); })
        << QByteArray("POST DBP/1.0\r\nCSeq: %1\r\nPacket-Type:RemoveDevice\r\n"
                      "Content-Length:24\r\n\r\n{\"Id\":\"101\",\"Type\":\"3\"}\n");
}

// The expected text holds %1 where the CSeq goes. The sequence number depends on what the shared
// session sent before, so it is read back from the request.
void TestPlayTermListMgr::requestTexts()
{
    QFETCH(Operation, operation);
    QFETCH(QByteArray, expected);
    // The first row creates the session and later rows reuse it, so one login serves every row.
    if (!m_shared)
        m_shared = std::make_unique<PeerFixture>();
    PeerFixture &f = *m_shared;
    QVERIFY(f.loggedIn);
    // The list row gets an answer to this body; the other rows ignore it.
    f.setListBody("[]");
    // Counting the requests first lets the row see only the one request its operation sent.
    const int before = f.requests().size();
    QCOMPARE(operation(f), 0);
    const QByteArrayList sent = f.requests().mid(before);
    QCOMPARE(sent.size(), 1);
    const int cseq = ScriptedPeer::cseqOf(sent.front());
    QVERIFY(cseq > 1);
    QCOMPARE(sent.front(), expected.replace("%1", QByteArray::number(cseq)));
}

QTEST_MAIN(TestPlayTermListMgr)
#include "tst_playtermlistmgr.moc"
