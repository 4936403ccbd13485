/*
 * Runs OvOverviewForm over an OverviewModel fed by live player, fire-alarm, task and scheme
 * managers, all bound to a ScreenSession with a simulator. initTestCase builds everything once, so
 * the slots share one form, one model and one set of pages, and each test leaves the state the
 * next one expects. Page navigation from the form goes through open(), which records every
 * requested ScreenId in m_opened and lazily creates only the Player and FAlarm pages. Tests drive
 * the simulator with text commands and wait with QTRY_* until the managers, and through them the
 * form, reflect the change.
 */
#include "ScreenTestSupport.h"
#include "framework/RowTextIndex.h"
#include "framework/TableComfort.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "overview/OverviewModel.h"
#include "screens/firealarm/OvFAlarmInfoForm.h"
#include "screens/overview/AlarmTableModel.h"
#include "screens/overview/FamilyTile.h"
#include "screens/overview/OvOverviewForm.h"
#include "screens/terminals/OvPlayerInfoForm.h"
#include "view/OvSchemeStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>

#include <map>
#include <set>

namespace {
// The ids of the rows a page's list shows.
std::set<int> shownIds(QWidget *page)
{
    // The page's first TableComfort drives the filtering; a page without one gives an empty set.
    std::set<int> ids;
    TableComfort *comfort = page->findChildren<TableComfort *>().value(0);
    if (!comfort)
        return ids;
    // Filtering may be deferred, so it is applied before reading which rows are hidden.
    comfort->applyPending();
    QTableView *t = comfort->table();
    // Ids come from column 0's kIdRole of each visible row, so duplicate ids collapse in the set.
    for (int row = 0; row < t->model()->rowCount(); ++row) {
        if (!t->isRowHidden(row))
            ids.insert(t->model()->index(row, 0).data(RowTextIndex::kIdRole).toInt());
    }
    return ids;
}
}  // namespace

// The overview page against the sample installation: its tiles follow the
// server, a tile opens the family's page on its offline devices, a
// double-click on an alarm opens the device on its page, the event list
// filters.
class TestOverviewScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tilesFollowTheServer();
    void tileOpensTheOfflineDevices();
    void alarmOpensTheDevice();
    void eventListFilters();
    void chartSaysWhenThereIsNoLogDatabase();
    void lostConnectionFadesTheCounts();

private:
    // Navigation callback handed to the form; returns the page, or nullptr for screens this test
    // does not build.
    QWidget *open(ScreenId id);
    std::set<int> offlinePlayers() const;

    ScreenSession m_session;
    std::unique_ptr<OvPlayTermListMgr> m_player;
    std::unique_ptr<OvFAlarmListMgr> m_fAlarm;
    std::unique_ptr<OvSsTaskDataMgr> m_tasks;
    std::unique_ptr<OvSchemeStore> m_schemes;
    std::unique_ptr<OverviewModel> m_model;
    std::map<ScreenId, QWidget *> m_pages;
    // Every id the form asked to open, in order; tests clear it just before the click they check.
    std::vector<ScreenId> m_opened;
    std::unique_ptr<OvOverviewForm> m_form;
};

void TestOverviewScreen::initTestCase()
{
    // The session must start before any manager is built on its centre.
    QVERIFY(m_session.start());
    OvManageCenter *c = m_session.centre.get();
    m_player = std::make_unique<OvPlayTermListMgr>(c);
    m_fAlarm = std::make_unique<OvFAlarmListMgr>(c);
    m_tasks = std::make_unique<OvSsTaskDataMgr>(c);
    m_schemes = std::make_unique<OvSchemeStore>(c);
    OverviewSources sources;
    sources.player = m_player.get();
    sources.fAlarm = m_fAlarm.get();
    sources.tasks = m_tasks.get();
    sources.schemes = m_schemes.get();
    m_model = std::make_unique<OverviewModel>(sources);
    // The second lambda gives a default LogDbAccount, which names no log host; the chart test
    // relies on this.
    m_form = std::make_unique<OvOverviewForm>(
        *m_model, [this](ScreenId id) { return open(id); }, [] { return LogDbAccount(); });
    m_form->resize(1180, 640);
    m_form->show();
    // The model is asked for what it lacks, then both watched families must be listed before any
    // test runs.
    m_model->fetchMissing();
    QTRY_VERIFY(m_model->listed(DeviceFamily::Player) && m_model->listed(DeviceFamily::FAlarm));
}

