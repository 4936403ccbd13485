/*
 * Tests the main window's shortcuts, its remembered layout and its status line by building
 * InfoCenterMgr windows over a config file in a temporary directory. initTestCase registers plain
 * pages once in the ScreenRegistry singleton, so every window in the run builds the same pages and
 * the refetch counter is shared across tests. Each layout test changes what a window shows and
 * closes it, which writes layout.ini beside config.ini. It then reads the file back with
 * WindowLayout or LayoutFile and builds a second window to check that the values return. The
 * status-line tests drive ConsoleStatusLine either through a window or on its own, with the
 * session and silence values set by the test.
 */
#include "AppTestSupport.h"
#include "ConsoleResources.h"
#include "ConsoleStatusLine.h"
#include "InfoCenterMgr.h"
#include "TestWaits.h"
#include "WindowLayout.h"

#include "config/ConfigFile.h"
#include "framework/LayoutFile.h"
#include "framework/RowCountReporter.h"
#include "framework/TableComfort.h"
#include "screens/ScreenRegistry.h"

#include <QApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Counts calls of the Region refetch hook registered below. Tests compare it with its value before
// a key press, not with zero, because it is global for the whole run.
int regionRefetches = 0;

// Plain stand-in pages; the player page has a three-row table that reports
// its rows, the region page a table with the comforts of every list page
// and a list that F5 fetches again.
void registerPages()
{
    ScreenRegistry &registry = ScreenRegistry::instance();
    // Cleared before registering, so the registry starts from the entries made here.
    registry.clear();
    // Only Region gets a refetch hook, so F5 on Media has nothing to call; f5RefreshesTheShownPage
    // relies on this.
    registry.registerRefetch(ScreenId::Region, [](QWidget *) { ++regionRefetches; });
    // These screens cover every category the tests switch to. Player is in row 1, Media and Region
    // in row 2, UserLog in row 3 and TalkRecord in row 4.
    for (ScreenId id : {ScreenId::PlanTask, ScreenId::Player, ScreenId::Media, ScreenId::Region,
                        ScreenId::UserLog, ScreenId::TalkRecord}) {
        // The factory captures id by value, so each lambda builds the page of its own screen
        // whenever a window asks for it.
        registry.registerScreen(id, [id](const ScreenContext &) {
            auto *page = new QWidget;
            if (id == ScreenId::Player) {
                auto *table = new QTableWidget(3, 2, page);
                table->setObjectName(QStringLiteral("table"));
                // The reporter feeds the status line the shown and total counts that
                // statusLineRowsAndQueue checks, starting at 3 of 3.
                new RowCountReporter(table, page);
            }
            if (id == ScreenId::Region) {
                auto *table = new QTableWidget(3, 3, page);
                table->setObjectName(QStringLiteral("regionTable"));
                // Column 1 holds 2, 6 and 10 (2 + row * 4). A text sort in descending order would
                // put "6" first, so only a numeric sort gives the order that tableLayoutRemembered
                // expects.
                for (int row = 0; row < 3; ++row)
                    table->setItem(row, 1, new QTableWidgetItem(QString::number(2 + row * 4)));
                (new QVBoxLayout(page))->addWidget(table);
                // TableComfort is attached after the table sits in the page's layout. The table's
                // object name, regionTable, appears in the layout section that
                // tableLayoutRemembered reads.
                TableComfort::attach(table, page);
            }
            return page;
        });
    }
}

