/*
 * Checks the incremental DBP framer. Bytes fed in arbitrary chunks must come back as whole
 * messages, each a header block ending in a blank line, followed by a body sized by
 * Content-Length. The feedAll helper drives a framer through feed alone. The receiveLikeTheLoop
 * helper mixes feed with the bodySpace/commitBody pair, which lets a caller write body bytes
 * straight into place. Each handler call is collected as its two pieces joined, so results compare
 * against whole message texts. Data-driven rows cover split terminators, odd length values, the
 * header and body caps, and the Oversized state that lasts until reset.
 */
#include "protocol/StreamFramer.h"

#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {

// Feeds the chunks in order and collects every delivered message. It stops at the first non-Ok
// status, so later chunks never reach a failed framer. The final status goes to last when given;
// an empty chunk list leaves it Ok.
QByteArrayList feedAll(StreamFramer &framer, const QByteArrayList &chunks,
                       StreamFramer::Status *last = nullptr)
{
    QByteArrayList out;
    StreamFramer::Status status = StreamFramer::Status::Ok;
    for (const QByteArray &c : chunks) {
        status = framer.feed(c, [&out](QByteArray &&h, QByteArray &&b) { out.append(h + b); });
        if (status != StreamFramer::Status::Ok)
            break;
    }
    if (last)
        *last = status;
    return out;
}

// Frames the bytes the way the receive loop does: while a body is in
// progress and nothing else is buffered, a read goes straight into the
// message (at most `directRead` bytes at a time); otherwise the bytes are fed
// as one chunk.
QByteArrayList receiveLikeTheLoop(StreamFramer &framer, const QByteArray &bytes, qsizetype directRead,
                                  int *directReads = nullptr)
{
    QByteArrayList out;
    const StreamFramer::Handler collect = [&out](QByteArray &&h, QByteArray &&b) { out.append(h + b); };
    // Each pass either commits a direct-read slice or hands the whole remainder to feed, so at
    // always advances. The loop ends once every byte is placed or feed fails.
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype room = 0;
        // The tests below expect a null pointer and room 0 whenever no body is in progress. A
        // non-null pointer therefore offers room bytes of the current body to write in place.
        if (char *direct = framer.bodySpace(room)) {
            // Worked example: with room 5, directRead 3 and 10 bytes left, n is 3. The next pass
            // then sees room 2 and copies 2 bytes.
            const qsizetype n = std::min({room, directRead, bytes.size() - at});
            std::memcpy(direct, bytes.constData() + at, static_cast<size_t>(n));
            // The copy must come before commitBody, which counts the written bytes and calls the
            // handler once the body is complete.
            framer.commitBody(n, collect);
            at += n;
            if (directReads)
                ++*directReads;
        } else {
            // After feed the whole input has been handed over and the loop ends. A direct read
            // therefore only happens when the earlier bytes stop at or inside a body.
            if (framer.feed(bytes.constData() + at, bytes.size() - at, collect) != StreamFramer::Status::Ok)
                break;
            at = bytes.size();
        }
    }
    return out;
}

// Three sample messages: one with a 5-byte body, one without Content-Length and so without a body,
// and one with a space after the colon and a 12-byte body. The tests concatenate them into
// streams.
const QByteArray kAnswer = "DBP/1.0 200 OK\r\nCSeq: 5\r\nContent-Length:5\r\n\r\nhello";
const QByteArray kNoLength = "DBP/1.0 200 OK\r\nCSeq: 6\r\n\r\n";
const QByteArray kNotify = "POST DBP/1.0\r\nPacket-Type:SqlConfig\r\nPacket-Subtype:ipamp\r\nContent-Length: "
                           "12\r\n\r\n[{\"id\":\"1\"}]";

}  // namespace

// Each _data function builds rows, and QtTest runs the slot of the same name once per row.
class TestStreamFramer : public QObject
{
    Q_OBJECT
private slots:
    void chunking_data();
    void chunking();
    void splitAtEveryByte();
    void oversized_data();
    void oversized();
    void largeBodyArrivesWhole();
    void directReadAtEverySplit();
    void directReadOffered_data();
    void directReadOffered();
    void directReadOfABodyAtTheCap();
};

