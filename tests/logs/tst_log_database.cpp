// The log database read directly: one throw-away MariaDB for the whole
// program, with the sample rows (300 per log).
#include "FullDisk.h"
#include "LogDbProcess.h"
#include "logs/LogCountReader.h"
#include "logs/LogDbAccount.h"
#include "logs/LogExportThread.h"
#include "logs/LogQueries.h"
#include "logs/OvMySqlConn.h"
#include "logs/OvMySqlResult.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <set>

namespace {

// Reads a CSV file back with Python's csv module (an independent RFC 4180
// reader): the rows as a JSON array of arrays of texts.
QJsonArray readCsv(const QString &path, QString *error)
{
    QProcess p;
    p.start(QStringLiteral("python3"),
            {"-c",
             "import csv,json,sys\n"
             "with open(sys.argv[1], newline='', encoding='gbk') as f:\n"
             "    json.dump(list(csv.reader(f)), sys.stdout)\n",
             path});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Index entries the session's statements have walked so far (the handler
// counters of a scan along a key, either way).
qint64 keyStepsSoFar(OvMySqlConn &conn)
{
    OvMySqlResult r;
    if (conn.execute("show session status where variable_name in ('Handler_read_next', 'Handler_read_prev')",
                     r)
        < 0)
        return -1;
    qint64 steps = 0;
    for (int i = 0; i < r.rowCount(); ++i)
        steps += r.text(i, 1).toLongLong();
    return steps;
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

}  // namespace

// The tables the functions change; init() puts their sample rows back.
const char *const kChangedTables[] = {"userlog", "talklog_bak", "terminallog"};

class TestLogDatabase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void accountFromConfig_data();
    void accountFromConfig();
    void connectFailsWithoutServer();
    void countsAndPages();
    void nullRules();
    void keysetPagesMatchOffsetPages();
    void charactersOutsideTheBasicPlane();
    void resultCells();
    void exportOf250Rows();
    void exportOfAGrowingLog();
    void exportAcrossSeveralReads();
    void pageAtAnyNumber_data();
    void pageAtAnyNumber();
    void countReaderLatestCountWins();
    void secondAccount();
    void exportFailuresLeaveTheTarget_data();
    void exportFailuresLeaveTheTarget();
    void exportIntoAFullDiskSaysSo();
    void cancelledExportLeavesTheTarget();
    void emptyLog_data();
    void emptyLog();
    // Stops the server (the next function gets a fresh one).
    void databaseStoppedWithRowsUnread();

private:
    LogDbAccount account() const;
    int runExport(LogExportThread &thread);

    std::unique_ptr<LogDbProcess> m_db;
    QTemporaryDir m_dir;
};

LogDbAccount TestLogDatabase::account() const
{
    LogDbAccount a;
    a.host = QStringLiteral("127.0.0.1");
    a.port = m_db->port();
    return a;
}

int TestLogDatabase::runExport(LogExportThread &thread)
{
    // The export emits on its own thread; its outcome is taken on this one
    // through a queued connection, so nothing here is touched by two threads
    // (a spy's wait() would be: it runs its slot on the emitting thread).
    int result = -100;
    bool done = false;
    QObject receiver;
    connect(
        &thread, &LogExportThread::finish_signal, &receiver,
        [&](int value) {
            result = value;
            done = true;
        },
        Qt::QueuedConnection);
    thread.start();
    QDeadlineTimer deadline(120000);
    while (!done && !deadline.hasExpired())
        QTest::qWait(10);
    thread.wait();
    QCoreApplication::processEvents();
    return done ? result : -100;
}

void TestLogDatabase::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestLogDatabase::init()
{
    // One server for the program; a function that stopped it leaves the
    // next one a fresh server. Every function starts from the sample rows:
    // they are kept aside once per server and put back before each function.
    if (!m_db || !m_db->isRunning()) {
        m_db = std::make_unique<LogDbProcess>();
        QVERIFY2(m_db->isRunning(), qPrintable(m_db->errorString()));
        for (const char *table : kChangedTables)
            QVERIFY(
                !m_db->sql(QStringLiteral("create table %1_sample as select * from %1").arg(table)).isNull());
        return;
    }
    for (const char *table : kChangedTables)
        QVERIFY(
            !m_db->sql(QStringLiteral("delete from %1; insert into %1 select * from %1_sample").arg(table))
                 .isNull());
}

void TestLogDatabase::accountFromConfig_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("nothing set") << QByteArray("[Setting]\n") << 8666 << "root"
                                 << "wkfj";
    QTest::newRow("port 0 keeps 8666") << QByteArray("[Setting]\nMySqlPort=0\n") << 8666 << "root"
                                       << "wkfj";
    QTest::newRow("port set") << QByteArray("[Setting]\nMySqlPort=3307\n") << 3307 << "root"
                              << "wkfj";
    QTest::newRow("account override")
        << QByteArray("[Setting]\nLogDbUser=reader\nLogDbPasswd=s3cret\n") << 8666 << "reader"
        << "s3cret";
}