QString layoutPathIn(const QTemporaryDir &dir)
{
    // layout.ini sits in the same temporary directory as config.ini, as layoutWrittenAndReadBack
    // checks.
    return QDir(dir.path()).filePath(QStringLiteral("layout.ini"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failing QVERIFY only returns from this void helper, so the calling test carries on and
    // fails later on the file's content.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
}  // namespace

// The main window's keyboard, remembered layout and status line.
class TestComfort : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initConsoleResources();
        registerPages();
    }

    void categoryShortcuts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("screen");
        QTest::newRow("Ctrl+2 terminals") << int(Qt::Key_2) << 1 << int(ScreenId::Player);
        QTest::newRow("Ctrl+3 advanced") << int(Qt::Key_3) << 2 << int(ScreenId::Media);
        QTest::newRow("Ctrl+4 logs") << int(Qt::Key_4) << 3 << int(ScreenId::UserLog);
        QTest::newRow("Ctrl+5 records") << int(Qt::Key_5) << 4 << int(ScreenId::TalkRecord);
    }
    void categoryShortcuts()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(int, screen);
        QTemporaryDir dir;
        InfoCenterMgr window(nullptr, 0, writeConfig(dir, ""));
        window.show();
        // The window must be active for the key clicks to reach its shortcuts.
        // qWaitForWindowActive fails the test if the platform never activates it.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // With no layout file the window starts on row 0, so each data row's expected row differs
        // from the start.
        QCOMPARE(window.categoryList()->currentRow(), 0);
        QTest::keyClick(&window, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(window.categoryList()->currentRow(), row);
        QCOMPARE(window.categoryPages()->currentIndex(), row);
        // The list row, the stacked category page and the screen in the page area must all follow
        // the one shortcut.
        QCOMPARE(window.pageArea()->currentWidget(), window.screen(ScreenId(screen)));
        // Ctrl+1 goes back to the first category.
        QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(window.categoryList()->currentRow(), 0);
        // Without Ctrl the digit is no shortcut.
        QTest::keyClick(&window, Qt::Key(key));
        // Had the bare digit acted as a shortcut, the row would have moved from 0 to the data
        // row's value.
        QCOMPARE(window.categoryList()->currentRow(), 0);
    }

    void layoutWrittenAndReadBack()
    {
        QTemporaryDir dir;
        // A non-empty config lets the test check that closing leaves its bytes unchanged.
        const QByteArray config = settingsFor(8999);
        const QString configPath = writeConfig(dir, config);
        const QRect place(40, 30, 1000, 640);
        {
            InfoCenterMgr window(nullptr, 0, configPath);
            window.show();
            window.categoryList()->setCurrentRow(2);
            window.screenButton(ScreenId::Region)->click();
            // Leaving any maximised state first makes the rectangle set next the normal geometry,
            // saved with Maximised false.
            window.normalWindow();
            window.setGeometry(place);
            // close() returns true only if the window accepted the close. The layout is written on
            // closing, before the scope ends.
            QVERIFY(window.close());
        }
        // Beside config.ini, which keeps its own content.
        QCOMPARE(QFileInfo(configPath).dir().filePath(QStringLiteral("layout.ini")), layoutPathIn(dir));
        QFile configFile(configPath);
        QVERIFY(configFile.open(QIODevice::ReadOnly));
        QCOMPARE(configFile.readAll(), config);
        const WindowLayout saved = WindowLayout::load(layoutPathIn(dir));
        // Each value_or default differs from the expected value: -1 for the category, true for
        // maximised and an empty rectangle for the geometry. A missing entry therefore fails
        // instead of matching by chance.
        QCOMPARE(saved.category.value_or(-1), 2);
        QVERIFY(saved.screen == ScreenId::Region);
        QCOMPARE(saved.maximised.value_or(true), false);
        QCOMPARE(saved.geometry.value_or(QRect()), place);

        // This window is never shown. The saved category, screen and geometry are already applied
        // by its constructor.
        InfoCenterMgr again(nullptr, 0, configPath);
        QCOMPARE(again.categoryList()->currentRow(), 2);
        QCOMPARE(again.pageArea()->currentWidget(), again.screen(ScreenId::Region));
        QVERIFY(!again.isMaximisedLayout());
        QCOMPARE(again.geometry(), place);
        // savedGeometry is the normal rectangle, kept apart from the current one; the next test
        // shows why it matters when maximised.
        QCOMPARE(again.savedGeometry(), place);
    }

    void maximisedLayoutKeepsTheNormalRectangle()
    {
        QTemporaryDir dir;
        const QString configPath = writeConfig(dir, "");
        const QRect place(60, 50, 900, 600);
        // The screen is named by its button's object name, regionButton, and Category=2 is the
        // category that holds Region, so the two entries agree.
        writeFile(layoutPathIn(dir),
                  "[MainWindow]\nGeometry=60,50,900,600\nMaximised=1\nScreen=regionButton\nCategory=2\n");
        {
            // The window is maximised again; "restore" returns to the remembered place.
            InfoCenterMgr window(nullptr, 0, configPath);
            QVERIFY(window.isMaximisedLayout());
            // The window is maximised, yet it still holds 60,50,900,600 as the rectangle to
            // restore.
            QCOMPARE(window.savedGeometry(), place);
            QCOMPARE(window.pageArea()->currentWidget(), window.screen(ScreenId::Region));
            window.close();
        }
        // Closing while maximised keeps that rectangle for next time.
        const WindowLayout saved = WindowLayout::load(layoutPathIn(dir));
        // What is written on close is the remembered normal rectangle, not the size of the
        // maximised window.
        QCOMPARE(saved.geometry.value_or(QRect()), place);
        QCOMPARE(saved.maximised.value_or(false), true);
    }

    void brokenLayoutIgnored_data()
    {
        // Each row gives a layout.ini content and the category and maximised state the window must
        // end up with. Category 0 with maximised true is what a file with nothing usable yields.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("binary garbage")
            << QByteArray("\x00\xff\x13[Main\x00Window]\n=\n\xfe", 14) << 0 << true;
        QTest::newRow("values of the wrong form")
            << QByteArray("[MainWindow]\nGeometry=a,b,c,d\nMaximised=yes\nCategory=two\nScreen=nowhere\n")
            << 0 << true;
        // A width of -5, Maximised=7 and Category=9 are all rejected, so every value falls back to
        // the default.
        QTest::newRow("out of range")
            << QByteArray("[MainWindow]\nGeometry=10,10,-5,300\nMaximised=7\nCategory=9\n") << 0 << true;
        // The rectangle is well formed but lies off every screen. Maximised=0 is still honoured,
        // while the geometry must be brought back onto the primary screen.
        QTest::newRow("off every screen")
            << QByteArray("[MainWindow]\nGeometry=90000,90000,800,600\nMaximised=0\n") << 0 << false;
        // Foreign sections, unknown keys and a line without '=' do not stop Category=3 from being
        // used.
        QTest::newRow("unknown keys and sections beside a good one")
            << QByteArray("[Table.player]\nWidth0=80\n[MainWindow]\nFuture=1\nCategory=3\nno equals sign\n")
            << 3 << true;
        // The entry before any section and the header missing its ']' both yield nothing, so
        // neither Category=4 counts.
        QTest::newRow("entries before any section")
            << QByteArray("Category=4\n[MainWindow\nCategory=4\n") << 0 << true;
        // mediaButton is not a screen of category 1, so the screen is dropped while Category=1 is
        // kept.
        QTest::newRow("screen of another category")
            << QByteArray("[MainWindow]\nCategory=1\nScreen=mediaButton\n") << 1 << true;
    }
    void brokenLayoutIgnored()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, category);
        QFETCH(bool, maximised);
        QTemporaryDir dir;
        const QString configPath = writeConfig(dir, "");
        writeFile(layoutPathIn(dir), file);
        InfoCenterMgr window(nullptr, 0, configPath);
        QCOMPARE(window.categoryList()->currentRow(), category);
        QCOMPARE(window.isMaximisedLayout(), maximised);
        // Whatever the file named, some screen button is current after construction.
        QVERIFY(window.currentButton());
        // The window never lands off the desktop.
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().intersects(window.savedGeometry()));
        // Closing writes a whole file again.
        window.close();
        const WindowLayout rewritten = WindowLayout::load(layoutPathIn(dir));
        // Closing writes the values the window settled on, so the category read back is the
        // checked one, not the broken one from the file.
        QCOMPARE(rewritten.category.value_or(-1), category);
    }

    void f5RefreshesTheShownPage()
    {
        QTemporaryDir dir;
        InfoCenterMgr window(nullptr, 0, writeConfig(dir, ""));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.categoryList()->setCurrentRow(2);
        window.screenButton(ScreenId::Region)->click();
        // The counter is shared across the run, so it is taken just before the key press.
        const int before = regionRefetches;
        QTest::keyClick(&window, Qt::Key_F5);
        QCOMPARE(regionRefetches, before + 1);
        // A page without a way to fetch its list again: nothing happens.
        window.screenButton(ScreenId::Media)->click();
        QTest::keyClick(&window, Qt::Key_F5);
        QCOMPARE(regionRefetches, before + 1);
        // refreshCurrentScreen reports false when the shown page has no refetch hook, which is the
        // case F5 ran into on Media.
        QVERIFY(!window.refreshCurrentScreen());
    }

    void tableLayoutRemembered()
    {
        QTemporaryDir dir;
        const QString configPath = writeConfig(dir, "");
        // A table's section joins the screen's button name and the table's object name.
        const QString section = QStringLiteral("regionButton/regionTable");
        const auto comfortOf = [](InfoCenterMgr &window) {
            // The Region page has a single QTableView, the QTableWidget named regionTable, so
            // findChild finds it.
            return TableComfort::of(window.screen(ScreenId::Region)->findChild<QTableView *>());
        };
        {
            InfoCenterMgr window(nullptr, 0, configPath);
            window.categoryList()->setCurrentRow(2);
            window.screenButton(ScreenId::Region)->click();
            // A descending sort on column 1 is remembered when the window closes.
            comfortOf(window)->sortBy(1, TableComfort::Sort::Descending);
            QVERIFY(window.close());
        }
        LayoutFile file = LayoutFile::read(layoutPathIn(dir));
        QCOMPARE(file.value(section, QStringLiteral("SortColumn")), QStringLiteral("1"));
        QCOMPARE(file.value(section, QStringLiteral("SortOrder")), QStringLiteral("descending"));
        // Widths as a drag would have left them; the window's own entries stay.
        file.setValue(section, QStringLiteral("Widths"), QStringLiteral("120,77,90"));
        QVERIFY(file.write(layoutPathIn(dir)));

        InfoCenterMgr again(nullptr, 0, configPath);
        QCOMPARE(again.pageArea()->currentWidget(), again.screen(ScreenId::Region));
        TableComfort *comfort = comfortOf(again);
        QCOMPARE(comfort->sortColumn(), 1);
        QCOMPARE(comfort->sort(), TableComfort::Sort::Descending);
        // The middle width, 77, shows that each listed value reaches its own column.
        QCOMPARE(comfort->table()->columnWidth(1), 77);
        // Descending by number: the page's last row (10) shows first.
        QCOMPARE(comfort->table()->verticalHeader()->visualIndex(2), 0);
        // visualIndex maps a logical row to where it is shown. Row 0, holding the smallest value
        // 2, must be shown last, at position 2.
        QCOMPARE(comfort->table()->verticalHeader()->visualIndex(0), 2);
    }

    void layoutFileKeepsOtherSections()
    {
        QTemporaryDir dir;
        const QString path = layoutPathIn(dir);
        writeFile(path, "[Table.player]\nWidth0=80\n");
        WindowLayout layout;
        layout.category = 1;
        // Saving a layout with only the category set must rewrite MainWindow and keep the
        // Table.player section that was already in the file.
        QVERIFY(layout.save(path));
        const LayoutFile file = LayoutFile::read(path);
        QCOMPARE(file.value(QStringLiteral("Table.player"), QStringLiteral("Width0")), QStringLiteral("80"));
        QCOMPARE(file.value(QStringLiteral("MainWindow"), QStringLiteral("Category")), QStringLiteral("1"));
        // A value cannot break the file into a second line.
        LayoutFile f;
        // The value carries newlines and a section header. Written raw, it would read back as a
        // MainWindow/Category entry.
        f.setValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\n[MainWindow]\nCategory=4"));
        QVERIFY(f.write(path));
        QVERIFY(!LayoutFile::read(path).contains(QStringLiteral("MainWindow"), QStringLiteral("Category")));
    }

    void statusLineTellsAConfigFileNotWritten()
    {
        QTemporaryDir dir;
        // Below a plain file: a folder that cannot be made.
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        // A regular file named blocker makes blocker/gone impossible to create as a folder, so
        // every write to that path fails.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString gone = dir.filePath(QStringLiteral("blocker/gone/config.ini"));
        // The expected text joins a fixed prefix, the failing path and the cause.
        const QString shown =
            QStringLiteral("配置未保存：打开文件失败：") + gone + QStringLiteral("：文件夹无法创建");
        // A write that failed before the window existed (the login's) is shown when it opens.
        QVERIFY(!configfile::writeText(gone, "Setting", "User", QStringLiteral("op")));
        {
            InfoCenterMgr early(nullptr, 0, writeConfig(dir, ""));
            QCOMPARE(early.statusLine()->configFailureText(), shown);
        }
        // A successful write to a good config clears the remembered failure, so the next window
        // starts with no failure text.
        QVERIFY(configfile::writeText(dir.filePath(QStringLiteral("config.ini")), "Setting", "User",
                                      QStringLiteral("op")));
        InfoCenterMgr window(nullptr, 0, writeConfig(dir, ""));
        ConsoleStatusLine *status = window.statusLine();
        QCOMPARE(status->configFailureText(), QString());
        QVERIFY(!configfile::writeText(gone, "Setting", "LogLastFilePath", QStringLiteral("/x")));
        // QTRY_COMPARE retries for up to five seconds, because the status line may learn of the
        // failure only after events are processed.
        QTRY_COMPARE(status->configFailureText(), shown);
        QVERIFY(configfile::writeText(dir.filePath(QStringLiteral("config.ini")), "Setting",
                                      "LogLastFilePath", QStringLiteral("/x")));
        // A later successful write clears the shown failure again.
        QTRY_COMPARE(status->configFailureText(), QString());
    }

    void statusLineRowsAndQueue()
    {
        QTemporaryDir dir;
        InfoCenterMgr window(nullptr, 0, writeConfig(dir, ""));
        ConsoleStatusLine *status = window.statusLine();
        // The plan page reports no rows.
        QVERIFY(status->rowsText().isEmpty());
        window.categoryList()->setCurrentRow(1);
        // Row 1 shows the Player page, whose three rows all count as both shown and total.
        QCOMPARE(status->rowsText(), QStringLiteral("显示 3 / 共 3 行"));
        auto *table = window.screen(ScreenId::Player)->findChild<QTableWidget *>(QStringLiteral("table"));
        table->insertRow(3);
        // The insert updates the count without a call, but only after events run.
        QTRY_COMPARE(status->rowsText(), QStringLiteral("显示 4 / 共 4 行"));
        table->setRowHidden(0, true);
        // Hiding a row is reported by hand through update(). The shown count drops to 3 while the
        // total stays at 4.
        window.screen(ScreenId::Player)->findChild<RowCountReporter *>()->update();
        QCOMPARE(status->rowsText(), QStringLiteral("显示 3 / 共 4 行"));
        window.categoryList()->setCurrentRow(2);
        QVERIFY(status->rowsText().isEmpty());
        // Rows of a page not shown do not reach the status line.
        table->removeRow(1);
        // drainQueued runs the pending queued events, so a late report from the Player page, which
        // is no longer shown, would already have arrived.
        QVERIFY(testwaits::drainQueued());
        QVERIFY(status->rowsText().isEmpty());

        QVERIFY(status->queueText().isEmpty());
        // The first number is the running transfers and the second the waiting ones, and both
        // appear in that order.
        status->setQueue(1, 3);
        QCOMPARE(status->queueText(), QStringLiteral("文件传输：1 个进行中，3 个等待"));
        status->setQueue(0, 0);
        // With both counts at zero, the queue part disappears.
        QVERIFY(status->queueText().isEmpty());
    }

    void statusLineConnection_data()
    {
        // The state, the attempt of a reconnection (0: none set), the
        // seconds since the server last answered (negative: no session).
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("silence");
        QTest::addColumn<QString>("text");
        // Enum values are kept as int in the data table, so QFETCH needs no registered metatype.
        const int connected = int(ConsoleStatusLine::Connection::Connected);
        QTest::newRow("connected") << connected << 0 << -1
                                   << QStringLiteral("服务器 10.0.0.5:8999  用户 值班员  已连接");
        QTest::newRow("lost") << int(ConsoleStatusLine::Connection::Lost) << 0 << -1
                              << QStringLiteral("服务器 10.0.0.5:8999  用户 值班员  连接中断");
        QTest::newRow("reconnecting") << int(ConsoleStatusLine::Connection::Reconnecting) << 0 << -1
                                      << QStringLiteral("连接中断，正在重新连接…");
        QTest::newRow("third attempt") << int(ConsoleStatusLine::Connection::Reconnecting) << 3 << -1
                                       << QStringLiteral("连接中断，正在重新连接（第 3 次）…");
        QTest::newRow("keep-alives answered late")
            << connected << 0 << 44 << QStringLiteral("服务器 10.0.0.5:8999  用户 值班员  已连接");
        // At 44 seconds the text still says connected; from 45 seconds it tells how long the
        // server has not answered.
        QTest::newRow("no answer for 45 s")
            << connected << 0 << 45
            << QStringLiteral("服务器 10.0.0.5:8999  用户 值班员  服务器无应答 45 秒");
        QTest::newRow("no answer for 75 s")
            << connected << 0 << 75
            << QStringLiteral("服务器 10.0.0.5:8999  用户 值班员  服务器无应答 75 秒");
        // Once the state is Lost, the silence value no longer changes the text.
        QTest::newRow("lost, silence no longer counts")
            << int(ConsoleStatusLine::Connection::Lost) << 0 << 75
            << QStringLiteral("服务器 10.0.0.5:8999  用户 值班员  连接中断");
    }
    void statusLineConnection()
    {
        QFETCH(int, state);
        QFETCH(int, attempt);
        QFETCH(int, silence);
        ConsoleStatusLine line;
        line.setSession(QStringLiteral("10.0.0.5:8999"), QStringLiteral("值班员"));
        // The probe is a callback that returns the seconds of silence, so the test sets them
        // without waiting.
        line.setSilenceProbe([silence] { return silence; });
        // A positive attempt goes through setReconnecting, which shows its number. Reconnecting
        // with attempt 0 gives the text without a number.
        if (attempt > 0)
            line.setReconnecting(attempt);
        else
            line.setConnection(ConsoleStatusLine::Connection(state));
        // QTEST fetches the "text" column and compares it in one step.
        QTEST(line.connectionText(), "text");
    }
};

QTEST_MAIN(TestComfort)
#include "tst_comfort.moc"
