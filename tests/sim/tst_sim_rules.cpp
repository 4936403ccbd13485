// The simulator's own rules, without a network: login digest, request framing,
// the read-only guard of list queries and the JSON written for rows.
#include "commands/LoginVerifier.h"
#include "db/DatabaseBackup.h"
#include "db/InstallationGenerator.h"
#include "db/SimDatabase.h"
#include "db/TableRegistry.h"
#include "wire/DbpFramer.h"
#include "wire/DbpMessage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

// Each private slot is one QtTest case. A slot ending in _data only fills rows, and the slot of
// the same name without the suffix runs once per row, reading the row's values with QFETCH.
class TestSimRules : public QObject
{
    Q_OBJECT
private slots:
    void hmacMatchesRfc2202_data();
    void hmacMatchesRfc2202();
    void loginChecksDigestOfStoredPassword_data();
    void loginChecksDigestOfStoredPassword();

    void framesSplitAndMergedRequests();
    void framesEveryTruncation();
    void rejectsBrokenFraming_data();
    void rejectsBrokenFraming();
    void parsesHeadersWithAndWithoutBlank();

    void listGuardAllowsOnlyOneReadOnlyQuery_data();
    void listGuardAllowsOnlyOneReadOnlyQuery();
    void rowsAreArraysOfStringObjects();
    void listBoundRefusesInsteadOfCutting();
    void longListAnswerFollowsEveryChange();
    void everyRegisteredTableHasItsKeyColumn();
    void generatedTerminalsCarryTheSampleTypeTexts_data();
    void generatedTerminalsCarryTheSampleTypeTexts();
    void generatedMicrophoneBooksHoldTheirEntries();
};

// These rows are HMAC-SHA1 cases with lowercase hex digests. Cases 6 and 7 use an 80-byte key,
// longer than the 64-byte SHA-1 block, so they pass only if the key is hashed before it is used.
void TestSimRules::hmacMatchesRfc2202_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("digest");
    QTest::newRow("case 1") << QByteArray(20, '\x0b') << QByteArray("Hi There")
                            << QByteArray("b617318655057264e28bc0b6fb378c8ef146be00");
    QTest::newRow("case 2") << QByteArray("Jefe") << QByteArray("what do ya want for nothing?")
                            << QByteArray("effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    QTest::newRow("case 3") << QByteArray(20, '\xaa') << QByteArray(50, '\xdd')
                            << QByteArray("125d7342b9ac11cd91a39af48aa17b4f63f175d3");
    QTest::newRow("case 6 key longer than block")
        << QByteArray(80, '\xaa') << QByteArray("Test Using Larger Than Block-Size Key - Hash Key First")
        << QByteArray("aa4ae5e15272d00e95705637ce8a3b55ed402112");
    QTest::newRow("case 7 long key and data")
        << QByteArray(80, '\xaa')
        << QByteArray("Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data")
        << QByteArray("e8e99d0f45237d786d6bbaa7965c7808bbff1a91");
}

// QCOMPARE is byte-exact, so hmacSha1Hex must return lowercase hex with no separators to equal the
// 40-character strings above.
void TestSimRules::hmacMatchesRfc2202()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, digest);
    QCOMPARE(LoginVerifier::hmacSha1Hex(key, data), digest);
}

// key is the HMAC key the client signs with, and messagePassword is the password text inside the
// signed string. A row is accepted only when the user exists and both match that user's stored
// password: a wrong key and a wrong text are each refused on their own.
void TestSimRules::loginChecksDigestOfStoredPassword_data()
{
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("messagePassword");
    QTest::addColumn<bool>("upperHex");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right password") << QByteArray("admin") << QByteArray("admin") << QByteArray("admin")
                                    << false << true;
    QTest::newRow("upper-case hex") << QByteArray("admin") << QByteArray("admin") << QByteArray("admin")
                                    << true << true;
    QTest::newRow("chinese user") << QByteArray("值班员") << QByteArray("888888") << QByteArray("888888")
                                  << false << true;
    QTest::newRow("wrong key") << QByteArray("admin") << QByteArray("admim") << QByteArray("admin") << false
                               << false;
    QTest::newRow("wrong text") << QByteArray("admin") << QByteArray("admin") << QByteArray("secret") << false
                                << false;
    QTest::newRow("unknown user") << QByteArray("nobody") << QByteArray("admin") << QByteArray("admin")
                                  << false << false;
}

