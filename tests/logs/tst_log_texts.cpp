// The log queries' texts and the reading of their answers, without a server.
#include "logs/LogCsv.h"
#include "logs/LogQueries.h"
#include "logs/OvLogManage.h"
#include "logs/OvServiceLogMgr.h"
#include "media/LocalFileName.h"
#include "protocol/OvManageCenter.h"

#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

// The slots call the static text builders and parsers directly, and drive a manager by hand
// through onOk, so no server or network is involved.
class TestLogTexts : public QObject
{
    Q_OBJECT
private slots:
    void dbpQueryTexts_data();
    void dbpQueryTexts();
    void dbpRequestCountsTheTrailingBlank();
    void directQueryTexts_data();
    void directQueryTexts();
    void pageReads_data();
    void pageReads();
    void rowsOfEachLog();
    void countAnswers_data();
    void countAnswers();
    void logServerValue_data();
    void logServerValue();
    void answersReachTheRightList();
    void csvFields_data();
    void csvFields();
    void csvRowOfTalkLog();
    void recordingNames_data();
    void recordingNames();
    void talkTypeTexts_data();
    void talkTypeTexts();
    void terminalTypeTexts_data();
    void terminalTypeTexts();
    void csvRowOfTerminalLog();
};

// Kinds are plain ints: 0 to 7 run user, talk, terminal and record, each as count then page. Any
// kind outside that range, such as 8 or -1, gets the user-page text. The record count reads the
// same talklog table as the talk count.
void TestLogTexts::dbpQueryTexts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("sql");
    QTest::newRow("user count") << 0 << 0 << QByteArray("select count(*) from userlog;");
    // Only the user-page text ends with a blank. The other page texts end at the row count, and
    // the count texts end with a semicolon.
    QTest::newRow("user page 3") << 1 << 200
                                 << QByteArray("select * from userlog order by id DESC limit 200, 100 ");
    QTest::newRow("talk count") << 2 << 0 << QByteArray("select count(*) from talklog;");
    QTest::newRow("talk page") << 3 << 100
                               << QByteArray("select * from talklog order by id DESC limit 100, 100");
    QTest::newRow("term count") << 4 << 0 << QByteArray("select count(*) from terminallog;");
    QTest::newRow("term page") << 5 << 0
                               << QByteArray("select * from terminallog order by id DESC limit 0, 100");
    QTest::newRow("record count") << 6 << 0 << QByteArray("select count(*) from talklog;");
    QTest::newRow("record page") << 7 << 300
                                 << QByteArray("select * from talklog order by id DESC limit 300, 100");
    QTest::newRow("kind 8 is kind 1")
        << 8 << 0 << QByteArray("select * from userlog order by id DESC limit 0, 100 ");
    QTest::newRow("kind -1 is kind 1")
        << -1 << 100 << QByteArray("select * from userlog order by id DESC limit 100, 100 ");
}

void TestLogTexts::dbpQueryTexts()
{
    QFETCH(int, kind);
    QFETCH(int, offset);
    QFETCH(QByteArray, sql);
    QCOMPARE(OvLogManage::querySql(kind, offset), sql);
}

// The Content-Length values are body byte counts. The user page is 54 bytes including its trailing
// blank, and the log-server query is 58 bytes. The first argument becomes the CSeq value.
void TestLogTexts::dbpRequestCountsTheTrailingBlank()
{
    OvLogManage manage;
    QCOMPARE(manage.query(9, OvLogManage::UserPage, 200),
             QByteArray("GET DBP/1.0\r\nCSeq: 9\r\nPacket-Type:SqlLog\r\nPacket-Subtype: SqlLog\r\n"
                        "Content-Length:54\r\n\r\nselect * from userlog order by id DESC limit 200, 100 "));
    QCOMPARE(manage.logServerQuery(4),
             QByteArray(
                 "GET DBP/1.0\r\nCSeq: 4\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: TbLogServer\r\n"
                 "Content-Length:58\r\n\r\nselect value from parameter where name = 'Talk_Log_Server'"));
}