void TestStreamFramer::chunking_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArrayList>("messages");
    QTest::addColumn<qsizetype>("leftOver");

    // kAnswer.left(20) stops inside the third header, so two messages come out and all 20 bytes
    // stay buffered.
    QTest::newRow("two whole and half a third") << QByteArrayList{kAnswer + kNotify + kAnswer.left(20)}
                                                << QByteArrayList{kAnswer, kNotify} << qsizetype(20);
    QTest::newRow("third completed by next chunk")
        << QByteArrayList{kAnswer + kNotify + kAnswer.left(20), kAnswer.mid(20)}
        << QByteArrayList{kAnswer, kNotify, kAnswer} << qsizetype(0);
    // These two rows split the blank-line terminator at different points, so it must be found
    // across chunk boundaries.
    QTest::newRow("terminator split CRLF|CRLF")
        << QByteArrayList{"DBP/1.0 200 OK\r\nCSeq: 1\r\n", "\r\n"}
        << QByteArrayList{"DBP/1.0 200 OK\r\nCSeq: 1\r\n\r\n"} << qsizetype(0);
    QTest::newRow("terminator split CR|LFCRLF")
        << QByteArrayList{"DBP/1.0 200 OK\r\nCSeq: 1\r", "\n\r\n"}
        << QByteArrayList{"DBP/1.0 200 OK\r\nCSeq: 1\r\n\r\n"} << qsizetype(0);
    QTest::newRow("no content length then next message")
        << QByteArrayList{kNoLength + kAnswer} << QByteArrayList{kNoLength, kAnswer} << qsizetype(0);
    QTest::newRow("blank after colon counts the same")
        << QByteArrayList{kNotify} << QByteArrayList{kNotify} << qsizetype(0);
    // A length that does not parse, or a negative one, gives an empty body, so the next message
    // begins straight after the blank line.
    QTest::newRow("non-numeric length is zero")
        << QByteArrayList{"POST DBP/1.0\r\nContent-Length:abc\r\n\r\n" + kAnswer}
        << QByteArrayList{"POST DBP/1.0\r\nContent-Length:abc\r\n\r\n", kAnswer} << qsizetype(0);
    QTest::newRow("negative length is zero")
        << QByteArrayList{"POST DBP/1.0\r\nContent-Length:-9\r\n\r\n" + kNoLength}
        << QByteArrayList{"POST DBP/1.0\r\nContent-Length:-9\r\n\r\n", kNoLength} << qsizetype(0);
    // The length is matched anywhere in the header block, even inside another header's value, so
    // the two bytes ab are still claimed as body.
    QTest::newRow("length header anywhere in the block")
        << QByteArrayList{"POST DBP/1.0\r\nX: Content-Length:2\r\n\r\nab"}
        << QByteArrayList{"POST DBP/1.0\r\nX: Content-Length:2\r\n\r\nab"} << qsizetype(0);
    // One byte short of the body, nothing is delivered and every fed byte stays buffered.
    QTest::newRow("body waits for its bytes") << QByteArrayList{kAnswer.left(kAnswer.size() - 1)}
                                              << QByteArrayList{} << qsizetype(kAnswer.size() - 1);
    // 25 is the whole unterminated header: 14 bytes of status line plus CRLF is 16, and 7 bytes of
    // CSeq plus CRLF adds 9.
    QTest::newRow("header never ends")
        << QByteArrayList{"DBP/1.0 200 OK\r\nCSeq: 1\r\n"} << QByteArrayList{} << qsizetype(25);
}

void TestStreamFramer::chunking()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArrayList, messages);
    QFETCH(qsizetype, leftOver);
    StreamFramer framer;
    QCOMPARE(feedAll(framer, chunks), messages);
    // buffered() counts bytes held toward an unfinished message, so a wrong value shows lost or
    // repeated bytes.
    QCOMPARE(framer.buffered(), leftOver);
}

void TestStreamFramer::splitAtEveryByte()
{
    const QByteArray stream = kAnswer + kNoLength + kNotify + kAnswer;
    const QByteArrayList expected{kAnswer, kNoLength, kNotify, kAnswer};
    // cut runs from 0 to the full size, so the empty-first and empty-second chunk cases are tried,
    // along with every boundary inside a CRLF pair.
    for (int cut = 0; cut <= stream.size(); ++cut) {
        StreamFramer framer;
        QCOMPARE(feedAll(framer, {stream.left(cut), stream.mid(cut)}), expected);
        QCOMPARE(framer.buffered(), qsizetype(0));
    }
    // And one byte at a time.
    StreamFramer framer;
    QByteArrayList bytes;
    for (char c : stream)
        bytes.append(QByteArray(1, c));
    // Single-byte chunks force every partial terminator and length value to be carried across
    // calls.
    QCOMPARE(feedAll(framer, bytes), expected);
}

