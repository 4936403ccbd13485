/*
 * Runs the overview against the simulator's sample installation, driving it through text commands
 * that answer "ok". initTestCase builds one list manager per device family, the scheme store and a
 * single OverviewModel over them, then waits until every family except Capture is listed. The test
 * functions share that model and simulator state in sequence, so changes one function leaves
 * behind, such as deleted devices or statuses, carry over to the functions after it. DesktopAlerts
 * objects are attached to the shared model with a RecordingSink that keeps their messages. settle
 * is the ordering barrier: it toggles a temperature on player 1 and waits for it, proving every
 * earlier push has been handled.
 */
#include "RecordingSink.h"
#include "SimCentre.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "managers/tts/OvTtsListMgr.h"
#include "overview/DesktopAlerts.h"
#include "overview/OverviewModel.h"
#include "view/OvSchemeStore.h"

#include <QtTest>

#include <memory>

// Needed so DeviceFamily can be a data column for addColumn and QFETCH.
Q_DECLARE_METATYPE(DeviceFamily)

namespace {
// The newest event's kind and id, or -1 and 0 when there is none.
std::pair<int, int> newestEvent(const OverviewModel &model)
{
    // With no events at all the pair is {-1, 0}.
    if (model.events().size() == 0)
        return {-1, 0};
    // newest(0) is the most recent event.
    const OverviewEvent &e = model.events().newest(0);
    return {e.kind, e.id};
}

bool hasAlarm(const OverviewModel &model, Alarm::Kind kind, int id)
{
    // Linear scan over the model's current alarms; the first one matching both kind and id wins.
    for (const Alarm &a : model.alarms()) {
        if (a.kind == kind && a.id == id)
            return true;
    }
    return false;
}
}  // namespace

// The overview against the simulator's sample installation: every family's
// counts follow the server's pushes, its deletions and a list asked for
// again; alarms, notifications and the next timer executions follow too.
class TestOverviewSim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void countsFollowTheServer_data();
    void countsFollowTheServer();
    void fireAlarmTriggerRaisesOneNotification();
    void offlineDevicesAreGrouped_data();
    void offlineDevicesAreGrouped();
    void offlineWindowEndsByItself();
    void connectionNotifications_data();
    void connectionNotifications();
    void nextExecutionsAcrossMidnightAndDisabledScheme();

private:
    // Waits until every push the simulator sent before now has been handled.
    void settle();
    // Returns the manager's fetchList result, where 0 means the request was sent; -1 stands for
    // any family without a manager here, such as Capture.
    int fetch(DeviceFamily family);

    SimCentre m_sim;
    std::unique_ptr<OvPlayTermListMgr> m_player;
    std::unique_ptr<OvMicListMgr> m_mic;
    std::unique_ptr<OvM26ListMgr> m_m26;
    std::unique_ptr<OvM48ListMgr> m_m48;
    std::unique_ptr<OvM37ListMgr> m_m37;
    std::unique_ptr<OvTtsListMgr> m_tts;
    std::unique_ptr<OvFAlarmListMgr> m_fAlarm;
    std::unique_ptr<OvSsTaskDataMgr> m_tasks;
    std::unique_ptr<OvSchemeStore> m_schemes;
    std::unique_ptr<OverviewModel> m_model;
    // Alternates between 40 and 41, so each settle call asks for a value different from the last
    // one and has to wait for a fresh push.
    int m_settleValue = 40;
};