void TestOverviewScreen::cleanupTestCase()
{
    // The form goes first, then the pages, since they refer to the model and managers.
    m_form.reset();
    for (auto &page : m_pages)
        delete page.second;
    // The thread is stopped before the managers and model are destroyed, so no incoming data
    // reaches freed objects; finish comes last.
    m_session.stopThread();
    m_model.reset();
    m_player.reset();
    m_fAlarm.reset();
    m_tasks.reset();
    m_schemes.reset();
    m_session.finish();
}

QWidget *TestOverviewScreen::open(ScreenId id)
{
    m_opened.push_back(id);
    // operator[] inserts a null entry for an unknown id, and cleanup deletes every entry, null
    // ones included.
    QWidget *&page = m_pages[id];
    if (!page && id == ScreenId::Player)
        page = new OvPlayerInfoForm(*m_player);
    if (!page && id == ScreenId::FAlarm)
        page = new OvFAlarmInfoForm(*m_fAlarm, *m_tasks);
    if (page)
        page->show();
    return page;
}

std::set<int> TestOverviewScreen::offlinePlayers() const
{
    std::set<int> ids;
    // An empty snapshot counts as no players; status 0 is treated as offline, which "status N 0"
    // in the tests produces.
    const std::vector<OvTerminal> players = m_player->snapshot().value_or(std::vector<OvTerminal>());
    for (const OvTerminal &t : players) {
        if (t.status == 0)
            ids.insert(t.id);
    }
    return ids;
}

void TestOverviewScreen::tilesFollowTheServer()
{
    FamilyTile *tile = m_form->tile(DeviceFamily::Player);
    // The tile's total must reach the snapshot size, and its offline count must equal the players
    // with status 0.
    QTRY_COMPARE(tile->counts().total, int(m_player->snapshot()->size()));
    QCOMPARE(tile->counts().offline, int(offlinePlayers().size()));
    // A family the overview does not watch has a disabled tile.
    QVERIFY(!m_form->tile(DeviceFamily::Mic)->isEnabled());

    // Terminal 2 is first brought online and the wait confirms it, so the baseline offline count
    // excludes it; setting it to 0 must then raise the count by exactly one, e.g. 5 → 6.
    QCOMPARE(m_session.sim->command("status 2 1"), QString("ok"));
    QTRY_VERIFY(m_player->findCopy(2)->status == 1);
    const int offline = tile->counts().offline;
    QCOMPARE(m_session.sim->command("status 2 0"), QString("ok"));
    QTRY_COMPARE(tile->counts().offline, offline + 1);
    // The tile's text must show the new number too, not only its counts.
    QVERIFY2(tile->numbersText().contains(QString::number(offline + 1)), qPrintable(tile->numbersText()));
}

void TestOverviewScreen::tileOpensTheOfflineDevices()
{
    // Terminal 3 starts online so that its later offline step shows whether the opened page
    // follows live changes.
    QCOMPARE(m_session.sim->command("status 3 1"), QString("ok"));
    QTRY_VERIFY(m_player->findCopy(3)->status == 1);
    m_opened.clear();
    FamilyTile *tile = m_form->tile(DeviceFamily::Player);
    // Clicking the tile's centre must request only the Player screen.
    QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, tile->rect().center());
    QCOMPARE(m_opened, std::vector<ScreenId>{ScreenId::Player});
    QWidget *page = m_pages[ScreenId::Player];
    // The page opens filtered: its visible ids equal the offline set, which must not be empty for
    // the check to mean anything.
    QTRY_VERIFY(!offlinePlayers().empty() && shownIds(page) == offlinePlayers());

    // A terminal that goes offline later joins them.
    QCOMPARE(m_session.sim->command("status 3 0"), QString("ok"));
    QTRY_VERIFY(shownIds(page).count(3) == 1);
    QCOMPARE(shownIds(page), offlinePlayers());

    // Esc in the filter field shows every terminal again.
    TableComfort *comfort = page->findChildren<TableComfort *>().value(0);
    QVERIFY(comfort->hasCondition());
    // The page must be the active window before the key press, or the filter field would not get
    // the Escape.
    QApplication::setActiveWindow(page);
    QVERIFY(QTest::qWaitForWindowActive(page));
    comfort->filterField()->setFocus();
    QTest::keyClick(comfort->filterField(), Qt::Key_Escape);
    QVERIFY(!comfort->hasCondition());
    // With the condition gone, every terminal in the snapshot is visible.
    QCOMPARE(int(shownIds(page).size()), int(m_player->snapshot()->size()));
}

