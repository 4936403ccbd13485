/*
 * Checks the overview's per-hour log counts against a throw-away log database started once for the
 * whole test case. Each test builds its own HourlyLogReader, calls request with the database
 * account and a first-hour time, then waits on a QSignalSpy for counted or failed, because the
 * answer arrives asynchronously while pending is set. One test fills the terminallog and
 * talklog_bak tables with rows at known offsets from the first hour and compares the two 24-slot
 * count vectors exactly. The others cover a superseded request and a port with no listener.
 */
#include "LogDbProcess.h"
#include "logs/LogDbAccount.h"
#include "overview/HourlyLogReader.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <memory>

// The overview's 24-hour counts against a throw-away log database holding
// rows at known times, read on the reader's own thread and connection.
class TestHourlyLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The database process lives for the whole test case; every later test reaches it through
        // m_account.
        m_db = std::make_unique<LogDbProcess>();
        QVERIFY2(m_db->isRunning(), qPrintable(m_db->errorString()));
        m_account.host = QStringLiteral("127.0.0.1");
        // Only host and port are set; every other account field keeps its default.
        m_account.port = m_db->port();
    }

    void firstHourEndsWithTheHourNow()
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const qint64 from = hourlylog::firstHour(now);
        // firstHour gives the start of the hour 23 hours before the current one, so the 24 buckets
        // end with the hour that contains now.
        QVERIFY(from + 23 * 3600 <= now && now < from + 24 * 3600);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(from).time().minute(), 0);
    }

    void bucketsCountRowsPerHour()
    {
        const qint64 from = hourlylog::firstHour(QDateTime::currentSecsSinceEpoch());
        const auto at = [from](qint64 offset) { return QString::number(from + offset); };
        // Both tables are emptied first so rows left by earlier runs cannot change the exact
        // counts compared below.
        QString sql = QStringLiteral("delete from terminallog; delete from talklog_bak;");
        const auto terminal = [&sql](const QString &date) {
            sql += QStringLiteral(
                       "insert into terminallog (date, terminalId, name, type, ip, action) values (%1, 1, "
                       "'t', '6', '1.2.3.4', 'x');")
                       .arg(date);
        };
        const auto talk = [&sql](const QString &begin) {
            sql += QStringLiteral(
                       "insert into talklog_bak (begin_time, end_time, callerId, calledId, type) values "
                       "(%1, '0', 1, 2, '1');")
                       .arg(begin);
        };
        // Hour 0 twice (its first and last second), hour 5 three times.
        terminal(at(0));
        // Offset 3599 is the last second of hour 0, so both rows fall into bucket 0.
        terminal(at(3599));
        for (int i = 0; i < 3; ++i)
            terminal(at(5 * 3600 + 100 + i));
        // Outside the day, or no time at all.
        terminal(at(-1));
        // Offsets -1 and 24*3600 lie one second before and one second after the 24-hour day, and
        // must not be counted anywhere.
        terminal(at(24 * 3600));
        // A non-numeric date and a NULL date must also be skipped rather than put into any bucket.
        terminal(QStringLiteral("'gestern'"));
        terminal(QStringLiteral("NULL"));
        // Calls: hour 23 once, hour 0 four times.
        talk(at(23 * 3600 + 59));
        for (int i = 0; i < 4; ++i)
            talk(at(60 * i));
        // The whole insert batch is sent as one statement string; a null result means it failed.
        QVERIFY(!m_db->sql(sql).isNull());

        HourlyLogReader reader;
        QSignalSpy counted(&reader, &HourlyLogReader::counted);
        reader.request(m_account, from);
        // pending is already true right after request, before any answer, so the read runs off the
        // calling thread.
        QVERIFY(reader.pending());
        QVERIFY(counted.wait(30000));
        QVERIFY(!reader.pending());
        // The counts arrive as the signal's first argument, wrapped in a QVariant holding
        // HourlyLogCounts.
        const auto counts = counted.at(0).at(0).value<HourlyLogCounts>();
        QCOMPARE(counts.from, from);
        QVector<int> terminalExpected(24, 0);
        terminalExpected[0] = 2;
        terminalExpected[5] = 3;
        QVector<int> talkExpected(24, 0);
        talkExpected[0] = 4;
        talkExpected[23] = 1;
        QCOMPARE(counts.terminalEvents, terminalExpected);
        QCOMPARE(counts.talkCalls, talkExpected);
    }

    void onlyTheLatestAnswerCounts()
    {
        HourlyLogReader reader;
        QSignalSpy counted(&reader, &HourlyLogReader::counted);
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Two requests in a row: only the answer to the second may be emitted, and pending must
        // stay set until that one is done.
        reader.request(m_account, hourlylog::firstHour(now) - 3600);
        reader.request(m_account, hourlylog::firstHour(now));
        QTRY_VERIFY_WITH_TIMEOUT(!reader.pending(), 30000);
        QCOMPARE(counted.count(), 1);
        QCOMPARE(counted.at(0).at(0).value<HourlyLogCounts>().from, hourlylog::firstHour(now));
    }

    void unreachableDatabaseFails()
    {
        // A port nothing listens on (taken, then freed).
        QTcpServer probe;
        // Listening on an ephemeral port and closing it again yields a local port with nothing
        // behind it, so the connection is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        LogDbAccount nowhere = m_account;
        nowhere.port = probe.serverPort();
        probe.close();
        HourlyLogReader reader;
        QSignalSpy failed(&reader, &HourlyLogReader::failed);
        QSignalSpy counted(&reader, &HourlyLogReader::counted);
        reader.request(nowhere, hourlylog::firstHour(QDateTime::currentSecsSinceEpoch()));
        QVERIFY(failed.wait(30000));
        // A failed read emits failed only, never counted.
        QCOMPARE(counted.count(), 0);
    }

private:
    std::unique_ptr<LogDbProcess> m_db;
    LogDbAccount m_account;
};

QTEST_GUILESS_MAIN(TestHourlyLog)
#include "tst_hourly_log.moc"