void TestOverviewSim::initTestCase()
{
    QVERIFY(m_sim.start());
    OvManageCenter *c = m_sim.centre.get();
    m_player = std::make_unique<OvPlayTermListMgr>(c);
    m_mic = std::make_unique<OvMicListMgr>(c);
    m_m26 = std::make_unique<OvM26ListMgr>(c);
    m_m48 = std::make_unique<OvM48ListMgr>(c);
    m_m37 = std::make_unique<OvM37ListMgr>(c);
    m_tts = std::make_unique<OvTtsListMgr>(c);
    m_fAlarm = std::make_unique<OvFAlarmListMgr>(c);
    m_tasks = std::make_unique<OvSsTaskDataMgr>(c);
    m_schemes = std::make_unique<OvSchemeStore>(c);
    OverviewSources sources;
    sources.player = m_player.get();
    sources.mic = m_mic.get();
    sources.m26 = m_m26.get();
    sources.m48 = m_m48.get();
    sources.m37 = m_m37.get();
    sources.tts = m_tts.get();
    sources.fAlarm = m_fAlarm.get();
    sources.tasks = m_tasks.get();
    sources.schemes = m_schemes.get();
    m_model = std::make_unique<OverviewModel>(sources);
    // Asks for every list the model does not hold yet; the loop below waits until each family
    // except Capture is listed with at least one device.
    m_model->fetchMissing();
    for (DeviceFamily f : kDeviceFamilies) {
        if (f != DeviceFamily::Capture)
            QTRY_VERIFY2(m_model->listed(f) && m_model->counts(f).total > 0,
                         qPrintable(QString::number(int(f))));
    }
    // The sample has no Capture devices, so the model must not report that family.
    QVERIFY(!m_model->hasFamily(DeviceFamily::Capture));
    // Upcoming executions appear only once tasks and schemes have arrived.
    QTRY_VERIFY(!m_model->upcoming().empty());
}

void TestOverviewSim::cleanupTestCase()
{
    // The simulator thread is stopped before the model is destroyed, so no more pushes are sent to
    // a model that is going away.
    m_sim.stopThread();
    m_model.reset();
}

void TestOverviewSim::settle()
{
    // Pushes reach the console in the order sent: once this one is seen,
    // every earlier one has been handled too.
    m_settleValue = m_settleValue == 40 ? 41 : 40;
    QCOMPARE(m_sim.sim->command(QStringLiteral("temp 1 %1").arg(m_settleValue)), QString("ok"));
    // The command returning "ok" only means the simulator took it; the wait on the player copy is
    // what proves the console has handled the push.
    QTRY_COMPARE(m_player->findCopy(1)->ampTemp, m_settleValue);
}

int TestOverviewSim::fetch(DeviceFamily family)
{
    switch (family) {
    case DeviceFamily::Player:
        return m_player->fetchList();
    case DeviceFamily::Mic:
        return m_mic->fetchList();
    case DeviceFamily::M26:
        return m_m26->fetchList();
    case DeviceFamily::M48:
        return m_m48->fetchList();
    case DeviceFamily::M37:
        return m_m37->fetchList();
    case DeviceFamily::Tts:
        return m_tts->fetchList();
    case DeviceFamily::FAlarm:
        return m_fAlarm->fetchList();
    default:
        return -1;
    }
}

void TestOverviewSim::countsFollowTheServer_data()
{
    QTest::addColumn<DeviceFamily>("family");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("id");
    // table is the server table the SQL update and delete commands touch; id is one device of that
    // family in the sample.
    QTest::newRow("player terminal") << DeviceFamily::Player << "ipamp" << 5;
    QTest::newRow("paging microphone") << DeviceFamily::Mic << "mic35" << 105;
    QTest::newRow("M26") << DeviceFamily::M26 << "Mic26" << 204;
    QTest::newRow("M48") << DeviceFamily::M48 << "Mic48" << 304;
    QTest::newRow("M37") << DeviceFamily::M37 << "m37" << 403;
    QTest::newRow("TTS") << DeviceFamily::Tts << "tts83" << 602;
    QTest::newRow("fire alarm") << DeviceFamily::FAlarm << "firealarm" << 703;
}