// These are the texts for reading the database directly. Talk rows come from talklog_bak, not
// talklog as over DBP. Talk and terminal pages name their columns while user pages select *, and
// the user-page text has no closing semicolon.
void TestLogTexts::directQueryTexts_data()
{
    QTest::addColumn<QByteArray>("sql");
    QTest::addColumn<QByteArray>("expected");
    using namespace logdb;
    QTest::newRow("talk count") << countSql(Talk) << QByteArray("select count(*) from talklog_bak;");
    QTest::newRow("term count") << countSql(Term) << QByteArray("select count(*) from terminallog;");
    QTest::newRow("user count") << countSql(User) << QByteArray("select count(*) from userlog;");
    QTest::newRow("talk page 1")
        << pageSql(Talk, 0)
        << QByteArray("select id,begin_time,end_time,callerId,calledId,callerName,calledName,"
                      "type,source_name,recordfile from talklog_bak order by id desc "
                      "limit 0, 100;");
    QTest::newRow("term page 2") << pageSql(Term, 100)
                                 << QByteArray(
                                        "select id,date,terminalId,name,type,ip,action from terminallog "
                                        "order by id desc limit 100, 100;");
    QTest::newRow("user page 2") << pageSql(User, 100)
                                 << QByteArray("select * from userlog order by id desc limit 100, 100");
    // olderSql reads ids strictly below the given one, newest first, 100 rows. newerSql reads ids
    // strictly above it in ascending order, so the rows come back oldest first.
    QTest::newRow("talk older")
        << olderSql(Talk, 201)
        << QByteArray("select id,begin_time,end_time,callerId,calledId,callerName,calledName,"
                      "type,source_name,recordfile from talklog_bak where id < 201 order by "
                      "id desc limit 100;");
    QTest::newRow("user newer") << newerSql(User, 100)
                                << QByteArray(
                                       "select * from userlog where id > 100 order by id asc limit 100;");
    QTest::newRow("user newest") << newestSql(User)
                                 << QByteArray("select * from userlog order by id desc limit 100;");
    // oldestSql takes its row limit from the argument, here 37, and reads in ascending order.
    QTest::newRow("term oldest") << oldestSql(Term, 37)
                                 << QByteArray(
                                        "select id,date,terminalId,name,type,ip,action from terminallog "
                                        "order by id asc limit 37;");
    // fromSql includes the given id itself (<=), unlike olderSql's strict <.
    QTest::newRow("talk from an id")
        << fromSql(Talk, 5012)
        << QByteArray("select id,begin_time,end_time,callerId,calledId,callerName,"
                      "calledName,type,source_name,recordfile from talklog_bak where id "
                      "<= 5012 order by id desc limit 100;");
    // idDownSql fetches a single id: the one that lies a given number of rows below a starting
    // point. Without a starting id it counts from the newest row, so 499900 skips that many rows
    // from the top.
    QTest::newRow("id down from the newest") << idDownSql(Talk, std::nullopt, 499900)
                                             << QByteArray("select id from talklog_bak order by id desc "
                                                           "limit 499900, 1;");
    // With a starting id, the count starts below that id: here it skips 200 rows among ids under
    // 700.
    QTest::newRow("id down from a page")
        << idDownSql(User, 700, 200)
        << QByteArray("select id from userlog where id < 700 order by id desc "
                      "limit 200, 1;");
    // idUpSql is the ascending mirror. Offset 0 with no starting id is the oldest id itself.
    QTest::newRow("id up from the oldest")
        << idUpSql(Term, std::nullopt, 0)
        << QByteArray("select id from terminallog order by id asc limit 0, 1;");
    QTest::newRow("id up from a page")
        << idUpSql(Talk, 42, 299)
        << QByteArray("select id from talklog_bak where id > 42 order by id asc "
                      "limit 299, 1;");
}

void TestLogTexts::directQueryTexts()
{
    QFETCH(QByteArray, sql);
    QFETCH(QByteArray, expected);
    QCOMPARE(sql, expected);
}

