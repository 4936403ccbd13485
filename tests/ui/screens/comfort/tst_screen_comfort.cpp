// Every registered screen, built by the main window as the console builds
// it, against the simulator's sample installation: the filter field above
// each list table, Delete and Enter on a row, the status line's rows shown
// and total, the refetch after a new login (F5), and the window on a
// 1366x768 screen with that screen shown.
#include "ConsoleResources.h"
#include "ConsoleStatusLine.h"
#include "InfoCenterMgr.h"
#include "ScreenCatalog.h"
#include "SimProcess.h"

#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "framework/OvMessageBox.h"
#include "framework/OvTermTbCtrl.h"
#include "framework/StaleMark.h"
#include "framework/TableComfort.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "media/FtpWorkItem.h"
#include "media/TcpSocketClient.h"
#include "protocol/OvManageCenter.h"
#include "screens/ScreenRegistry.h"
#include "view/CaptureHolder.h"
#include "view/OvCreateViewCtrMgr.h"
#include "view/ViewRegistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

Q_DECLARE_METATYPE(ScreenId)

namespace {

const QString kNoMatch = QStringLiteral("zzq-no-such-row");

QString rowsText(int shown, int total)
{
    return QStringLiteral("显示 %1 / 共 %2 行").arg(shown).arg(total);
}

// The rows the view shows, counted on the view itself.
int shownRows(const QTableView *table)
{
    int shown = 0;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        shown += table->isRowHidden(row) ? 0 : 1;
    return shown;
}

// The row shown first (in the view's order) whose cells hold `text`; the
// first shown row for an empty text; -1 when there is none.
int rowHolding(const QTableView *table, const QString &text)
{
    const QAbstractItemModel *model = table->model();
    for (int visual = 0; visual < model->rowCount(); ++visual) {
        const int row = table->verticalHeader()->logicalIndex(visual);
        if (table->isRowHidden(row))
            continue;
        for (int column = 0; column < model->columnCount(); ++column) {
            if (model->index(row, column).data().toString().contains(text))
                return row;
        }
    }
    return -1;
}

// The tables the operator sees on a page, by object name.
std::map<QString, QTableView *> shownTables(QWidget *page)
{
    std::map<QString, QTableView *> tables;
    for (QTableView *table : page->findChildren<QTableView *>()) {
        if (table->isVisibleTo(page))
            tables[table->objectName()] = table;
    }
    return tables;
}

}  // namespace

class TestScreenComfort : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyScreen_data();
    void everyScreen();
    void f5WithAnUnreadableListSaysSo_data();
    void f5WithAnUnreadableListSaysSo();

private:
    QWidget *open(ScreenId id);
    void pointFilesAtTheSimulator();
    void pressOnRow(QWidget *page, QTableView *table, Qt::Key key, const QString &expected);

    QTemporaryDir m_dir;
    QString m_oldDir = QDir::currentPath();
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<OvManageCenter> m_centre;
    std::unique_ptr<InfoCenterMgr> m_window;
    QStringList m_dialogs;  // class and text of each dialog shown, answered "cancel"
};