void TestLogDatabase::accountFromConfig()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, password);
    const QString path = m_dir.filePath("config.ini");
    writeFile(path, ini);
    const LogDbAccount a = LogDbAccount::fromConfig(path);
    QCOMPARE(a.port, port);
    QCOMPARE(a.user, user);
    QCOMPARE(a.password, password);
    QCOMPARE(a.database, QString("talkbacklog"));
}

void TestLogDatabase::connectFailsWithoutServer()
{
    LogDbAccount a = account();
    a.port = closedPort();
    OvMySqlConn conn;
    QCOMPARE(conn.connect(a), -1);
    QVERIFY(!conn.isConnected());
    QVERIFY(!conn.lastError().isEmpty());
    QCOMPARE(logdb::readCount(conn, logdb::Talk), -1);
    std::vector<OvLogRow> rows(3);
    QCOMPARE(logdb::readPage(conn, logdb::Talk, 0, rows), -1);
    QVERIFY(rows.empty());

    LogDbAccount wrong = account();
    wrong.password = QStringLiteral("nope");
    QCOMPARE(conn.connect(wrong), -1);
}

void TestLogDatabase::countsAndPages()
{
    OvMySqlConn conn;
    QCOMPARE(conn.connect(account()), 0);
    for (logdb::Table t : {logdb::Talk, logdb::Term, logdb::User})
        QCOMPARE(logdb::readCount(conn, t), 300);
    std::vector<OvLogRow> rows;
    QCOMPARE(logdb::readPage(conn, logdb::User, 100, rows), 0);
    QCOMPARE(rows.size(), size_t(100));
    QCOMPARE(rows.front().id, 200);
    QCOMPARE(rows.back().id, 101);
    QCOMPARE(rows.front().name, QString("admin"));
    QCOMPARE(rows.front().date, QString::number(1765440000 + 200 * 60));
    QCOMPARE(logdb::readPage(conn, logdb::Talk, 200, rows), 0);
    QCOMPARE(rows.size(), size_t(100));
    QCOMPARE(rows.back().id, 1);
    QCOMPARE(rows.back().calledName, QString("李四"));
    QCOMPARE(logdb::readPage(conn, logdb::Term, 300, rows), 0);
    QVERIFY(rows.empty());
}

void TestLogDatabase::nullRules()
{
    OvMySqlConn conn;
    QCOMPARE(conn.connect(account()), 0);
    std::vector<OvLogRow> rows;
    // Talk row 10: calledId NULL; row 13: callerName NULL.
    QCOMPARE(logdb::readRows(conn, logdb::Talk, logdb::olderSql(logdb::Talk, 14, 4), rows), 0);
    QCOMPARE(rows.size(), size_t(4));
    QCOMPARE(rows[0].id, 13);
    QCOMPARE(rows[0].callerName, QString(""));
    QCOMPARE(rows[3].id, 10);
    QCOMPARE(rows[3].calledId, 0);
    QCOMPARE(rows[3].recordFile.endsWith("/media/talk_record_file/20261211_081500_102_2.wav"), true);
    // Terminal row 9: type NULL reads "0"; row 14: name NULL reads empty.
    QCOMPARE(logdb::readRows(conn, logdb::Term, logdb::olderSql(logdb::Term, 15, 6), rows), 0);
    QCOMPARE(rows[0].id, 14);
    QCOMPARE(rows[0].name, QString(""));
    QCOMPARE(rows[5].id, 9);
    QCOMPARE(rows[5].type, QString("0"));
    QCOMPARE(rows[4].type, QString("2"));
}