// pageReadFor picks how to fetch a target page from the total row count, the page shown, and
// whether rows are shown. At 100 rows a page, 1,000,000 rows make 10000 pages and 1,000,001 make
// 10001. Page 1 is always Newest. A neighbour of a shown page is Older or Newer, and that beats
// Oldest even for the last page (9999 to 10000). With no rows shown there is no page to step from:
// the last page is Oldest, and any other target that is neither first nor last is a Jump.
void TestLogTexts::pageReads_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("shownPage");
    QTest::addColumn<bool>("rowsShown");
    QTest::addColumn<int>("read");
    using logdb::PageRead;
    QTest::newRow("first page") << 1 << 1000000 << 5000 << true << int(PageRead::Newest);
    QTest::newRow("first page, nothing shown") << 1 << 1000000 << 3 << false << int(PageRead::Newest);
    QTest::newRow("previous to the first") << 1 << 1000000 << 2 << true << int(PageRead::Newest);
    QTest::newRow("next") << 3 << 1000000 << 2 << true << int(PageRead::Older);
    QTest::newRow("previous") << 4999 << 1000000 << 5000 << true << int(PageRead::Newer);
    QTest::newRow("next to the last") << 10000 << 1000000 << 9999 << true << int(PageRead::Older);
    QTest::newRow("last page") << 10000 << 1000000 << 1 << true << int(PageRead::Oldest);
    QTest::newRow("last page of 1,000,001 rows") << 10001 << 1000001 << 1 << true << int(PageRead::Oldest);
    QTest::newRow("previous to the last, nothing shown")
        << 10000 << 1000000 << 10001 << false << int(PageRead::Oldest);
    QTest::newRow("next after a failed read") << 3 << 1000000 << 2 << false << int(PageRead::Jump);
    QTest::newRow("middle") << 5000 << 1000000 << 1 << true << int(PageRead::Jump);
    QTest::newRow("far back") << 7 << 1000000 << 9000 << true << int(PageRead::Jump);
}

void TestLogTexts::pageReads()
{
    QFETCH(int, target);
    QFETCH(int, count);
    QFETCH(int, shownPage);
    QFETCH(bool, rowsShown);
    QFETCH(int, read);
    QCOMPARE(int(logdb::pageReadFor(target, count, shownPage, rowsShown)), read);
}

// Code 130 reads talk rows: begin_time goes to date, end_time to endTime, source_name to content,
// recordfile to recordFile. The empty calledId reads 0, and fields missing from the second object
// read empty.
void TestLogTexts::rowsOfEachLog()
{
    std::vector<OvLogRow> rows;
    QVERIFY(OvLogManage::parseRows(
        130,
        R"([{"id":"7","begin_time":"100","end_time":"160","callerId":"101","calledId":"",)"
        R"("callerName":"张三","calledName":"Alice","type":"0","source_name":"s",)"
        R"("recordfile":"/r/a.wav"},{"id":"6"}])",
        rows));
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(rows[0].id, 7);
    QCOMPARE(rows[0].date, QString("100"));
    QCOMPARE(rows[0].endTime, QString("160"));
    QCOMPARE(rows[0].callerId, 101);
    QCOMPARE(rows[0].calledId, 0);
    QCOMPARE(rows[0].callerName, QString("张三"));
    QCOMPARE(rows[0].type, QString("0"));
    QCOMPARE(rows[0].content, QString("s"));
    QCOMPARE(rows[0].recordFile, QString("/r/a.wav"));
    QCOMPARE(rows[1].callerName, QString());

    // Code 132 reads terminal rows, where action goes to content. The same vector is passed again,
    // so each call replaces its earlier contents.
    QVERIFY(OvLogManage::parseRows(132,
                                   R"([{"id":"3","date":"9","terminalId":"12","name":"Gate","type":"2",)"
                                   R"("ip":"10.0.0.1","action":"上线"}])",
                                   rows));
    QCOMPARE(rows[0].terminalId, 12);
    QCOMPARE(rows[0].content, QString("上线"));
    QCOMPARE(rows[0].type, QString("2"));
    // Code 128 reads user rows, where content keeps its own name.
    QVERIFY(
        OvLogManage::parseRows(128,
                               R"([{"id":"1","date":"5","content":"登录","ip":"1.2.3.4","name":"admin"}])",
                               rows));
    QCOMPARE(rows[0].name, QString("admin"));
    QCOMPARE(rows[0].content, QString("登录"));

    // An empty array is readable and leaves no rows. A cut text, or an object instead of an array,
    // is unreadable.
    QVERIFY(OvLogManage::parseRows(130, "[]", rows));
    QVERIFY(rows.empty());
    QVERIFY(!OvLogManage::parseRows(130, R"([{"id":"1","na)", rows));
    QVERIFY(!OvLogManage::parseRows(130, R"({"id":"1"})", rows));
}

// A count answer is readable only as an array holding a count(*) value that parses as a number. An
// empty array, a non-numeric value, a cut text or an empty body are all failures.
void TestLogTexts::countAnswers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("count");
    QTest::newRow("zero") << QByteArray(R"x([{"count(*)":"0"}])x") << true << 0;
    QTest::newRow("250") << QByteArray(R"x([{"count(*)":"250"}])x") << true << 250;
    QTest::newRow("cut") << QByteArray(R"x([{"count(*)":"2)x") << false << 0;
    QTest::newRow("empty array") << QByteArray("[]") << false << 0;
    QTest::newRow("no number") << QByteArray(R"x([{"count(*)":"many"}])x") << false << 0;
    QTest::newRow("empty body") << QByteArray() << false << 0;
}

