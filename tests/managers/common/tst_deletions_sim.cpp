/*
 * Checks that a DELETE message from the simulator reaches the right family's list manager and no
 * other. initTestCase starts one simulator and builds one manager per family, fetching lists where
 * a fetchList call is made. It then records in m_families, for each family, its DELETE type, a
 * lookup, a count, and the object and signal that announce a deletion. Data rows pick a family by
 * name; sendDelete issues the simulator command, and the tests wait through the event loop for the
 * record to go and the signal to arrive. The simulator and managers live for the whole case, so
 * each row deletes a different record and later rows see earlier deletions.
 */
#include "SimCentre.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/regions/OvRegionListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "managers/tts/OvTtsListMgr.h"
#include "view/CaptureHolder.h"
#include "view/OvCreateViewCtrMgr.h"
#include "view/OvQtViewCtrl.h"
#include "view/OvQtViewSignal.h"
#include "view/OvSchemeStore.h"

#include <QtTest>

#include <functional>
#include <map>

// Deletions by the server, through the simulator's DELETE messages: each
// family's list manager drops the record and says so; a DELETE that names
// no family or an id the family does not hold changes nothing.
class TestDeletionsSim : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void familyDeletionRemovesTheRecord_data();
    void familyDeletionRemovesTheRecord();
    void deletionOfNoRecordChangesNothing_data();
    void deletionOfNoRecordChangesNothing();

private:
    // How the test sees one family: its DELETE type, whether a record is
    // cached, how many are, and the list manager's delete signal.
    struct Family
    {
        // The type written into the simulator's delete command for this family.
        QByteArray key;
        // Whether the family's cache holds the id.
        std::function<bool(int id)> has;
        // How many records are cached; the lockList-based families give -1 while no list exists.
        std::function<int()> count;
        // The object the spy watches. For capture and schemes this is a view signal object, not
        // the manager.
        QObject *emitter = nullptr;
        // A SIGNAL() string; the spy's isValid check fails if the emitter has no such signal.
        const char *deletedSignal = nullptr;
    };

    // True only when the simulator answers exactly ok.
    bool sendDelete(const QByteArray &type, int id);

    SimCentre m_sim;
    std::unique_ptr<OvPlayTermListMgr> m_terminals;
    std::unique_ptr<OvMicListMgr> m_mics;
    std::unique_ptr<OvM26ListMgr> m_m26;
    std::unique_ptr<OvM48ListMgr> m_m48;
    std::unique_ptr<OvM37ListMgr> m_m37;
    std::unique_ptr<CaptureHolder> m_caps;
    std::unique_ptr<OvTtsListMgr> m_tts;
    std::unique_ptr<OvFAlarmListMgr> m_alarms;
    std::unique_ptr<OvMicGroupListMgr> m_groups;
    std::unique_ptr<OvRegionListMgr> m_regions;
    std::unique_ptr<OvSsTaskDataMgr> m_tasks;
    std::unique_ptr<OvSchemeStore> m_schemes;  // the play schemes (family 0) are the ones the sample holds
    // Keyed by the family names used in the data rows; at() throws std::out_of_range for a name
    // not present.
    std::map<QString, Family> m_families;
};

