/*
 * Drives OvM35SettingDialog, the microphone settings dialog, opened from OvMicInfoForm, against
 * the simulator. The form gets a factory building MicBookChoices from the station, terminal,
 * group, task and region managers created in init. Most tests register a DialogScript handler that
 * acts on the modal dialog and returns its result. They then check the messages shown, the packet
 * types the simulator logged since openSettings cleared the log, and the JSON string members of
 * those packets. Books are read back through OvMicListMgr::fetchBook into shared per-book holders,
 * and MicFetchedBooks::judge decides whether an answer counts as read.
 */
#include "ScreenTestSupport.h"
#include "framework/OvSelectTableCtrl.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/regions/OvRegionListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "screens/mic/MicPickList.h"
#include "screens/mic/MicPlanTab.h"
#include "screens/mic/OvM35SettingDialog.h"
#include "screens/mic/OvMicInfoForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Returns the row index in the pick list's own rows, or -1 when the id has no row.
int rowOf(const MicPickList &list, int id)
{
    const auto &rows = list.rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Sorted so comparisons do not depend on table order.
QList<int> checkedIds(const MicPickList &list)
{
    QList<int> ids;
    for (const MicPickList::Row &r : list.checkedRows())
        ids << r.id;
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Clicks a row as the operator does: the helper toggles its check.
void click(MicPickList &list, int id)
{
    const int row = rowOf(list, id);
    QVERIFY2(row >= 0, qPrintable(QString::number(id)));
    // The ctrl's item-clicked slot does the toggling, so a second click on the same id restores
    // the check.
    list.ctrl().slot_tableItemClicked(list.table()->item(row, 0));
}

QStringList columnTexts(const QTableWidget *table, int column)
{
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << table->item(row, column)->text();
    return out;
}

// The packet types of the microphone commands the simulator received, in order.
QByteArrayList micCommands(const QByteArray &log)
{
    // Packet types M35... and ModTalkTerminal are collected in the order they appear in the log;
    // other packets are skipped.
    static const QRegularExpression type(QStringLiteral("Packet-Type:(M35\\w+|ModTalkTerminal)"));
    QByteArrayList out;
    auto it = type.globalMatch(QString::fromUtf8(log));
    while (it.hasNext())
        out << it.next().captured(1).toUtf8();
    return out;
}

// Returns the first string value for the name in the whole log, so with several packets logged it
// comes from the earliest holding it. For example, "RegionId":"1 2 3" gives "1 2 3", and a missing
// name gives "<absent>".
QByteArray member(const QByteArray &log, const QByteArray &name)
{
    const QByteArray key = "\"" + name + "\":\"";
    const int at = log.indexOf(key);
    if (at < 0)
        return "<absent>";
    const int start = at + key.size();
    return log.mid(start, log.indexOf('"', start) - start);
}

QSet<QByteArray> bookTokens(OvMicListMgr &list, int code, int micId)
{
    QSet<QByteArray> out;
    // A failed fetch yields a single marker token, so any expected set fails to compare instead of
    // matching an empty book. The set form ignores order and duplicates.
    if (list.fetchBook(code, micId) != 0)
        return {"<fetch failed>"};
    for (const MicBookEntry &e : list.book(code))
        out << QByteArray::number(e.targetType) + ":" + QByteArray::number(e.targetId);
    return out;
}

}  // namespace

// The microphone settings dialog against the simulator's sample installation:
// microphone 101 has every book (with an "IP" contact the call book cannot
// list), 102 some, 104 none.
class TestMicSettings : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void booksOfTheMicrophoneAndNothingSentUnchanged();
    void onlyChangedBooksCommittedInOrder();
    void refusedCommitToldAndTheNextStillSent();
    void unreadBookDisabledAndNeverCommitted();
    void unreadBooksNamedAtOpening_data();
    void unreadBooksNamedAtOpening();
    void noBookOfThisMicrophoneOpensNoDialog_data();
    void noBookOfThisMicrophoneOpensNoDialog();
    void unreadableBookIsNotAnEarlierOne();
    void pageRowFollowsOnlyAnAcceptedSave_data();
    void pageRowFollowsOnlyAnAcceptedSave();
    void foreignOrFailedAnswersAreNotRead_data();
    void foreignOrFailedAnswersAreNotRead();
    void failedSaveSentAgainOnTheNextOk();
    void lateBookCommitIsOutcomeUnknown();
    void unknownPttModeSentOnlyWhenChosen();
    void settingsNeedTheTerminalLevel();

private:
    std::unique_ptr<OvMicInfoForm> makeForm();
    // By "属性", or by a double-click on the row.
    void openSettings(OvMicInfoForm &form, int id, bool doubleClick = false);
    MicBookChoices choices();

    // Each manager below is built on the session's centre in init and reset in the reverse order
    // in cleanup, after the thread stops.
    ScreenSession m_site;
    SimProcess *m_sim = nullptr;
    std::unique_ptr<OvMicListMgr> m_list;
    std::unique_ptr<OvM26ListMgr> m_m26;
    std::unique_ptr<OvM48ListMgr> m_m48;
    std::unique_ptr<OvM37ListMgr> m_m37;
    std::unique_ptr<OvPlayTermListMgr> m_players;
    std::unique_ptr<OvMicGroupListMgr> m_groups;
    std::unique_ptr<OvSsTaskDataMgr> m_tasks;
    std::unique_ptr<OvRegionListMgr> m_regions;
};