void TestSimRules::loginChecksDigestOfStoredPassword()
{
    QFETCH(QByteArray, user);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, messagePassword);
    QFETCH(bool, upperHex);
    QFETCH(bool, accepted);
    SimDatabase db;
    QString error;
    QVERIFY2(db.open(QString(), &error), qPrintable(error));
    // The test inserts these two accounts itself, and every row's expectation is judged against
    // exactly them.
    QVERIFY(db.execScript("insert into users(name, password) values('admin', 'admin'), ('值班员', '888888');",
                          &error));
    const QByteArray time = "2024-06-01 08:30:00";
    // The signed text is Name$<user>$PassWord$<password>$Time$<time>. The body carries only the
    // digest, so the verifier must sign the same text with the stored password and compare.
    // Example: key admim with text admin gives a different digest, and the login is refused.
    QByteArray digest =
        LoginVerifier::hmacSha1Hex(key, "Name$" + user + "$PassWord$" + messagePassword + "$Time$" + time);
    // The upper-case row shows that the verifier compares hex digits without regard to case.
    if (upperHex)
        digest = digest.toUpper();
    // The body is a one-line JSON object ending in a newline. PassWord holds the digest, never the
    // password itself.
    const QByteArray body =
        "{\"Name\":\"" + user + "\",\"PassWord\":\"" + digest + "\",\"Time\":\"" + time + "\"}\n";
    const LoginVerifier::Outcome o = LoginVerifier::verify(db, body);
    QCOMPARE(o.ok, accepted);
}

// Three requests sent back to back, with only the first ten bytes of the third present, model a
// read that ends mid-request. frameRequest must report one complete request at a time, together
// with its exact byte size.
void TestSimRules::framesSplitAndMergedRequests()
{
    const QByteArray a = "ONLINE DBP/1.0\r\nCSeq: 3\r\n\r\n";
    // Content-Length 24 is the 23-character JSON object plus its trailing newline.
    const QByteArray b = "POST DBP/1.0\r\nCSeq: 4\r\nPacket-Type:IpAmpPower\r\nContent-Length: 24\r\n\r\n"
                         "{\"Id\":\"12\",\"Power\":\"1\"}\n";
    const QByteArray c = "GET DBP/1.0\r\nCSeq:5\r\nPacket-Type:GetSystemTime\r\nContent-Length:0\r\n\r\n";
    QByteArray stream = a + b + c.left(10);

    FrameResult r = frameRequest(stream);
    QCOMPARE(r.status, FrameResult::Complete);
    QCOMPARE(r.size, a.size());
    // The test drops r.size bytes itself before framing again, so the next call starts at the
    // following request.
    stream.remove(0, r.size);
    r = frameRequest(stream);
    QCOMPARE(r.status, FrameResult::Complete);
    QCOMPARE(r.size, b.size());
    const DbpMessage m = DbpMessage::parse(stream.left(r.size));
    QCOMPARE(m.verb(), QByteArray("POST"));
    QCOMPARE(m.cseq(), 4);
    QCOMPARE(m.key(), QByteArray("IpAmpPower"));
    QCOMPARE(m.body(), QByteArray("{\"Id\":\"12\",\"Power\":\"1\"}\n"));
    stream.remove(0, r.size);
    // Only "GET DBP/1." is left, with no end of header yet, so the result must be Incomplete and
    // not Bad.
    QCOMPARE(frameRequest(stream).status, FrameResult::Incomplete);
    stream += c.mid(10);
    r = frameRequest(stream);
    QCOMPARE(r.status, FrameResult::Complete);
    QCOMPARE(DbpMessage::parse(stream.left(r.size)).cseq(), 5);
}