void TestScreenComfort::initTestCase()
{
    initConsoleResources();
    // With the console's own look: its paddings decide the sizes.
    QFile css(QStringLiteral(":/files/talkback_center.css"));
    QVERIFY(css.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromLatin1(css.readAll()));
    // The media page keeps its transfer records and converted files in the
    // working directory.
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());

    m_sim = std::make_unique<SimProcess>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->errorString()));
    // The log pages read the sample's logs over DBP (the sample names a log
    // database this test has not started).
    QVERIFY(m_sim->command(QStringLiteral("sql delete from parameter where name = 'Talk_Log_Server'"))
                .startsWith(QLatin1String("ok")));

    // Bound as start-up binds them, then logged in.
    m_centre = std::make_unique<OvManageCenter>();
    OvCreateViewCtrMgr::instance();
    ViewRegistry &views = ViewRegistry::create(m_centre.get());
    CaptureHolder::instance().attachTo(views);
    ScreenRegistry::instance().clear();
    registerBuiltScreens(ScreenRegistry::instance());
    registerScreenRefetches(ScreenRegistry::instance());
    m_centre->setServerAddress(QStringLiteral("127.0.0.1"), m_sim->dbpPort());
    m_centre->setCredentials("admin", "admin");
    m_centre->startReceiveThread();
    QTRY_VERIFY_WITH_TIMEOUT(m_centre->state() == ConnectionState::LoggedIn, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(OvTermTbCtrl().permitted(), 10000);

    modal::setHook([this](QDialog &d) {
        QString text;
        if (auto *box = qobject_cast<BaseMessageDialog *>(&d))
            text = box->text();
        else if (auto *question = qobject_cast<OvMessageBox *>(&d))
            text = question->text();
        m_dialogs << QString::fromLatin1(d.metaObject()->className()) + QLatin1Char(' ') + text;
        return int(QDialog::Rejected);
    });

    QFile config(m_dir.filePath(QStringLiteral("config.ini")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("[Setting]\nServerIp=127.0.0.1\nServerPort=" + QByteArray::number(m_sim->dbpPort())
                 + "\nUser=admin\n");
    config.close();
    m_window = std::make_unique<InfoCenterMgr>(m_centre.get(), 0, config.fileName());
    // The media page, built with the window, asks for the media root again.
    pointFilesAtTheSimulator();
    FtpWorkItem root;
    root.kind = FtpWorkItem::GetFileRoot;
    TcpSocketClient::instance()->enqueue(root);
    m_window->show();
    m_window->setGeometry(QRect(0, 0, 1366, 768));
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestScreenComfort::cleanupTestCase()
{
    modal::setHook({});
    qApp->setStyleSheet(QString());
    if (m_centre)
        m_centre->stopReceiveThread();
    m_window.reset();
    ViewRegistry::create(nullptr);
    m_centre.reset();
    m_sim.reset();
    QDir::setCurrent(m_oldDir);
}

// The pages point the file channel at the server's usual file port; the
// simulator serves its files on a port of its own.
void TestScreenComfort::pointFilesAtTheSimulator()
{
    if (TcpSocketClient *worker = TcpSocketClient::existingInstance())
        worker->setServer(QStringLiteral("127.0.0.1"), m_sim->mediaPort());
}

// As the operator opens it: its category, then its button.
QWidget *TestScreenComfort::open(ScreenId id)
{
    const catalog::ScreenButton &button = catalog::button(id);
    m_window->categoryList()->setCurrentRow(button.category);
    if (m_window->currentButton() != m_window->screenButton(id))
        m_window->screenButton(id)->click();
    pointFilesAtTheSimulator();
    return m_window->screen(id);
}

// Delete or Enter on the table's current row presses `expected` (an object
// name; none: no button) and no other button of the page.
void TestScreenComfort::pressOnRow(QWidget *page, QTableView *table, Qt::Key key, const QString &expected)
{
    std::vector<std::pair<QAbstractButton *, std::unique_ptr<QSignalSpy>>> spies;
    QAbstractButton *wanted = nullptr;
    for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
        spies.emplace_back(button, std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
        if (!expected.isEmpty() && button->objectName() == expected && button->isVisibleTo(page))
            wanted = button;
    }
    QVERIFY2(expected.isEmpty() || wanted, qPrintable(expected + QStringLiteral(" not on the page")));
    table->setFocus();
    QVERIFY(table->hasFocus());
    QTest::keyClick(table, key);
    for (const auto &spy : spies) {
        const int clicks = spy.second->count();
        QVERIFY2(clicks == (spy.first == wanted ? 1 : 0),
                 qPrintable(QStringLiteral("%1 clicked %2 times").arg(spy.first->objectName()).arg(clicks)));
    }
}

void TestScreenComfort::everyScreen_data()
{
    QTest::addColumn<ScreenId>("id");
    // The list tables, main list first, each with its filter field; none
    // for a page without a list.
    QTest::addColumn<QStringList>("lists");
    // Tables the page shows that are not checked here.
    QTest::addColumn<QStringList>("others");
    // The buttons Delete and Enter press (object names; none: no button).
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("edit");
    // A text of the row the keys are tried on (empty: the first row).
    QTest::addColumn<QString>("rowText");
    // Whether the page asks the server (over DBP) for its list again.
    QTest::addColumn<bool>("asks");

    const QStringList none;
    QTest::newRow("player") << ScreenId::Player << QStringList{"fTerListViewWidget"} << none << "fDelTerBtn"
                            << "fSetTerNameBtn"
                            << "" << true;
    QTest::newRow("mic") << ScreenId::Mic << QStringList{"fMicTableWidget"} << none << "fDelMicBtn"
                         << "fSetMicBtn"
                         << "" << true;
    QTest::newRow("tts") << ScreenId::Tts << QStringList{"fCommonTableWidget"} << none << "fDeleteBtn"
                         << "fEditBtn"
                         << "" << true;
    QTest::newRow("capture") << ScreenId::Capture << QStringList{"fCommonTableWidget"} << none << "fDeleteBtn"
                             << "fEditBtn"
                             << "" << true;
    QTest::newRow("m26") << ScreenId::M26 << QStringList{"fM26TableWidget"} << none << "fDeleteBtn"
                         << "fAttributeBtn"
                         << "" << true;
    QTest::newRow("m48") << ScreenId::M48 << QStringList{"fM48TableWidget"} << none << "fDeleteBtn"
                         << "fAttributeBtn"
                         << "" << true;
    // A mobile device has nothing to edit.
    QTest::newRow("m37") << ScreenId::M37 << QStringList{"fCommonTableWidget"} << none << "fDeleteBtn"
                         << ""
                         << "" << true;
    QTest::newRow("fire alarm") << ScreenId::FAlarm << QStringList{"fCommonTableWidget"} << none
                                << "fDeleteBtn"
                                << "fEditBtn"
                                << "" << true;
    // Enter on a file renames it (on a directory it opens it: tst_media_page);
    // the transfer queue below is no list of records. The listing comes
    // over the file channel, not DBP.
    QTest::newRow("media") << ScreenId::Media << QStringList{"mediaTable"} << QStringList{"transferTable"}
                           << "deleteButton"
                           << "renameButton"
                           << ".mp3" << false;
    QTest::newRow("groups") << ScreenId::MicGroup << QStringList{"groupTable", "memberTable"} << none
                            << "deleteBtn"
                            << "editBtn"
                            << "" << true;
    QTest::newRow("regions") << ScreenId::Region << QStringList{"regionTable", "memberTable"} << none
                             << "deleteBtn"
                             << "editBtn"
                             << "" << true;
    QTest::newRow("settings") << ScreenId::SystemSetting << none << none << ""
                              << ""
                              << "" << true;
    QTest::newRow("plan tasks") << ScreenId::PlanTask << QStringList{"taskTable"} << none << "deleteBtn"
                                << "editBtn"
                                << "" << true;
    QTest::newRow("manual tasks") << ScreenId::ManualTask << QStringList{"taskTable"} << none << "deleteBtn"
                                  << "editBtn"
                                  << "" << true;
    // The scheme panel beside the timer tasks has a filter field of its own;
    // its keys and buttons have their own tests.
    QTest::newRow("timer tasks") << ScreenId::TimerTask << QStringList{"taskTable", "schemeTable"} << none
                                 << "deleteBtn"
                                 << "editBtn"
                                 << "" << true;
    // Integration tasks are edited only by the system that made them.
    QTest::newRow("integration tasks") << ScreenId::SdkTask << QStringList{"taskTable"} << none << ""
                                       << ""
                                       << "" << true;
    // Log pages: read only.
    QTest::newRow("user log") << ScreenId::UserLog << QStringList{"fLogTable"} << none << ""
                              << ""
                              << "" << true;
    QTest::newRow("talk log") << ScreenId::TalkLog << QStringList{"fLogTable"} << none << ""
                              << ""
                              << "" << true;
    QTest::newRow("terminal log") << ScreenId::TermLog << QStringList{"fLogTable"} << none << ""
                                  << ""
                                  << "" << true;
    QTest::newRow("talk records") << ScreenId::TalkRecord << QStringList{"fLogTable"} << none << ""
                                  << ""
                                  << "" << true;
}

void TestScreenComfort::everyScreen()
{
    QFETCH(ScreenId, id);
    QFETCH(QStringList, lists);
    QFETCH(QStringList, others);
    QFETCH(QString, remove);
    QFETCH(QString, edit);
    QFETCH(QString, rowText);
    QFETCH(bool, asks);
    m_dialogs.clear();

    QWidget *page = open(id);
    QVERIFY(page);
    QCOMPARE(m_window->pageArea()->currentWidget(), page);

    // Every table shown is a list with its filter field above it, or one
    // the row names as checked elsewhere.
    const std::map<QString, QTableView *> tables = shownTables(page);
    QStringList names;
    for (const auto &entry : tables)
        names << entry.first;
    QStringList expected = lists + others;
    expected.sort();
    QCOMPARE(names, expected);
    for (const QString &name : lists) {
        QTableView *table = tables.at(name);
        TableComfort *comfort = TableComfort::of(table);
        QVERIFY2(comfort, qPrintable(name));
        QLineEdit *field = comfort->filterField();
        QCOMPARE(field->placeholderText(), QStringLiteral("筛选…"));
        QVERIFY2(field->isVisibleTo(page), qPrintable(name));
        QVERIFY2(field->mapTo(page, QPoint(0, field->height())).y() <= table->mapTo(page, QPoint()).y(),
                 qPrintable(name));
    }

    ConsoleStatusLine *status = m_window->statusLine();
    if (!lists.isEmpty()) {
        QTableView *table = tables.at(lists.first());
        TableComfort *comfort = TableComfort::of(table);
        QTRY_VERIFY_WITH_TIMEOUT(rowHolding(table, rowText) >= 0, 15000);
        comfort->applyPending();
        const int total = table->model()->rowCount();
        QCOMPARE(status->rowsText(), rowsText(total, total));

        // The status line follows what the main list's filter shows.
        QLineEdit *field = comfort->filterField();
        field->setFocus();
        QVERIFY(field->hasFocus());
        QTest::keyClicks(field, kNoMatch);
        QCOMPARE(status->rowsText(), rowsText(0, total));
        QCOMPARE(rowHolding(table, QString()), -1);
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->text(), QString());
        QCOMPARE(status->rowsText(), rowsText(total, total));
        // A text of a row's own cells keeps that row.
        const int first = rowHolding(table, rowText);
        int kept = 0;
        for (int column = 0; column < table->model()->columnCount() && kept == 0; ++column) {
            const QString cell = table->model()->index(first, column).data().toString();
            if (cell.isEmpty())
                continue;
            field->setText(cell);
            kept = shownRows(table);
        }
        QVERIFY2(kept > 0, "no cell of the row is searched");
        QVERIFY(!table->isRowHidden(first));
        QCOMPARE(status->rowsText(), rowsText(kept, total));
        field->clear();

        // A second list's filter (the members of the selected entry) is its
        // own: the status line keeps counting the main list.
        if (lists.size() > 1) {
            // A click on an entry shows its members; the first with any.
            QTableView *members = tables.at(lists.at(1));
            for (int row = 0; row < total && members->model()->rowCount() == 0; ++row) {
                const QModelIndex cellOfRow = table->model()->index(row, 0);
                table->scrollTo(cellOfRow);
                QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  table->visualRect(cellOfRow).center());
            }
            QVERIFY(members->model()->rowCount() > 0);
            TableComfort::of(members)->filterField()->setText(kNoMatch);
            QCOMPARE(shownRows(members), 0);
            QCOMPARE(status->rowsText(), rowsText(total, total));
            TableComfort::of(members)->filterField()->clear();
            QCOMPARE(shownRows(members), members->model()->rowCount());
        }

        // Delete and Enter on a selected row press the page's own buttons
        // (their questions and dialogs answered "cancel").
        const int target = rowHolding(table, rowText);
        table->clearSelection();
        table->setCurrentIndex(table->model()->index(target, 0));
        table->selectRow(target);
        pressOnRow(page, table, Qt::Key_Delete, remove);
        if (QTest::currentTestFailed())
            return;
        pressOnRow(page, table, Qt::Key_Return, edit);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_dialogs.isEmpty(), remove.isEmpty() && edit.isEmpty());
    } else {
        // A page without a list counts no rows.
        QCOMPARE(status->rowsText(), QString());
    }

    // F5 (and a new login) fetch the page's list again. A log page's
    // refresh button rests a moment after each query.
    if (auto *refresh = page->findChild<QPushButton *>(QStringLiteral("fRefreshBtn")))
        QTRY_VERIFY(refresh->isEnabled());
    m_sim->clearReceivedLog();
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    if (asks)
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim->receivedLog().isEmpty(), 10000);
    QVERIFY(m_window->refreshCurrentScreen());
    QVERIFY(ScreenRegistry::instance().refetch(id, page));

    // The window with this page fits the smallest screen it is used on.
    const QSize screen(1366, 768);
    for (const bool maximised : {true, false}) {
        maximised ? m_window->maxWindow() : m_window->normalWindow();
        const QSize least = m_window->minimumSizeHint().expandedTo(m_window->minimumSize());
        QVERIFY2(least.width() <= screen.width() && least.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
    }
    m_window->setGeometry(QRect(QPoint(0, 0), screen));
}