void TestLogDatabase::keysetPagesMatchOffsetPages()
{
    OvMySqlConn conn;
    QCOMPARE(conn.connect(account()), 0);
    for (logdb::Table t : {logdb::Talk, logdb::Term, logdb::User}) {
        std::vector<OvLogRow> page1, page2, older, newer;
        QCOMPARE(logdb::readPage(conn, t, 0, page1), 0);
        QCOMPARE(logdb::readPage(conn, t, 100, page2), 0);
        QCOMPARE(logdb::readRows(conn, t, logdb::olderSql(t, page1.back().id), older), 0);
        QCOMPARE(logdb::readRows(conn, t, logdb::newerSql(t, page2.front().id), newer, true), 0);
        QCOMPARE(older.size(), page2.size());
        QCOMPARE(newer.size(), page1.size());
        for (size_t i = 0; i < older.size(); ++i) {
            QCOMPARE(older[i].id, page2[i].id);
            QCOMPARE(older[i].content, page2[i].content);
            QCOMPARE(newer[i].id, page1[i].id);
        }
    }
}

void TestLogDatabase::charactersOutsideTheBasicPlane()
{
    OvMySqlConn conn;
    QCOMPARE(conn.connect(account()), 0);
    std::vector<OvLogRow> rows;
    QCOMPARE(logdb::readRows(conn, logdb::Talk, logdb::olderSql(logdb::Talk, 39, 1), rows), 0);
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].content, QString("铃声🔔"));
}

void TestLogDatabase::resultCells()
{
    OvMySqlConn conn;
    QCOMPARE(conn.connect(account()), 0);
    OvMySqlResult r;
    QCOMPARE(conn.execute("select id, calledId from talklog_bak where id in (9, 10) order by id", r), 0);
    QCOMPARE(r.rowCount(), 2);
    QCOMPARE(r.columnCount(), 2);
    QCOMPARE(r.fieldCount(), 2);
    QCOMPARE(r.columnNames().at(1), QByteArray("calledId"));
    QVERIFY(r.get(0, 1));
    QCOMPARE(**r.get(0, 1), QByteArray("10"));
    QVERIFY(!r.get(1, 1));  // NULL
    QVERIFY(!r.get(2, 0));
    QVERIFY(!r.get(0, 2));
    QVERIFY(!r.get(-1, 0));
    QCOMPARE(conn.execute("select nonsense from talklog_bak", r), -1);
    QVERIFY(r.error().contains("nonsense"));
    QCOMPARE(r.rowCount(), 0);
    // The connection stays usable after a failed statement.
    QCOMPARE(conn.execute("select count(*) from userlog", r), 0);
    QCOMPARE(r.text(0, 0), QByteArray("300"));
}