void TestMicSettings::init()
{
    QVERIFY(m_site.start());
    m_sim = m_site.sim.get();
    OvManageCenter *centre = m_site.centre.get();
    m_list = std::make_unique<OvMicListMgr>(centre);
    m_m26 = std::make_unique<OvM26ListMgr>(centre);
    m_m48 = std::make_unique<OvM48ListMgr>(centre);
    m_m37 = std::make_unique<OvM37ListMgr>(centre);
    m_players = std::make_unique<OvPlayTermListMgr>(centre);
    m_groups = std::make_unique<OvMicGroupListMgr>(centre);
    m_tasks = std::make_unique<OvSsTaskDataMgr>(centre);
    m_regions = std::make_unique<OvRegionListMgr>(centre);
}

void TestMicSettings::cleanup()
{
    m_site.stopThread();
    m_regions.reset();
    m_tasks.reset();
    m_groups.reset();
    m_players.reset();
    m_m37.reset();
    m_m48.reset();
    m_m26.reset();
    m_list.reset();
    m_site.finish();
    m_sim = nullptr;
}

MicBookChoices TestMicSettings::choices()
{
    // The choices come from the managers' current contents each time, so every dialog opened sees
    // the latest lists.
    return micBookChoicesFrom({*m_m26, *m_m48, *m_m37, *m_players, *m_groups, *m_tasks, *m_regions});
}

std::unique_ptr<OvMicInfoForm> TestMicSettings::makeForm()
{
    // The form calls this factory when it opens the dialog, not once at construction.
    auto form = std::make_unique<OvMicInfoForm>(*m_list, [this] { return choices(); });
    form->resize(1200, 700);
    form->show();
    return form;
}

