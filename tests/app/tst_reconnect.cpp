#include "AppTestSupport.h"
#include "ConsoleResources.h"
#include "ConsoleStatusLine.h"
#include "GuiLossPresenter.h"
#include "InfoCenterMgr.h"
#include "SessionReconnect.h"
#include "SimProcess.h"
#include "protocol/LoginAttempt.h"

#include "managers/terminals/OvPlayTermListMgr.h"
#include "managers/terminals/TerminalRequests.h"
#include "protocol/OvManageCenter.h"
#include "protocol/OvNetLosssHandle.h"
#include "screens/ScreenRegistry.h"
#include "screens/terminals/OvPlayerInfoForm.h"

#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {
const QString kLossText = QStringLiteral("提示|连接超时，请重新登陆!");
}

// A console whose server went away and came back on the same port: the
// operator chooses "重新连接" on the loss message, and the console logs in
// again with the same account, keeping its windows.
class TestReconnect : public QObject
{
    Q_OBJECT

    // The pieces start-up wires together, logged in to `sim`.
    struct Console
    {
        OvManageCenter centre;
        OvNetLosssHandle lossHandle{&centre};
        GuiLossPresenter presenter{lossHandle};
        // Goes after the window and its pages.
        std::unique_ptr<OvPlayTermListMgr> list;
        std::unique_ptr<InfoCenterMgr> window;
        std::unique_ptr<SessionReconnect> reconnect;
        int closeAll = 0;

        bool start(quint16 port, const QString &config, const QByteArray &password = "admin")
        {
            LoginAttempt login(centre);
            if (login.run(QStringLiteral("127.0.0.1"), port, "admin", password)
                != LoginAttempt::Result::Accepted)
                return false;
            window = std::make_unique<InfoCenterMgr>(&centre, 0, config);
            reconnect = std::make_unique<SessionReconnect>(centre, *window);
            presenter.offerReconnect([this] { return reconnect->run(); }, [this] { reconnect->markLost(); });
            // Closing every window would end the test's own windows too.
            lossHandle.setWindowCloser([this] { ++closeAll; });
            window->show();
            return true;
        }
        ~Console()
        {
            presenter.offerReconnect({}, {});
            centre.stopReceiveThread();
        }
    };

    // Answers the loss message: restarts the simulator, then presses
    // "重新连接" (or "确认" once `reconnects` is used up).
    struct LossAnswers
    {
        QStringList texts;
        QStringList statusWhenAsked;
        modal::Hook previous;
        LossAnswers(SimProcess &sim, Console &console, int reconnects)
        {
            previous = modal::setHook([&sim, &console, reconnects, this](QDialog &d) mutable {
                auto *m = qobject_cast<BaseMessageDialog *>(&d);
                if (!m)
                    return int(QDialog::Rejected);
                texts << m->title() + QStringLiteral("|") + m->text();
                if (auto *reconnect = m->findChild<QPushButton *>(QStringLiteral("reconnectButton"));
                    reconnect && reconnects > 0) {
                    statusWhenAsked << console.window->statusLine()->connectionText();
                    --reconnects;
                    if (!sim.isRunning() && !sim.restart())
                        qWarning("%s", qPrintable(sim.errorString()));
                    reconnect->click();
                    return m->result();
                }
                return int(QDialog::Accepted);
            });
        }
        ~LossAnswers() { modal::setHook(previous); }
    };

private slots:
    void initTestCase() { initConsoleResources(); }
    void cleanup() { ScreenRegistry::instance().clear(); }

    void reconnectKeepsWindowsAndRefetchesLists()
    {
        SimProcess sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        const quint16 port = sim.dbpPort();
        QTemporaryDir dir;
        Console console;
        console.list = std::make_unique<OvPlayTermListMgr>(&console.centre);
        OvPlayTermListMgr &list = *console.list;
        int refetches = 0;
        ScreenRegistry &registry = ScreenRegistry::instance();
        registry.clear();
        registry.registerScreen(ScreenId::Player,
                                [&list](const ScreenContext &) { return new OvPlayerInfoForm(list); });
        registry.registerRefetch(ScreenId::Player, [&](QWidget *) {
            ++refetches;
            list.fetchList();
        });
        QVERIFY(console.start(port, writeConfig(dir, settingsFor(port))));
        auto *page = qobject_cast<OvPlayerInfoForm *>(console.window->screen(ScreenId::Player));
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->table()->model()->rowCount() > 0, 10000);
        const int rows = page->table()->model()->rowCount();
        QVERIFY(console.window->statusLine()->connectionText().endsWith(QStringLiteral("已连接")));
        QVERIFY(console.window->statusLine()->connectionText().contains(
            QStringLiteral("127.0.0.1:%1").arg(port)));