void TestLogDatabase::exportOf250Rows()
{
    QVERIFY(!m_db->sql("delete from userlog where id > 250").isNull());
    const QString target = m_dir.filePath("ov_user_log.csv");
    const QStringList header{"序号", "Date", "User Name", "IP", "Content"};
    LogExportThread thread(target, header, logdb::User, account());
    QSignalSpy progress(&thread, &LogExportThread::update_signal);
    QCOMPARE(runExport(thread), int(LogExportThread::Done));
    QList<long> steps;
    for (const auto &args : progress)
        steps << args.at(0).value<long>();
    QCOMPARE(steps, (QList<long>{33, 66, 100}));
    QCOMPARE(thread.rowsWritten(), 250L);

    const QByteArray bytes = fileBytes(target);
    QCOMPARE(bytes.count("\r\n") >= 251, true);
    QString error;
    const QJsonArray rows = readCsv(target, &error);
    QVERIFY2(!rows.isEmpty(), qPrintable(error));
    QCOMPARE(rows.size(), 251);
    QCOMPARE(rows.at(0).toArray().at(0).toString(), QString("序号"));
    QCOMPARE(rows.at(0).toArray().at(4).toString(), QString("Content"));
    std::set<int> serials;
    for (int i = 1; i < rows.size(); ++i) {
        const QJsonArray r = rows.at(i).toArray();
        // Five fields and the empty one after the trailing comma.
        QCOMPARE(r.size(), 6);
        QCOMPARE(r.at(5).toString(), QString());
        serials.insert(r.at(0).toString().toInt());
    }
    QCOMPARE(serials.size(), size_t(250));
    QCOMPARE(*serials.begin(), 1);
    QCOMPARE(*serials.rbegin(), 250);
    // Newest first: serial 1 is id 250. Ids 29k carry the awkward contents.
    auto content = [&](int id) { return rows.at(251 - id).toArray().at(4).toString(); };
    QCOMPARE(content(145), QString("He said \"hi\""));
    QCOMPARE(content(116), QString("Smith, John"));
    QCOMPARE(content(87), QString("line one\nline two"));
    QCOMPARE(content(58), QString("铃声?"));
    QCOMPARE(content(29), QString("café"));
    QCOMPARE(rows.at(1).toArray().at(2).toString(), QString("admin"));
    // Ids 58 and 203 hold the one character outside GBK.
    QCOMPARE(thread.replacedChars(), 2L);
}

// Rows logged while the export runs are not written, and no row twice.
void TestLogDatabase::exportOfAGrowingLog()
{
    const QString target = m_dir.filePath("ov_talkback_log.csv");
    LogExportThread thread(target, {"序号", "a", "b", "c", "d", "e", "f", "g", "h"}, logdb::Talk, account());
    bool inserted = false;
    connect(
        &thread, &LogExportThread::update_signal, &thread,
        [&](long) {
            if (inserted)
                return;
            inserted = true;
            m_db->sql(
                "insert into talklog_bak (begin_time,end_time,callerId,calledId,callerName,calledName,type,"
                "source_name,recordfile) select begin_time,end_time,callerId,calledId,callerName,calledName,"
                "type,source_name,recordfile from talklog_bak where id <= 150");
        },
        Qt::DirectConnection);
    QCOMPARE(runExport(thread), int(LogExportThread::Done));
    QVERIFY(inserted);
    QString error;
    const QJsonArray rows = readCsv(target, &error);
    QVERIFY2(!rows.isEmpty(), qPrintable(error));
    QCOMPARE(rows.size(), 301);
    QCOMPARE(rows.at(300).toArray().at(0).toString(), QString("300"));
    QCOMPARE(rows.at(300).toArray().at(4).toString(), QString("Alice"));  // id 1
    QCOMPARE(m_db->sql("select count(*) from talklog_bak").contains("450"), true);
}