void TestDeletionsSim::initTestCase()
{
    QVERIFY(m_sim.start());
    OvManageCenter *centre = m_sim.centre.get();
    m_terminals = std::make_unique<OvPlayTermListMgr>(centre);
    // Each fetchList must return 0. M26, M48 and TTS get no fetchList call here.
    QCOMPARE(m_terminals->fetchList(), 0);
    m_mics = std::make_unique<OvMicListMgr>(centre);
    QCOMPARE(m_mics->fetchList(), 0);
    m_m26 = std::make_unique<OvM26ListMgr>(centre);
    m_m48 = std::make_unique<OvM48ListMgr>(centre);
    m_m37 = std::make_unique<OvM37ListMgr>(centre);
    QCOMPARE(m_m37->fetchList(), 0);
    m_caps = std::make_unique<CaptureHolder>();
    m_caps->setViewCtrl(OvCreateViewCtrMgr::instance().create(OvCreateViewCtrMgr::QtView));
    QCOMPARE(m_caps->fetchList(centre), 0);
    m_tts = std::make_unique<OvTtsListMgr>(centre);
    m_alarms = std::make_unique<OvFAlarmListMgr>(centre);
    QCOMPARE(m_alarms->fetchList(), 0);

    m_groups = std::make_unique<OvMicGroupListMgr>(centre);
    QCOMPARE(m_groups->fetchList(), 0);
    m_regions = std::make_unique<OvRegionListMgr>(centre);
    QCOMPARE(m_regions->fetchList(), 0);
    m_tasks = std::make_unique<OvSsTaskDataMgr>(centre);
    QCOMPARE(m_tasks->fetchList(), 0);
    m_schemes = std::make_unique<OvSchemeStore>(centre);
    // The scheme list is absent right after construction and appears later, hence the plain check
    // followed by QTRY.
    QVERIFY(!m_schemes->schemeList(0));
    QTRY_VERIFY(m_schemes->schemeList(0));

    // Counts the records of a lockList-style manager, or gives -1 when no list exists yet.
    const auto locked = [](const auto &mgr) {
        const auto list = mgr->lockList();
        return list.exists() ? int(list.records().size()) : -1;
    };
    // Every entry captures this, so the lambdas are usable only while the managers live.
    // cleanupTestCase clears the map before resetting them.
    m_families["terminals"] = {"01", [this](int id) { return bool(m_terminals->findCopy(id)); },
                               [this, locked] { return locked(m_terminals); }, m_terminals.get(),
                               SIGNAL(playTermDeleted(int))};
    m_families["mic"] = {"MIC", [this](int id) { return bool(m_mics->findCopy(id)); },
                         [this, locked] { return locked(m_mics); }, m_mics.get(), SIGNAL(micDeleted(int))};
    m_families["m26"] = {"M26", [this](int id) { return bool(m_m26->findCopy(id)); },
                         [this, locked] { return locked(m_m26); }, m_m26.get(), SIGNAL(m26Deleted(int))};
    m_families["m48"] = {"M48", [this](int id) { return bool(m_m48->findCopy(id)); },
                         [this, locked] { return locked(m_m48); }, m_m48.get(), SIGNAL(m48Deleted(int))};
    m_families["m37"] = {"M37", [this](int id) { return bool(m_m37->findCopy(id)); },
                         [this, locked] { return locked(m_m37); }, m_m37.get(), SIGNAL(m37Deleted(int))};
    // Capture deletions are announced by the holder's view signal delTerminal, not by a manager
    // signal.
    m_families["capture"] = {"CAP", [this](int id) { return bool(m_caps->findCopy(id)); },
                             [this, locked] { return locked(m_caps); }, m_caps->viewCtrl()->viewSignal(),
                             SIGNAL(delTerminal(int))};
    m_families["tts"] = {"Tts", [this](int id) { return bool(m_tts->findCopy(id)); },
                         [this] { return int(m_tts->copyList().size()); }, m_tts.get(),
                         SIGNAL(TTsDeleted(int))};
    // The fire-alarm manager is watched through a signal named m37Deleted.
    m_families["firealarm"] = {"FAlarm", [this](int id) { return bool(m_alarms->findCopy(id)); },
                               [this, locked] { return locked(m_alarms); }, m_alarms.get(),
                               SIGNAL(m37Deleted(int))};
    // Groups and regions have no findCopy. findGroup and findRegion fill an output value and
    // return whether the id was found.
    m_families["groups"] = {"MicGroup",
                            [this](int id) {
                                MicGroup g;
                                return m_groups->findGroup(id, g);
                            },
                            [this] { return int(m_groups->groupList().size()); }, m_groups.get(),
                            SIGNAL(groupDeleted(int))};
    m_families["regions"] = {"Region",
                             [this](int id) {
                                 OvRegion r;
                                 return m_regions->findRegion(id, r);
                             },
                             [this] { return int(m_regions->regionList().size()); }, m_regions.get(),
                             SIGNAL(regionDeleted(int))};
    m_families["tasks"] = {"SoundSource", [this](int id) { return bool(m_tasks->findCopy(id)); },
                           [this] { return int(m_tasks->copyList().size()); }, m_tasks.get(),
                           SIGNAL(taskDeleted(int))};
    // Schemes are looked up in family 0. The count falls back to an empty vector, giving 0 rather
    // than -1 when the list is absent.
    m_families["schemes"] = {"SchemeData", [this](int id) { return bool(m_schemes->findScheme(id, 0)); },
                             [this] {
                                 return int(
                                     m_schemes->schemeList(0).value_or(std::vector<OvScheme>()).size());
                             },
                             m_schemes->view(0), SIGNAL(delTerminal(int))};
}

void TestDeletionsSim::cleanupTestCase()
{
    // The simulator thread is stopped first, then the map and the managers are destroyed in the
    // reverse order of their creation.
    m_sim.stopThread();
    m_families.clear();
    m_schemes.reset();
    m_tasks.reset();
    m_regions.reset();
    m_groups.reset();
    m_alarms.reset();
    m_tts.reset();
    m_caps.reset();
    m_m37.reset();
    m_m48.reset();
    m_m26.reset();
    m_mics.reset();
    m_terminals.reset();
}

bool TestDeletionsSim::sendDelete(const QByteArray &type, int id)
{
    // Builds a command such as delete M26 205.
    return m_sim.sim->command(QStringLiteral("delete %1 %2").arg(QString::fromUtf8(type)).arg(id))
        == QLatin1String("ok");
}