void TestMicSettings::openSettings(OvMicInfoForm &form, int id, bool doubleClick)
{
    // The row is selected alone and the button checked as enabled before the log is cleared, so
    // the log holds only what opening and the dialog send. The double-click is emitted on column
    // 2, the status column.
    QTRY_VERIFY(form.rowOf(id) >= 0);
    form.table()->clearSelection();
    form.table()->setCurrentCell(form.rowOf(id), 0,
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QVERIFY(form.settingsButton()->isEnabled());
    m_sim->clearReceivedLog();
    if (doubleClick)
        emit form.table()->cellDoubleClicked(form.rowOf(id), 2);
    else
        form.settingsButton()->click();
}

void TestMicSettings::booksOfTheMicrophoneAndNothingSentUnchanged()
{
    auto form = makeForm();
    DialogScript script;
    script.on<OvM35SettingDialog>([&](OvM35SettingDialog &d) {
        // QVERIFY and QCOMPARE leave by a bare return on failure, which the int-returning handler
        // cannot do. The inner void lambda takes those returns, and the handler still returns the
        // dialog's result.
        [&] {
            // It fits the smallest screen the console runs on.
            QVERIFY(d.width() <= 1366 && d.height() <= 768);
            QVERIFY(d.minimumSizeHint().width() <= 1366 && d.minimumSizeHint().height() <= 768);
            // Never in its own books.
            for (MicPickList *list : {d.callList(), d.transferMics(), d.monitorList()})
                QCOMPARE(rowOf(*list, 101), -1);
            QVERIFY(rowOf(*d.callList(), 102) >= 0);
            // The "IP" contact 6:1 has no row, so only 102, 201 and 301 are checked although the
            // book holds four entries.
            QCOMPARE(checkedIds(*d.callList()), QList<int>({102, 201, 301}));
            QCOMPARE(checkedIds(*d.transferMics()), QList<int>({102}));
            QCOMPARE(checkedIds(*d.transferGroups()), QList<int>({1}));
            QCOMPARE(checkedIds(*d.monitorList()), QList<int>({3, 201}));
            QCOMPARE(checkedIds(*d.regionList()), QList<int>({1, 2}));
            QCOMPARE(columnTexts(d.planTab()->chosenTable(), 0), QStringList({"消防疏散广播", "紧急通知"}));
            // Plans on offer: running tasks that are not integration tasks.
            QCOMPARE(columnTexts(d.planTab()->offeredTable(), 1), QStringList({"紧急通知"}));
            QCOMPARE(d.nameEdit()->text(), QStringLiteral("校长室话筒"));
            QCOMPARE(d.volumeBox(OvM35SettingDialog::CapVol)->value(), 70);
            QCOMPARE(d.pttBox()->currentText(), QStringLiteral("是"));
            // No book note is shown when every book in MicFetchedBooks::kOrder was read.
            for (const int code : MicFetchedBooks::kOrder)
                QVERIFY(d.bookNote(code)->isHidden());
            QVERIFY(d.unreadNote()->isHidden());
            // The call book as the table would send it: the "IP" contact kept at the end.
            QVERIFY(d.listText(MicBookEntry::CallBook).endsWith(" IP_1"));
            // Checking and unchecking a contact leaves the book as read.
            click(*d.callList(), 204);
            click(*d.callList(), 204);
            // The two clicks cancel out, so OK finds no book changed and must send no packet,
            // which the empty command list afterwards confirms.
            d.slot_ok_clicked();
        }();
        return d.result();
    });
    openSettings(*form, 101);
    QCOMPARE(script.opened<OvM35SettingDialog>(), 1);
    QCOMPARE(script.messages, QStringList());
    QCOMPARE(micCommands(m_sim->receivedLog()), QByteArrayList());
}

void TestMicSettings::onlyChangedBooksCommittedInOrder()
{
    auto form = makeForm();
    DialogScript script;
    QByteArray expectedContacts;
    script.on<OvM35SettingDialog>([&](OvM35SettingDialog &d) {
        [&] {
            click(*d.callList(), 201);  // off
            click(*d.callList(), 401);  // on
            click(*d.regionList(), 3);  // on
            click(*d.monitorList(), 8);  // a player terminal on
            // The tokens of the checked rows in table order, then the contact the table cannot list.
            QByteArrayList tokens;
            for (const MicPickList::Row &r : d.callList()->checkedRows())
                tokens << d.callList()->table()->item(rowOf(*d.callList(), r.id), 2)->text().toUtf8() + "_"
                        + QByteArray::number(r.id);
            // The contact the table cannot list is appended last, as compose does, so the
            // committed Contacts must equal this text.
            tokens << "IP_1";
            expectedContacts = tokens.join(' ');
            d.slot_ok_clicked();
        }();
        return d.result();
    });
    openSettings(*form, 101);
    QCOMPARE(script.messages, QStringList());
    const QByteArray log = m_sim->receivedLog();
    // Only the three changed books are sent, in this order; the transfer book and plans were
    // untouched and send nothing. The region book goes as M35BroadBook.
    QCOMPARE(micCommands(log), QByteArrayList({"M35CallBook", "M35MonitorBook", "M35BroadBook"}));
    QCOMPARE(member(log, "Contacts"), expectedContacts);
    QVERIFY(!expectedContacts.contains("_201"));
    // Stations by their type text, amplifiers and player terminals as "IpAmp".
    QCOMPARE(member(log, "Monitor"), QByteArray("Mic26_201 IpAmp_3 IpAmp_8"));
    QCOMPARE(member(log, "RegionId"), QByteArray("1 2 3"));
    // Reading the book back shows 201 removed, 401 added with type 8 and the IP contact 6:1 still
    // held.
    QCOMPARE(bookTokens(*m_list, MicBookEntry::CallBook, 101),
             QSet<QByteArray>({"3:102", "4:301", "8:401", "6:1"}));
}

void TestMicSettings::refusedCommitToldAndTheNextStillSent()
{
    auto form = makeForm();
    DialogScript script;
    script.on<OvM35SettingDialog>([&](OvM35SettingDialog &d) {
        [&] {
            // Group 3 is checked and then deleted from the server's table before OK, so the
            // transfer book names a group the server no longer has.
            click(*d.transferGroups(), 3);
            // The group goes while the dialog is open: the server refuses the transfer book.
            [&] {
                QVERIFY(m_sim->command("sql delete from callservergroup where groupId = 3").startsWith("ok"));
            }();
            QTableWidget *chosen = d.planTab()->chosenTable();
            // Moving the second chosen plan up turns the order read, "7 8", into "8 7".
            chosen->setCurrentCell(1, 0);
            d.planTab()->moveup_broad_file();
            d.slot_ok_clicked();
        }();
        return d.result();
    });
    openSettings(*form, 101);
    QCOMPARE(script.messages.size(), 1);
    QVERIFY2(script.messages.at(0).startsWith("Setting Transfer Book Error!\n服务器："),
             qPrintable(script.messages.at(0)));
    const QByteArray log = m_sim->receivedLog();
    // The refused transfer book does not stop the plan commit that follows it, and only one error
    // message is shown.
    QCOMPARE(micCommands(log), QByteArrayList({"M35CallTransfer", "M35SoundSource"}));
    QCOMPARE(member(log, "SoundSource"), QByteArray("8 7"));
    // The server kept the transfer book as it was, while the plan book now starts with 8.
    QCOMPARE(bookTokens(*m_list, MicBookEntry::TransferBook, 101), QSet<QByteArray>({"3:102", "10:1"}));
    QVERIFY(m_list->fetchBook(MicBookEntry::PlanList, 101) == 0);
    const std::vector<MicBookEntry> plans = m_list->book(MicBookEntry::PlanList);
    QCOMPARE(int(plans.size()), 2);
    QCOMPARE(plans[0].targetId, 8);
}

void TestMicSettings::unreadBookDisabledAndNeverCommitted()
{
    auto form = makeForm();
    QTRY_VERIFY(form->rowOf(101) >= 0);
    // The plan list of 102 fills the shared holder, then 101's plan fetch is refused.
    QCOMPARE(m_list->fetchBook(MicBookEntry::PlanList, 102), 0);
    QVERIFY(m_sim->command("fault refuse SqlConfig/FixSsTaskList").startsWith("ok"));
    DialogScript script;
    script.on<OvM35SettingDialog>([&](OvM35SettingDialog &d) {
        [&] {
            // The note shows and the plan tab is disabled while its page stays enabled. The chosen
            // table is empty, so 102's plans left in the shared holder are not shown as 101's.
            QWidget *page = d.bookPage(MicBookEntry::PlanList);
            QVERIFY(!d.bookNote(MicBookEntry::PlanList)->isHidden());
            QVERIFY(!d.bookNote(MicBookEntry::PlanList)->text().isEmpty());
            QVERIFY(!d.planTab()->isEnabled());
            QVERIFY(page->isEnabled());
            QCOMPARE(d.planTab()->chosenTable()->rowCount(), 0);
            QVERIFY(d.bookNote(MicBookEntry::Regions)->isHidden());
            // Region 2 starts checked, so this click unchecks it and the committed RegionId is
            // "1".
            click(*d.regionList(), 2);
            d.slot_ok_clicked();
        }();
        return d.result();
    });
    openSettings(*form, 101);
    QCOMPARE(script.messages, QStringList());
    const QByteArray log = m_sim->receivedLog();
    QCOMPARE(micCommands(log), QByteArrayList({"M35BroadBook"}));
    QCOMPARE(member(log, "RegionId"), QByteArray("1"));
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    // After the fault is cleared 101's plans still read 7 and 8, so the unread plan book was never
    // committed.
    QCOMPARE(bookTokens(*m_list, MicBookEntry::PlanList, 101), QSet<QByteArray>({"0:7", "0:8"}));
}

void TestMicSettings::unreadBooksNamedAtOpening_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("note");  // empty: hidden
    QTest::addColumn<QStringList>("redTabs");
    // The note starts with this lead, then lists each unread book by its tab name with the reason
    // in brackets, separated by "、".
    const QString lead = QStringLiteral("以下名单读取失败，本次不能修改：");
    QTest::newRow("every book read") << QString() << QString() << QStringList();
    QTest::newRow("plans refused") << "refuse SqlConfig/FixSsTaskList"
                                   << lead + QStringLiteral("预案配置（服务器拒绝了此请求）")
                                   << QStringList({"预案配置"});
    QTest::newRow("call book and regions refused")
        << "refuse SqlConfig/MicCallList,SqlConfig/FixRegionList"
        << lead + QStringLiteral("通信名单（服务器拒绝了此请求）、分区配置（服务器拒绝了此请求）")
        << QStringList({"通信名单", "分区配置"});
}

