/*
 * Checks the two JSON row readers behind list bodies and change pushes: forEachRow, which hands
 * each array element over as a Json::Value, and readRows, which hands over rows::Row values.
 * namesOf runs both readers on one body and turns any disagreement into a failed verdict, so every
 * row of the bodies table checks both at once. Other slots compare both readers with
 * body::parseJson on hard bodies, require truncated input to be refused without reading past the
 * given bytes, and cover decimalValue clamping, the member accessors, and shared storage for texts
 * repeated from the row before.
 */
#include "managers/common/RowFields.h"
#include "managers/common/RowSplitter.h"
#include "util/BodyParsers.h"

#include <QtTest>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// The row reader every family's lists and change pushes go through.
class TestRowSplitter : public QObject
{
    Q_OBJECT
private slots:
    void bodies_data();
    void bodies();
    void everyTruncationIsRefused();
    void decimalValues_data();
    void decimalValues();
    void memberTexts();
    void sameRowsAsTheGeneralParser_data();
    void sameRowsAsTheGeneralParser();
    void membersFoundWhateverTheLayout();
    void repeatedTextsShareTheirBytes();
};

namespace {
// Both ways of reading rows must take and refuse the same bodies and give
// the same texts.
QByteArrayList namesOf(const QByteArray &body, bool *ok)
{
    // forEachRow runs first, and its verdict is the one returned unless the readers disagree.
    QByteArrayList names;
    *ok = rows::forEachRow(body, [&names](const Json::Value &row) { names.append(rows::text(row, "name")); });
    QByteArrayList read;
    const bool readOk =
        rows::readRows(body, [&read](const rows::Row &row) { read.append(rows::text(row, "name")); });
    // A difference in acceptance, or different names when both accept, flips *ok, so the caller's
    // QCOMPARE fails whatever it expected, and the warning says which reader took the body.
    if (readOk != *ok || (readOk && read != names)) {
        qWarning("readRows %s, forEachRow %s", readOk ? "accepts" : "refuses", *ok ? "accepts" : "refuses");
        *ok = !*ok;  // fails the caller's comparison
    }
    return names;
}

// A member's text as the families read it from a general JSON value.
std::string expectedText(const Json::Value &member)
{
    // Strings, numbers and booleans become their text through asString, while null, arrays and
    // objects give an empty string. The row comparison requires Row::text to match this.
    if (member.isString())
        return member.asString();
    if (member.isIntegral() || member.isDouble() || member.isBool())
        return member.asString();
    return {};
}

// The members of a row as sorted (name, text) pairs.
using Members = std::vector<std::pair<std::string, std::string>>;

// Sorting makes the comparison independent of member order. The Json::Value side holds each name
// once, so the pairs only match if readRows also hands over one member per name.
Members membersOf(const Json::Value &object)
{
    Members out;
    for (auto it = object.begin(); it != object.end(); ++it)
        out.emplace_back(it.name(), expectedText(*it));
    std::sort(out.begin(), out.end());
    return out;
}

Members membersOf(const rows::Row &row)
{
    Members out;
    // The row is read through its index accessors, so exactly the names and texts the Row stores
    // are compared.
    for (int i = 0; i < row.size(); ++i)
        out.emplace_back(row.name(i), row.text(i));
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

void TestRowSplitter::bodies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArrayList>("names");

    QTest::newRow("empty array") << QByteArray("[]") << true << QByteArrayList();
    // Blanks and line breaks around the array are allowed.
    QTest::newRow("blanks around") << QByteArray(" \r\n[ ]\n") << true << QByteArrayList();
    QTest::newRow("two rows in order")
        << QByteArray(R"([{"name":"b"},{"name":"a"}])") << true << QByteArrayList{"b", "a"};
    QTest::newRow("blanks between rows")
        << QByteArray("[ {\"name\":\"x\"} ,\n {\"name\":\"y\"} ]\n") << true << QByteArrayList{"x", "y"};
    // Braces, brackets and an escaped quote inside a text must not be taken as structure, or the
    // body would be split in the wrong place.
    QTest::newRow("braces and quotes inside a text")
        << QByteArray(R"([{"name":"a}{\"]["},{"name":"b"}])") << true << QByteArrayList{"a}{\"][", "b"};
    // A slash inside a text is plain text and starts no comment.
    QTest::newRow("slashes inside texts")
        << QByteArray(R"([{"name":"a/b"},{"x":1,"name":"/*c*/"}])") << true << QByteArrayList{"a/b", "/*c*/"};
    // A nested value is skipped whole, and the member after it is still read from the same row.
    QTest::newRow("nested value kept inside its row")
        << QByteArray(R"([{"x":{"y":[1,{}]},"name":"n"}])") << true << QByteArrayList{"n"};
    // Raw multi-byte text passes through byte for byte.
    QTest::newRow("utf-8 name") << QByteArray("[{\"name\":\"\xe6\x95\x99\xe5\xae\xa4\"}]") << true
                                << QByteArrayList{"\xe6\x95\x99\xe5\xae\xa4"};

    // With no bytes there is no array at all, unlike the accepted "[]".
    QTest::newRow("empty body") << QByteArray() << false << QByteArrayList();
    QTest::newRow("not json") << QByteArray("select * from ipamp") << false << QByteArrayList();
    QTest::newRow("object at top") << QByteArray(R"({"name":"a"})") << false << QByteArrayList();
    // Every element must be an object. A later non-object refuses the whole body even though a row
    // before it was fine.
    QTest::newRow("element not an object") << QByteArray(R"([{"name":"a"},3])") << false << QByteArrayList();
    QTest::newRow("trailing comma") << QByteArray(R"([{"name":"a"},])") << false << QByteArrayList();
    QTest::newRow("missing comma") << QByteArray(R"([{"name":"a"}{"name":"b"}])") << false
                                   << QByteArrayList();
    QTest::newRow("text after the array") << QByteArray(R"([{"name":"a"}] x)") << false << QByteArrayList();
    QTest::newRow("broken row") << QByteArray(R"([{"name":"a"},{"name":}])") << false << QByteArrayList();
    // Found by fuzzing against a strict JSON parser: these reached the batch
    // parser, which took them although they are not JSON.
    QTest::newRow("trailing comma inside a row")
        << QByteArray("[ {\n \"name\" : \"1\" \r, \r } ]\n") << false << QByteArrayList();
    // A trailing comma is refused at any depth, not just at the top.
    QTest::newRow("trailing comma inside a nested value")
        << QByteArray(R"([{"name":"a","x":[1,]}])") << false << QByteArrayList();
    QTest::newRow("comment inside a row")
        << QByteArray(R"([{"name":"a" /* c */}])") << false << QByteArrayList();
    QTest::newRow("comment hiding a brace")
        << QByteArray(R"([{"name":"a" /* } */ }])") << false << QByteArrayList();
    // The explicit length keeps the zero byte and the x in the body, so bytes after the array
    // refuse it even where a C-string reader would have stopped.
    QTest::newRow("zero byte after the array")
        << QByteArray("[{\"name\":\"a\"}]\0x", 16) << false << QByteArrayList();
    // The explicit length keeps the zero byte inside the text.
    QTest::newRow("raw zero byte inside a text")
        << QByteArray("[{\"name\":\"x\0y\"}]", 17) << false << QByteArrayList();
    QTest::newRow("bad escape") << QByteArray(R"([{"name":"\x41"}])") << false << QByteArrayList();
    // A high surrogate escape with nothing after it in the text is refused.
    QTest::newRow("high surrogate alone")
        << QByteArray(R"([{"name":"\ud800"}])") << false << QByteArrayList();
    // The first row's name decodes to the same bytes the second row writes raw. A reader that
    // matched the second row against the decoded name would accept a body that is not JSON.
    QTest::newRow("raw quote where the layout's name held an escaped one")
        << QByteArray(R"([{"a\"b":"1"},{"a"b":"2"}])") << false << QByteArrayList();
    // The input ends in the middle of a 45-byte text that is never closed.
    QTest::newRow("long text that never closes")
        << "[{\"name\":\"" + QByteArray(45, 'x') << false << QByteArrayList();
    // Brackets must close in the order and kind they opened.
    QTest::newRow("mismatched brackets") << QByteArray(R"([{"name":[}]])") << false << QByteArrayList();
}