void TestStreamFramer::oversized_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<int>("deliveredBefore");

    // 4000000000 exceeds the signed 32-bit range. The kAnswer in front is still delivered before
    // Oversized is reported, hence 1.
    QTest::newRow("content length of four billion")
        << QByteArrayList{kAnswer + "POST DBP/1.0\r\nContent-Length:4000000000\r\n\r\nxx"} << 1;
    // Only the header is fed, so a length one past kMaxBodyBytes must be refused before any body
    // byte arrives.
    QTest::newRow("body just over the cap")
        << QByteArrayList{"POST DBP/1.0\r\nContent-Length:"
                          + QByteArray::number(StreamFramer::kMaxBodyBytes + 1) + "\r\n\r\n"}
        << 0;
    // Filler lines end in a single CRLF, so the block grows past kMaxHeaderBytes without a blank
    // line anywhere.
    QByteArray endless = "POST DBP/1.0\r\n";
    while (endless.size() <= StreamFramer::kMaxHeaderBytes)
        endless += "X-Filler: 0123456789012345678901234567890123456789\r\n";
    // Split at byte 40000, neither chunk holds a terminator.
    QTest::newRow("header block that never ends")
        << QByteArrayList{endless.left(40000), endless.mid(40000)} << 0;
    // Even with its terminator present, a block over the cap is refused.
    QTest::newRow("header block over the cap but terminated") << QByteArrayList{endless + "\r\n"} << 0;
}

void TestStreamFramer::oversized()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(int, deliveredBefore);
    StreamFramer framer;
    StreamFramer::Status status;
    QCOMPARE(feedAll(framer, chunks, &status).size(), deliveredBefore);
    QCOMPARE(status, StreamFramer::Status::Oversized);
    // A broken stream stays broken until the connection starts anew.
    QVERIFY(framer.feed(kAnswer, [](QByteArray &&, QByteArray &&) { QFAIL("delivered after overflow"); })
            == StreamFramer::Status::Oversized);
    // After reset the same message that was just refused is framed normally.
    framer.reset();
    QCOMPARE(feedAll(framer, {kAnswer}), QByteArrayList{kAnswer});
}

void TestStreamFramer::largeBodyArrivesWhole()
{
    const QByteArray body(3 * 1024 * 1024 + 7, 'r');
    const QByteArray message =
        "DBP/1.0 200 OK\r\nCSeq: 9\r\nContent-Length:" + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    QByteArrayList chunks;
    // The message is 51 header bytes plus 3145735 body bytes, 3145786 in all. That gives 48 full
    // 64 KiB chunks and a 49th of 58 bytes.
    for (int at = 0; at < message.size(); at += 65536)
        chunks.append(message.mid(at, 65536));
    // kNoLength shares a chunk with the body's tail, so it must be split off once the body ends.
    chunks.last() += kNoLength;
    StreamFramer framer;
    const QByteArrayList out = feedAll(framer, chunks);
    QCOMPARE(out.size(), 2);
    // The first delivery must equal the whole message byte for byte.
    QVERIFY(out.at(0) == message);
    QCOMPARE(out.at(1), kNoLength);
}

void TestStreamFramer::directReadAtEverySplit()
{
    const QByteArray stream = kAnswer + kNoLength + kNotify + kAnswer;
    const QByteArrayList expected{kAnswer, kNoLength, kNotify, kAnswer};
    int directReads = 0;
    for (int cut = 0; cut <= stream.size(); ++cut) {
        // Reads of 1 and 3 bytes cut the 5- and 12-byte bodies into several commits, while 4096
        // takes each body in one.
        for (qsizetype directRead : {qsizetype(1), qsizetype(3), qsizetype(4096)}) {
            StreamFramer framer;
            QByteArrayList out;
            // The prefix goes through feed only. Depending on cut, this leaves the framer
            // mid-header, mid-body or between messages before the loop takes over.
            QCOMPARE(framer.feed(stream.left(cut),
                                 [&out](QByteArray &&h, QByteArray &&b) { out.append(h + b); }),
                     StreamFramer::Status::Ok);
            // directReads adds up over every cut and read size, so the check after the loops needs
            // just one direct read anywhere.
            out += receiveLikeTheLoop(framer, stream.mid(cut), directRead, &directReads);
            QVERIFY2(out == expected,
                     qPrintable(QStringLiteral("cut at %1, reads of %2").arg(cut).arg(directRead)));
            QCOMPARE(framer.buffered(), qsizetype(0));
        }
    }
    // The bodies (5 and 12 bytes) were read straight into their messages.
    QVERIFY(directReads > 0);
}