void TestLogTexts::countAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, readable);
    QFETCH(int, count);
    // The preset -7 is never compared. The count is checked only for readable answers, because
    // nothing is asserted about its value after a failure.
    int got = -7;
    QCOMPARE(OvLogManage::parseCount(body, &got), readable);
    if (readable)
        QCOMPARE(got, count);
}

// splitServer cuts at the colon. A missing port reads 0 with the host kept, and an empty value
// gives an empty host and port 0. A port written as 0 also reads 0.
void TestLogTexts::logServerValue_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("address and port") << QByteArray("192.168.1.20:8666") << "192.168.1.20" << 8666;
    QTest::newRow("no port") << QByteArray("192.168.1.20") << "192.168.1.20" << 0;
    QTest::newRow("empty") << QByteArray() << "" << 0;
    QTest::newRow("zero port") << QByteArray("10.0.0.1:0") << "10.0.0.1" << 0;
}

void TestLogTexts::logServerValue()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, host);
    QFETCH(int, port);
    QString h;
    int p = -1;
    OvLogManage::splitServer(value, &h, &p);
    QCOMPARE(h, host);
    QCOMPARE(p, port);
}

// The manager's answers go to the list of their own kind; an empty page is
// an empty list, an unreadable answer a failure that keeps the list.
void TestLogTexts::answersReachTheRightList()
{
    // The default centre installs a log manager in LogSlot. The test reaches it through manager()
    // and feeds answers straight to onOk by code, in place of a reply from the network.
    OvManageCenter centre;
    auto *manage = dynamic_cast<OvLogManage *>(centre.manager(OvManageCenter::LogSlot));
    QVERIFY(manage);
    OvServiceLogMgr mgr(&centre);
    QSignalSpy talkList(&mgr, &OvServiceLogMgr::gotTalkLogList);
    QSignalSpy recordList(&mgr, &OvServiceLogMgr::gotTalkRecordList);
    QSignalSpy recordSize(&mgr, &OvServiceLogMgr::gotTalkRecordSize);
    QSignalSpy failed(&mgr, &OvServiceLogMgr::logQueryFailed);

    // Code 134 is the record page. It fills talkRecords and signals only gotTalkRecordList, so the
    // talk list stays empty.
    manage->onOk(134, R"([{"id":"12","recordfile":"/r/x.wav"},{"id":"11"}])");
    QCOMPARE(recordList.count(), 1);
    QCOMPARE(talkList.count(), 0);
    QCOMPARE(mgr.talkRecords().size(), size_t(2));
    QVERIFY(mgr.talkLogs().empty());
    OvLogRow found;
    QVERIFY(mgr.findTalkRecord(12, found));
    QCOMPARE(found.recordFile, QString("/r/x.wav"));
    QVERIFY(!mgr.findTalkRecord(13, found));

    // A cut record answer is reported as a RecordPage failure, and the two rows already held are
    // kept.
    manage->onOk(134, R"([{"id":"12","rec)");
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toInt(), int(OvLogManage::RecordPage));
    QCOMPARE(mgr.talkRecords().size(), size_t(2));

    // An empty array is a successful page: the record list is emptied and a second list signal is
    // sent.
    manage->onOk(134, "[]");
    QCOMPARE(recordList.count(), 2);
    QVERIFY(mgr.talkRecords().empty());

    // Code 133 is the record count. The unreadable count after it adds a failure but no size
    // signal.
    manage->onOk(133, R"x([{"count(*)":"0"}])x");
    QCOMPARE(recordSize.count(), 1);
    QCOMPARE(recordSize.at(0).at(0).toInt(), 0);
    manage->onOk(133, "garbage");
    QCOMPARE(recordSize.count(), 1);
    QCOMPARE(failed.count(), 2);
    // Codes of other managers are not the log manager's.
    manage->onOk(135, "[]");
    manage->onOk(126, "[]");
    // The sum is 2 record lists, 0 talk lists and 2 failures. Codes 135 and 126 added nothing.
    QCOMPARE(recordList.count() + talkList.count() + failed.count(), 4);
}