void TestRowSplitter::bodies()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, ok);
    QFETCH(QByteArrayList, names);
    // parsed starts as the opposite of the expected verdict, so the comparison only passes if
    // namesOf wrote the right value.
    bool parsed = !ok;
    const QByteArrayList got = namesOf(body, &parsed);
    QCOMPARE(parsed, ok);
    // Names are only compared for accepted bodies.
    if (ok)
        QCOMPARE(got, names);
}

void TestRowSplitter::everyTruncationIsRefused()
{
    // The escaped quote followed by a brace in the first name means some prefixes look like a
    // closed row to a scan that ignores escapes.
    const QByteArray body = R"([{"terminalId":"1","name":"a\"}"},{"terminalId":"2","name":"b"}])";
    // Every proper prefix, from zero bytes to one short of the whole body, must be refused.
    for (int n = 0; n < body.size(); ++n) {
        bool parsed = true;
        namesOf(body.left(n), &parsed);
        QVERIFY2(!parsed, qPrintable(QStringLiteral("accepted the first %1 bytes").arg(n)));
        // The same bytes as a view on the whole body: what follows the view
        // (the rest of a valid row) must not be read, so no row that ends
        // beyond the view reaches the visitor.
        const QByteArray view = QByteArray::fromRawData(body.constData(), n);
        // Counts the rows fully inside the view. The first row is complete once the view includes
        // the brace before "},{", and both are complete once only the final "]" is cut. For
        // example, with n equal to body.size() - 1, whole is 2.
        const int whole = (n > body.indexOf("},{") ? 1 : 0) + (n >= body.size() - 1 ? 1 : 0);
        int visited = 0;
        // The bytes after the view are in memory, so refusal here shows readRows stops at the
        // view's size.
        QVERIFY2(!rows::readRows(view, [&visited](const rows::Row &) { ++visited; }),
                 qPrintable(QStringLiteral("accepted a view of %1 bytes").arg(n)));
        // Rows handed to the visitor before the refusal may only be ones that ended inside the
        // view.
        QVERIFY2(visited <= whole, qPrintable(QStringLiteral("read past a view of %1 bytes").arg(n)));
    }
}

