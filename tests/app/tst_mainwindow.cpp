#include "AppTestSupport.h"
#include "ConsoleResources.h"
#include "InfoCenterMgr.h"
#include "ServerClock.h"
#include "TitleSetting.h"

#include "framework/FrameTitleBar.h"
#include "framework/WindowDragger.h"
#include "screens/ScreenRegistry.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QtTest>

namespace {
// Stand-ins for the screens later work builds: plain pages with a name.
void registerPages(std::initializer_list<ScreenId> ids)
{
    // The registry is a singleton shared by every test, so the previous test's screens are cleared
    // before the new set goes in.
    ScreenRegistry &registry = ScreenRegistry::instance();
    registry.clear();
    for (ScreenId id : ids) {
        // The lambda captures id by value, so each factory names its own page: an id whose int
        // value is 3 gives "page3". Every call makes a new unparented widget.
        registry.registerScreen(id, [id](const ScreenContext &) {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("page%1").arg(static_cast<int>(id)));
            return page;
        });
    }
}

// True only when all four agree: the window's current button is this screen's button, that button
// is disabled with weight 75, and the page area shows the screen's widget.
bool isCurrent(const InfoCenterMgr &w, ScreenId id)
{
    QPushButton *b = w.screenButton(id);
    return w.currentButton() == b && !b->isEnabled() && b->font().weight() == 75
        && w.pageArea()->currentWidget() == w.screen(id);
}
}  // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initConsoleResources(); }

    void navigation()
    {
        registerPages(
            {ScreenId::PlanTask, ScreenId::Player, ScreenId::Media, ScreenId::Region, ScreenId::UserLog});
        QTemporaryDir dir;
        InfoCenterMgr window(nullptr, 0, writeConfig(dir, ""));
        // There are six category rows although only five screens are registered, so rows do not
        // map one-to-one to registered screens.
        QCOMPARE(window.categoryList()->count(), 6);
        // Built with the window: the registered ones of the seven eager screens.
        QVERIFY(window.screen(ScreenId::Player) && window.screen(ScreenId::Media));
        // Region is registered but is not one of the eager screens, so it has no widget until it
        // is first opened.
        QVERIFY(!window.screen(ScreenId::Region));
        QVERIFY(isCurrent(window, ScreenId::PlanTask));

        // Changing the list row moves the stacked category pages to the same index and shows
        // Media.
        window.categoryList()->setCurrentRow(2);
        QCOMPARE(window.categoryPages()->currentIndex(), 2);
        QVERIFY(isCurrent(window, ScreenId::Media));
        // The button that was current before is enabled again and drops back to normal weight.
        QVERIFY(window.screenButton(ScreenId::PlanTask)->isEnabled());
        QCOMPARE(window.screenButton(ScreenId::PlanTask)->font().weight(), int(QFont::Normal));

        window.screenButton(ScreenId::Region)->click();
        QVERIFY(window.screen(ScreenId::Region));  // created on first use
        QVERIFY(isCurrent(window, ScreenId::Region));
        QVERIFY(window.screenButton(ScreenId::Media)->isEnabled());
        QWidget *region = window.screen(ScreenId::Region);
        window.screenButton(ScreenId::Media)->click();
        window.screenButton(ScreenId::Region)->click();
        // Pointer equality shows that the second click reuses the widget made by the first.
        QCOMPARE(window.screen(ScreenId::Region), region);  // kept, not rebuilt

        // A screen nobody built yet has no button to press.
        QVERIFY(!window.screenButton(ScreenId::Tts)->isEnabled());
        // On row 4 no button is current. Region's button stays enabled, and TalkRecord, which was
        // never registered, stays disabled.
        window.categoryList()->setCurrentRow(4);
        QCOMPARE(window.currentButton(), nullptr);
        QVERIFY(window.screenButton(ScreenId::Region)->isEnabled());
        QVERIFY(!window.screenButton(ScreenId::TalkRecord)->isEnabled());
        // Row 3 lands on UserLog with no button pressed.
        window.categoryList()->setCurrentRow(3);
        QVERIFY(isCurrent(window, ScreenId::UserLog));
    }

    void overviewIsTheFirstPage()
    {
        registerPages({ScreenId::PlanTask, ScreenId::Player, ScreenId::Media, ScreenId::Overview});
        QTemporaryDir dir;
        const QString config = writeConfig(dir, "");
        {
            InfoCenterMgr window(nullptr, 0, config);
            QVERIFY(isCurrent(window, ScreenId::Overview));
            // The category list row and the stacked category pages stay in step from the start.
            QCOMPARE(window.categoryPages()->currentIndex(), window.categoryList()->currentRow());
            // A family's page opened from the overview: its category follows.
            QCOMPARE(window.openScreen(int(ScreenId::Player)), window.screen(ScreenId::Player));
            QCOMPARE(window.categoryList()->currentRow(), 1);
            QVERIFY(isCurrent(window, ScreenId::Player));
            // Both an id that is not registered and an id out of range give nullptr and change
            // nothing.
            QCOMPARE(window.openScreen(int(ScreenId::Tts)), nullptr);
            QCOMPARE(window.openScreen(-1), nullptr);
            // Key clicks reach the window only once it is shown and active, so the test waits for
            // activation before pressing Ctrl+0.
            window.show();
            QApplication::setActiveWindow(&window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            // Ctrl+0 returns to the overview from any page.
            QTest::keyClick(&window, Qt::Key_0, Qt::ControlModifier);
            QVERIFY(isCurrent(window, ScreenId::Overview));
            window.categoryList()->setCurrentRow(2);
            QVERIFY(isCurrent(window, ScreenId::Media));
            // The window is closed here and destroyed at the end of the block, so whatever it
            // saved is in the config before `again` reads the same file.
            window.close();
        }
        // The page the operator left last wins over the overview.
        InfoCenterMgr again(nullptr, 0, config);
        QVERIFY(isCurrent(again, ScreenId::Media));
    }

    void versionAndButtons()
    {
        registerPages({});
        QTemporaryDir dir;
        InfoCenterMgr window(nullptr, 0, writeConfig(dir, ""));
        // The static text and the label built into the window must agree.
        QCOMPARE(InfoCenterMgr::versionText(), QStringLiteral("v3.8.1717"));
        auto *version = window.findChild<QLabel *>(QStringLiteral("versionLabel"));
        QVERIFY(version);
        QCOMPARE(version->text(), QStringLiteral("v3.8.1717"));
        // All four title-bar buttons share one fixed size.
        for (auto b :
             {FrameTitleBar::Minimise, FrameTitleBar::Maximise, FrameTitleBar::Restore, FrameTitleBar::Close})
            QCOMPARE(window.titleBar()->button(b)->size(), QSize(23, 25));
    }

    void maximiseAndRestore()
    {
        registerPages({});
        QTemporaryDir dir;
        InfoCenterMgr window(nullptr, 0, writeConfig(dir, ""));
        window.show();
        // Showing the window puts it in the maximised layout, which fills the primary screen's
        // available geometry.
        QVERIFY(window.isMaximisedLayout());  // even with -max 0
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(window.geometry(), available);
        QVERIFY(window.titleBar()->button(FrameTitleBar::Maximise)->isHidden());
        QVERIFY(!window.titleBar()->button(FrameTitleBar::Restore)->isHidden());
        // The saved normal geometry is narrower than the available area, so restoring has a
        // smaller size to go back to.
        QVERIFY(window.savedGeometry().width() < available.width());

        // A double-click on the title bar leaves the maximised layout and swaps which of Maximise
        // and Restore is shown.
        QTest::mouseDClick(window.titleBar(), Qt::LeftButton);
        QVERIFY(!window.isMaximisedLayout());
        QCOMPARE(window.size(), window.savedGeometry().size());
        const QRect desktop = QGuiApplication::primaryScreen()->geometry();
        // The restored window is centred on the whole desktop. For example, a 1920x1080 desktop
        // and a 1200x800 window give (360, 140).
        QCOMPARE(window.pos(),
                 QPoint((desktop.width() - window.width()) / 2, (desktop.height() - window.height()) / 2));
        QVERIFY(window.titleBar()->button(FrameTitleBar::Restore)->isHidden());

        // The Maximise button returns to the full available geometry.
        window.titleBar()->button(FrameTitleBar::Maximise)->click();
        QVERIFY(window.isMaximisedLayout());
        QCOMPARE(window.geometry(), available);
    }

    // The smallest screen the console is used on. Every page must leave the
    // window no wider or higher than it, and no button of the player page
    // may be squeezed below the width its caption needs.
    void fitsA1366x768ScreenWithThePlayerPage()
    {
        // With the console's own look: its paddings decide the widths.
        QFile css(QStringLiteral(":/files/talkback_center.css"));
        QVERIFY(css.open(QIODevice::ReadOnly));
        // The stylesheet is applied to the whole application before the window is built, because
        // its paddings change every button's sizeHint.
        qApp->setStyleSheet(QString::fromLatin1(css.readAll()));
        ScreenRegistry::instance().clear();
        registerBuiltScreens(ScreenRegistry::instance());
        QTemporaryDir dir;
        InfoCenterMgr window(nullptr, 1, writeConfig(dir, ""));
        window.categoryList()->setCurrentRow(1);
        QWidget *player = window.screen(ScreenId::Player);
        QVERIFY(player);
        QCOMPARE(window.pageArea()->currentWidget(), player);
        const QSize screen(1366, 768);
        // Both layouts must fit. expandedTo takes the larger of each dimension: a hint of 1200x700
        // and a minimum of 1300x600 give 1300x700.
        for (const bool maximised : {true, false}) {
            maximised ? window.maxWindow() : window.normalWindow();
            const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
            QVERIFY2(least.width() <= screen.width() && least.height() <= screen.height(),
                     qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
        }
        window.maxWindow();
        window.show();
        // QTRY waits because the resize and the page layouts settle through the event loop.
        window.setGeometry(QRect(QPoint(0, 0), screen));
        QTRY_COMPARE(window.size(), screen);
        QTRY_COMPARE(player->size(), window.pageArea()->size());
        const QList<QPushButton *> buttons = player->findChildren<QPushButton *>();
        // At least ten buttons are required, so an empty or half-built page cannot pass the loop
        // below without checking anything.
        QVERIFY(buttons.size() >= 10);
        for (QPushButton *b : buttons) {
            QVERIFY2(b->isVisible(), qPrintable(b->objectName()));
            QVERIFY2(b->width() >= b->sizeHint().width(),
                     qPrintable(b->objectName() + QStringLiteral(" clipped")));
            // mapTo gives the button's top-left corner in page coordinates, so its whole rectangle
            // can be tested against the page.
            const QRect onPage(b->mapTo(player, QPoint(0, 0)), b->size());
            QVERIFY2(player->rect().contains(onPage),
                     qPrintable(b->objectName() + QStringLiteral(" off the page")));
        }
        // The stylesheet is reset so later tests build with the default look.
        qApp->setStyleSheet(QString());
    }

    void dragTheWindow()
    {
        registerPages({});
        QTemporaryDir dir;
        InfoCenterMgr window(nullptr, 0, writeConfig(dir, ""));
        // Dragging is checked in the restored layout.
        window.normalWindow();
        window.show();
        const QPoint start = window.pos();
        QWidget *status = window.findChild<QWidget *>(QStringLiteral("mainStatusBar"));
        // A point 5 px inside the status bar, taken in global coordinates so that the press and
        // the move can share one origin.
        const QPoint at = status->mapToGlobal(QPoint(5, 5));
        QMouseEvent press(QEvent::MouseButtonPress, status->mapFromGlobal(at), at, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // A left press on the status bar starts the dragger.
        QApplication::sendEvent(status, &press);
        QVERIFY(window.dragger()->isDragging());
        QMouseEvent move(QEvent::MouseMove, window.mapFromGlobal(at + QPoint(-40, 25)), at + QPoint(-40, 25),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        // The move goes to the window itself, not to the status bar, and the window follows by the
        // same offset (-40, 25).
        QApplication::sendEvent(&window, &move);
        QCOMPARE(window.pos(), start + QPoint(-40, 25));
    }

    void titleFromConfigAndSaved()
    {
        registerPages({});
        QTemporaryDir dir;
        // The config holds a title and one other key, so the save can be checked to keep the rest
        // of the section.
        const QString config = writeConfig(dir, "[Setting]\nTitle=北区广播\nPasswd=secret\n");
        InfoCenterMgr window(nullptr, 0, config);
        QCOMPARE(window.windowTitle(), QStringLiteral("北区广播"));
        QCOMPARE(window.titleBar()->title(), QStringLiteral("北区广播"));

        // The slot changes the window title and also writes the new title to the config.
        window.slot_setTitleName(QStringLiteral("南区 广播"));
        QCOMPARE(window.windowTitle(), QStringLiteral("南区 广播"));
        // The space in the new title survives the round trip through the file.
        QCOMPARE(titlesetting::read(config), QStringLiteral("南区 广播"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray raw = file.readAll();
        QVERIFY2(raw.contains(QStringLiteral("南区 广播").toUtf8()),
                 raw.constData());  // UTF-8, not escaped twice
        QVERIFY(raw.contains("secret"));  // the other keys stay
        // Nothing but the file itself is left in the directory.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
    }

    void titleDefaultWritesNothing()
    {
        registerPages({});
        QTemporaryDir dir;
        const QString config = writeConfig(dir, "[Setting]\nUser=admin\n");
        InfoCenterMgr window(nullptr, 0, config);
        // With no Title key, the built-in default is shown.
        QCOMPARE(window.windowTitle(), QStringLiteral("管理中心"));
        // read returns an empty string because the default is not written back to the file.
        QCOMPARE(titlesetting::read(config), QString());
    }

    void clockFollowsServer()
    {
        QByteArray serverTime;
        qint64 elapsedMs = 0;
        ServerClock clock([&] { return serverTime; });
        // The local time is fixed at 365 days after the epoch, so the fallback date is
        // predictable.
        clock.setLocalNow([] { return QDateTime::fromSecsSinceEpoch(86400 * 365); });
        clock.setElapsed([&] { return elapsedMs; });
        clock.start();
        // Before the first tick the date is a row of dashes.
        QCOMPARE(clock.dateText(), QStringLiteral("--------"));
        clock.tick();  // no answer yet: the computer's time
        QCOMPARE(clock.dateText(), QDateTime::fromSecsSinceEpoch(86400 * 365).toString("yyyy-MM-dd"));

        // An answer whose text holds no number is read as second 0.
        serverTime = "----";  // an answer without a time counts as 0
        elapsedMs = 500;
        clock.tick();
        QCOMPARE(clock.serverSeconds(), qint64(0));
        elapsedMs = 2600;
        clock.tick();
        // The count is whole seconds only: 2.1 s after the answer at 500 ms still shows 2.
        QCOMPARE(clock.serverSeconds(), qint64(2));
        QCOMPARE(clock.timeText(), QDateTime::fromSecsSinceEpoch(2).toString("hh:mm:ss"));
    }

    void clockCountsRealTimeNotTicks_data()
    {
        // Each value is in milliseconds after start(), which is when the server's answer is read.
        QTest::addColumn<QList<int>>("tickAtMs");  // when each tick comes, after the server's answer
        QTest::addColumn<qint64>("shown");
        // The ticks at 1000, 2000 and 3000 ms end 3 s after the answer, which gives 1700000000 +
        // 3.
        QTest::newRow("ticks on time") << QList<int>{1000, 2000, 3000} << qint64(1700000003);
        // The GUI was held for 29 s: one late tick, the clock shows the true time.
        QTest::newRow("one tick after a freeze") << QList<int>{1000, 30500} << qint64(1700000030);
        // Ticks that come faster than a second (a timer catching up) add nothing.
        QTest::newRow("ticks bunched") << QList<int>{900, 950, 990, 999} << qint64(1700000000);
    }

    void clockCountsRealTimeNotTicks()
    {
        QFETCH(QList<int>, tickAtMs);
        QFETCH(qint64, shown);
        QByteArray serverTime = "1700000000";
        // Only differences from this start value count.
        qint64 elapsedMs = 12345;  // any start
        ServerClock server([&] { return serverTime; });
        server.setElapsed([&] { return elapsedMs; });
        server.start();
        QCOMPARE(server.serverSeconds(), qint64(1700000000));
        // Clearing the answer shows that later ticks count elapsed time instead of reading the
        // server again.
        serverTime.clear();  // later readings no longer matter
        for (const int at : tickAtMs) {
            // For example, 12345 + 30500 is 30.5 s after the answer, which floors to 30 and gives
            // 1700000030.
            elapsedMs = 12345 + at;
            server.tick();
        }
        QCOMPARE(server.serverSeconds(), shown);
        QCOMPARE(server.dateText() + " " + server.timeText(),
                 QDateTime::fromSecsSinceEpoch(shown).toString("yyyy-MM-dd hh:mm:ss"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