// More rows than one read of the export takes: every row once, newest
// first, across the reads' boundaries, and the progress of pages of 100.
void TestLogDatabase::exportAcrossSeveralReads()
{
    const int rows = 2 * LogExportThread::kReadRows + 321;
    QVERIFY(
        !m_db->sql(QStringLiteral("delete from userlog where id > 250; insert into userlog (id,name,ip,date,"
                                  "content) select seq, 'op', '10.0.0.1', 1765440000 + seq, seq from "
                                  "seq_251_to_%1")
                       .arg(rows))
             .isNull());
    const QString target = m_dir.filePath("ov_user_log_reads.csv");
    LogExportThread thread(target, {"序号", "Date", "User Name", "IP", "Content"}, logdb::User, account());
    QSignalSpy progress(&thread, &LogExportThread::update_signal);
    QCOMPARE(runExport(thread), int(LogExportThread::Done));
    QVERIFY(!m_db->sql("delete from userlog where id > 250").isNull());
    QCOMPARE(thread.rowsWritten(), long(rows));
    QList<long> steps;
    for (const auto &args : progress)
        steps << args.at(0).value<long>();
    // One step per page of 100 (fewer than 100 pages: each a new percentage).
    const long pages = (rows + 99) / 100;
    QCOMPARE(steps.size(), int(pages));
    for (int i = 0; i < steps.size(); ++i)
        QCOMPARE(steps.at(i), i + 1 == steps.size() ? 100L : (i + 1) * 100 / pages);
    QString error;
    const QJsonArray lines = readCsv(target, &error);
    QVERIFY2(!lines.isEmpty(), qPrintable(error));
    QCOMPARE(lines.size(), rows + 1);
    // Ids above 250 carry their id as content: serial n is id rows + 1 - n.
    for (int serial = 1; serial <= rows - 250; ++serial) {
        const QJsonArray line = lines.at(serial).toArray();
        QCOMPARE(line.at(0).toString().toInt(), serial);
        QCOMPARE(line.at(4).toString().toInt(), rows + 1 - serial);
    }
}

// Every way to a page gives the rows the offset page holds, and the server
// walks no more of the key than the shortest way to the page's first row
// (from the newest row, the oldest, or the shown page) plus the page.
void TestLogDatabase::pageAtAnyNumber_data()
{
    QTest::addColumn<int>("shownPage");  // 0: nothing shown (a failed read)
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("walk");  // the shortest way, in rows
    // 1,234 rows: 13 pages, the last of 34 rows.
    QTest::newRow("first") << 0 << 1 << 0;
    QTest::newRow("first from the middle") << 7 << 1 << 0;
    QTest::newRow("last") << 0 << 13 << 0;
    QTest::newRow("last from the first") << 1 << 13 << 0;
    QTest::newRow("next") << 5 << 6 << 0;
    QTest::newRow("previous") << 5 << 4 << 0;
    QTest::newRow("next after a failed read") << 0 << 4 << 300;
    QTest::newRow("middle, from the newest") << 0 << 7 << 600;
    QTest::newRow("near the end, from the oldest") << 0 << 12 << 133;
    QTest::newRow("down from the shown page") << 3 << 7 << 300;
    QTest::newRow("up from the shown page") << 10 << 8 << 199;
    QTest::newRow("far up: from the newest") << 11 << 4 << 300;
}

void TestLogDatabase::pageAtAnyNumber()
{
    QFETCH(int, shownPage);
    QFETCH(int, target);
    QFETCH(int, walk);
    const int count = 1234;
    QVERIFY(
        !m_db->sql(QStringLiteral("delete from userlog where id > 250; insert into userlog (id,name,ip,date,"
                                  "content) select seq, 'op', '10.0.0.1', 1765440000 + seq, seq from "
                                  "seq_251_to_%1")
                       .arg(count))
             .isNull());
    OvMySqlConn conn;
    QCOMPARE(conn.connect(account()), 0);
    std::vector<OvLogRow> shown;
    if (shownPage > 0)
        QCOMPARE(logdb::readPage(conn, logdb::User, (shownPage - 1) * logdb::kPageRows, shown), 0);
    std::vector<OvLogRow> expected;
    QCOMPARE(logdb::readPage(conn, logdb::User, (target - 1) * logdb::kPageRows, expected), 0);
    QVERIFY(!expected.empty());

    const qint64 before = keyStepsSoFar(conn);
    QVERIFY(before >= 0);
    std::vector<OvLogRow> rows;
    QCOMPARE(logdb::readPageAt(conn, logdb::User, target, count, shownPage, shown, rows), 0);
    const qint64 steps = keyStepsSoFar(conn) - before;
    QVERIFY(!m_db->sql("delete from userlog where id > 250").isNull());

    QCOMPARE(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i)
        QCOMPARE(rows[i].id, expected[i].id);
    QCOMPARE(rows.front().content, expected.front().content);
    QVERIFY2(steps <= walk + logdb::kPageRows + 1, qPrintable(QStringLiteral("%1 key steps").arg(steps)));
}