void TestRowSplitter::decimalValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("value");
    // An empty text gives 0.
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("plain") << QByteArray("60") << 60;
    QTest::newRow("leading blanks") << QByteArray("  7") << 7;
    QTest::newRow("negative") << QByteArray("-1") << -1;
    QTest::newRow("plus sign") << QByteArray("+4") << 4;
    // Reading stops at the first byte that is not a digit.
    QTest::newRow("digits then text") << QByteArray("12abc") << 12;
    QTest::newRow("not a number") << QByteArray("idle") << 0;
    // Out-of-range values clamp to the int limits instead of wrapping.
    QTest::newRow("too large clamps")
        << QByteArray("99999999999999999999") << std::numeric_limits<int>::max();
    QTest::newRow("too small clamps") << QByteArray("-99999999999") << std::numeric_limits<int>::min();
}

void TestRowSplitter::decimalValues()
{
    QFETCH(QByteArray, text);
    QFETCH(int, value);
    QCOMPARE(rows::decimalValue(text), value);
}

void TestRowSplitter::memberTexts()
{
    bool ok = false;
    Json::Value first;
    // The same accessor names work on a Json::Value row from forEachRow and on a rows::Row from
    // readRows.
    ok = rows::forEachRow(R"([{"a":"5","b":7,"c":null,"d":{"x":"1"}}])",
                          [&first](const Json::Value &row) { first = row; });
    QVERIFY(ok);
    QCOMPARE(rows::text(first, "a"), QByteArray("5"));
    QCOMPARE(rows::integer(first, "b"), 7);
    // Null and an object both give empty text, yet has still reports "c" as present.
    QCOMPARE(rows::text(first, "c"), QByteArray());
    QCOMPARE(rows::text(first, "d"), QByteArray());
    QCOMPARE(rows::text(first, "missing"), QByteArray());
    QVERIFY(rows::has(first, "c"));
    QVERIFY(!rows::has(first, "missing"));
    // The Row is copied out of the callback and read after readRows returns, so the copy must
    // carry its own texts.
    rows::Row row;
    QVERIFY(rows::readRows(R"([{"a":"5","b":7,"c":null,"d":{"x":"1"},"e":"x","e":"-3"}])",
                           [&row](const rows::Row &r) { row = r; }));
    QCOMPARE(rows::text(row, "a"), QByteArray("5"));
    QCOMPARE(rows::integer(row, "b"), 7);
    QCOMPARE(rows::text(row, "c"), QByteArray());
    QCOMPARE(rows::text(row, "d"), QByteArray());
    // "e" appears twice and integer reads the last value, -3, not the "x" before it.
    QCOMPARE(rows::integer(row, "e"), -3);
    QVERIFY(rows::has(row, "c"));
    QVERIFY(!rows::has(row, "missing"));
    QCOMPARE(rows::text(row, "missing"), QByteArray());
    const QByteArray withZero("a\0b", 3);
    // jsonText keeps an embedded zero byte: three bytes in, three bytes in the string out.
    QCOMPARE(rows::jsonText(withZero).asString().size(), size_t(3));
}

