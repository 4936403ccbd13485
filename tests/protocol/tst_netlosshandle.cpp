/*
 * Checks OvNetLosssHandle, which turns connection events into operator messages. conflictMessage
 * builds the text for duplicate terminal ids, and slot_device_conflict shows it through the
 * injected presenter. slot_netloss maps each ConnectionEnd to one of three outcomes: a message
 * followed by window closing and connectionLost, a hand-off to a loss taker, or nothing. Reports
 * are matched against the centre's connection generation. The last test runs a real simulator
 * session to show that both kinds of report reach the presenter on the test thread.
 */
#include "SimProcess.h"
#include "protocol/OvManageCenter.h"
#include "protocol/OvNetLosssHandle.h"

#include <QtTest>

#include <thread>

// Needed so that ConnectionEnd can serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(ConnectionEnd)

// The GUI-side end of the connection: what the operator is told, once.
class TestNetLossHandle : public QObject
{
    Q_OBJECT
private slots:
    void conflictText_data();
    void conflictText();
    void conflictShowsOnceAtATime();
    void lossTellsItsCause_data();
    void lossTellsItsCause();
    void takerGetsTheLossInstead();
    void staleReportIsIgnored();
    void callbacksFromTheReceiveThreadAreQueued();
};

void TestNetLossHandle::conflictText_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("text");
    const QString head = QStringLiteral("设备ID冲突，请重新设置!\r\n\r\n");
    // Each terminal becomes one indented line of ID, name and IP after the fixed header; the type
    // member is not shown.
    QTest::newRow("two terminals") << QStringLiteral(
        "[{\"terminalId\":\"12\",\"name\":\"大厅\",\"type\":\"IP\",\"ip\":\"10.0.0.12\"},"
        "{\"terminalId\":\"12\",\"name\":\"Gym\",\"type\":\"IP\",\"ip\":\"10.0.0.99\"}]")
                                   << head
            + QStringLiteral("  ID:12 名称:大厅 IP:10.0.0.12\r\n  ID:12 名称:Gym IP:10.0.0.99\r\n");
    // The ID is printed as a number, so 0031 shows as 31, while an empty name is replaced by the
    // raw id text 0031.
    QTest::newRow("empty name shows the id text")
        << QStringLiteral("[{\"terminalId\":\"0031\",\"name\":\"\",\"type\":\"IP\",\"ip\":\"10.0.0.31\"}]")
        << head + QStringLiteral("  ID:31 名称:0031 IP:10.0.0.31\r\n");
    // Text that is not JSON still yields the header, with no terminal lines after it.
    QTest::newRow("not json gives no terminals") << QStringLiteral("{oops") << head;
}

void TestNetLossHandle::conflictText()
{
    QFETCH(QString, json);
    QTEST(OvNetLosssHandle::conflictMessage(json), "text");
}

void TestNetLossHandle::conflictShowsOnceAtATime()
{
    OvNetLosssHandle handle(nullptr);
    QStringList shown;
    // The presenter calls back into slot_device_conflict while its own message is still open, and
    // that call must be ignored. After the presenter returns, the next conflict shows again, so
    // the count ends at 2 and not higher.
    handle.setPresenter([&](const QString &title, const QString &text) {
        shown << title + '|' + text;
        // A second conflict while the first message is open is ignored.
        handle.slot_device_conflict(QStringLiteral("[]"));
    });
    handle.slot_device_conflict(QStringLiteral("[{\"terminalId\":\"1\",\"name\":\"a\",\"ip\":\"x\"}]"));
    QCOMPARE(shown.size(), 1);
    // The title is 提示 and the text starts with the conflict header.
    QVERIFY(shown.first().startsWith(QStringLiteral("提示|设备ID冲突")));
    handle.slot_device_conflict(QStringLiteral("[]"));
    QCOMPARE(shown.size(), 2);
}

void TestNetLossHandle::lossTellsItsCause_data()
{
    // What the operator is told, if anything, and whether every window then
    // closes (no reconnection offered).
    QTest::addColumn<ConnectionEnd>("end");
    QTest::addColumn<QStringList>("shown");
    // Only these three ends show a message, and in each the message comes before the window closer
    // runs.
    QTest::newRow("server closed") << ConnectionEnd::ServerClosed
                                   << QStringList{"提示|与服务器的连接已断开", "close"};
    QTest::newRow("keep-alive time-out")
        << ConnectionEnd::KeepAliveTimedOut << QStringList{"提示|连接超时，请重新登陆!", "close"};
    QTest::newRow("restart after a restore")
        << ConnectionEnd::ServerRestarting << QStringList{"提示|数据已恢复，服务器正在重启…", "close"};
    // A login's own failures are told by the login; a stop is no loss.
    QTest::newRow("connect refused") << ConnectionEnd::Refused << QStringList{};
    QTest::newRow("connect timed out") << ConnectionEnd::ConnectTimedOut << QStringList{};
    QTest::newRow("login refused") << ConnectionEnd::LoginRefused << QStringList{};
    QTest::newRow("stopped by the console") << ConnectionEnd::Stopped << QStringList{};
}