// Every strict prefix, from the empty buffer up to one byte short, must be Incomplete. No cut
// point may be taken for a complete or a broken request.
void TestSimRules::framesEveryTruncation()
{
    // Content-Length:29 counts bytes. The name is six escaped bytes, so the body is 29 bytes even
    // though it shows fewer characters.
    const QByteArray m = "POST DBP/1.0\r\nCSeq: 9\r\nPacket-Type:TTs83Name\r\nContent-Length:29\r\n\r\n"
                         "{\"Id\":\"601\",\"Name\":\"\xe5\xa4\xa7\xe5\x8e\x85\"}\n";
    for (int n = 0; n < m.size(); ++n)
        QVERIFY2(frameRequest(m.left(n)).status == FrameResult::Incomplete, qPrintable(QString::number(n)));
    // Bytes after the body, here the start of another request, must not be counted in the frame's
    // size.
    const FrameResult r = frameRequest(m + "ONLINE");
    QCOMPARE(r.status, FrameResult::Complete);
    QCOMPARE(r.size, m.size());
}

// Each stream must be judged Bad rather than left waiting as Incomplete. The cases are a length
// that is not a number, a negative length, a length above the framer's cap (2147483647 is the
// largest 32-bit signed value), and a header that never ends.
void TestSimRules::rejectsBrokenFraming_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::newRow("non-numeric length")
        << QByteArray("POST DBP/1.0\r\nCSeq: 1\r\nContent-Length:abc\r\n\r\n");
    QTest::newRow("negative length") << QByteArray("POST DBP/1.0\r\nCSeq: 1\r\nContent-Length:-5\r\n\r\n");
    QTest::newRow("length over cap") << QByteArray(
        "POST DBP/1.0\r\nCSeq: 1\r\nContent-Length:2147483647\r\n\r\n");
    // This header never reaches a CRLF pair, so Bad can only come from a header-size limit below
    // these 70 KiB.
    QTest::newRow("endless header") << QByteArray("POST DBP/1.0\r\n") + QByteArray(70 * 1024, 'x');
}

void TestSimRules::rejectsBrokenFraming()
{
    QFETCH(QByteArray, stream);
    QCOMPARE(frameRequest(stream).status, FrameResult::Bad);
}

// Header values are read both with and without a space after the colon, and CSeq is parsed as a
// number in both spellings. Content-Length:19 is exactly the SQL text, so the body has no trailing
// newline.
void TestSimRules::parsesHeadersWithAndWithoutBlank()
{
    const DbpMessage m = DbpMessage::parse("GET DBP/1.0\r\nCSeq: 12\r\nPacket-Type:SqlConfig\r\n"
                                           "Packet-Subtype: TerminalList\r\nContent-Length:19\r\n\r\n"
                                           "select * from ipamp");
    QCOMPARE(m.cseq(), 12);
    QCOMPARE(m.header("Packet-Type"), QByteArray("SqlConfig"));
    QCOMPARE(m.header("Packet-Subtype"), QByteArray("TerminalList"));
    QCOMPARE(m.body(), QByteArray("select * from ipamp"));
    QCOMPARE(DbpMessage::parse("GET DBP/1.0\r\nCSeq:7\r\n\r\n").cseq(), 7);
}

void TestSimRules::listGuardAllowsOnlyOneReadOnlyQuery_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("select") << QByteArray("select * from ipamp") << true;
    QTest::newRow("select with semicolon") << QByteArray("select terminalId from ipamp;\n") << true;
    QTest::newRow("union") << QByteArray(
        "select terminalId,name,type,exten from mic26 union select terminalId,name,"
        "type,exten from ipamp order by terminalId")
                           << true;
    QTest::newRow("insert") << QByteArray("insert into ipamp(terminalId) values(99)") << false;
    QTest::newRow("update") << QByteArray("update ipamp set name = 'x'") << false;
    QTest::newRow("delete") << QByteArray("delete from ipamp") << false;
    QTest::newRow("drop") << QByteArray("drop table ipamp") << false;
    QTest::newRow("second statement") << QByteArray("select 1; delete from ipamp") << false;
    QTest::newRow("pragma") << QByteArray("pragma query_only = 0") << false;
    QTest::newRow("attach") << QByteArray("attach database '/tmp/x.db' as x") << false;
    QTest::newRow("begin") << QByteArray("begin") << false;
    QTest::newRow("cte with delete") << QByteArray("with t as (select 1) delete from ipamp") << false;
    QTest::newRow("empty") << QByteArray("  ") << false;
}