void TestRowSplitter::sameRowsAsTheGeneralParser_data()
{
    // Flat rows take a fast reader; whatever it reads must be exactly what
    // the general parser reads, and rows it does not take must still come out.
    QTest::addColumn<QByteArray>("body");
    // Each body here must be accepted by body::parseJson as well, and the slot checks both readers
    // against it.
    QTest::newRow("plain") << QByteArray(
        R"([{"terminalId":"1","name":"Lobby"},{"terminalId":"2","name":""}])");
    QTest::newRow("utf8 names") << QStringLiteral(R"([{"name":"东楼大厅","ip":"10.0.0.1"}])").toUtf8();
    QTest::newRow("escapes") << QByteArray(R"([{"name":"a\"b\\c\/d\b\f\n\r\t"}])");
    QTest::newRow("unicode escapes") << QByteArray(R"([{"name":"\u4e1c\u697c \u00e9 \ud83d\ude00 \u0041"}])");
    // The escaped zero is decoded into the text, and both readers must give the same bytes.
    QTest::newRow("embedded zero") << QByteArray(R"([{"name":"a\u0000b"}])");
    QTest::newRow("blanks everywhere") << QByteArray("[ {\n \"a\" : \"1\" ,\t\"b\":\"2\" } , { } ]");
    QTest::newRow("duplicate member keeps the last") << QByteArray(R"([{"a":"1","a":"2"}])");
    QTest::newRow("numbers and nesting mixed in")
        << QByteArray(R"([{"a":"1"},{"a":2,"b":[1,{"c":"}"}]},{"a":"3"},{"a":null,"t":true}])");
    QTest::newRow("lone low surrogate") << QByteArray(R"([{"a":"\udc00"}])");
    // A raw tab and a 0x01 byte inside a text: parseJson takes this body, so both readers must
    // take it too and give the same bytes.
    QTest::newRow("raw control character") << QByteArray("[{\"a\":\"x\ty\x01\"}]");
    QTest::newRow("zero inside a name") << QByteArray(R"([{"na\u0000me":"1","name":"2"}])");
    QTest::newRow("escaped name") << QByteArray(R"([{"n\u0061me":"x","\"q\"":"y"}])");
    QTest::newRow("duplicate member among numbers") << QByteArray(R"([{"a":"1","b":2,"a":3}])");
    // Numbers, booleans, null and an array where texts are expected are compared through
    // expectedText's rules.
    QTest::newRow("numbers where texts are expected")
        << QByteArray(R"([{"terminalId":17,"status":-1,"broVol":1.5e1,"power":true,"name":null,"ip":[]}])");
    // Bytes that are not UTF-8 pass through unchanged.
    QTest::newRow("bytes that are not utf-8") << QByteArray("[{\"name\":\"\xb9\xe3\xb2\xa5\xff\"}]");
    QTest::newRow("high surrogate before a letter") << QByteArray(R"([{"name":"\ud800\u0041"}])");
    QTest::newRow("surrogate pair in a name") << QByteArray(R"([{"\ud83d\ude00":"x"}])");
    // Texts longer than the plain reader's 16-byte steps, with what ends a
    // plain text (a quote, an escape, a control byte) on both sides of a
    // step, and rows that leave the plain reader after members it already
    // took.
    const QByteArray longText(40, 'x');
    // The positions put the escape or control byte at the start, on both sides of the 16 and 32
    // step boundaries, and at the last byte.
    for (int at : {0, 15, 16, 17, 31, 32, 39}) {
        QByteArray escaped = longText;
        escaped.insert(at, "\\\"");
        QByteArray control = longText;
        control[at] = '\x1f';
        // The first row is all plain, and the second leaves the plain reader at its name after
        // taking "id", then must still read "ip".
        QTest::newRow(qPrintable(QString("long text, escape at %1").arg(at))) << "[{\"id\":\"1\",\"name\":\""
                + longText + "\"},{\"id\":\"2\",\"name\":\"" + escaped + "\",\"ip\":\"" + longText + "\"}]";
        // Here the control byte sits in the first row's second member, after a plain name has been
        // taken.
        QTest::newRow(qPrintable(QString("long text, control byte at %1").arg(at)))
            << "[{\"name\":\"" + longText + "\",\"ip\":\"" + control + "\"},{\"name\":\"" + longText + "\"}]";
    }
    // 129 bytes from 0x7f to 0xff, longer than several 16-byte steps, none of which ends a plain
    // text.
    QByteArray high;
    for (int c = 0x7f; c <= 0xff; ++c)
        high += char(c);
    QTest::newRow("long text of bytes above 0x7e") << "[{\"name\":\"" + high + "\",\"ip\":\"" + high + "\"}]";
    // A name read with escapes becomes the layout; the next row's raw bytes
    // equal to it are another name.
    QTest::newRow("escaped backslash name, then a raw escape") << QByteArray(R"([{"a\\b":"1"},{"a\b":"2"}])");
    QTest::newRow("escaped line feed name, then a raw one")
        << QByteArray("[{\"a\\nb\":\"1\"},{\"a\nb\":\"2\"}]");
    // The same escaped name repeated must keep matching as the layout from row to row.
    QTest::newRow("escaped line feed name, then an escaped one again")
        << QByteArray(R"([{"a\nb":"1"},{"a\nb":"2"},{"a\nb":"3"}])");
    // The middle row leaves the plain reader at a number or a nested value, and the row after it
    // must still be read correctly.
    QTest::newRow("plain members, then a number")
        << QByteArray(R"([{"a":"1","b":"2"},{"a":"3","b":"4","c":5},{"a":"6","b":"7"}])");
    QTest::newRow("plain members, then a nested value")
        << QByteArray(R"([{"a":"1","b":"2"},{"a":"3","b":{"x":"}"}},{"a":"6","b":"7"}])");
    // 700 rows, of which 8 (i = 5, 102, ..., 684) carry a numeric id, spread across the reader's
    // batches.
    QByteArray many = "[";
    for (int i = 0; i < 700; ++i)
        many += (i ? "," : "")
            + (i % 97 == 5 ? QByteArray("{\"id\":") + QByteArray::number(i) + "}"
                           : "{\"id\":\"" + QByteArray::number(i) + "\"}");
    QTest::newRow("batches with odd rows") << many + "]";
}