// The count of a log on its own thread and connection: only the answer to
// the latest request counts, and a count that fails keeps the one before.
void TestLogDatabase::countReaderLatestCountWins()
{
    // Two logs of different lengths, so each answer shows whose it is.
    QVERIFY(!m_db->sql("delete from userlog where id > 250").isNull());
    OvMySqlConn conn;
    QCOMPARE(conn.connect(account()), 0);
    const int userRows = logdb::readCount(conn, logdb::User);
    const int talkRows = logdb::readCount(conn, logdb::Talk);
    QVERIFY(userRows > 0 && talkRows > 0 && userRows != talkRows);
    LogDbAccount offline = account();
    offline.port = closedPort();

    LogCountReader reader;
    QSignalSpy answers(&reader, &LogCountReader::counted);
    QSignalSpy latest(&reader, &LogCountReader::latestCounted);
    QSignalSpy failed(&reader, &LogCountReader::latestFailed);
    QVERIFY(!reader.pending());
    QCOMPARE(reader.count(), -1);

    // Two counts asked one after the other: both are answered, the second wins.
    const int first = reader.request(account(), logdb::Talk);
    const int second = reader.request(account(), logdb::User);
    QVERIFY(reader.pending());
    QTRY_VERIFY_WITH_TIMEOUT(!reader.pending(), 20000);
    QCOMPARE(answers.count(), 2);
    QCOMPARE(answers.at(0), QVariantList({first, talkRows}));
    QCOMPARE(answers.at(1), QVariantList({second, userRows}));
    QCOMPARE(latest.count(), 1);
    QCOMPARE(latest.at(0).at(0).toInt(), userRows);
    QCOMPARE(reader.count(), userRows);

    // A count that fails keeps the previous one.
    reader.request(offline, logdb::Talk);
    QTRY_VERIFY_WITH_TIMEOUT(!reader.pending(), 20000);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(latest.count(), 1);
    QCOMPARE(reader.count(), userRows);

    // A good count overtaken by a failing one does not win either.
    reader.request(account(), logdb::Talk);
    reader.request(offline, logdb::Talk);
    QTRY_VERIFY_WITH_TIMEOUT(!reader.pending(), 20000);
    QCOMPARE(answers.count(), 5);
    QCOMPARE(answers.at(3).at(1).toInt(), talkRows);
    QCOMPARE(failed.count(), 2);
    QCOMPARE(latest.count(), 1);
    QCOMPARE(reader.count(), userRows);

    // The reader connects again after the failures.
    reader.request(account(), logdb::Talk);
    QTRY_VERIFY_WITH_TIMEOUT(!reader.pending(), 20000);
    QCOMPARE(latest.count(), 2);
    QCOMPARE(reader.count(), talkRows);
}

// An account of the installation's own, named in "Setting/LogDbUser" and
// "Setting/LogDbPasswd", reaches the log; a wrong password does not.
void TestLogDatabase::secondAccount()
{
    QVERIFY(!m_db->sql("create user if not exists 'reader'@'127.0.0.1' identified by 'Le5er'; "
                       "grant select on talkbacklog.* to 'reader'@'127.0.0.1'")
                 .isNull());
    const QString path = m_dir.filePath("config.ini");
    writeFile(path,
              "[Setting]\nMySqlPort=" + QByteArray::number(m_db->port())
                  + "\nLogDbUser=reader\n"
                    "LogDbPasswd=Le5er\n");
    LogDbAccount a = LogDbAccount::fromConfig(path);
    a.host = QStringLiteral("127.0.0.1");
    OvMySqlConn conn;
    QCOMPARE(conn.connect(a), 0);
    OvMySqlResult r;
    QCOMPARE(conn.execute("select current_user()", r), 0);
    QCOMPARE(r.text(0, 0), QByteArray("reader@127.0.0.1"));
    OvMySqlConn asRoot;
    QCOMPARE(asRoot.connect(account()), 0);
    QCOMPARE(logdb::readCount(conn, logdb::Talk), logdb::readCount(asRoot, logdb::Talk));
    // The account reads; it does not write.
    QCOMPARE(conn.execute("delete from talklog_bak where id = 1", r), -1);

    a.password = QStringLiteral("wrong");
    OvMySqlConn refused;
    QCOMPARE(refused.connect(a), -1);
    QVERIFY2(refused.lastError().contains("Access denied"), qPrintable(refused.lastError()));
    // Told as a refused login, not as an empty log or a lost network.
    QCOMPARE(refused.failureText(), "日志数据库拒绝登录（用户名或密码错误）\n" + refused.lastError());
}