void TestDeletionsSim::familyDeletionRemovesTheRecord_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("id");
    // Each row names a distinct record, since a deleted record stays gone for the rest of the
    // case.
    QTest::newRow("amplifiers and player terminals") << "terminals" << 24;
    QTest::newRow("paging microphones") << "mic" << 106;
    QTest::newRow("M26 call stations") << "m26" << 205;
    QTest::newRow("M48 call stations") << "m48" << 304;
    QTest::newRow("M37 mobile devices") << "m37" << 403;
    QTest::newRow("capture boxes") << "capture" << 503;
    QTest::newRow("TTS boxes") << "tts" << 602;
    QTest::newRow("fire-alarm interfaces") << "firealarm" << 703;
    QTest::newRow("microphone groups") << "groups" << 3;
    QTest::newRow("broadcast regions") << "regions" << 4;
    QTest::newRow("sound-source tasks") << "tasks" << 30;
    QTest::newRow("timer schemes") << "schemes" << 3;
}

void TestDeletionsSim::familyDeletionRemovesTheRecord()
{
    QFETCH(QString, family);
    QFETCH(int, id);
    const Family &f = m_families.at(family);
    // Precondition: the record must be cached before its delete is sent.
    QVERIFY(f.has(id));
    QSignalSpy deleted(f.emitter, f.deletedSignal);
    // Fails if the SIGNAL string does not name a signal of the emitter.
    QVERIFY(deleted.isValid());
    QVERIFY(sendDelete(f.key, id));
    QTRY_VERIFY(!f.has(id));
    QTRY_COMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).toInt(), id);
}

// Each row sends a delete that must change nothing, then a delete of a held record (later). The
// second delete marks the point by which the first has been handled.
void TestDeletionsSim::deletionOfNoRecordChangesNothing_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("family");  // the family that must not change
    QTest::addColumn<int>("id");
    // A record deleted afterwards with its family's own type.
    QTest::addColumn<QString>("laterFamily");
    QTest::addColumn<int>("later");
    QTest::newRow("unknown type") << QByteArray("Nope") << "terminals" << 23 << "terminals" << 22;
    QTest::newRow("another family's type") << QByteArray("M48") << "m26" << 204 << "m26" << 203;
    // Type matching is case sensitive, so cap and micgroup delete nothing.
    QTest::newRow("family type in another case") << QByteArray("cap") << "capture" << 502 << "capture" << 501;
    QTest::newRow("group type in another case") << QByteArray("micgroup") << "groups" << 1 << "regions" << 2;
    QTest::newRow("unknown group id") << QByteArray("MicGroup") << "groups" << 99 << "groups" << 2;
    QTest::newRow("unknown region id") << QByteArray("Region") << "regions" << 99 << "regions" << 3;
    QTest::newRow("unknown task id") << QByteArray("SoundSource") << "tasks" << 99 << "tasks" << 23;
    QTest::newRow("unknown scheme id") << QByteArray("SchemeData") << "schemes" << 99 << "schemes" << 2;
    // AmpSchemeData is not the type watched for family-0 schemes, so scheme 1 must stay.
    QTest::newRow("another scheme family's type")
        << QByteArray("AmpSchemeData") << "schemes" << 1 << "tasks" << 22;
    // SchemeData with id 21 must leave task 21 alone.
    QTest::newRow("a task's id as a scheme") << QByteArray("SchemeData") << "tasks" << 21 << "tasks" << 20;
}

void TestDeletionsSim::deletionOfNoRecordChangesNothing()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, family);
    QFETCH(int, id);
    QFETCH(QString, laterFamily);
    QFETCH(int, later);
    const Family &f = m_families.at(family);
    const Family &g = m_families.at(laterFamily);
    // When the later delete hits the same family it removes one record and sends one signal, and
    // the final counts allow for that.
    const bool same = family == laterFamily;
    // Whether the id is held is recorded rather than required, since the unknown-id rows use 99.
    const bool held = f.has(id);
    const int before = f.count();
    QVERIFY(g.has(later));
    QSignalSpy deleted(f.emitter, f.deletedSignal);
    QSignalSpy laterDeleted(g.emitter, g.deletedSignal);
    QVERIFY(sendDelete(type, id));
    // Messages are handled and their signals queued in order: once the
    // later one has removed its record and said so, the first one has been
    // seen.
    QVERIFY(sendDelete(g.key, later));
    QTRY_VERIFY(!g.has(later));
    QTRY_COMPARE(laterDeleted.count(), 1);
    QCOMPARE(laterDeleted.at(0).at(0).toInt(), later);
    QCOMPARE(f.has(id), held);
    QCOMPARE(f.count(), before - (same ? 1 : 0));
    QCOMPARE(deleted.count(), same ? 1 : 0);
    // The unmatched DELETE must not end the session.
    QCOMPARE(m_sim.centre->state(), ConnectionState::LoggedIn);
}

QTEST_MAIN(TestDeletionsSim)
#include "tst_deletions_sim.moc"