void TestOverviewSim::countsFollowTheServer()
{
    QFETCH(DeviceFamily, family);
    QFETCH(QString, table);
    QFETCH(int, id);
    OverviewModel &m = *m_model;
    QSignalSpy offline(&m, &OverviewModel::deviceWentOffline);

    // Online and idle first, whatever the sample says.
    QCOMPARE(m_sim.sim->command(QStringLiteral("status %1 1").arg(id)), QString("ok"));
    QTRY_VERIFY(m.device(family, id) && m.device(family, id)->status == 1);
    const FamilyCounts before = m.counts(family);
    QVERIFY(!hasAlarm(m, Alarm::Offline, id));

    // A status push: one more offline, one fewer online.
    QCOMPARE(m_sim.sim->command(QStringLiteral("status %1 0").arg(id)), QString("ok"));
    // Going offline moves one device from online to offline and leaves total unchanged; for
    // example, 8 online and 2 offline become 7 and 3.
    QTRY_COMPARE(m.counts(family).offline, before.offline + 1);
    QCOMPARE(m.counts(family).online, before.online - 1);
    QCOMPARE(m.counts(family).total, before.total);
    QCOMPARE(newestEvent(m), std::make_pair(int(OverviewEvent::Offline), id));
    QCOMPARE(offline.count(), 1);
    // The device id is the signal's second argument.
    QCOMPARE(offline.at(0).at(1).toInt(), id);
    QVERIFY(hasAlarm(m, Alarm::Offline, id));
    // Alarms are kept newest first, so the offline alarm just raised is at the front.
    QCOMPARE(m.alarms().front().id, id);  // newest first

    // Changed on the server without a push: the list asked for again brings it.
    QVERIFY(
        m_sim.sim
            ->command(QStringLiteral("sql update %1 set status = 1 where terminalId = %2").arg(table).arg(id))
            .startsWith("ok"));
    // The SQL update sends no push, so only fetching the list again brings the status back to
    // online.
    QCOMPARE(fetch(family), 0);
    QTRY_COMPARE(m.counts(family).offline, before.offline);
    QCOMPARE(m.counts(family).online, before.online);
    QCOMPARE(newestEvent(m), std::make_pair(int(OverviewEvent::Online), id));
    QVERIFY(!hasAlarm(m, Alarm::Offline, id));

    // Deleted by the server.
    QCOMPARE(m_sim.sim->command(QStringLiteral("delete %1 %2").arg(table).arg(id)), QString("ok"));
    QTRY_COMPARE(m.counts(family).total, before.total - 1);
    // The device was online again when it was deleted, so online drops by one, the same as total.
    QCOMPARE(m.counts(family).online, before.online - 1);
    // After deletion the row leaves this device missing from the model for the rest of the run.
    QVERIFY(!m.device(family, id));
    QCOMPARE(newestEvent(m), std::make_pair(int(OverviewEvent::Removed), id));
}

void TestOverviewSim::fireAlarmTriggerRaisesOneNotification()
{
    RecordingSink sink;
    DesktopAlerts alerts(*m_model, sink, AlertSettings());
    OverviewModel &m = *m_model;
    // Clears the short circuit first and drops any message that produced, so the count below
    // starts at zero.
    QCOMPARE(m_sim.sim->command("set 701 shortCircuit 0"), QString("ok"));
    QTRY_VERIFY(!hasAlarm(m, Alarm::FireTrigger, 701));
    sink.messages.clear();

    QCOMPARE(m_sim.sim->command("set 701 shortCircuit 4"), QString("ok"));
    QTRY_VERIFY(hasAlarm(m, Alarm::FireTrigger, 701));
    const Alarm top = m.alarms().front();
    QCOMPARE(int(top.kind), int(Alarm::FireTrigger));
    QCOMPARE(top.id, 701);
    // The short-circuit value 4 has only bit 2 set; the alarm keeps it as its channel mask and the
    // message text names 3.
    QCOMPARE(top.channels, 4u);
    QVERIFY(m.hasSevereAlarm());
    QCOMPARE(alerts.state(), TrayState::Alarm);
    QCOMPARE(int(sink.messages.size()), 1);
    QCOMPARE(int(sink.messages[0].kind), int(AlertMessage::FireAlarm));
    QCOMPARE(sink.messages[0].deviceId, 701);
    QVERIFY2(sink.messages[0].text.contains(QStringLiteral("3")), qPrintable(sink.messages[0].text));

    // The same row again is no new trigger.
    QCOMPARE(m_sim.sim->command("push firealarm 701"), QString("ok"));
    // settle proves the repeated push has been handled before the count is checked again.
    settle();
    QCOMPARE(int(sink.messages.size()), 1);

    // A second channel: one more notification, for that channel alone; the
    // alarm keeps the time it was first seen.
    QCOMPARE(m_sim.sim->command("set 701 shortCircuit 6"), QString("ok"));
    QTRY_COMPARE(int(sink.messages.size()), 2);
    QVERIFY2(sink.messages[1].text.contains(QStringLiteral("2"))
                 && !sink.messages[1].text.contains(QStringLiteral("3")),
             qPrintable(sink.messages[1].text));
    QCOMPARE(m.alarms().front().firstSeen, top.firstSeen);

    // Cleared: the alarm ends, nothing is told.
    QCOMPARE(m_sim.sim->command("set 701 shortCircuit 0"), QString("ok"));
    // Clearing does raise a FireCleared event but no message, so the sink still holds two.
    QTRY_VERIFY(!hasAlarm(m, Alarm::FireTrigger, 701));
    QCOMPARE(newestEvent(m), std::make_pair(int(OverviewEvent::FireCleared), 701));
    QCOMPARE(int(sink.messages.size()), 2);
}