void TestSimRules::listGuardAllowsOnlyOneReadOnlyQuery()
{
    QFETCH(QByteArray, sql);
    QFETCH(bool, allowed);
    SimDatabase db;
    QString error;
    QVERIFY(db.open(QString(), &error));
    // Exactly one row is inserted. The count at the end proves that no refused statement ran,
    // since a delete or drop slipping through would change it or fail it.
    QVERIFY(db.execScript("insert into ipamp(terminalId, name) values(1, 'a');", &error));
    const JsonRows::Result r = db.readOnlyQuery(sql, {});
    QCOMPARE(r.ok, allowed);
    QCOMPARE(db.count("ipamp"), qint64(1));
}

// Every value comes back as a JSON string: integers as their digits, a real as 1.5, NULL as the
// empty string. Text holding a quote, a backslash, a newline, a tab and a control character must
// survive the round trip unchanged.
void TestSimRules::rowsAreArraysOfStringObjects()
{
    SimDatabase db;
    QString error;
    QVERIFY(db.open(QString(), &error));
    const QString awkward = QStringLiteral("走廊 \"A\"\\\n\t\x01 end");
    QVERIFY(db.exec("insert into tts83(terminalId, status, name) values(?, ?, ?)", {601, 2, awkward}, &error)
            == 1);
    const JsonRows::Result r =
        db.readOnlyQuery("select terminalId, status, name, 1.5 as f, null as n from tts83", {});
    QVERIFY(r.ok);
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(r.joined(), &pe);
    QVERIFY2(doc.isArray(), qPrintable(pe.errorString()));
    QCOMPARE(doc.array().size(), 1);
    const QJsonObject row = doc.array().at(0).toObject();
    QCOMPARE(row.value("terminalId"), QJsonValue("601"));
    QCOMPARE(row.value("status"), QJsonValue("2"));
    QCOMPARE(row.value("name"), QJsonValue(awkward));
    QCOMPARE(row.value("f"), QJsonValue("1.5"));
    QCOMPARE(row.value("n"), QJsonValue(""));
    // The joined JSON must contain no CRLF pair, the sequence that ends DBP header lines.
    QVERIFY(!r.joined().contains("\r\n"));
}

// With three rows in m37, a bound of 3 passes. A bound of 2 is refused with the row count named in
// the error, instead of being answered with the first two rows. A bound of {0, 100} is refused
// too.
void TestSimRules::listBoundRefusesInsteadOfCutting()
{
    SimDatabase db;
    QString error;
    QVERIFY(db.open(QString(), &error));
    QVERIFY(db.execScript("insert into m37(terminalId) values(1),(2),(3);", &error));
    QVERIFY(db.readOnlyQuery("select * from m37", {3, 0}).ok);
    const JsonRows::Result rows = db.readOnlyQuery("select * from m37", {2, 0});
    QVERIFY(!rows.ok);
    QVERIFY(rows.error.contains("2 rows"));
    QVERIFY(!db.readOnlyQuery("select * from m37", {0, 100}).ok);
}

