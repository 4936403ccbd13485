/*
 * Runs the console against a simulator process (SimProcess) to check what happens when the
 * connection to the server is lost. Console wires together the manage centre, its loss handler,
 * the GUI loss presenter, the main window and a SessionKeeper the way start-up does. The loss
 * handler hands each ConnectionEnd to the keeper, which waits through growing pauses and logs in
 * again while the banner and the status line report progress. The tests stop, restart or kick the
 * simulator, move a ManualClock to release the pauses or the silence checks, and swap the modal
 * hook to answer dialogs. They then check the keeper's counters, the connection state, the texts,
 * the screen refetches and the simulator's received log.
 */
#include "AppTestSupport.h"
#include "ConsoleResources.h"
#include "ConsoleStatusLine.h"
#include "GuiLossPresenter.h"
#include "InfoCenterMgr.h"
#include "LoginDialog.h"
#include "ReconnectBanner.h"
#include "SessionKeeper.h"
#include "SimProcess.h"
#include "protocol/LoginAttempt.h"

#include "managers/serverconfig/OvServerConfigManage.h"
#include "managers/serverconfig/OvServerConfigMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "managers/terminals/TerminalRequests.h"
#include "protocol/OvLoginNetHandle.h"
#include "protocol/OvManageCenter.h"
#include "protocol/OvNetLosssHandle.h"
#include "screens/ScreenRegistry.h"
#include "screens/terminals/OvPlayerInfoForm.h"
#include "util/Clock.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

// A console whose server went away: it keeps every window, shows the banner
// and logs in again by itself, with growing pauses, as soon as the server
// is back (the simulator restarted on the same port).
class TestReconnect : public QObject
{
    Q_OBJECT

    // The pieces start-up wires together, logged in to `sim`.
    struct Console
    {
        // The centre is declared first so that the loss handler and the presenter can be built on
        // it, and it is destroyed last.
        OvManageCenter centre;
        OvNetLosssHandle lossHandle{&centre};
        GuiLossPresenter presenter{lossHandle};
        // Goes after the window and its pages.
        std::unique_ptr<OvPlayTermListMgr> list;
        std::unique_ptr<InfoCenterMgr> window;
        // The keeper holds a reference to the window. Declared after it, the keeper is destroyed
        // before the window.
        std::unique_ptr<SessionKeeper> keeper;
        QString config;
        // ended counts calls to the program ender, and closeAll counts calls to the window closer;
        // these calls would otherwise end the program or close its windows.
        int ended = 0;
        int closeAll = 0;

        // Returns false and leaves window and keeper null when the login is not Accepted.
        bool start(quint16 port, const QString &configPath, const QByteArray &password = "admin")
        {
            config = configPath;
            LoginAttempt login(centre);
            if (login.run(QStringLiteral("127.0.0.1"), port, "admin", password)
                != LoginAttempt::Result::Accepted)
                return false;
            // The window is created only after a successful login and reads the same config the
            // keeper uses.
            window = std::make_unique<InfoCenterMgr>(&centre, 0, config);
            keeper = std::make_unique<SessionKeeper>(centre, *window, config);
            keeper->setProgramEnder([this] { ++ended; });
            // The taker dereferences keeper, so it is installed only after the keeper exists.
            lossHandle.setLossTaker([this](ConnectionEnd end) { keeper->takeLoss(end); });
            // Closing every window would end the test's own windows too.
            lossHandle.setWindowCloser([this] { ++closeAll; });
            window->show();
            return true;
        }
        QString banner() const
        {
            // An empty string means the banner is hidden.
            return window->reconnectBanner()->isVisible() ? window->reconnectBanner()->text() : QString();
        }
        ~Console()
        {
            // The taker is cleared first, so a loss reported during teardown cannot reach a keeper
            // that is being reset. The receive thread stops last.
            lossHandle.setLossTaker({});
            keeper.reset();
            centre.stopReceiveThread();
        }
    };

private slots:
    void initTestCase() { initConsoleResources(); }
    void cleanup() { ScreenRegistry::instance().clear(); }

