/*
 * Runs the fire-alarm list manager against the simulator's sample installation. Each test gets a
 * freshly started simulator and a list already fetched in init. Tests act through the manager's
 * set and remove calls, or through simulator text commands, and then read the cache back with
 * lockList and findCopy. A return of 0 means the server agreed and 1 means it refused.
 */
#include "SimCentre.h"
#include "managers/firealarm/FAlarmChannels.h"
#include "managers/firealarm/OvFAlarmListMgr.h"

#include <QtTest>

// The fire-alarm interfaces (and the broadcast manager ahead of them)
// against the simulator's sample installation.
class TestFAlarmSim : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void list();
    void changeNotifications();
    void refusedCommands();

private:
    SimCentre m_sim;
    std::unique_ptr<OvFAlarmListMgr> m_list;
};

void TestFAlarmSim::init()
{
    QVERIFY(m_sim.start());
    m_list = std::make_unique<OvFAlarmListMgr>(m_sim.centre.get());
    // fetchList must succeed here, since every test reads the cache without fetching again.
    QCOMPARE(m_list->fetchList(), 0);
}

void TestFAlarmSim::cleanup()
{
    m_sim.stopThread();
    m_list.reset();
}

void TestFAlarmSim::list()
{
    const auto list = m_list->lockList();
    QCOMPARE(list->size(), size_t(3));
    QCOMPARE(list->front().id, 703);
    QCOMPARE(list->front().name, QByteArray("FAlarm_703"));
    // The last cached record's broadcast text is split into channels; the sample has four, so
    // index 3 is channel 4.
    const QVector<FAlarmChannel> channels = parseFAlarmChannels(list->back().broadcast);
    QCOMPARE(channels.size(), 4);
    QCOMPARE(channels[0].name, QStringLiteral("一楼烟感"));
    QCOMPARE(channels[3].taskId, 8);
}

void TestFAlarmSim::changeNotifications()
{
    QSignalSpy changed(m_list.get(), &OvFAlarmListMgr::fAlarmChanged);
    FAlarmTrigger trigger;
    trigger.id = 702;
    trigger.channel = 2;
    trigger.channelName = "Stairs";
    trigger.sourceId = 12;
    QCOMPARE(m_list->setTrigger(trigger), 0);
    // value(1) is channel 2, the one the trigger named. value() yields a default channel when the
    // text is shorter, so the wait keeps polling instead of failing on an index.
    QTRY_VERIFY(parseFAlarmChannels(m_list->findCopy(702)->broadcast).value(1).taskId == 12);
    QTRY_VERIFY(changed.count() >= 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 702);

    // A broadcast list is taken by the broadcast manager, whatever its key.
    changed.clear();
    QVERIFY(m_sim.sim->command("notify SqlConfig firealarm <?xml version=\"1.0\"?><BroadcastList/>")
                .startsWith("ok"));
    QCOMPARE(m_sim.sim->command("set 701 shortCircuit 3"), QString("ok"));
    // Exactly one change is counted, and it comes from the shortCircuit command, so the
    // broadcast-list notification raised none.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(m_list->findCopy(701)->shortCircuit, 3u);
}

void TestFAlarmSim::refusedCommands()
{
    OvFAlarm alarm = *m_list->findCopy(701);
    alarm.triggerType = 3;
    QCOMPARE(m_list->setName(alarm), 1);
    // The refused edit leaves the cached triggerType at its old value 2.
    QCOMPARE(m_list->findCopy(701)->triggerType, 2);
    FAlarmTrigger trigger;
    trigger.id = 701;
    trigger.channel = 99;
    // Channel 99 is refused, as is a source task the server does not know.
    QCOMPARE(m_list->setTrigger(trigger), 1);
    trigger.channel = 1;
    trigger.sourceId = 9;  // no such task
    QCOMPARE(m_list->setTrigger(trigger), 1);
    QCOMPARE(parseFAlarmChannels(m_list->findCopy(701)->broadcast).value(0).taskId, 7);
    QCOMPARE(m_list->removeDevice(*m_list->findCopy(701)), 1);  // online
    QVERIFY(m_list->findCopy(701));

    alarm.name = "Hall";
    alarm.triggerType = 1;
    QCOMPARE(m_list->setName(alarm), 0);
    // The accepted rename moves the record to the back of the cache.
    QCOMPARE(m_list->lockList()->back().name, QByteArray("Hall"));
}

QTEST_MAIN(TestFAlarmSim)
#include "tst_firealarm_sim.moc"