void TestStreamFramer::directReadOffered_data()
{
    QTest::addColumn<QByteArray>("fed");
    QTest::addColumn<qsizetype>("room");

    // bodyAt is the offset just past the blank line, where kAnswer's 5-byte body starts.
    const int bodyAt = kAnswer.indexOf("\r\n\r\n") + 4;
    QTest::newRow("nothing yet") << QByteArray() << qsizetype(0);
    QTest::newRow("header incomplete") << kAnswer.left(bodyAt - 1) << qsizetype(0);
    // room is the count of body bytes still missing: 5 right after the header, and 3 once two have
    // arrived.
    QTest::newRow("header complete") << kAnswer.left(bodyAt) << qsizetype(5);
    QTest::newRow("body partly in") << kAnswer.left(bodyAt + 2) << qsizetype(3);
    // Between messages, for a header without a length, for a zero length and while the next header
    // is partly in, no space is offered.
    QTest::newRow("between messages") << kAnswer << qsizetype(0);
    QTest::newRow("message without a body") << kNoLength << qsizetype(0);
    QTest::newRow("zero length") << QByteArray("POST DBP/1.0\r\nContent-Length:0\r\n\r\n") << qsizetype(0);
    QTest::newRow("next header partly in") << kAnswer + kNotify.left(10) << qsizetype(0);
    // A header refused for its size also offers no space.
    QTest::newRow("body over the cap") << QByteArray(
        "POST DBP/1.0\r\nContent-Length:" + QByteArray::number(StreamFramer::kMaxBodyBytes + 1) + "\r\n\r\n")
                                       << qsizetype(0);
}

void TestStreamFramer::directReadOffered()
{
    QFETCH(QByteArray, fed);
    QFETCH(qsizetype, room);
    StreamFramer framer;
    framer.feed(fed, [](QByteArray &&, QByteArray &&) {});
    // capacity starts at -1, so the comparison also shows that bodySpace wrote it when returning
    // null.
    qsizetype capacity = -1;
    char *direct = framer.bodySpace(capacity);
    QCOMPARE(capacity, room);
    // A pointer is expected exactly when room is positive.
    QCOMPARE(direct != nullptr, room > 0);
}

void TestStreamFramer::directReadOfABodyAtTheCap()
{
    // A body of exactly the cap is still taken, and read straight into its
    // message; only the last bytes are written here, so little memory is touched.
    StreamFramer framer;
    QByteArrayList out;
    // The handler keeps the first piece, the last five body bytes and the body size, so the result
    // stays small.
    const StreamFramer::Handler collect = [&out](QByteArray &&h, QByteArray &&b) {
        out.append(h);
        out.append(b.right(5));
        out.append(QByteArray::number(b.size()));
    };
    const QByteArray header = "DBP/1.0 200 OK\r\nCSeq: 9\r\nContent-Length:"
        + QByteArray::number(StreamFramer::kMaxBodyBytes) + "\r\n\r\n";
    QCOMPARE(framer.feed(header, collect), StreamFramer::Status::Ok);
    qsizetype room = 0;
    // Right after the header, the whole kMaxBodyBytes is offered.
    QVERIFY(framer.bodySpace(room));
    QCOMPARE(room, qsizetype(StreamFramer::kMaxBodyBytes));
    // Committing all but 5 bytes without writing them only advances the count. The handler fires
    // once, since out ends with three entries.
    framer.commitBody(room - 5, collect);
    char *last = framer.bodySpace(room);
    QVERIFY(last);
    QCOMPARE(room, qsizetype(5));
    std::memcpy(last, "hello", 5);
    framer.commitBody(5, collect);
    // A reported size equal to the cap confirms that the whole body was delivered in a single
    // message.
    QCOMPARE(out, (QByteArrayList{header, "hello", QByteArray::number(StreamFramer::kMaxBodyBytes)}));
    QCOMPARE(framer.buffered(), qsizetype(0));
    // The next message arrives through the ordinary path.
    QCOMPARE(receiveLikeTheLoop(framer, kAnswer, 4096), QByteArrayList{kAnswer});
}

QTEST_APPLESS_MAIN(TestStreamFramer)
#include "tst_streamframer.moc"