    void pauseGrows_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("pause");
        // The rows run 1, 2, 5, 10, then 30 seconds from the fifth attempt onward, however high
        // the attempt count goes.
        QTest::newRow("1st") << 1 << 1;
        QTest::newRow("2nd") << 2 << 2;
        QTest::newRow("3rd") << 3 << 5;
        QTest::newRow("4th") << 4 << 10;
        QTest::newRow("5th") << 5 << 30;
        QTest::newRow("6th stays at 30") << 6 << 30;
        QTest::newRow("100th stays at 30") << 100 << 30;
    }
    void pauseGrows()
    {
        QFETCH(int, attempt);
        QTEST(SessionKeeper::pauseBefore(attempt), "pause");
    }

    void reconnectsByItselfAndRefetchesLists()
    {
        SimProcess sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        const quint16 port = sim.dbpPort();
        QTemporaryDir dir;
        Console console;
        // The list is created before the registry entries because both the page factory and the
        // refetch hook hold a reference to it.
        console.list = std::make_unique<OvPlayTermListMgr>(&console.centre);
        OvPlayTermListMgr &list = *console.list;
        int refetches = 0;
        ScreenRegistry &registry = ScreenRegistry::instance();
        registry.clear();
        registry.registerScreen(ScreenId::Player,
                                [&list](const ScreenContext &) { return new OvPlayerInfoForm(list); });
        // The hook counts refetches and asks the list for a fresh copy from the server.
        registry.registerRefetch(ScreenId::Player, [&](QWidget *) {
            ++refetches;
            list.fetchList();
        });
        QVERIFY(console.start(port, writeConfig(dir, settingsFor(port))));
        auto *page = qobject_cast<OvPlayerInfoForm *>(console.window->screen(ScreenId::Player));
        QVERIFY(page);
        // Waits for the first fetch, and records its row count as the target for the refill after
        // reconnecting.
        QTRY_VERIFY_WITH_TIMEOUT(page->table()->model()->rowCount() > 0, 10000);
        const int rows = page->table()->model()->rowCount();
        ShownMessages shown;

        // The pauses are counted on a clock the test moves.
        ManualClock pauses(QDateTime::currentSecsSinceEpoch());
        // From here the keeper's pauses end only when the test advances this clock.
        console.keeper->setClock(&pauses);

        // The table is emptied so that only a new fetch can bring the rows back.
        page->tableCtrl().fill(std::vector<OvTerminal>());  // emptied, so the refill shows
        sim.stop();
        // Refused while the server is away, each attempt after a longer pause.
        // While it waits, the banner and the status line name the next attempt.
        for (int attempt = 1; attempt <= 6; ++attempt) {
            // A pause is recorded when an attempt is scheduled, before it runs, so while it waits
            // there is one more pause than there are attempts.
            QTRY_COMPARE_WITH_TIMEOUT(console.keeper->pauses().size(), attempt, 15000);
            QCOMPARE(console.keeper->attempts(), attempt - 1);
            QCOMPARE(console.banner(),
                     QStringLiteral("与服务器的连接已断开。连接中断，正在重新连接（第 %1 次）…")
                         .arg(attempt));
            QCOMPARE(console.window->statusLine()->connectionText(),
                     QStringLiteral("连接中断，正在重新连接（第 %1 次）…").arg(attempt));
            // Advancing by the recorded pause releases the attempt, which the stopped server then
            // refuses.
            pauses.advance(console.keeper->pauses().last());
            QTRY_COMPARE_WITH_TIMEOUT(console.keeper->attempts(), attempt, 15000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(console.keeper->pauses().size(), 7, 15000);
        // The recorded pauses match pauseBefore for attempts 1 to 7.
        QCOMPARE(console.keeper->pauses(), (QList<int>{1, 2, 5, 10, 30, 30, 30}));
        QCOMPARE(console.banner(),
                 QStringLiteral("与服务器的连接已断开。连接中断，正在重新连接（第 7 次）…"));
        QCOMPARE(console.window->statusLine()->connectionText(),
                 QStringLiteral("连接中断，正在重新连接（第 7 次）…"));
        QVERIFY(console.window->isVisible());
        QVERIFY(shown.texts.isEmpty());  // nothing modal

        // The keeper reconnects to the port it already knows, so the restarted simulator must
        // listen on the same one.
        QVERIFY2(sim.restart(), qPrintable(sim.errorString()));
        QCOMPARE(sim.dbpPort(), port);
        // Advancing by the seventh pause, which is 30 s, lets the seventh attempt reach the
        // restarted server.
        pauses.advance(30);
        QTRY_VERIFY_WITH_TIMEOUT(!console.keeper->reconnecting(), 30000);
        QCOMPARE(console.keeper->attempts(), 7);
        QCOMPARE(console.centre.state(), ConnectionState::LoggedIn);
        QVERIFY(!console.window->reconnectBanner()->isVisible());
        QVERIFY(console.window->statusLine()->connectionText().endsWith(QStringLiteral("已连接")));
        // Exactly one refetch, for the one screen that was built and registered a refetch hook.
        QCOMPARE(refetches, 1);
        QTRY_COMPARE_WITH_TIMEOUT(page->table()->model()->rowCount(), rows, 10000);
        QCOMPARE(console.closeAll, 0);
        QCOMPARE(console.ended, 0);
        QVERIFY(shown.texts.isEmpty());
        const QByteArray log = sim.receivedLog();
        QVERIFY(log.contains("\"Name\":\"admin\""));
    }

    void newPasswordIsUsedAfterItsChange()
    {
        SimProcess sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        ScreenRegistry::instance().clear();
        Console console;
        QVERIFY(console.start(sim.dbpPort(), writeConfig(dir, settingsFor(sim.dbpPort()))));
        OvServerConfigMgr settings(&console.centre);
        // The admin password is changed through the live session before the connection is dropped.
        QCOMPARE(settings.setParameter("new123", OvServerConfigManage::AdminPasswordCode), 0);
        ShownMessages shown;
        // Clearing the log makes the later count cover only what comes after the kick.
        sim.clearReceivedLog();
        // The server stays up and keeps the new password; only the connection goes.
        QVERIFY(sim.command(QStringLiteral("kick")).startsWith("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(console.keeper->attempts() >= 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!console.keeper->reconnecting(), 15000);
        QCOMPARE(console.centre.state(), ConnectionState::LoggedIn);
        QCOMPARE(console.keeper->attempts(), 1);
        QVERIFY(shown.texts.isEmpty());  // no login dialog, no wrong-password message
        // A single login after the kick shows that the first automatic attempt already used the
        // new password.
        QCOMPARE(sim.receivedLog().count("TalkManagerLogin"), 1);
    }

    void refusedReconnectAsksForTheLogin_data()
    {
        QTest::addColumn<bool>("operatorLogsIn");
        QTest::newRow("operator logs in again") << true;
        QTest::newRow("operator cancels") << false;
    }
    void refusedReconnectAsksForTheLogin()
    {
        QFETCH(bool, operatorLogsIn);
        SimProcess sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        ScreenRegistry &registry = ScreenRegistry::instance();
        registry.clear();
        int refetches = 0;
        registry.registerScreen(ScreenId::Player, [](const ScreenContext &) { return new QWidget; });
        registry.registerRefetch(ScreenId::Player, [&](QWidget *) { ++refetches; });
        Console console;
        QVERIFY(console.start(sim.dbpPort(), writeConfig(dir, settingsFor(sim.dbpPort()))));
        // The Player screen is built now, so a successful login afterwards has a screen to
        // refetch.
        console.window->screen(ScreenId::Player);
        // The password the console holds no longer matches (changed elsewhere).
        console.centre.setCredentials("admin", "stale1");

        QStringList fields;
        QWidget *parent = nullptr;
        int loginsWhenAsked = -1;
        int dialogs = 0;
        // The hook answers each dialog in place of running it. Dialogs other than the login dialog
        // are accepted at once, and the previous hook is put back after the wait.
        modal::Hook previous = modal::setHook([&](QDialog &d) {
            auto *login = qobject_cast<LoginDialog *>(&d);
            if (!login)
                return int(QDialog::Accepted);
            ++dialogs;
            parent = login->parentWidget();
            fields = QStringList{login->serverEdit()->text(), login->portEdit()->text(),
                                 login->userEdit()->text(), login->passwordEdit()->text()};
            // The number of logins the simulator has seen when the dialog opens. One means one
            // automatic attempt was refused before the console asked.
            loginsWhenAsked = sim.receivedLog().count("TalkManagerLogin");
            if (!operatorLogsIn)
                return int(QDialog::Rejected);
            login->passwordEdit()->setText(QStringLiteral("admin"));
            // The click runs the login with the typed password, and the dialog's result becomes
            // the answer to the modal call.
            login->on_login_clicked();
            return login->result();
        });
        sim.clearReceivedLog();
        QVERIFY(sim.command(QStringLiteral("kick")).startsWith("ok"));
        QTRY_COMPARE_WITH_TIMEOUT(dialogs, 1, 15000);
        modal::setHook(previous);

        QCOMPARE(parent, console.window.get());
        // Server, port and user come prefilled, but the password field is empty.
        QCOMPARE(fields, (QStringList{"127.0.0.1", QString::number(sim.dbpPort()), "admin", ""}));
        // Refused once, then no further attempt of its own.
        QCOMPARE(loginsWhenAsked, 1);
        QCOMPARE(console.keeper->attempts(), 1);
        QVERIFY(!console.keeper->reconnecting());
        // Cancelling ends the program, and a failed session refetches nothing.
        if (operatorLogsIn) {
            QCOMPARE(console.centre.state(), ConnectionState::LoggedIn);
            QCOMPARE(console.ended, 0);
            QCOMPARE(refetches, 1);
            QVERIFY(console.window->statusLine()->connectionText().endsWith(QStringLiteral("已连接")));
        } else {
            QCOMPARE(console.ended, 1);
            QCOMPARE(refetches, 0);
        }
        QCOMPARE(console.closeAll, 0);
    }

    void quitOnTheBannerEndsTheProgram()
    {
        SimProcess sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        ScreenRegistry::instance().clear();
        Console console;
        QVERIFY(console.start(sim.dbpPort(), writeConfig(dir, settingsFor(sim.dbpPort()))));
        // The sizes are taken before the loss so the banner can be shown not to change the layout.
        const QSize size = console.window->size();
        const QRect pages = console.window->pageArea()->geometry();
        sim.stop();
        QTRY_VERIFY_WITH_TIMEOUT(console.window->reconnectBanner()->isVisible(), 10000);
        // It floats: the window and its page area keep their size.
        QCOMPARE(console.window->size(), size);
        QCOMPARE(console.window->pageArea()->geometry(), pages);
        // Quit goes through the program ender and also stops the reconnecting.
        console.window->reconnectBanner()->quitButton()->click();
        QCOMPARE(console.ended, 1);
        QVERIFY(!console.keeper->reconnecting());
    }

    void silentServerIsShownThenEndsAsATimeOut()
    {
        // The server takes keep-alives but never answers them.
        SimProcess sim({"--fault", "no-keepalive"});
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        ScreenRegistry::instance().clear();
        Console console;
        QVERIFY(console.start(sim.dbpPort(), writeConfig(dir, settingsFor(sim.dbpPort()))));
        // The last answer seen at login is where the silence is counted from.
        const qint64 loggedInAt = qint64(console.centre.loginHandle()->lastAnswer());
        QVERIFY(console.window->statusLine()->connectionText().endsWith(QStringLiteral("已连接")));
        // From here the session's seconds pass when the test says so.
        ManualClock clock(loggedInAt);
        // For as long as this guard lives, the session reads its seconds from the manual clock.
        ScopedClock scoped(&clock);
        clock.set(loggedInAt + 44);
        // checkSilence is called directly. At 44 s the status line still reads as connected.
        console.window->statusLine()->checkSilence();
        QVERIFY(console.window->statusLine()->connectionText().endsWith(QStringLiteral("已连接")));
        // At 75 s the status line reports the silence, but the session stays logged in and no
        // reconnect starts.
        clock.set(loggedInAt + 75);
        QTRY_VERIFY(
            console.window->statusLine()->connectionText().endsWith(QStringLiteral("服务器无应答 75 秒")));
        QCOMPARE(console.centre.state(), ConnectionState::LoggedIn);
        QVERIFY(!console.keeper->reconnecting());
        // The 300-s limit still ends the session, told as a time-out.
        clock.set(loggedInAt + 301);
        QTRY_VERIFY_WITH_TIMEOUT(console.keeper->reconnecting(), 10000);
        QCOMPARE(console.centre.connectionEnd(), ConnectionEnd::KeepAliveTimedOut);
        QVERIFY2(console.banner().startsWith(QStringLiteral("服务器长时间无应答，连接超时。")),
                 qPrintable(console.banner()));
    }

    void editWaitingWhenLostFailsAndIsNotReplayed()
    {
        // The server takes the edit but never answers it, then goes away and
        // comes back while the edit still waits.
        SimProcess sim({"--fault", "ignore IpAmpSet"});
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        ScreenRegistry::instance().clear();
        Console console;
        QVERIFY(console.start(sim.dbpPort(), writeConfig(dir, settingsFor(sim.dbpPort()))));
        // Runs inside the edit's wait, which turns the event loop: the loss
        // is taken and the new login completes before the wait looks at its
        // connection again.
        bool reconnectedWhileWaiting = false;
        // The timer fires while centreIpAmpSet is blocked in its wait. The loss and the new login
        // complete inside that wait.
        QTimer::singleShot(300, this, [&] {
            sim.stop();
            QTRY_VERIFY_WITH_TIMEOUT(console.keeper->reconnecting(), 10000);
            // A failed restart is only logged here, since the lambda cannot stop the test function
            // itself; reconnectedWhileWaiting then stays false and fails below.
            if (!sim.restart())
                qWarning("%s", qPrintable(sim.errorString()));
            QTRY_VERIFY_WITH_TIMEOUT(!console.keeper->reconnecting(), 15000);
            reconnectedWhileWaiting = console.centre.state() == ConnectionState::LoggedIn;
        });
        const int result = centreIpAmpSet(&console.centre, 1, "大厅", 40);
        QVERIFY(reconnectedWhileWaiting);
        QCOMPARE(result, 4);
        QCOMPARE(console.centre.state(), ConnectionState::LoggedIn);
        // The new connection carries the login, never the edit.
        const QByteArray log = sim.receivedLog();
        QVERIFY(log.contains("TalkManagerLogin"));
        // The simulator's log shows the login, but the waiting IpAmpSet was not sent again on the
        // new connection.
        QVERIFY(!log.contains("IpAmpSet"));
    }
};

QTEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"
