// The stall meter: a turn of its timer that comes late names the stall and
// what the GUI thread was doing; short holds stay quiet; nothing runs while
// the category is off.
#include "framework/StallMeter.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace {

QStringList g_lines;

void collect(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtInfoMsg && context.category && QByteArray(context.category) == "talkback.stall")
        g_lines << text;
}

}  // namespace

class TestStallMeter : public QObject
{
    Q_OBJECT
private slots:
    void offByDefault();
    void reportsOnlyLongStalls_data();
    void reportsOnlyLongStalls();
    void realBlockIsReported();
    void cleanup();
};

void TestStallMeter::cleanup()
{
    qInstallMessageHandler(nullptr);
    QLoggingCategory::setFilterRules(QString());
    g_lines.clear();
}

void TestStallMeter::offByDefault()
{
    QVERIFY(!lcStall().isInfoEnabled());
    QCOMPARE(StallMeter::startIfEnabled(), nullptr);
    // An action without a meter is a no-op.
    StallMeter::Action idle(QStringLiteral("任务页"), QStringLiteral("打开"));
    QCOMPARE(StallMeter::current(), nullptr);
}

void TestStallMeter::reportsOnlyLongStalls_data()
{
    QTest::addColumn<int>("blockMs");
    QTest::addColumn<bool>("inAction");
    QTest::addColumn<QString>("named");  // empty: no report
    QTest::newRow("200 ms in an action") << 200 << true << "任务页：打开编辑对话框";
    QTest::newRow("50 ms in an action") << 50 << true << "";
    QTest::newRow("200 ms, no action: the page shown") << 200 << false << "播放终端页";
    QTest::newRow("90 ms") << 90 << true << "";
}

void TestStallMeter::reportsOnlyLongStalls()
{
    QFETCH(int, blockMs);
    QFETCH(bool, inAction);
    QFETCH(QString, named);
    QLoggingCategory::setFilterRules(QStringLiteral("talkback.stall.info=true"));
    qInstallMessageHandler(collect);
    qint64 now = 5000;
    StallMeter meter;
    meter.setClock([&now] { return now; });
    meter.setContext([] { return QStringLiteral("播放终端页"); });
    QSignalSpy stalls(&meter, &StallMeter::stalled);
    meter.start();
    // The timer's turns come on time: nothing to tell.
    for (int i = 0; i < 5; ++i) {
        now += StallMeter::kIntervalMs;
        meter.check();
    }
    QCOMPARE(stalls.count(), 0);
    {
        std::unique_ptr<StallMeter::Action> action;
        if (inAction)
            action = std::make_unique<StallMeter::Action>(QStringLiteral("任务页"),
                                                          QStringLiteral("打开编辑对话框"));
        // The GUI thread is held; the timer's next turn comes only after.
        now += StallMeter::kIntervalMs + blockMs;
    }
    meter.check();
    if (named.isEmpty()) {
        QCOMPARE(stalls.count(), 0);
        QVERIFY(g_lines.isEmpty());
        return;
    }
    QCOMPARE(stalls.count(), 1);
    QCOMPARE(stalls.at(0).at(0).toLongLong(), qint64(blockMs));
    QCOMPARE(stalls.at(0).at(1).toString(), named);
    QCOMPARE(g_lines.size(), 1);
    QVERIFY2(g_lines.at(0).contains(named) && g_lines.at(0).contains(QString::number(blockMs)),
             qPrintable(g_lines.at(0)));
    // The turn after is on time again and the action is over.
    now += StallMeter::kIntervalMs;
    meter.check();
    QCOMPARE(stalls.count(), 1);
}

// The real thing: the timer's lateness after the GUI thread slept in an action.
void TestStallMeter::realBlockIsReported()
{
    QLoggingCategory::setFilterRules(QStringLiteral("talkback.stall.info=true"));
    StallMeter *meter = StallMeter::startIfEnabled();
    QVERIFY(meter);
    QSignalSpy stalls(meter, &StallMeter::stalled);
    QTimer::singleShot(StallMeter::kIntervalMs * 3, [] {
        StallMeter::Action action(QStringLiteral("日志页"), QStringLiteral("下一页"));
        QThread::msleep(200);  // the block under test, not a wait
    });
    const auto named = [&stalls] {
        for (const QList<QVariant> &s : stalls) {
            if (s.at(1).toString() == QStringLiteral("日志页：下一页")
                && s.at(0).toLongLong() > StallMeter::kReportMs)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(named(), 10000);
    meter->stop();
}

QTEST_MAIN(TestStallMeter)
#include "tst_stallmeter.moc"
