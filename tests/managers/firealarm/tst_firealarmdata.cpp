/*
 * Checks the fire-alarm types and managers with an unconnected centre, so each fetch returns 4 at
 * once and answers are fed by hand through onOk and onNotify. Data-driven tests pin down how
 * channel texts split into channels and how a shortCircuit value becomes a 32-bit trigger mask.
 * The cache tests show that a list answer replaces the cache in descending id order and that
 * changed rows move to the end. They also show that an answer under the SetTrigger code reaches no
 * cache.
 */
#include "TestWaits.h"
#include "managers/firealarm/FAlarmChannels.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/firealarm/OvFAlarmManage.h"
#include "protocol/OvManageCenter.h"
#include "util/BodyParsers.h"

#include <QtTest>

namespace {

// Collects the cached ids in cache order from the object lockList returns, so tests can compare
// the whole order at once.
QList<int> cachedIds(const OvFAlarmListMgr &list)
{
    QList<int> ids;
    const auto locked = list.lockList();
    for (const OvFAlarm &f : locked.records())
        ids.append(f.id);
    return ids;
}

}  // namespace

// The fire-alarm family without a server (the centre is not connected).
class TestFAlarmData : public QObject
{
    Q_OBJECT
private slots:
    void channelTexts_data();
    void channelTexts();
    void rowNamedFromItsId();
    void triggerMask_data();
    void triggerMask();
    void setNameBody();
    void setTriggerIsRegisteredUnderACodeNoManagerActsOn();
    void cacheOrderAndChanges();
};

void TestFAlarmData::channelTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("channels");  // "name=task" per channel

    // As the rows expect, pieces are split on "!!!" and each piece on "#$%" into name and task.
    // "Pump#$%7!!!!!!12" gives "Pump#$%7", an empty piece and "12", so channel 2 gets the default
    // name with task 0 and channel 3 the default name with task 12.
    QTest::newRow("example") << QByteArray("Pump#$%7!!!!!!12")
                             << QStringList({"Pump=7", "通道2=0", "通道3=12"});
    // An empty text still yields one channel, with the default name and task 0.
    QTest::newRow("empty") << QByteArray() << QStringList({"通道1=0"});
    QTest::newRow("trailing piece") << QByteArray("A#$%3!!!") << QStringList({"A=3", "通道2=0"});
    // A task that is not a number reads as 0, and so does a piece like "7z" with trailing text,
    // unlike the lenient trigger mask below.
    QTest::newRow("not a number") << QByteArray("B#$%x!!!7z") << QStringList({"B=0", "通道2=0"});
    // A piece with two "#$%" separators yields the default name and task 0.
    QTest::newRow("three parts") << QByteArray("a#$%b#$%5") << QStringList({"通道1=0"});
    QTest::newRow("chinese name") << QByteArray("一楼烟感#$%7") << QStringList({"一楼烟感=7"});
}

void TestFAlarmData::channelTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, channels);
    QStringList got;
    const QVector<FAlarmChannel> parsed = parseFAlarmChannels(text);
    for (int i = 0; i < parsed.size(); ++i) {
        // Channel numbers are 1-based positions in the text.
        QCOMPARE(parsed[i].number, i + 1);
        got.append(parsed[i].name + '=' + QString::number(parsed[i].taskId));
    }
    QCOMPARE(got, channels);
}

void TestFAlarmData::rowNamedFromItsId()
{
    Json::Value row;
    // An empty name is replaced by "FAlarm_" plus the id. shortCircuit 5 is binary 101, so
    // channels 1 and 3 are triggered and channel 2 is not.
    QVERIFY(body::parseJson(R"({"terminalId":"12","name":"","shortCircuit":"5","triggerType":"2"})", row));
    const OvFAlarm f = OvFAlarm::fromRow(row);
    QCOMPARE(f.name, QByteArray("FAlarm_12"));
    QVERIFY(f.channelTriggered(1));
    QVERIFY(!f.channelTriggered(2));
    QVERIFY(f.channelTriggered(3));
}

void TestFAlarmData::triggerMask_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<QList<int>>("triggered");  // channels 1..33 that read as triggered

    QTest::newRow("channels 1 and 3") << QByteArray("5") << quint32(5) << QList<int>({1, 3});
    // Channel c maps to bit c-1, so 2147483648 (bit 31) is channel 32; the signed spelling of the
    // same bits gives the same mask.
    QTest::newRow("channel 32 unsigned")
        << QByteArray("2147483648") << quint32(0x80000000u) << QList<int>({32});
    QTest::newRow("channel 32 signed")
        << QByteArray("-2147483648") << quint32(0x80000000u) << QList<int>({32});
    QTest::newRow("channels 31 and 32")
        << QByteArray("3221225472") << quint32(0xc0000000u) << QList<int>({31, 32});
    QTest::newRow("all, signed") << QByteArray("-1") << quint32(0xffffffffu) << [] {
        QList<int> all;
        for (int c = 1; c <= 32; ++c)
            all << c;
        return all;
    }();
    // A value beyond 32 bits saturates to all ones instead of wrapping.
    QTest::newRow("beyond 32 bits is clamped") << QByteArray("99999999999") << quint32(0xffffffffu) << [] {
        QList<int> all;
        for (int c = 1; c <= 32; ++c)
            all << c;
        return all;
    }();
    // Leading blanks are skipped and reading stops at the first non-digit: 12 is binary 1100,
    // which is channels 3 and 4.
    QTest::newRow("blanks and trailing text") << QByteArray("  12abc") << quint32(12) << QList<int>({3, 4});
    QTest::newRow("not a number") << QByteArray("x1") << quint32(0) << QList<int>();
    QTest::newRow("empty") << QByteArray() << quint32(0) << QList<int>();
}