void TestLogTexts::csvFields_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("replaced");
    // The expected bytes for Chinese text are built with the same GBK codec the export writes in.
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    // Each field is written in quotes and followed by a comma. Inner quotes are doubled, while
    // commas and line breaks stay inside the quotes.
    QTest::newRow("plain") << "abc" << QByteArray("\"abc\",") << 0;
    QTest::newRow("quote doubled") << "He said \"hi\"" << QByteArray("\"He said \"\"hi\"\"\",") << 0;
    QTest::newRow("comma") << "Smith, John" << QByteArray("\"Smith, John\",") << 0;
    QTest::newRow("line break kept inside") << "a\nb" << QByteArray("\"a\nb\",") << 0;
    QTest::newRow("chinese in GBK") << "张三" << ("\"" + gbk->fromUnicode("张三") + "\",") << 0;
    // Each character GBK cannot encode becomes one "?" and is counted by replaced(). The bell
    // gives 1, and two bells give 2.
    QTest::newRow("emoji is one ?") << "铃声🔔" << ("\"" + gbk->fromUnicode("铃声") + "?\",") << 1;
    QTest::newRow("two outside GBK") << "🔔x🔔" << QByteArray("\"?x?\",") << 2;
    QTest::newRow("empty") << "" << QByteArray("\"\",") << 0;
    // A field that starts with =, +, - or @, even behind a leading tab or carriage return, gets an
    // apostrophe in front so spreadsheets read it as text. The apostrophe goes before the doubled
    // quotes.
    QTest::newRow("formula =") << "=1+2" << QByteArray("\"'=1+2\",") << 0;
    QTest::newRow("formula + with a quote") << "+\"x\"" << QByteArray("\"'+\"\"x\"\"\",") << 0;
    QTest::newRow("formula -") << "-2+3" << QByteArray("\"'-2+3\",") << 0;
    QTest::newRow("formula @") << "@SUM(A1)" << QByteArray("\"'@SUM(A1)\",") << 0;
    QTest::newRow("formula behind a tab") << "\t=cmd" << QByteArray("\"'\t=cmd\",") << 0;
    QTest::newRow("formula behind a carriage return") << "\r=cmd" << QByteArray("\"'\r=cmd\",") << 0;
    QTest::newRow("formula in chinese text") << "=张三" << ("\"'" + gbk->fromUnicode("=张三") + "\",") << 0;
    // Only the start of the field matters. A sign later in the text, or one behind a leading
    // space, gets no apostrophe.
    QTest::newRow("sign later in the text") << "a=b-c" << QByteArray("\"a=b-c\",") << 0;
    QTest::newRow("leading blank") << " =x" << QByteArray("\" =x\",") << 0;
}