void TestLogDatabase::exportFailuresLeaveTheTarget_data()
{
    QTest::addColumn<QString>("target");  // below the test's directory unless absolute
    QTest::addColumn<bool>("earlier");  // an earlier export is there
    QTest::addColumn<bool>("serverThere");
    QTest::addColumn<int>("finish");
    QTest::addColumn<QString>("why");  // how failureText begins ("%1": the target)
    QTest::newRow("no log server") << "old.csv" << true << false << int(LogExportThread::DatabaseFailed)
                                   << "无法连接日志数据库\n";
    QTest::newRow("directory missing")
        << "missing/dir/x.csv" << false << true << int(LogExportThread::FileFailed)
        << "打开文件失败：%1\n文件夹不存在";
    QTest::newRow("target is a directory")
        << "adir" << false << true << int(LogExportThread::FileFailed) << "打开文件失败：%1\n";
    // The tests may run as root, who writes any file and directory that
    // permissions alone protect: these targets refuse root as well.
    QTest::newRow("path below a file")
        << "plain.csv/x.csv" << false << true << int(LogExportThread::FileFailed)
        << "打开文件失败：%1\n路径中有一项不是文件夹";
    QTest::newRow("read-only file (/proc)")
        << "/proc/version" << false << true << int(LogExportThread::FileFailed) << "打开文件失败：%1\n";
    QTest::newRow("read-only directory (/proc)") << "/proc/ov_terminal_log.csv" << false << true
                                                 << int(LogExportThread::FileFailed) << "打开文件失败：%1\n";
}