void TestMicSettings::unreadBooksNamedAtOpening()
{
    QFETCH(QString, fault);
    QFETCH(QString, note);
    QFETCH(QStringList, redTabs);
    auto form = makeForm();
    if (!fault.isEmpty())
        QVERIFY(m_sim->command("fault " + fault).startsWith("ok"));
    DialogScript script;
    QString shownNote;
    bool noteHidden = false;
    QStringList red;
    int currentTab = -1;
    script.on<OvM35SettingDialog>([&](OvM35SettingDialog &d) {
        noteHidden = d.unreadNote()->isHidden();
        shownNote = d.unreadNote()->text();
        currentTab = d.tabs()->currentIndex();
        // Tab 0's text colour is the reference, so the loop starts at 1 and collects every tab
        // drawn in another colour.
        const QColor normal = d.tabs()->tabBar()->tabTextColor(0);
        for (int i = 1; i < d.tabs()->count(); ++i) {
            if (d.tabs()->tabBar()->tabTextColor(i) != normal)
                red << d.tabs()->tabText(i);
        }
        return int(QDialog::Rejected);
    });
    openSettings(*form, 101);
    QCOMPARE(script.opened<OvM35SettingDialog>(), 1);
    QCOMPARE(script.messages, QStringList());
    // The attributes tab is the one shown, and the note stands above the tabs.
    QCOMPARE(currentTab, 0);
    // The note is hidden exactly when the expected note is empty, the "every book read" row.
    QCOMPARE(noteHidden, note.isEmpty());
    if (!note.isEmpty())
        QCOMPARE(shownNote, note);
    QCOMPARE(red, redTabs);
    QCOMPARE(micCommands(m_sim->receivedLog()), QByteArrayList());
}