void TestLogTexts::csvFields()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, field);
    QFETCH(int, replaced);
    LogCsv csv;
    QByteArray line;
    csv.appendField(line, value);
    QCOMPARE(line, field);
    QCOMPARE(csv.replaced(), long(replaced));
}

void TestLogTexts::csvRowOfTalkLog()
{
    OvLogRow row;
    // The date and end time are stored as epoch seconds in text. The export shows them as local
    // "yyyy/MM/dd HH:mm:ss", and since the test builds them in local time, both sides use the same
    // zone.
    row.date = QString::number(QDateTime(QDate(2026, 12, 11), QTime(8, 5, 9)).toSecsSinceEpoch());
    row.endTime = QString::number(QDateTime(QDate(2026, 12, 11), QTime(8, 6, 0)).toSecsSinceEpoch());
    row.callerId = 101;
    row.calledId = 0;
    row.callerName = "Alice";
    row.calledName = "Bob";
    row.type = "7";
    row.content = "c";
    LogCsv csv;
    // The talk columns run: index, begin, end, callerId, callerName, calledId, calledName, type
    // text, content. The recording path is not exported, and each line ends with ",\r\n".
    QCOMPARE(csv.rowLine(logdb::Talk, 3, row),
             QByteArray(
                 "\"3\",\"2026/12/11 08:05:09\",\"2026/12/11 08:06:00\",\"101\",\"Alice\",\"0\",\"Bob\","
                 "\"Sound Source Broadcast\",\"c\",\r\n"));
    // The export's numbers are numbers, not formulas.
    row.callerId = -5;
    // Type 12 has no name, so the export writes UNKNOW. The negative callerId is written as "-5"
    // with no apostrophe.
    row.type = "12";
    QVERIFY(csv.rowLine(logdb::Talk, 4, row).contains("\"-5\",\"Alice\",\"0\",\"Bob\",\"UNKNOW\","));
    // Header names pass through the same GBK encoding and quoting as row fields.
    QCOMPARE(csv.headerLine({"序号", "Date"}),
             "\"" + QTextCodec::codecForName("GBK")->fromUnicode("序号") + "\",\"Date\",\r\n");
}

// A recording's name from the log database becomes a local file name
// through the same gate as every other name from the server.
void TestLogTexts::recordingNames_data()
{
    // fromServerName keeps only the part after the last / or \, so climbing backslashes are
    // dropped. It gives an empty name when that part is empty or "..", holds a colon (drive or
    // stream), or holds a C0 or C1 control character, and also for an empty path.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "/srv/media/talk_record_file/a.wav"
                           << "a.wav";
    QTest::newRow("no directory") << "b.wav"
                                  << "b.wav";
    QTest::newRow("chinese") << "/r/录音 1.wav"
                             << "录音 1.wav";
    QTest::newRow("ends in slash") << "/r/x/"
                                   << "";
    QTest::newRow("dot dot") << "/r/.."
                             << "";
    QTest::newRow("backslashes climbing keep the last part") << "/r/..\\..\\evil.wav"
                                                             << "evil.wav";
    QTest::newRow("windows recording path") << "D:\\TalkServerData\\record\\1.wav"
                                            << "1.wav";
    QTest::newRow("dot dot after a backslash") << "/r/a\\.."
                                               << "";
    QTest::newRow("ends in backslash") << "/r/a\\"
                                       << "";
    QTest::newRow("drive") << "C:1.wav"
                           << "";
    QTest::newRow("stream") << "/r/a.wav:hidden"
                            << "";
    QTest::newRow("colon after a backslash") << "/r/x\\b:c.wav"
                                             << "";
    QTest::newRow("control character") << QString("/r/a\nb.wav") << "";
    QTest::newRow("C1 control character") << QString("/r/a") + QChar(0x85) + QString("b.wav") << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLogTexts::recordingNames()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(LocalFileName::fromServerName(path), name);
}