void TestLogDatabase::exportFailuresLeaveTheTarget()
{
    QFETCH(QString, target);
    QFETCH(bool, earlier);
    QFETCH(bool, serverThere);
    QFETCH(int, finish);
    QFETCH(QString, why);
    QDir(m_dir.path()).mkpath("adir");
    writeFile(m_dir.filePath("plain.csv"), "a file, not a directory\r\n");
    const QString path = target.startsWith('/') ? target : m_dir.filePath(target);
    if (earlier)
        writeFile(path, "earlier export\r\n");
    const QByteArray before = fileBytes(path);
    const QStringList around = QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    LogDbAccount a = account();
    if (!serverThere)
        a.port = closedPort();
    LogExportThread thread(path, {"序号"}, logdb::Term, a);
    QCOMPARE(runExport(thread), finish);
    QVERIFY2(thread.failureText().startsWith(why.arg(path)), qPrintable(thread.failureText()));
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(fileBytes(m_dir.filePath("plain.csv")), QByteArray("a file, not a directory\r\n"));
    QCOMPARE(QDir(m_dir.filePath("adir")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // No temporary file is left beside any target.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), around);
    QCOMPARE(QDir("/proc").entryList({"ov_terminal_log*"}, QDir::AllEntries), QStringList());
}

void TestLogDatabase::exportIntoAFullDiskSaysSo()
{
    FullDisk disk;
    if (!disk.available())
        QSKIP("no small file system can be mounted here (needs the right to mount)");
    const QString path = disk.dir() + "/ov_terminal_log.csv";
    LogExportThread thread(path, {"序号"}, logdb::Term, account());
    QCOMPARE(runExport(thread), int(LogExportThread::FileFailed));
    QCOMPARE(thread.failureText(), "写入文件失败：" + path + "\n磁盘空间不足");
    QVERIFY(!QFile::exists(path));
    QCOMPARE(QDir(disk.dir()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestLogDatabase::cancelledExportLeavesTheTarget()
{
    const QString path = m_dir.filePath("cancelled.csv");
    writeFile(path, "earlier export\r\n");
    LogExportThread thread(path, {"序号"}, logdb::Term, account());
    connect(
        &thread, &LogExportThread::update_signal, &thread, [&](long) { thread.cancel(); },
        Qt::DirectConnection);
    QCOMPARE(runExport(thread), int(LogExportThread::Cancelled));
    QCOMPARE(fileBytes(path), QByteArray("earlier export\r\n"));
    QCOMPARE(QDir(m_dir.path()).entryList({"cancelled.csv*"}, QDir::Files), QStringList{"cancelled.csv"});
}

void TestLogDatabase::emptyLog_data()
{
    QTest::addColumn<QByteArray>("earlier");  // empty: no file before
    QTest::newRow("no earlier file") << QByteArray();
    QTest::newRow("earlier file kept") << QByteArray("earlier export\r\n");
}

void TestLogDatabase::emptyLog()
{
    QFETCH(QByteArray, earlier);
    QVERIFY(!m_db->sql("delete from terminallog").isNull());
    const QString path = m_dir.filePath("ov_terminal_log.csv");
    QFile::remove(path);
    if (!earlier.isEmpty())
        writeFile(path, earlier);
    LogExportThread thread(path, {"序号"}, logdb::Term, account());
    QCOMPARE(runExport(thread), int(LogExportThread::Empty));
    QCOMPARE(QFile::exists(path), !earlier.isEmpty());
    if (!earlier.isEmpty())
        QCOMPARE(fileBytes(path), earlier);
    QCOMPARE(QDir(m_dir.path()).entryList({"ov_terminal_log.csv*"}, QDir::Files).size(),
             earlier.isEmpty() ? 0 : 1);
    OvMySqlConn conn;
    QCOMPARE(conn.connect(account()), 0);
    QCOMPARE(logdb::readCount(conn, logdb::Term), 0);
}

// The server stops while most of the log is still unread (several reads of
// kReadRows to go): the export fails and the earlier file stays as it was.
void TestLogDatabase::databaseStoppedWithRowsUnread()
{
    const int rows = 5000;
    QVERIFY(!m_db->sql(QStringLiteral(
                           "insert into talklog_bak (id,begin_time,end_time,callerId,calledId,callerName,"
                           "calledName,type,source_name,recordfile) select 1000 + seq, 1765440000, "
                           "1765440030, 101, 1, 'a', 'b', '1', 'c', '' from seq_1_to_%1")
                           .arg(rows))
                 .isNull());
    OvMySqlConn conn;
    QCOMPARE(conn.connect(account()), 0);
    const int count = logdb::readCount(conn, logdb::Talk);
    QVERIFY(count > 2 * LogExportThread::kReadRows);
    const QString path = m_dir.filePath("stopped.csv");
    writeFile(path, "earlier export\r\n");
    LogExportThread thread(path, {"序号"}, logdb::Talk, account());
    QList<long> steps;
    connect(
        &thread, &LogExportThread::update_signal, &thread,
        [&](long percent) {
            steps << percent;
            if (steps.size() == 1)
                m_db->stop();
        },
        Qt::DirectConnection);
    QCOMPARE(runExport(thread), int(LogExportThread::DatabaseFailed));
    // Stopped at the first page of 100: the pages of the first read were
    // written, the rows of the later reads never arrived.
    const long pages = (count + logdb::kPageRows - 1) / logdb::kPageRows;
    QVERIFY(!steps.isEmpty());
    QCOMPARE(steps.last(), LogExportThread::kReadRows / logdb::kPageRows * 100 / pages);
    QCOMPARE(fileBytes(path), QByteArray("earlier export\r\n"));
    QCOMPARE(QDir(m_dir.path()).entryList({"stopped.csv*"}, QDir::Files), QStringList{"stopped.csv"});
}

QTEST_GUILESS_MAIN(TestLogDatabase)
#include "tst_log_database.moc"
