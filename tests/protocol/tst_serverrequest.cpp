/*
 * Checks how received message text is read. OvServerRequest::parse fills one message's header
 * fields and body, and classify names the kind of message from marker text. cseqOfText finds the
 * first CSeq. OvMsgCheck::classifyBody picks a table index from the name of an XML body's second
 * element. The rows pin edge cases: which lines are scanned, what each value turns into, and where
 * each search looks.
 */
#include "protocol/OvMsgCheck.h"
#include "protocol/OvServerRequest.h"

#include <QtTest>

class TestServerRequest : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void classify_data();
    void classify();
    void cseqOfText_data();
    void cseqOfText();
    void classifyBody_data();
    void classifyBody();
};

void TestServerRequest::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("cseq");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("subtype");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("body");

    // With no such headers, cseq and id stay -1, contentLength stays 0 and both type fields stay
    // empty.
    QTest::newRow("bare answer") << QByteArray("DBP/1.0 200 OK\r\nCSeq: 17\r\n\r\n") << 17 << QByteArray()
                                 << QByteArray() << -1 << 0 << QByteArray();
    // Packet-Type and Packet-Subtype take everything after the colon; no blank is needed.
    QTest::newRow("notification without blanks")
        << QByteArray(
               "POST DBP/1.0\r\nPacket-Type:SqlConfig\r\nPacket-Subtype:mic35\r\nContent-Length:2\r\n\r\n[]")
        << -1 << QByteArray("SqlConfig") << QByteArray("mic35") << -1 << 2 << QByteArray("[]");
    // A blank after the colon stays part of the subtype value.
    QTest::newRow("subtype keeps its blank")
        << QByteArray("POST DBP/1.0\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: mic35\r\n\r\n") << -1
        << QByteArray("SqlConfig") << QByteArray(" mic35") << -1 << 0 << QByteArray();
    QTest::newRow("id and data lines") << QByteArray("DELETE DBP/1.0\r\nData: MIC\r\nId: 42\r\n\r\n") << -1
                                       << QByteArray() << QByteArray() << 42 << 0 << QByteArray();
    // Each line yields at most one key, and CSeq is tested before Packet-Type, so only CSeq 8 is
    // taken from this line.
    QTest::newRow("earlier key in test order wins within a line")
        << QByteArray("X Packet-Type:A CSeq: 8\r\n\r\n") << 8 << QByteArray() << QByteArray() << -1 << 0
        << QByteArray();
    // Every complete CRLF-ended line is scanned, body included, and a later match overwrites an
    // earlier one, so the body's CSeq 99 replaces the header's 3.
    QTest::newRow("body lines are examined and overwrite")
        << QByteArray("DBP/1.0 200 OK\r\nCSeq: 3\r\nContent-Length:10\r\n\r\nCSeq: 99\r\n") << 99
        << QByteArray() << QByteArray() << -1 << 10 << QByteArray("CSeq: 99\r\n");
    QTest::newRow("final piece without CRLF is not examined")
        << QByteArray("DBP/1.0 200 OK\r\nCSeq: 3\r\n\r\nCSeq: 99") << 3 << QByteArray() << QByteArray() << -1
        << 0 << QByteArray("CSeq: 99");
    // Id: is matched as a substring, but the quote after terminalId breaks the run, so id stays
    // -1; the next row's terminalId: 12 does set it.
    QTest::newRow("terminalId contains Id:") << QByteArray("POST DBP/1.0\r\n\"terminalId\":12\r\n\r\n") << -1
                                             << QByteArray() << QByteArray() << -1 << 0 << QByteArray();
    QTest::newRow("terminalId: counts as Id") << QByteArray("POST DBP/1.0\r\nterminalId: 12\r\n\r\n") << -1
                                              << QByteArray() << QByteArray() << 12 << 0 << QByteArray();
    // Numbers are read from their leading digits: an empty or non-numeric value gives 0, and 7a
    // gives 7.
    QTest::newRow("non-numeric values give zero")
        << QByteArray("DBP/1.0 200 OK\r\nCSeq: x\r\nId:\r\nContent-Length: 7a\r\n\r\n") << 0 << QByteArray()
        << QByteArray() << 0 << 7 << QByteArray();
    // A value too large for int is clamped to 2147483647.
    QTest::newRow("huge numbers are clamped")
        << QByteArray("DBP/1.0 200 OK\r\nCSeq: 99999999999999\r\n\r\n") << 2147483647 << QByteArray()
        << QByteArray() << -1 << 0 << QByteArray();
    // Without the blank line the header lines are still scanned, and the body is left empty.
    QTest::newRow("no header end") << QByteArray("garbage\r\nCSeq: 4\r\n") << 4 << QByteArray()
                                   << QByteArray() << -1 << 0 << QByteArray();
    QTest::newRow("empty") << QByteArray() << -1 << QByteArray() << QByteArray() << -1 << 0 << QByteArray();
}

