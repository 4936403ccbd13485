/*
 * Runs OvRegionListMgr against SimCentre's simulator and its sample installation, with a fresh
 * simulator and list for each test. init starts the simulator and builds the list on its centre,
 * which loads the sample regions before the test body runs. Tests change the server side through
 * text commands to sim (sql, fault, push) and check that the cache follows the server's answers,
 * lists and pushes rather than the edits sent.
 */
#include "SimCentre.h"
#include "managers/regions/OvRegionListMgr.h"

#include <QtTest>

namespace {

QList<int> ids(const OvRegionListMgr &list)
{
    QList<int> out;
    for (const OvRegion &r : list.regionList())
        out.append(r.id);
    return out;
}

}  // namespace

// The broadcast regions against the simulator's sample installation; each
// test starts its own simulator.
class TestRegionsSim : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sampleList();
    void editsFollowTheServer();
    void refusalsKeepTheCache();
    void lostAnswerFetchesTheList();
    void pushedRowReachesTheCache();

private:
    SimCentre m_sim;
    std::unique_ptr<OvRegionListMgr> m_list;
};

void TestRegionsSim::init()
{
    // A simulator that does not start fails the test in init, before its body runs.
    QVERIFY(m_sim.start());
    m_list = std::make_unique<OvRegionListMgr>(m_sim.centre.get());
}

void TestRegionsSim::cleanup()
{
    // Stops the thread first, then destroys the list before the centre it was built on, and the
    // simulator last.
    m_sim.stopThread();
    m_list.reset();
    m_sim.centre.reset();
    m_sim.sim.reset();
}

void TestRegionsSim::sampleList()
{
    // The sample holds regions 1 to 4. Members keep their stored order (13, 14, 301, 201, not
    // sorted), and region 4 has none.
    QCOMPARE(ids(*m_list), QList<int>({1, 2, 3, 4}));
    OvRegion r;
    QVERIFY(m_list->findRegion(3, r));
    QCOMPARE(r.name, QByteArray("宿舍区"));
    QCOMPARE(r.memberIds(), std::vector<int>({13, 14, 301, 201}));
    QVERIFY(m_list->findRegion(4, r));
    QVERIFY(r.members.empty());
}

void TestRegionsSim::editsFollowTheServer()
{
    QSignalSpy changed(m_list.get(), &OvRegionListMgr::regionChanged);
    OvRegion r;
    // maxRegionId is 4, so the new id is 7: ids need not be consecutive, and 7 is appended after
    // 4.
    r.id = m_list->maxRegionId() + 3;
    r.name = "Labs";
    r.setMemberIds({15, 304});
    QCOMPARE(m_list->send(r, EditAction::Add), 0);
    QCOMPARE(ids(*m_list), QList<int>({1, 2, 3, 4, 7}));
    QTRY_VERIFY(changed.count() >= 1);
    // What the server stored, read back.
    QCOMPARE(m_list->fetchList(), 0);
    OvRegion back;
    QVERIFY(m_list->findRegion(7, back));
    QCOMPARE(back.memberIds(), std::vector<int>({15, 304}));
    OvRegion stored;
    QVERIFY(m_list->findRegion(2, stored));
    QCOMPARE(m_list->send(stored, EditAction::Del), 0);
    QTRY_COMPARE(ids(*m_list), QList<int>({1, 3, 4, 7}));
}

void TestRegionsSim::refusalsKeepTheCache()
{
    OvRegion r;
    QVERIFY(m_list->findRegion(1, r));
    OvRegion twice = r;
    // Each of the three refused edits returns 1: a duplicate id, a non-member terminal and an
    // unknown id.
    QCOMPARE(m_list->send(twice, EditAction::Add), 1);  // region 1 exists already
    r.setMemberIds({1, 101});  // a microphone is no region member
    QCOMPARE(m_list->send(r, EditAction::Mod), 1);
    OvRegion unknown;
    unknown.id = 55;
    unknown.name = "Nowhere";
    QCOMPARE(m_list->send(unknown, EditAction::Del), 1);
    QCOMPARE(ids(*m_list), QList<int>({1, 2, 3, 4}));
    QVERIFY(m_list->findRegion(1, r));
    // Region 1 keeps its stored members: the {1, 101} change lived only in the local copy r.
    QCOMPARE(r.memberIds(), std::vector<int>({1, 2, 3, 10001}));
}

void TestRegionsSim::lostAnswerFetchesTheList()
{
    // The server removes the region and its answer is lost: the console does
    // not guess, it asks for the list again.
    QCOMPARE(m_sim.sim->command("sql delete from region where regionId = 3"), QString("ok 1"));
    QVERIFY(m_sim.sim->command("fault ignore BroadRegion").startsWith("ok"));
    OvRegion r;
    QVERIFY(m_list->findRegion(2, r));
    // 3 means the answer was lost. The refetched list lacks region 3, which was removed behind the
    // cache's back, and still holds 2, so the cache shows the server's list and not the intended
    // edit.
    QCOMPARE(m_list->send(r, EditAction::Del), 3);
    QCOMPARE(ids(*m_list), QList<int>({1, 2, 4}));
}

void TestRegionsSim::pushedRowReachesTheCache()
{
    // Another console changed region 4: the server pushes its row.
    QSignalSpy changed(m_list.get(), &OvRegionListMgr::regionChanged);
    QCOMPARE(m_sim.sim->command(
                 "sql update region set name = 'Pushed', terminalId = '8 302' where regionId = 4"),
             QString("ok 1"));
    QCOMPARE(m_sim.sim->command("push region 4"), QString("ok"));
    QTRY_COMPARE(changed.count(), 1);
    // A push emits regionChanged once, with the pushed id, and the row keeps its place.
    QCOMPARE(changed.at(0).at(0).toInt(), 4);
    OvRegion r;
    QVERIFY(m_list->findRegion(4, r));
    QCOMPARE(r.name, QByteArray("Pushed"));
    QCOMPARE(r.memberIds(), std::vector<int>({8, 302}));
    QCOMPARE(ids(*m_list), QList<int>({1, 2, 3, 4}));
}

QTEST_MAIN(TestRegionsSim)
#include "tst_regions_sim.moc"