void TestRowSplitter::sameRowsAsTheGeneralParser()
{
    QFETCH(QByteArray, body);
    Json::Value whole;
    // parseJson's result is the reference both readers are checked against.
    QVERIFY(body::parseJson(body, whole));
    Json::Value visited(Json::arrayValue);
    QVERIFY(rows::forEachRow(body, [&visited](const Json::Value &row) { visited.append(row); }));
    // forEachRow must give the same number of rows, and each one must equal parseJson's element.
    QCOMPARE(visited.size(), whole.size());
    for (Json::ArrayIndex i = 0; i < whole.size(); ++i)
        QVERIFY2(visited[i] == whole[i], qPrintable(QString("row %1 differs").arg(i)));

    std::vector<Members> read;
    // readRows rows are compared as sorted (name, text) pairs built with expectedText.
    QVERIFY(rows::readRows(body, [&read](const rows::Row &row) { read.push_back(membersOf(row)); }));
    QCOMPARE(read.size(), size_t(whole.size()));
    for (Json::ArrayIndex i = 0; i < whole.size(); ++i)
        QVERIFY2(read[i] == membersOf(whole[i]), qPrintable(QString("row %1 read differently").arg(i)));
}

void TestRowSplitter::membersFoundWhateverTheLayout()
{
    // Rows usually repeat the previous row's names in order, and the reader
    // leans on that; here they do not, and repeated names hide in between.
    const QByteArray body =
        R"([{"a":"1","b":"2"},{"a":"3","b":"4","a":"5"},{"b":"6","a":"7"},{"a":"8"},)"
        R"({"a":"9","b":"10"},{"a":"x","a":"y"},{"b":"11","c":"12","b":"13"},{"a":"14","b":"15"},)"
        // Runs of one layout, left by a last name only.
        R"({"a":"16","b":"17"},{"a":"18","c":"19"},{"a":"20","c":"21"},{"a":"22","b":"23"},)"
        R"({"a":"22","b":"24"},{"b":"25","a":"26"},{"b":"27","a":"28"},)"
        // A row that stops short of the layout.
        R"({"a":"29","b":"30","c":"31"},{"a":"32","b":"33"},{"a":"34"}])";
    Json::Value whole;
    QVERIFY(body::parseJson(body, whole));
    QByteArrayList expected;
    // Where a name repeats, the expected text is whatever parseJson kept for it, so readRows must
    // pick the same occurrence.
    for (const Json::Value &row : whole)
        expected << rows::text(row, "a") + '|' + rows::text(row, "b") + '|'
                + (rows::has(row, "c") ? "c" : "-");
    QByteArrayList read;
    QVERIFY(rows::readRows(body, [&read](const rows::Row &row) {
        read << rows::text(row, "a") + '|' + rows::text(row, "b") + '|' + (rows::has(row, "c") ? "c" : "-");
    }));
    QCOMPARE(read, expected);
}

