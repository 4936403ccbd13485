#include "managers/common/BusyRetry.h"
#include "protocol/RequestResult.h"

#include <QtTest>

#include <thread>

// The retry of a request while another one is outstanding: it stops at the
// first other result, and a bounded retry gives up reporting busy.
class TestBusyRetry : public QObject
{
    Q_OBJECT
private slots:
    void attempts_data();
    void attempts();
    void limitCoversOneWholeAnswerWait();
    void pauseKeepsTheGuiThreadServed();
};

void TestBusyRetry::attempts_data()
{
    QTest::addColumn<int>("busyFor");  // attempts answered busy before another result
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("attempts");
    QTest::addColumn<int>("result");
    QTest::newRow("done at once") << 0 << 5 << 1 << int(Done);
    QTest::newRow("busy twice, then done") << 2 << 5 << 3 << int(Done);
    QTest::newRow("always busy, bounded") << 1000 << 5 << 5 << int(Busy);
    QTest::newRow("unbounded waits it out") << 12 << 0 << 13 << int(Done);
}

void TestBusyRetry::attempts()
{
    QFETCH(int, busyFor);
    QFETCH(int, limit);
    QFETCH(int, attempts);
    QFETCH(int, result);
    int made = 0;
    const int got = retryWhileBusy([&] { return made++ < busyFor ? int(Busy) : int(Done); }, 0, limit);
    QCOMPARE(made, attempts);
    QCOMPARE(got, result);
}

void TestBusyRetry::limitCoversOneWholeAnswerWait()
{
    // A request waits at most 3 s for its answer; the bound must outlast it.
    QVERIFY(busyAttemptLimit(kListPauseMs) * kListPauseMs >= 3000);
    QVERIFY(busyAttemptLimit(kEditPauseMs) * kEditPauseMs >= 3000);
    QCOMPARE(busyAttemptLimit(0), 1);
}

void TestBusyRetry::pauseKeepsTheGuiThreadServed()
{
    // Timers and queued calls run during the pause on the GUI thread; on
    // another thread the pause is a plain sleep that touches no event loop.
    int ticks = 0;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    bool queuedRan = false;
    QMetaObject::invokeMethod(
        this, [&] { queuedRan = true; }, Qt::QueuedConnection);
    QCOMPARE(retryWhileBusy([] { return int(Done); }, 100), int(Done));
    QVERIFY(queuedRan);
    QVERIFY2(ticks >= 3, qPrintable(QString::number(ticks)));

    bool ranOnWorker = false;
    std::thread worker([&] {
        QObject local;
        QMetaObject::invokeMethod(
            &local, [&] { ranOnWorker = true; }, Qt::QueuedConnection);
        retryWhileBusy([] { return int(Done); }, 20);
    });
    worker.join();
    QVERIFY(!ranOnWorker);
}

QTEST_GUILESS_MAIN(TestBusyRetry)
#include "tst_busyretry.moc"