        // Every connection text the status line shows from now on.
        QStringList seen;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const QString t = console.window->statusLine()->connectionText();
            if (seen.isEmpty() || seen.last() != t)
                seen << t;
        });
        watch.start(10);

        LossAnswers answers(sim, console, 1);
        page->tableCtrl().fill(std::vector<OvTerminal>());  // emptied, so the refill shows
        sim.stop();
        QTRY_VERIFY_WITH_TIMEOUT(answers.texts.size() == 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(console.centre.state(), ConnectionState::LoggedIn, 15000);

        QCOMPARE(answers.texts, QStringList{kLossText});
        QCOMPARE(answers.statusWhenAsked.size(), 1);
        QVERIFY(answers.statusWhenAsked.first().endsWith(QStringLiteral("连接中断")));
        QCOMPARE(sim.dbpPort(), port);
        QCOMPARE(console.closeAll, 0);
        QVERIFY(console.window->isVisible());
        QCOMPARE(refetches, 1);
        QTRY_COMPARE_WITH_TIMEOUT(page->table()->model()->rowCount(), rows, 10000);
        QVERIFY(console.window->statusLine()->connectionText().endsWith(QStringLiteral("已连接")));
        QVERIFY(seen.contains(QStringLiteral("连接中断，正在重新连接…")));
        // The same account logged in on the new server.
        const QByteArray log = sim.receivedLog();
        QVERIFY(log.contains("TalkManagerLogin"));
        QVERIFY(log.contains("\"Name\":\"admin\""));
    }

    void confirmStillClosesEverything()
    {
        SimProcess sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        registerNothing();
        Console console;
        QVERIFY(console.start(sim.dbpPort(), writeConfig(dir, settingsFor(sim.dbpPort()))));
        LossAnswers answers(sim, console, 0);
        sim.stop();
        QTRY_COMPARE_WITH_TIMEOUT(console.closeAll, 1, 10000);
        QCOMPARE(answers.texts, QStringList{kLossText});
        QCOMPARE(console.centre.state(), ConnectionState::Closed);
    }

    void failedReconnectAsksAgain()
    {
        // The server stays away: the attempt fails, the loss message comes
        // once more, and "确认" then closes everything.
        SimProcess sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        registerNothing();
        Console console;
        QVERIFY(console.start(sim.dbpPort(), writeConfig(dir, settingsFor(sim.dbpPort()))));
        int asked = 0;
        modal::Hook previous = modal::setHook([&](QDialog &d) {
            auto *m = qobject_cast<BaseMessageDialog *>(&d);
            auto *reconnect = m ? m->findChild<QPushButton *>(QStringLiteral("reconnectButton")) : nullptr;
            if (reconnect && asked++ == 0) {
                reconnect->click();  // the simulator is not restarted
                return m->result();
            }
            return int(QDialog::Accepted);
        });
        sim.stop();
        QTRY_COMPARE_WITH_TIMEOUT(console.closeAll, 1, 15000);
        modal::setHook(previous);
        QCOMPARE(asked, 2);
        QVERIFY(console.window->statusLine()->connectionText().endsWith(QStringLiteral("连接中断")));
    }

    void editWaitingWhenLostFailsAndIsNotReplayed()
    {
        // The server takes the edit but never answers it, then goes away;
        // the operator reconnects while the edit still waits.
        SimProcess sim({"--fault", "ignore IpAmpSet"});
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        registerNothing();
        Console console;
        QVERIFY(console.start(sim.dbpPort(), writeConfig(dir, settingsFor(sim.dbpPort()))));
        LossAnswers answers(sim, console, 1);
        // Runs inside the edit's wait, which turns the event loop: the loss
        // message is answered and the new login completes before the wait
        // looks at its connection again.
        bool reconnectedWhileWaiting = false;
        QTimer::singleShot(300, this, [&] {
            sim.stop();
            QTRY_COMPARE_WITH_TIMEOUT(answers.texts.size(), 1, 10000);
            QTRY_COMPARE_WITH_TIMEOUT(console.centre.state(), ConnectionState::LoggedIn, 15000);
            reconnectedWhileWaiting = true;
        });
        const int result = centreIpAmpSet(&console.centre, 1, "大厅", 40);
        QVERIFY(reconnectedWhileWaiting);
        QCOMPARE(result, 4);
        QCOMPARE(console.centre.state(), ConnectionState::LoggedIn);
        QCOMPARE(answers.texts, QStringList{kLossText});
        // The new connection carries the login, never the edit.
        const QByteArray log = sim.receivedLog();
        QVERIFY(log.contains("TalkManagerLogin"));
        QVERIFY(!log.contains("IpAmpSet"));
    }

private:
    static void registerNothing() { ScreenRegistry::instance().clear(); }
};

QTEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"