void TestMicSettings::noBookOfThisMicrophoneOpensNoDialog_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    const QString error = QStringLiteral("Mic Book Read Error!\n");
    QTest::newRow("every book refused")
        << "refuse SqlConfig/MicCallList,SqlConfig/FixTransferList,SqlConfig/FixMonitorList,"
           "SqlConfig/FixSsTaskList,SqlConfig/FixRegionList"
        << error + QStringLiteral("服务器拒绝了此请求");
}

void TestMicSettings::noBookOfThisMicrophoneOpensNoDialog()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    auto form = makeForm();
    QTRY_VERIFY(form->rowOf(103) >= 0);
    // 102's call book is left in the holder first, so a refused fetch for 103 cannot pass it off
    // as 103's.
    QCOMPARE(m_list->fetchBook(MicBookEntry::CallBook, 102), 0);
    QVERIFY(!m_list->book(MicBookEntry::CallBook).empty());
    // Selected first: the details it fetches must not meet "malformed-next".
    form->table()->setCurrentCell(form->rowOf(103), 0,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTRY_VERIFY(m_list->findCopy(103)->detailsLoaded);
    m_sim->clearReceivedLog();
    QVERIFY(m_sim->command("fault " + fault).startsWith("ok"));
    DialogScript script;
    form->settingsButton()->click();
    // With all five books refused, no dialog opens; one message replaces it and nothing is sent.
    QCOMPARE(script.opened<OvM35SettingDialog>(), 0);
    QCOMPARE(script.messages, QStringList({message}));
    QCOMPARE(micCommands(m_sim->receivedLog()), QByteArrayList());
    // The page row is unchanged, since no dialog could save anything.
    QCOMPARE(form->table()->item(form->rowOf(103), 0)->text(), QStringLiteral("Teacher Office"));
}