void TestOverviewSim::offlineDevicesAreGrouped_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<bool>("muted");
    QTest::addColumn<int>("told");
    QTest::newRow("told as one group") << true << false << 1;
    QTest::newRow("offline alerts not chosen") << false << false << 0;
    QTest::newRow("muted for an hour") << true << true << 0;
}

void TestOverviewSim::offlineDevicesAreGrouped()
{
    QFETCH(bool, chosen);
    QFETCH(bool, muted);
    QFETCH(int, told);
    // Players 2, 3 and 4 are put online and settled before the alerts object exists, so it never
    // sees those transitions.
    for (int id : {2, 3, 4})
        QCOMPARE(m_sim.sim->command(QStringLiteral("status %1 1").arg(id)), QString("ok"));
    settle();
    RecordingSink sink;
    AlertSettings settings;
    settings.offline = chosen;
    DesktopAlerts alerts(*m_model, sink, settings);
    if (muted)
        alerts.muteFor(DesktopAlerts::kMuteSeconds);

    for (int id : {2, 3, 4})
        QCOMPARE(m_sim.sim->command(QStringLiteral("status %1 0").arg(id)), QString("ok"));
    QTRY_VERIFY(m_model->device(DeviceFamily::Player, 4)->offline());
    // The three offline devices are collected into the pending group and the window timer is
    // started only when an offline message would be shown.
    QCOMPARE(alerts.pendingOffline(), told == 0 ? 0 : 3);
    QCOMPARE(alerts.offlineWindow()->isActive(), told != 0);
    // One comes back within the window: it is left out.
    QCOMPARE(m_sim.sim->command("status 3 1"), QString("ok"));
    QTRY_VERIFY(!m_model->device(DeviceFamily::Player, 3)->offline());
    QVERIFY(sink.messages.empty());

    // Flushing sends the group at once instead of waiting for the window timer.
    alerts.flushOfflineGroup();
    QCOMPARE(int(sink.messages.size()), told);
    if (told == 0)
        return;
    const AlertMessage &message = sink.messages[0];
    QCOMPARE(int(message.kind), int(AlertMessage::Offline));
    // The text starts with the number of devices still offline: 3 went offline, one returned, so
    // it starts with 2.
    QVERIFY2(message.text.startsWith(QStringLiteral("2 ")), qPrintable(message.text));
    const QString two = QString::fromLocal8Bit(m_player->findCopy(2)->name);
    const QString three = QString::fromLocal8Bit(m_player->findCopy(3)->name);
    const QString four = QString::fromLocal8Bit(m_player->findCopy(4)->name);
    QVERIFY(message.text.contains(two) && message.text.contains(four) && !message.text.contains(three));
    QCOMPARE(message.family, int(DeviceFamily::Player));
    QVERIFY(message.offlineOnly);
    // The sample's short-circuited loudspeaker and triggered interface 702
    // outrank the offline terminals.
    QVERIFY(m_model->hasSevereAlarm());
    QCOMPARE(alerts.state(), TrayState::Alarm);
}

void TestOverviewSim::offlineWindowEndsByItself()
{
    QCOMPARE(m_sim.sim->command("status 6 1"), QString("ok"));
    settle();
    RecordingSink sink;
    DesktopAlerts alerts(*m_model, sink, AlertSettings());
    // A 100 ms window lets the timer fire inside the wait below, without any flush call.
    alerts.setOfflineWindowMs(100);
    QCOMPARE(m_sim.sim->command("status 6 0"), QString("ok"));
    QTRY_COMPARE(int(sink.messages.size()), 1);
    QVERIFY(sink.messages[0].text.startsWith(QStringLiteral("1 ")));
    // Once the window has ended by itself the pending group is empty again.
    QCOMPARE(alerts.pendingOffline(), 0);
}

void TestOverviewSim::connectionNotifications_data()
{
    QTest::addColumn<bool>("lost");
    QTest::addColumn<bool>("restored");
    QTest::newRow("both chosen") << true << true;
    QTest::newRow("only the loss") << true << false;
    QTest::newRow("neither") << false << false;
}