void TestSimRules::longListAnswerFollowsEveryChange()
{
    // A long list answer is served again while nothing changed; any change
    // (a row edited, added or removed, a script, a restored backup) must show
    // in the next answer, and a query calling a function is always run.
    SimDatabase db;
    QString error;
    QVERIFY(db.open(QString(), &error));
    // 5000 generated terminals make the ipamp answer larger than 1 MiB (1 << 20 bytes), so the
    // checks below run on a long answer.
    QVERIFY(InstallationGenerator::generate(db, 5000, &error));
    const QByteArray sql = "select * from ipamp";
    const auto answer = [&db, &sql] {
        const JsonRows::Result r = db.readOnlyQuery(sql, {});
        return r.ok ? r.joined() : QByteArray();
    };
    const QByteArray first = answer();
    QVERIFY(first.size() > (1 << 20));
    // Asking twice with no change in between must give byte-identical answers.
    QCOMPARE(answer(), first);

    // Each change below uses a different path: a bound exec, a script, then a delete. The very
    // next answer must show each one.
    QCOMPARE(db.exec("update ipamp set name = ? where terminalId = (select min(terminalId) from ipamp)",
                     {QStringLiteral("renamed hall")}, &error),
             1);
    QVERIFY(answer().contains("\"renamed hall\""));
    QVERIFY(db.execScript("update ipamp set broVol = '77';", &error));
    QVERIFY(answer().contains("\"broVol\":\"77\""));
    QCOMPARE(db.exec("delete from ipamp where name = ?", {QStringLiteral("renamed hall")}, &error), 1);
    QVERIFY(!answer().contains("renamed hall"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("backup.db"));
    // The backup is written before the IP change. Restoring it must bring back an answer equal to
    // the one saved right after the backup.
    QVERIFY2(DatabaseBackup::write(db, file, &error), qPrintable(error));
    const QByteArray saved = answer();
    QCOMPARE(db.exec("update ipamp set ip = '10.9.9.9'", {}, &error) > 0, true);
    QVERIFY(answer().contains("10.9.9.9"));
    QVERIFY2(DatabaseBackup::restore(db, file, &error), qPrintable(error));
    QCOMPARE(answer(), saved);

    // random() makes every run's rows differ, so two equal answers would mean the query was served
    // again instead of being run.
    const QByteArray timed = "select *, random() as r from ipamp";
    const JsonRows::Result a = db.readOnlyQuery(timed, {});
    const JsonRows::Result b = db.readOnlyQuery(timed, {});
    QVERIFY(a.ok && b.ok);
    QVERIFY(a.joined() != b.joined());
}

void TestSimRules::everyRegisteredTableHasItsKeyColumn()
{
    SimDatabase db;
    QString error;
    QVERIFY(db.open(QString(), &error));
    QSet<QByteArray> subtypes, deleteTypes;
    for (const TableRegistry::Table &t : TableRegistry::tables()) {
        const QByteArray what = t.name + "." + t.keyColumn;
        QVERIFY2(db.value("select 1 from pragma_table_info('" + t.name + "') where name = ?",
                          {QString(t.keyColumn)}),
                 what.constData());
        QVERIFY2(t.subtype == t.name.toLower(), what.constData());
        QVERIFY2(!subtypes.contains(t.subtype), what.constData());
        subtypes.insert(t.subtype);
        // Removing a terminal must be reported; the console finds the family by this type.
        QVERIFY2(t.kind != TableRegistry::Kind::Terminal || !t.deleteType.isEmpty(), what.constData());
        // Empty delete types skip the uniqueness check, so any number of tables may have none,
        // even though the empty value also goes into the set.
        QVERIFY2(t.deleteType.isEmpty() || !deleteTypes.contains(t.deleteType), what.constData());
        deleteTypes.insert(t.deleteType);
        // Lookup ignores case: the upper-case name must return the very same registry entry,
        // compared by address.
        QCOMPARE(TableRegistry::find(t.name.toUpper()), &t);
    }
    // users is a table in the database but not in the registry, so find returns nothing for it.
    QVERIFY(!TableRegistry::find("users"));
}

void TestSimRules::generatedTerminalsCarryTheSampleTypeTexts_data()
{
    QTest::addColumn<QByteArray>("table");
    // One row per terminal-kind table in the registry, named after the table, so each terminal
    // table added to the registry adds a case here.
    for (const TableRegistry::Table *t : TableRegistry::ofKind(TableRegistry::Kind::Terminal))
        QTest::newRow(t->name.constData()) << t->name;
}

void TestSimRules::generatedTerminalsCarryTheSampleTypeTexts()
{
    QFETCH(QByteArray, table);
    // TALKBACK_SIM_SAMPLE_SQL is a path given by the build. The sample script loaded from it is
    // the reference for the generator.
    QFile file(QStringLiteral(TALKBACK_SIM_SAMPLE_SQL));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    SimDatabase sample, generated;
    QString error;
    QVERIFY(sample.open(QString(), &error) && generated.open(QString(), &error));
    QVERIFY2(sample.execScript(file.readAll(), &error), qPrintable(error));
    QVERIFY2(InstallationGenerator::generate(generated, 400, &error), qPrintable(error));
    // group_concat over a sorted distinct subquery yields one space-separated string per database,
    // so the two sets of type texts compare as a single value.
    const QByteArray types =
        "select group_concat(type, ' ') from (select distinct type from \"" + table + "\" order by type)";
    // value_or("?") gives "?" when the query yields no value. The check that follows also requires
    // the sample to name at least one type.
    const QByteArray expected = sample.value(types, {}).value_or("?");
    QVERIFY(!expected.isEmpty());
    QCOMPARE(generated.value(types, {}).value_or("?"), expected);
    // With 400 terminals, the generator puts all 400 into ipamp and 4 into each other terminal
    // table.
    QCOMPARE(generated.count(table), table == "ipamp" ? qint64(400) : qint64(4));
}

// The first microphone's five books, each of the size asked for, name
// records that exist (the book commands would refuse anything else).
void TestSimRules::generatedMicrophoneBooksHoldTheirEntries()
{
    SimDatabase db;
    QString error;
    QVERIFY(db.open(QString(), &error));
    // The fourth argument, 30, reappears below as the mic35 row count. Terminals, then tasks, then
    // microphone books are generated, in that order.
    QVERIFY2(InstallationGenerator::generate(db, 50, &error, 30), qPrintable(error));
    QVERIFY2(InstallationGenerator::generateTasks(db, 12, &error), qPrintable(error));
    QVERIFY2(InstallationGenerator::generateMicBooks(db, 10, &error), qPrintable(error));
    QCOMPARE(db.count("mic35"), qint64(30));
    const QByteArray first = db.value("select min(terminalId) from mic35", {}).value_or("?");
    // Each entry pairs a book table with a query counting its rows whose referenced id exists in
    // another table. A transfer may point at a microphone (type 3) or at a call-service group
    // (type 10).
    const struct
    {
        const char *book;
        const char *known;
    } books[] = {
        {"m35call", "select count(*) from m35call c join mic35 m on m.terminalId = c.contactId"},
        {"m35transfercall",
         "select count(*) from m35transfercall t where (t.transferType = 3 and t.transferId in"
         " (select terminalId from mic35)) or (t.transferType = 10 and t.transferId in"
         " (select groupId from callservergroup))"},
        {"m35monitor", "select count(*) from m35monitor b join ipamp a on a.terminalId = b.monitorId"},
        {"m35soundsource",
         "select count(*) from m35soundsource b join soundsource s on s.sourceId = b.sourceId"},
        {"m35broadcast", "select count(*) from m35broadcast b join region r on r.regionId = b.regionId"},
    };
    for (const auto &b : books) {
        const QByteArray owned =
            "select count(*) from " + QByteArray(b.book) + " where terminalId = " + first;
        // Both counts must be 10. The first microphone owns ten entries in each book, and across
        // the whole book ten rows resolve to existing records.
        QCOMPARE(db.value(owned, {}).value_or("?"), QByteArray("10"));
        QCOMPARE(db.value(b.known, {}).value_or("?"), QByteArray("10"));
    }
    // No call-book row has the first microphone as its contact.
    QCOMPARE(db.value("select count(*) from m35call where contactId = " + first, {}).value_or("?"),
             QByteArray("0"));
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file. The main
// function runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestSimRules)
#include "tst_sim_rules.moc"