void TestNetLossHandle::lossTellsItsCause()
{
    QFETCH(ConnectionEnd, end);
    // Without a centre, these rows pass generation 0 and still expect the report to be acted on.
    OvNetLosssHandle handle(nullptr);
    QStringList order;
    int lost = 0;
    connect(&handle, &OvNetLosssHandle::connectionLost, this, [&] { ++lost; });
    handle.setPresenter([&](const QString &title, const QString &text) { order << title + '|' + text; });
    handle.setWindowCloser([&] { order << QStringLiteral("close"); });
    handle.slot_netloss(0, int(end));
    QTEST(order, "shown");
    // connectionLost is emitted exactly once when something was shown, and not at all for the
    // silent ends.
    QCOMPARE(lost, order.isEmpty() ? 0 : 1);
}

void TestNetLossHandle::takerGetsTheLossInstead()
{
    OvNetLosssHandle handle(nullptr);
    QStringList order;
    QList<ConnectionEnd> taken;
    handle.setPresenter([&](const QString &, const QString &text) { order << text; });
    handle.setWindowCloser([&] { order << QStringLiteral("close"); });
    // With a loss taker set, a real loss goes to the taker and neither the presenter nor the
    // window closer runs. An end that is silent anyway, like Refused, does not reach the taker
    // either.
    handle.setLossTaker([&](ConnectionEnd end) { taken << end; });
    handle.slot_netloss(0, int(ConnectionEnd::KeepAliveTimedOut));
    handle.slot_netloss(0, int(ConnectionEnd::Refused));  // a reconnection's own failure
    QCOMPARE(taken, QList<ConnectionEnd>{ConnectionEnd::KeepAliveTimedOut});
    QVERIFY(order.isEmpty());
}

void TestNetLossHandle::staleReportIsIgnored()
{
    // The report of a connection that a newer one has replaced meanwhile.
    OvManageCenter centre;
    OvNetLosssHandle handle(&centre);
    int shown = 0;
    handle.setPresenter([&](const QString &, const QString &) { ++shown; });
    handle.setWindowCloser([] {});
    // Only a report carrying the centre's current generation is acted on; a report from an earlier
    // generation is dropped without a message.
    handle.slot_netloss(centre.connectionGeneration() - 1, int(ConnectionEnd::ServerClosed));
    QCOMPARE(shown, 0);
    handle.slot_netloss(centre.connectionGeneration(), int(ConnectionEnd::ServerClosed));
    QCOMPARE(shown, 1);
}

void TestNetLossHandle::callbacksFromTheReceiveThreadAreQueued()
{
    // A real session: the simulator reports a conflict, then the connection is
    // cut; both messages arrive on this thread, through the event loop.
    SimProcess sim;
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
    OvManageCenter centre;
    OvNetLosssHandle handle(&centre);
    QStringList shown;
    QList<QThread *> threads;
    handle.setPresenter([&](const QString &, const QString &text) {
        shown << text;
        // The thread is recorded to prove that each presenter call ran on the test thread and not
        // on the receive thread.
        threads << QThread::currentThread();
    });
    centre.setServerAddress(QStringLiteral("127.0.0.1"), sim.dbpPort());
    centre.setCredentials("admin", "admin");
    centre.startReceiveThread();
    // The QTRY macros spin the event loop, which is what delivers the queued reports; the login is
    // given up to 15 s.
    QTRY_COMPARE_WITH_TIMEOUT(centre.state(), ConnectionState::LoggedIn, 15000);
    QVERIFY(sim.command(QStringLiteral("conflict 5")).startsWith("ok"));
    QTRY_COMPARE(shown.size(), 1);
    // The simulator's conflict command names terminal 5, so that id must appear in the message.
    QVERIFY(shown.first().contains(QStringLiteral("  ID:5 ")));
    QVERIFY(sim.command(QStringLiteral("kick")).startsWith("ok"));
    QTRY_COMPARE(shown.size(), 2);
    // Being kicked by the server is reported as a closed connection.
    QCOMPARE(shown.last(), QStringLiteral("与服务器的连接已断开"));
    QCOMPARE(threads, (QList<QThread *>{QThread::currentThread(), QThread::currentThread()}));
}

QTEST_GUILESS_MAIN(TestNetLossHandle)
#include "tst_netlosshandle.moc"