void TestMicSettings::unreadableBookIsNotAnEarlierOne()
{
    auto form = makeForm();
    QTRY_VERIFY(form->rowOf(103) >= 0);
    // The call-book holder has 102's book from an earlier fetch.
    QCOMPARE(m_list->fetchBook(MicBookEntry::CallBook, 102), 0);
    QVERIFY(!m_list->book(MicBookEntry::CallBook).empty());
    // Selected first: the details it fetches must not meet "malformed-next".
    form->table()->setCurrentCell(form->rowOf(103), 0,
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTRY_VERIFY(m_list->findCopy(103)->detailsLoaded);
    // Answered 200 with a body that does not parse: the call book is unread,
    // neither 102's book nor an empty one.
    QVERIFY(m_sim->command("fault malformed-next").startsWith("ok"));
    DialogScript script;
    QString note;
    script.on<OvM35SettingDialog>([&](OvM35SettingDialog &d) {
        note = d.unreadNote()->isHidden() ? QString() : d.unreadNote()->text();
        return int(QDialog::Rejected);
    });
    form->settingsButton()->click();
    QCOMPARE(script.opened<OvM35SettingDialog>(), 1);
    QCOMPARE(script.messages, QStringList());
    QCOMPARE(note, QStringLiteral("以下名单读取失败，本次不能修改：通信名单（服务器应答无法解析）"));
    // The holder is emptied rather than keeping 102's entries.
    QVERIFY(m_list->book(MicBookEntry::CallBook).empty());
    // The next fetch succeeds, so the malformed answer was a single one.
    QCOMPARE(m_list->fetchBook(MicBookEntry::CallBook, 103), 0);
}

void TestMicSettings::pageRowFollowsOnlyAnAcceptedSave_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("callVol");
    // In the late case the server did store the change, so the page and the list reread show the
    // new name and volume although the operator is told the outcome is unknown.
    QTest::newRow("accepted") << QString() << QStringList() << "Staff Room" << 55;
    QTest::newRow("refused") << "refuse ModTalkTerminal"
                             << QStringList({"Setting Error!\n服务器：refused by fault injection"})
                             << "Teacher Office" << 80;
    // Taken, but answered after the answer limit: outcome unknown, the list
    // read again shows the server's row.
    QTest::newRow("answered late") << "delay 3500" << QStringList({"服务器没有及时应答，结果未知"})
                                   << "Staff Room" << 55;
}