void TestOverviewSim::connectionNotifications()
{
    QFETCH(bool, lost);
    QFETCH(bool, restored);
    RecordingSink sink;
    AlertSettings settings;
    settings.connectionLost = lost;
    settings.connectionRestored = restored;
    DesktopAlerts alerts(*m_model, sink, settings);
    // Losing the connection sets the tray to Disconnected whatever the settings; they only decide
    // whether a message is shown.
    m_model->setConnected(false);
    QCOMPARE(alerts.state(), TrayState::Disconnected);
    QCOMPARE(int(sink.messages.size()), lost ? 1 : 0);
    if (lost)
        QCOMPARE(int(sink.messages.back().kind), int(AlertMessage::ConnectionLost));
    // The ConnectionLost event is recorded even when no message is shown.
    QCOMPARE(newestEvent(*m_model).first, int(OverviewEvent::ConnectionLost));
    m_model->setConnected(true);
    QVERIFY(alerts.state() != TrayState::Disconnected);
    // Each message is counted only when its setting is chosen: both chosen give 2, the loss alone
    // gives 1, neither gives 0.
    QCOMPARE(int(sink.messages.size()), (lost ? 1 : 0) + (restored ? 1 : 0));
    if (restored)
        QCOMPARE(int(sink.messages.back().kind), int(AlertMessage::ConnectionRestored));
}

void TestOverviewSim::nextExecutionsAcrossMidnightAndDisabledScheme()
{
    // A Sunday a minute before midnight: Sunday's runs are over, Monday
    // belongs to the week-end scheme 2 (07:00, 08:00), Tuesday to scheme 1.
    const QDateTime sunday(QDate(2026, 12, 13), QTime(23, 59));
    // Qt numbers weekdays from Monday as 1, so 7 is Sunday.
    QCOMPARE(sunday.date().dayOfWeek(), 7);
    // The model reads its time through this clock, so upcoming is worked out from the fixed Sunday
    // instead of the real time.
    m_model->setClock([sunday] { return sunday; });
    const QDate monday = sunday.date().addDays(1);
    const QDate tuesday = sunday.date().addDays(2);
    // Waits until the list is full, holding kUpcoming entries.
    QTRY_COMPARE(int(m_model->upcoming().size()), OverviewModel::kUpcoming);
    std::vector<UpcomingExecution> next = m_model->upcoming();
    QCOMPARE(next[0].when, QDateTime(monday, QTime(7, 0)));
    QCOMPARE(next[0].taskId, 22);
    QCOMPARE(next[0].execName, QByteArray("Wake up"));
    QCOMPARE(next[1].when, QDateTime(monday, QTime(8, 0)));
    QCOMPARE(next[1].taskName, QStringLiteral("未命名任务（终端 12、15）").toUtf8());
    QCOMPARE(next[2].when, QDateTime(tuesday, QTime(6, 30)));
    QCOMPARE(next[2].taskId, 20);
    QCOMPARE(next[2].schemeId, 1);

    // Scheme 2 disabled on the server: its tasks no longer come.
    OvScheme weekend = *m_schemes->findScheme(2, 0);
    // Sends a toggle for the weekend scheme; 0 means the request was sent, and the change shows up
    // in the model only through the server's answer.
    QCOMPARE(m_schemes->sendToggle(weekend, 0), 0);
    QTRY_COMPARE(m_model->upcoming().front().when, QDateTime(tuesday, QTime(6, 30)));
    for (const UpcomingExecution &e : m_model->upcoming())
        QVERIFY(e.schemeId == 1);
    // The scheme is read again because its enabled state changed on the server, then toggled once
    // more to enable it again.
    weekend = *m_schemes->findScheme(2, 0);
    QCOMPARE(m_schemes->sendToggle(weekend, 0), 0);
    // With scheme 2 enabled again, task 22 on Monday at 07:00 comes first once more.
    QTRY_COMPARE(m_model->upcoming().front().taskId, 22);
    // Puts back the real clock so the shared model no longer runs on the fixed Sunday.
    m_model->setClock([] { return QDateTime::currentDateTime(); });
}

QTEST_GUILESS_MAIN(TestOverviewSim)
#include "tst_overview_sim.moc"