void TestFAlarmData::triggerMask()
{
    QFETCH(QByteArray, text);
    QFETCH(quint32, mask);
    QFETCH(QList<int>, triggered);
    Json::Value row;
    QVERIFY(body::parseJson(R"({"terminalId":"1","shortCircuit":")" + text + R"("})", row));
    const OvFAlarm f = OvFAlarm::fromRow(row);
    QCOMPARE(f.shortCircuit, mask);
    QList<int> got;
    // Channels 0 and 33 are probed too. No row lists them, so both must read as untriggered even
    // when every bit is set.
    for (int channel = 0; channel <= 33; ++channel) {
        if (f.channelTriggered(channel))
            got << channel;
    }
    QCOMPARE(got, triggered);
}

void TestFAlarmData::setNameBody()
{
    OvFAlarm f;
    f.id = 5;
    f.name = "Hall";
    f.triggerType = 2;
    OvFAlarmManage manage;
    const QByteArray text = manage.buildSetName(1, f);
    QVERIFY(text.contains("Packet-Type:SetFRName\r\n"));
    // The body follows the blank line, keeps its keys in alphabetical order with every value as a
    // string, and ends with a newline.
    QVERIFY(text.endsWith("\r\n\r\n"
                          R"({"Id":"5","Name":"Hall","TriggerType":"2"})"
                          "\n"));
}

void TestFAlarmData::setTriggerIsRegisteredUnderACodeNoManagerActsOn()
{
    // Every manager of the console sees the answer to SetFRTrigger; none may
    // take its (empty) body for a list.
    OvManageCenter centre;
    OvFAlarmListMgr list(&centre);
    list.fetchList();
    auto *manage = dynamic_cast<OvFAlarmManage *>(centre.manager(OvManageCenter::FAlarmSlot));
    QSignalSpy got(&list, &OvFAlarmListMgr::gotFAlarmList);
    manage->onOk(OvFAlarmManage::ListCode, R"([{"terminalId":"1"}])");
    QVERIFY(got.wait());
    got.clear();
    // Every manager in every slot receives the SetTrigger answer with an empty list body, as the
    // console would deliver it.
    for (int slot = 0; slot < OvManageCenter::SlotCount; ++slot) {
        if (OvBaseMgr *m = centre.manager(slot))
            m->onOk(OvFAlarmManage::SetTriggerCode, "[]");
    }
    QCOMPARE(cachedIds(list), QList<int>({1}));
    // Running the queued events first ensures a late gotFAlarmList would have been counted.
    QVERIFY(testwaits::drainQueued());
    QCOMPARE(got.count(), 0);
    // ownsCode returning 0 shows the fire-alarm manager does not claim the SetTrigger code either.
    QCOMPARE(manage->ownsCode(OvFAlarmManage::SetTriggerCode), 0);
}

void TestFAlarmData::cacheOrderAndChanges()
{
    OvManageCenter centre;
    OvFAlarmListMgr list(&centre);
    QCOMPARE(list.fetchList(), 4);
    auto *manage = dynamic_cast<OvFAlarmManage *>(centre.manager(OvManageCenter::FAlarmSlot));
    QSignalSpy got(&list, &OvFAlarmListMgr::gotFAlarmList);
    QSignalSpy changed(&list, &OvFAlarmListMgr::fAlarmChanged);

    manage->onOk(289, R"([{"terminalId":"3"},{"terminalId":"1"},{"terminalId":"2"}])");
    // The answer's rows are cached in descending id order.
    QCOMPARE(cachedIds(list), QList<int>({3, 2, 1}));
    QVERIFY(got.wait());
    // Changed and new rows leave their places and are appended at the end; onNotify returns true
    // when it claims the key.
    QVERIFY(
        manage->onNotify("SqlConfig_firealarm", R"([{"terminalId":"3","name":"Moved"},{"terminalId":"8"}])"));
    QCOMPARE(cachedIds(list), QList<int>({2, 1, 8, 3}));  // the rows are sorted too: 8 before 3
    QTRY_COMPARE(changed.count(), 2);
    // A notification raises change signals only; gotFAlarmList stays at the one raised by the list
    // answer.
    QCOMPARE(got.count(), 1);
    // Claimed even when it does not parse.
    QVERIFY(manage->onNotify("SqlConfig_firealarm", "<BroadcastList/>"));
    manage->onOk(289, "[]");
    // An empty list answer empties the cache and still raises gotFAlarmList.
    QCOMPARE(cachedIds(list), QList<int>());
    QVERIFY(got.wait());
}

QTEST_MAIN(TestFAlarmData)
#include "tst_firealarmdata.moc"