// Each row pairs the on-screen name with the export name. They agree for named types, and part
// only for types without a name.
void TestLogTexts::talkTypeTexts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("exported");
    QTest::newRow("0") << "0"
                       << "EmergencyHelp"
                       << "EmergencyHelp";
    QTest::newRow("1") << "1"
                       << "Talkback"
                       << "Talkback";
    QTest::newRow("2") << "2"
                       << "Broadcast"
                       << "Broadcast";
    QTest::newRow("7 named on screen and in the export") << "7"
                                                         << "Sound Source Broadcast"
                                                         << "Sound Source Broadcast";
    QTest::newRow("10") << "10"
                        << "TalkingMonitor"
                        << "TalkingMonitor";
    // A type without a name is shown as "other" with its number, and
    // exported as the file's readers have always seen it.
    QTest::newRow("11 has no name") << "11"
                                    << "其他（11）"
                                    << "UNKNOW";
    QTest::newRow("negative has no name") << "-3"
                                          << "其他（-3）"
                                          << "UNKNOW";
}

// The export carries the name the page shows (these are the source texts:
// no translation is loaded here), and "UNKNOW" only where the page has none.
void TestLogTexts::talkTypeTexts()
{
    QFETCH(QString, type);
    QFETCH(QString, screen);
    QFETCH(QString, exported);
    QCOMPARE(logrow::talkTypeText(type), screen);
    QCOMPARE(logrow::talkTypeExportText(type), exported);
}

void TestLogTexts::terminalTypeTexts_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("shown");
    // Terminal type codes are trimmed before lookup, so " 6 " reads as Player.
    QTest::newRow("call station") << "2"
                                  << "Call Mic";
    QTest::newRow("paging microphone") << "3"
                                       << "Server Mic";
    QTest::newRow("LED call station") << "4"
                                      << "Emergency Mic";
    QTest::newRow("player") << "6"
                            << "Player";
    QTest::newRow("mobile device") << "8"
                                   << "Mobile Device";
    QTest::newRow("blanks around the code") << " 6 "
                                            << "Player";
    // Codes no device list knows are never shown bare.
    QTest::newRow("0") << "0"
                       << "其他（0）";
    QTest::newRow("1") << "1"
                       << "其他（1）";
    QTest::newRow("5 between the known") << "5"
                                         << "其他（5）";
    QTest::newRow("negative") << "-1"
                              << "其他（-1）";
    QTest::newRow("no type at all") << ""
                                    << "未设置";
    QTest::newRow("blank") << " "
                           << "未设置";
}

// The terminal log names the kind of terminal (source texts: no translation
// is loaded here) and an unknown code as the talk log does.
void TestLogTexts::terminalTypeTexts()
{
    QFETCH(QString, type);
    QFETCH(QString, shown);
    QCOMPARE(logrow::terminalTypeText(type), shown);
}

// The export names a terminal's type as the page does.
void TestLogTexts::csvRowOfTerminalLog()
{
    // The terminal columns run: index, date, terminalId, name, type text, ip, content.
    OvLogRow row;
    row.date = QString::number(QDateTime(QDate(2026, 12, 11), QTime(8, 5, 9)).toSecsSinceEpoch());
    row.terminalId = 12;
    row.name = "Hall";
    row.type = "6";
    row.ip = "192.168.1.12";
    row.content = "on";
    LogCsv csv;
    QCOMPARE(csv.rowLine(logdb::Term, 1, row),
             QByteArray(
                 "\"1\",\"2026/12/11 08:05:09\",\"12\",\"Hall\",\"Player\",\"192.168.1.12\",\"on\",\r\n"));
    // Type 1 is unknown, so the exported field is the GBK bytes of 其他（1）, the same text the page
    // shows.
    row.type = "1";
    QVERIFY(csv.rowLine(logdb::Term, 2, row)
                .contains("\"Hall\",\"" + QTextCodec::codecForName("GBK")->fromUnicode("其他（1）") + "\","));
}

QTEST_GUILESS_MAIN(TestLogTexts)
#include "tst_log_texts.moc"