void TestRowSplitter::repeatedTextsShareTheirBytes()
{
    // Most rows of a list repeat the texts of the row before (type, model,
    // version): those are kept once, the others each as their own.
    const QByteArray body = R"([{"type":"IP","ver":""},{"type":"IP","ver":""},{"type":"PT","ver":"2"},)"
                            R"({"type":"IP","ver":"2"},{"type":"IP"}])";
    QByteArrayList types;
    QByteArrayList versions;
    QVERIFY(rows::readRows(body, [&](const rows::Row &row) {
        types << rows::text(row, "type");
        versions << rows::text(row, "ver");
    }));
    QCOMPARE(types, (QByteArrayList{"IP", "IP", "PT", "IP", "IP"}));
    QCOMPARE(versions, (QByteArrayList{"", "", "2", "2", ""}));
    // The second row repeats the first row's "IP", so both share one buffer.
    QCOMPARE(types[1].constData(), types[0].constData());
    QVERIFY(types[2].constData() != types[1].constData());
    // Row 3's "IP" follows a "PT" row, so it is not shared with row 1: only the row just before
    // counts.
    QVERIFY(types[3].constData() != types[1].constData());
    // Rows 4 and 5 both hold "IP" in a row, so they share it again.
    QCOMPARE(types[4].constData(), types[3].constData());
    QCOMPARE(versions[3].constData(), versions[2].constData());
    // An empty text is present, a missing member is not: kept apart.
    QVERIFY(!versions[0].isNull());
    QVERIFY(!versions[1].isNull());
    // The fifth row has no "ver", so its text is null rather than empty.
    QVERIFY(versions[4].isNull());
}

QTEST_APPLESS_MAIN(TestRowSplitter)
#include "tst_rowsplitter.moc"