void TestScreenComfort::f5WithAnUnreadableListSaysSo_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("why");
    QTest::newRow("players, answer does not parse")
        << int(ScreenId::Player) << "malformed-next" << QStringLiteral("服务器应答无法解析");
    QTest::newRow("mobile devices, answer does not parse")
        << int(ScreenId::M37) << "malformed-next" << QStringLiteral("服务器应答无法解析");
    QTest::newRow("tasks, refused") << int(ScreenId::ManualTask) << "refuse SqlConfig/SoundSourceList"
                                    << QStringLiteral("服务器拒绝了此请求");
    QTest::newRow("capture boxes, refused")
        << int(ScreenId::Capture) << "refuse SqlConfig/CapList" << QStringLiteral("服务器拒绝了此请求");
}

// F5 that does not bring the list says so: the rows are the old ones.
void TestScreenComfort::f5WithAnUnreadableListSaysSo()
{
    QFETCH(int, screen);
    QFETCH(QString, fault);
    QFETCH(QString, why);
    QWidget *page = open(static_cast<ScreenId>(screen));
    QVERIFY(page);
    QTableView *table = page->findChild<QTableView *>();
    QVERIFY(table);
    QTRY_VERIFY_WITH_TIMEOUT(table->model()->rowCount() > 0, 10000);
    const int rows = table->model()->rowCount();
    m_dialogs.clear();
    QVERIFY(m_sim->command("fault " + fault).startsWith(QLatin1String("ok")));
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QVERIFY(m_sim->command(QStringLiteral("fault clear")).startsWith(QLatin1String("ok")));
    QCOMPARE(m_dialogs,
             QStringList{QStringLiteral("BaseMessageDialog 列表未刷新，表中仍是之前的数据：\n") + why});
    QCOMPARE(table->model()->rowCount(), rows);
    // The rows on screen are marked as the old ones, the tag saying why.
    QVERIFY(StaleMark::isMarked(table));
    const QLabel *tag = table->findChild<QLabel *>(QStringLiteral("staleTag"));
    QVERIFY(tag && tag->isVisibleTo(table));
    QCOMPARE(tag->text(), QStringLiteral("未刷新"));
    QCOMPARE(tag->toolTip(), QStringLiteral("列表未刷新，表中仍是之前的数据：\n") + why);
    // A list its manager takes by any way (here read directly, as an edit
    // answered late reads it) takes the mark away; the call stations' and
    // capture boxes' managers announce none, only F5 does.
    const auto listAgain = [screen]() -> int {
        switch (static_cast<ScreenId>(screen)) {
        case ScreenId::Player:
            return OvPlayTermListMgr::instance().fetchList();
        case ScreenId::M37:
            return OvM37ListMgr::instance().fetchList();
        case ScreenId::ManualTask:
            return OvSsTaskDataMgr::instance().fetchList();
        default:
            return -1;
        }
    };
    const int listed = listAgain();
    if (listed != -1) {
        QCOMPARE(listed, 0);
        QTRY_VERIFY(!StaleMark::isMarked(table));
        StaleMark::mark(page, why);
    }
    // Once the server answers again, F5 reads the list, says nothing and
    // takes the mark away.
    m_dialogs.clear();
    QTest::keyClick(m_window.get(), Qt::Key_F5);
    QCOMPARE(m_dialogs, QStringList());
    QVERIFY(!StaleMark::isMarked(table));
    QVERIFY(!table->findChild<QLabel *>(QStringLiteral("staleTag")));
}

QTEST_MAIN(TestScreenComfort)
#include "tst_screen_comfort.moc"