void TestOverviewScreen::alarmOpensTheDevice()
{
    // The simulator sets device 701 to short circuit with value 2; it must become the first alarm,
    // of kind FireTrigger, and column 2 must show the 2.
    QCOMPARE(m_session.sim->command("set 701 shortCircuit 2"), QString("ok"));
    QTRY_VERIFY(m_form->alarmModel()->rowCount() > 0 && m_form->alarmModel()->alarmAt(0).id == 701);
    QCOMPARE(int(m_form->alarmModel()->alarmAt(0).kind), int(Alarm::FireTrigger));
    QTableView *alarms = m_form->alarmTable();
    QVERIFY(alarms->model()->index(0, 2).data().toString().contains(QStringLiteral("2")));
    m_opened.clear();
    const QRect cell = alarms->visualRect(alarms->model()->index(0, 1));
    // A single click first, then a double click on column 1, as an operator does; only the FAlarm
    // screen may be requested.
    QTest::mouseClick(alarms->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(alarms->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QCOMPARE(m_opened, std::vector<ScreenId>{ScreenId::FAlarm});
    auto *page = qobject_cast<OvFAlarmInfoForm *>(m_pages[ScreenId::FAlarm]);
    QVERIFY(page);
    // The device's row appears once the page has its data, and it must then be both current and
    // selected.
    QTRY_VERIFY(page->rowOf(701) >= 0);
    QCOMPARE(page->table()->currentRow(), page->rowOf(701));
    QVERIFY(page->table()->selectionModel()->isRowSelected(page->rowOf(701), QModelIndex()));
}

void TestOverviewScreen::eventListFilters()
{
    // An online step followed by an offline step produces an event naming terminal 4; the wait
    // between them makes the two changes separate.
    QCOMPARE(m_session.sim->command("status 4 1"), QString("ok"));
    QTRY_VERIFY(m_player->findCopy(4)->status == 1);
    QCOMPARE(m_session.sim->command("status 4 0"), QString("ok"));
    const QString name = QString::fromLocal8Bit(m_player->findCopy(4)->name);
    QListView *events = m_form->eventList();
    // The newest event sits at row 0 and must contain the terminal's name.
    QTRY_VERIFY(events->model()->rowCount() > 0
                && events->model()->index(0, 0).data().toString().contains(name));
    m_form->eventFilter()->setText(name);
    QVERIFY(events->model()->rowCount() >= 1);
    for (int row = 0; row < events->model()->rowCount(); ++row)
        QVERIFY(events->model()->index(row, 0).data().toString().contains(name));
    m_form->eventFilter()->setText(QStringLiteral("no such device at all"));
    // A text matching nothing empties the list; the filter is cleared afterwards because later
    // tests share this form.
    QCOMPARE(events->model()->rowCount(), 0);
    m_form->eventFilter()->clear();
}

void TestOverviewScreen::chartSaysWhenThereIsNoLogDatabase()
{
    // The test's account source names no log host: the logs go through the server.
    HourlyChart *chart = m_form->chart();
    chart->refresh();
    // With no log database the chart is replaced by a non-empty note.
    QVERIFY(!chart->showsChart());
    QVERIFY(!chart->noteText().isEmpty());
    // The wrapped note leaves the page the size of the main window's page
    // area at 1366x768: nothing scrolls below the screen.
    auto *scroll = m_form->findChild<QScrollArea *>(QStringLiteral("overviewScroll"));
    QVERIFY(scroll);
    // A scroll maximum of 0 means the page content fits in the 1180x640 form set in initTestCase.
    QTRY_COMPARE(scroll->verticalScrollBar()->maximum(), 0);
}

void TestOverviewScreen::lostConnectionFadesTheCounts()
{
    // Heading and player numbers are kept to compare after the connection goes and comes back.
    const QString heading = m_form->headingText();
    FamilyTile *players = m_form->tile(DeviceFamily::Player);
    const QString numbers = players->numbersText();
    m_model->setConnected(false);
    // The counts of the moment the server went stay, faded, and the
    // heading says they are old.
    for (DeviceFamily f : kDeviceFamilies)
        QVERIFY(m_form->tile(f)->isStale());
    QCOMPARE(players->numbersText(), numbers);
    QVERIFY(m_form->headingText() != heading);
    // The changed heading carries a time in hh:mm:ss form.
    QVERIFY(m_form->headingText().contains(QRegularExpression("\\d\\d:\\d\\d:\\d\\d")));
    // Reconnecting clears the stale marks and restores the exact earlier heading.
    m_model->setConnected(true);
    for (DeviceFamily f : kDeviceFamilies)
        QVERIFY(!m_form->tile(f)->isStale());
    QCOMPARE(m_form->headingText(), heading);
}

QTEST_MAIN(TestOverviewScreen)
#include "tst_overview_screen.moc"