void TestMicSettings::pageRowFollowsOnlyAnAcceptedSave()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, messages);
    QFETCH(QString, name);
    QFETCH(int, callVol);
    auto form = makeForm();
    DialogScript script;
    // Starts true so rows without a fault pass the check after the dialog.
    bool faultSet = true;
    script.on<OvM35SettingDialog>([&](OvM35SettingDialog &d) {
        // Once the books are read: the fault is the save's alone.
        if (!fault.isEmpty())
            faultSet = m_sim->command("fault " + fault).startsWith("ok");
        d.nameEdit()->setText(QStringLiteral("Staff Room"));
        d.volumeBox(OvM35SettingDialog::CallVol)->setValue(55);
        d.slot_ok_clicked();
        return d.result();
    });
    openSettings(*form, 103);
    QVERIFY(faultSet);
    QCOMPARE(script.messages, messages);
    QCOMPARE(micCommands(m_sim->receivedLog()), QByteArrayList({"ModTalkTerminal"}));
    QTableWidget *table = form->table();
    // The long timeout covers the late row, whose answer is delayed 3.5 s before the page row can
    // follow the server.
    QTRY_COMPARE_WITH_TIMEOUT(table->item(form->rowOf(103), 0)->text(), name, 20000);
    QCOMPARE(m_list->findCopy(103)->callVol, callVol);
    // What the server stored: a fresh list shows the same row.
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    QSignalSpy lists(m_list.get(), &OvMicListMgr::gotMicList);
    QCOMPARE(m_list->fetchList(), 0);
    QTRY_VERIFY(!lists.isEmpty());
    QCOMPARE(table->item(form->rowOf(103), 0)->text(), name);
    QCOMPARE(m_list->findCopy(103)->callVol, callVol);
}

void TestMicSettings::foreignOrFailedAnswersAreNotRead_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QList<int>>("owners");
    QTest::addColumn<bool>("read");
    // An answer counts as read only with result 0 and every entry owned by 101; an empty book with
    // result 0 is read. Any foreign entry or a non-zero result rejects the whole answer.
    QTest::newRow("own entries") << 0 << QList<int>({101, 101}) << true;
    QTest::newRow("empty book") << 0 << QList<int>() << true;
    QTest::newRow("another microphone's entries") << 0 << QList<int>({102}) << false;
    QTest::newRow("one foreign entry") << 0 << QList<int>({101, 102}) << false;
    QTest::newRow("refused") << 1 << QList<int>({101}) << false;
    QTest::newRow("timed out") << 3 << QList<int>() << false;
}

void TestMicSettings::foreignOrFailedAnswersAreNotRead()
{
    QFETCH(int, result);
    QFETCH(QList<int>, owners);
    QFETCH(bool, read);
    std::vector<MicBookEntry> entries;
    for (const int owner : owners)
        entries.push_back({owner, 1, 5, 3});
    const MicFetchedBook b = MicFetchedBooks::judge(MicBookEntry::CallBook, 101, result, entries);
    QCOMPARE(b.read, read);
    // A rejected answer keeps no entries at all, not the ones that were 101's.
    QCOMPARE(b.entries.size(), read ? entries.size() : size_t(0));
}

void TestMicSettings::failedSaveSentAgainOnTheNextOk()
{
    auto form = makeForm();
    QVERIFY(m_sim->command("fault refuse ModTalkTerminal").startsWith("ok"));
    DialogScript script;
    script.on<OvM35SettingDialog>([&](OvM35SettingDialog &d) {
        [&] {
            d.volumeBox(OvM35SettingDialog::CallVol)->setValue(55);
            d.slot_ok_clicked();
            QCOMPARE(script.messages, QStringList({"Setting Error!\n服务器：refused by fault injection"}));
            // The refused save leaves the dialog open with result Rejected, so a second OK can be
            // tried.
            QCOMPARE(d.result(), int(QDialog::Rejected));
            QVERIFY(m_sim->command("fault clear").startsWith("ok"));
            d.slot_ok_clicked();
        }();
        return d.result();
    });
    // Opened by double-click, so that path leads to the same dialog.
    openSettings(*form, 103, true);
    QCOMPARE(script.messages, QStringList({"Setting Error!\n服务器：refused by fault injection"}));
    const QByteArray log = m_sim->receivedLog();
    // The second OK sends the save again after the failed one, and the reread list shows callVol
    // 55 stored.
    QCOMPARE(micCommands(log), QByteArrayList({"ModTalkTerminal", "ModTalkTerminal"}));
    // A fresh list shows what the server stored.
    QCOMPARE(m_list->fetchList(), 0);
    QCOMPARE(m_list->findCopy(103)->callVol, 55);
}