void TestServerRequest::parse()
{
    QFETCH(QByteArray, text);
    OvServerRequest r;
    // The stale packet type checks that parse resets every field before reading, since every row
    // expects an empty type unless its text sets one.
    r.packetType = "stale";
    r.parse(text);
    QTEST(r.cseq, "cseq");
    QTEST(r.packetType, "type");
    QTEST(r.packetSubtype, "subtype");
    QTEST(r.id, "id");
    QTEST(r.contentLength, "length");
    QTEST(r.body, "body");
}

void TestServerRequest::classify_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    // Markers are looked for anywhere in the text, body included; the row with SET in an OK
    // answer's body shows that 200 OK is checked first.
    QTest::newRow("ok") << QByteArray("DBP/1.0 200 OK\r\nCSeq: 1\r\n\r\n") << int(MessageClass::AnswerOk);
    QTest::newRow("failed") << QByteArray("DBP/1.0 400 FAILED\r\nCSeq: 1\r\n\r\n")
                            << int(MessageClass::AnswerFailed);
    QTest::newRow("notification") << QByteArray("POST DBP/1.0\r\n\r\n") << int(MessageClass::Notification);
    QTest::newRow("set") << QByteArray("SET DBP/1.0\r\n\r\n") << int(MessageClass::SetMessage);
    QTest::newRow("delete") << QByteArray("DELETE DBP/1.0\r\n\r\n") << int(MessageClass::DeleteMessage);
    QTest::newRow("ok wins over SET in body")
        << QByteArray("DBP/1.0 200 OK\r\nContent-Length:3\r\n\r\nSET") << int(MessageClass::AnswerOk);
    // Only 400 FAILED marks a refusal. A 400 with another reason is Unknown unless a later marker
    // such as DELETE turns up.
    QTest::newRow("400 Error is no refusal")
        << QByteArray("DBP/1.0 400 Error\r\nCSeq: 2\r\n\r\n") << int(MessageClass::Unknown);
    QTest::newRow("400 Error with DELETE later")
        << QByteArray("DBP/1.0 400 Error\r\n\r\nDELETE") << int(MessageClass::DeleteMessage);
    // Matching is case sensitive, so a lowercase post is Unknown.
    QTest::newRow("case sensitive") << QByteArray("post dbp/1.0\r\n\r\n") << int(MessageClass::Unknown);
    QTest::newRow("empty") << QByteArray() << int(MessageClass::Unknown);
}

void TestServerRequest::classify()
{
    QFETCH(QByteArray, text);
    QTEST(int(::classify(text)), "expected");
}

void TestServerRequest::cseqOfText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("with blank") << QByteArray("ONLINE DBP/1.0\r\nCSeq: 3\r\n\r\n") << 3;
    QTest::newRow("without blank") << QByteArray("GET DBP/1.0\r\nCSeq:44\r\n\r\n") << 44;
    // cseqOfText stops at the first CSeq, while parse keeps the last one; with no CSeq it gives
    // -1.
    QTest::newRow("first occurrence") << QByteArray("POST DBP/1.0\r\nCSeq: 5\r\n\r\nCSeq: 6\r\n") << 5;
    QTest::newRow("none") << QByteArray("POST DBP/1.0\r\n\r\n") << -1;
}

void TestServerRequest::cseqOfText()
{
    QFETCH(QByteArray, text);
    QTEST(::cseqOfText(text), "expected");
}

void TestServerRequest::classifyBody_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("expected");
    // The name read is the one after the second <, which is the root element when there is a
    // declaration.
    QTest::newRow("level list") << QByteArray(
        "<?xml version=\"1.0\"?><LevelList><Level id=\"1\"/></LevelList>")
                                << 37;
    QTest::newRow("level") << QByteArray("<?xml?>\n<Level id=\"1\"/>") << 38;
    QTest::newRow("first table entry") << QByteArray("<?xml?><BroadcastList>") << 0;
    // Indexes run from 0 for BroadcastList to 51 for MicGroup. Every unmatched, miscased or
    // malformed body in these rows gets 52.
    QTest::newRow("last table entry") << QByteArray("<?xml?><MicGroup>") << 51;
    // The name ends at a blank, a > or the end of the text.
    QTest::newRow("name ends at blank") << QByteArray("<?xml?><TaskList a=\"b\">") << 10;
    QTest::newRow("name runs to the end") << QByteArray("<?xml?><Cap") << 3;
    // Without a declaration the second < still decides, so the nested Level is classified, not
    // LevelList.
    QTest::newRow("no declaration: second element counts")
        << QByteArray("<LevelList><Level/></LevelList>") << 38;
    QTest::newRow("case sensitive") << QByteArray("<?xml?><levellist>") << 52;
    QTest::newRow("unknown name") << QByteArray("<?xml?><Nothing>") << 52;
    QTest::newRow("only one <") << QByteArray("<LevelList") << 52;
    QTest::newRow("no <") << QByteArray("LevelList") << 52;
    QTest::newRow("empty") << QByteArray() << 52;
}

void TestServerRequest::classifyBody()
{
    QFETCH(QByteArray, text);
    QTEST(OvMsgCheck::classifyBody(text), "expected");
}

QTEST_APPLESS_MAIN(TestServerRequest)
#include "tst_serverrequest.moc"