void TestMicSettings::unknownPttModeSentOnlyWhenChosen()
{
    QCOMPARE(m_list->fetchList(), 0);
    std::optional<OvMic> mic = m_list->findCopy(106);
    QVERIFY(mic);
    mic->pttMode = -1;  // a row without the member
    // The books are fetched once and reused by all three dialogs below.
    const MicFetchedBooks books = MicFetchedBooks::fetch(*m_list, 106);
    m_sim->clearReceivedLog();
    {
        OvM35SettingDialog d(*mic, books, choices(), *m_list);
        QCOMPARE(d.pttBox()->currentText(), QStringLiteral("是"));
        // With nothing changed the dialog accepts and sends no packet, though the combo shows "是"
        // for the unknown mode.
        d.slot_ok_clicked();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QCOMPARE(micCommands(m_sim->receivedLog()), QByteArrayList());
    {
        OvM35SettingDialog d(*mic, books, choices(), *m_list);
        d.volumeBox(OvM35SettingDialog::BroVol)->setValue(60);
        d.slot_ok_clicked();
    }
    // A change to another field is saved without PttMode, so the unknown mode is not overwritten
    // by the default shown.
    QCOMPARE(member(m_sim->receivedLog(), "PttMode"), QByteArray("<absent>"));
    QCOMPARE(member(m_sim->receivedLog(), "BroVol"), QByteArray("60"));
    m_sim->clearReceivedLog();
    {
        OvM35SettingDialog d(*mic, books, choices(), *m_list);
        // Choosing an entry explicitly makes PttMode part of the save.
        d.pttBox()->setCurrentIndex(1);
        d.slot_ok_clicked();
    }
    QCOMPARE(member(m_sim->receivedLog(), "PttMode"), QByteArray("1"));
}

void TestMicSettings::settingsNeedTheTerminalLevel()
{
    auto form = makeForm();
    QTRY_VERIFY(form->rowOf(102) >= 0);
    // The simulator's permission levels are replaced; the probe waits until the console no longer
    // permits terminal settings.
    QVERIFY(m_sim->command("levels 1:高级设置:1:4,2:终端操作:0:5").startsWith("ok"));
    OvTermTbCtrl probe;
    QTRY_VERIFY(!probe.permitted());
    DialogScript script;
    openSettings(*form, 102);
    QCOMPARE(script.opened<OvM35SettingDialog>(), 0);
    QCOMPARE(script.messages, QStringList({"Current user does not have permission to edit!"}));
    // No transfer book fetch is logged, so books are not read when permission is refused.
    QVERIFY(!m_sim->receivedLog().contains("FixTransferList"));
}

// The server takes a book but answers after the answer limit: the
// operator reads that the outcome is unknown, not a failure, and the
// dialog opened again shows the book the server holds.
void TestMicSettings::lateBookCommitIsOutcomeUnknown()
{
    auto form = makeForm();
    DialogScript script;
    bool faultSet = false;
    script.on<OvM35SettingDialog>([&](OvM35SettingDialog &d) {
        // Once the books are read: only the commit is late.
        faultSet = m_sim->command("fault delay 3500").startsWith("ok");
        click(*d.regionList(), 3);  // on
        d.slot_ok_clicked();
        return d.result();
    });
    openSettings(*form, 101);
    QVERIFY(faultSet);
    // The late commit gives the outcome-unknown message, not an error, and only the region book
    // was sent.
    QCOMPARE(script.messages, QStringList({"服务器没有及时应答，结果未知"}));
    QCOMPARE(micCommands(m_sim->receivedLog()), QByteArrayList({"M35BroadBook"}));
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    QList<int> shown;
    script.on<OvM35SettingDialog>([&](OvM35SettingDialog &d) {
        shown = checkedIds(*d.regionList());
        return int(QDialog::Rejected);
    });
    // The server stores the delayed commit later, so the wait is up to 10 s for 101's region book
    // to hold three entries before reopening.
    QTRY_VERIFY_WITH_TIMEOUT(bookTokens(*m_list, MicBookEntry::Regions, 101).size() == 3, 10000);
    openSettings(*form, 101);
    QCOMPARE(shown, QList<int>({1, 2, 3}));
    // Reopening adds no message, so the second dialog read all its books normally.
    QCOMPARE(script.messages, QStringList({"服务器没有及时应答，结果未知"}));
}

QTEST_MAIN(TestMicSettings)
#include "tst_mic_settings.moc"
