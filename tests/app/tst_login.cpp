/*
 * Tests LoginDialog and the automatic start of a session, using an OvManageCenter in the test
 * process and, where a server is needed, a simulator process. Each test writes its own config.ini
 * into a temporary directory and builds the dialog over it. LoginOptions carry the user and
 * password the command line would give. ShownMessages collects message boxes as "title|text"
 * strings, so tests compare what the operator is told. on_login_clicked is called directly and
 * returns once the attempt is over; timers started before it fire while it waits.
 */
#include "AppTestSupport.h"
#include "ConsoleOptions.h"
#include "ConsoleResources.h"
#include "ConsoleStartup.h"
#include "InfoCenterMgr.h"
#include "LoginDialog.h"
#include "SimProcess.h"

#include "protocol/OvManageCenter.h"
#include "protocol/OvNetLosssHandle.h"
#include "util/Clock.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initConsoleResources(); }

    void inputRules_data()
    {
        // Each row types into one field and names the text the field keeps; refused characters are
        // dropped as they are typed.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("server 10.0.0.1") << "server"
                                         << "10.0.0.1"
                                         << "10.0.0.1";
        QTest::newRow("server .255 refused") << "server"
                                             << "192.168.1.255"
                                             << "192.168.1.25";
        QTest::newRow("server .254") << "server"
                                     << "192.168.1.254"
                                     << "192.168.1.254";
        QTest::newRow("server letters") << "server"
                                        << "10.a"
                                        << "10.";
        QTest::newRow("password blank") << "password"
                                        << "ab c"
                                        << "abc";
        QTest::newRow("password punctuation") << "password"
                                              << "ab!c"
                                              << "abc";
        // Typing 21 characters keeps 20.
        QTest::newRow("password 21 characters") << "password" << QString(21, 'x') << QString(20, 'x');
        QTest::newRow("port digits only") << "port"
                                          << "89a9"
                                          << "899";
    }
    void inputRules()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QTemporaryDir dir;
        OvManageCenter centre;
        LoginDialog dialog(centre, writeConfig(dir, ""), {});
        QLineEdit *edit = field == "server" ? dialog.serverEdit()
            : field == "password"           ? dialog.passwordEdit()
                                            : dialog.portEdit();
        // Cleared first so that a prefilled value does not join the typed text.
        edit->clear();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), kept);
    }

    void fieldsFromConfigAndCommandLine()
    {
        QTemporaryDir dir;
        OvManageCenter centre;
        LoginOptions options;
        options.user = QStringLiteral("operator");
        options.password = QStringLiteral("123456");
        // Port and title come from the config; user and password come from the options.
        LoginDialog dialog(centre, writeConfig(dir, settingsFor(8999, "Title=北区广播\n")), options);
        QCOMPARE(dialog.portEdit()->text(), QStringLiteral("8999"));
        // The port is read from the config, yet its field stays hidden.
        QVERIFY(dialog.portEdit()->isHidden());
        QCOMPARE(dialog.serverEdit()->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(dialog.userEdit()->text(), QStringLiteral("operator"));
        QCOMPARE(dialog.passwordEdit()->text(), QStringLiteral("123456"));
        QCOMPARE(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("北区广播"));
    }

    void emptyFieldSendsNothing()
    {
        SimProcess sim;
        // A running simulator is required, so any request that had been sent would show in its
        // log.
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        OvManageCenter centre;
        ShownMessages shown;
        LoginDialog dialog(centre, writeConfig(dir, settingsFor(sim.dbpPort())), {});
        QVERIFY(dialog.passwordEdit()->text().isEmpty());
        // Neither the config nor the options give a password, so the click is refused before any
        // connection.
        dialog.on_login_clicked();
        QCOMPARE(shown.texts, QStringList{QStringLiteral("提示|用户名或者密码不能为空，请重新输入!")});
        // NotStarted shows that the centre never began to connect.
        QCOMPARE(centre.state(), ConnectionState::NotStarted);
        QVERIFY(sim.receivedLog().isEmpty());
    }

    void acceptedAndRefused_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("admin") << "admin"
                               << "admin" << true;
        QTest::newRow("chinese user name") << "值班员"
                                           << "888888" << true;
        QTest::newRow("wrong password") << "admin"
                                        << "wrong1" << false;
        QTest::newRow("unknown user") << "nobody"
                                      << "admin" << false;
    }
    void acceptedAndRefused()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        SimProcess sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        OvManageCenter centre;
        ShownMessages shown;
        LoginOptions options;
        options.user = user;
        options.password = password;
        LoginDialog dialog(centre, writeConfig(dir, settingsFor(sim.dbpPort())), options);
        dialog.show();
        dialog.on_login_clicked();
        QCOMPARE(dialog.succeeded(), accepted);
        // result() is Accepted after success. After a refusal it stays 0, which equals Rejected,
        // since the dialog is not closed.
        QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : 0);
        if (accepted) {
            QVERIFY(shown.texts.isEmpty());
            QCOMPARE(centre.state(), ConnectionState::LoggedIn);
        } else {
            QCOMPARE(shown.texts, QStringList{QStringLiteral("提示|用户名或者密码错误，请重新输入!")});
            QVERIFY(dialog.isVisible());
            // After a refusal the connect button is enabled again and the typed text is kept.
            QVERIFY(dialog.connectButton()->isEnabled());
            QCOMPARE(dialog.userEdit()->text(), user);
            QCOMPARE(dialog.passwordEdit()->text(), password);
        }
        // Stops any receive thread the attempt started before the centre goes out of scope.
        centre.stopReceiveThread();
    }

    void retryAfterRefusal()
    {
        SimProcess sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        OvManageCenter centre;
        ShownMessages shown;
        LoginOptions options;
        options.password = QStringLiteral("wrong1");
        LoginDialog dialog(centre, writeConfig(dir, settingsFor(sim.dbpPort())), options);
        dialog.on_login_clicked();
        QVERIFY(!dialog.succeeded());
        dialog.passwordEdit()->setText(QStringLiteral("admin"));
        dialog.on_login_clicked();
        QVERIFY(dialog.succeeded());
        // Only the refused first attempt showed a message; the accepted second one added none.
        QCOMPARE(shown.texts.size(), 1);
        centre.stopReceiveThread();
    }

    void staysResponsiveAndIgnoresSecondClick()
    {
        // The delay fault holds the answer back, so the 400 ms timer fires while the first attempt
        // still waits.
        SimProcess sim({"--fault", "delay 1500"});
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        OvManageCenter centre;
        LoginOptions options;
        options.password = QStringLiteral("admin");
        LoginDialog dialog(centre, writeConfig(dir, settingsFor(sim.dbpPort())), options);
        dialog.show();
        bool sawConnecting = false;
        // Runs while the first attempt waits: events are being processed.
        QTimer::singleShot(400, &dialog, [&] {
            sawConnecting = dialog.isConnecting() && !dialog.connectButton()->isEnabled();
            dialog.on_login_clicked();
            // A second click and Enter during the attempt must both be ignored; the simulator's
            // log then holds a single TalkManagerLogin.
            QTest::keyClick(&dialog, Qt::Key_Return);
        });
        // sawConnecting becomes true only if the timer ran during this call, which proves that
        // events were processed.
        dialog.on_login_clicked();
        QVERIFY(sawConnecting);
        QVERIFY(dialog.succeeded());
        QCOMPARE(sim.receivedLog().count("TalkManagerLogin"), 1);
        centre.stopReceiveThread();
    }

    void escapeDoesNotClose()
    {
        QTemporaryDir dir;
        OvManageCenter centre;
        LoginDialog dialog(centre, writeConfig(dir, ""), {});
        dialog.show();
        // An ordinary QDialog would be rejected by Escape; this one must stay visible.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
    }

    void connectionFailureKeepsTheDialog_data()
    {
        // How the server fails, and the cause the operator is told.
        QTest::addColumn<QString>("server");
        QTest::addColumn<QStringList>("simFaults");
        QTest::addColumn<QString>("cause");
        QTest::newRow("closed port") << "closed" << QStringList{} << "连接被拒绝";
        QTest::newRow("login never answered")
            << "sim" << QStringList{"--fault", "ignore TalkManagerLogin"} << "服务器没有应答";
    }
    void connectionFailureKeepsTheDialog()
    {
        QFETCH(QString, server);
        QFETCH(QStringList, simFaults);
        QFETCH(QString, cause);
        std::unique_ptr<SimProcess> sim;
        // The closed port is the default; the "sim" row replaces it with the port of the simulator
        // that ignores the login.
        quint16 port = closedPort();
        if (server == "sim") {
            sim = std::make_unique<SimProcess>(simFaults);
            QVERIFY2(sim->isRunning(), qPrintable(sim->errorString()));
            port = sim->dbpPort();
        }
        // The answer limit's seconds pass when the test says so.
        ManualClock clock(QDateTime::currentSecsSinceEpoch());
        // ScopedClock puts the manual clock in place while this scope lasts. The timer advances it
        // one second every 50 ms, so a wait of many seconds passes quickly.
        ScopedClock scoped(&clock);
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&clock] { clock.advance(1); });
        tick.start(50);
        QTemporaryDir dir;
        OvManageCenter centre;
        OvNetLosssHandle lossHandle(&centre);
        int closeAll = 0;
        // The window closer is replaced by a counter. A loss handled during the failed login would
        // then show as closeAll above zero.
        lossHandle.setWindowCloser([&closeAll] { ++closeAll; });
        ShownMessages shown;
        LoginOptions options;
        options.user = QStringLiteral("operator");
        options.password = QStringLiteral("secret1");
        LoginDialog dialog(centre, writeConfig(dir, settingsFor(port)), options);
        dialog.show();
        dialog.on_login_clicked();
        QVERIFY(!dialog.succeeded());
        const QString text = QStringLiteral("无法连接服务器 127.0.0.1:%1：%2").arg(port).arg(cause);
        QCOMPARE(shown.texts, QStringList{QStringLiteral("提示|") + text});
        // Back in the dialog with what was typed, ready for another try.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.serverEdit()->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(dialog.userEdit()->text(), QStringLiteral("operator"));
        QCOMPARE(dialog.passwordEdit()->text(), QStringLiteral("secret1"));
        QVERIFY(dialog.connectButton()->isEnabled());
        QVERIFY(dialog.serverEdit()->isEnabled());
        QCOMPARE(dialog.statusLabel()->text(), text);
        // No loss message closes the program behind the dialog.
        QCoreApplication::processEvents();
        QCOMPARE(closeAll, 0);
        QVERIFY(shown.texts.size() == 1);
        centre.stopReceiveThread();
    }

    void cancelGivesTheAttemptUp()
    {
        SimProcess sim({"--fault", "ignore TalkManagerLogin"});
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        OvManageCenter centre;
        ShownMessages shown;
        LoginOptions options;
        options.password = QStringLiteral("admin");
        LoginDialog dialog(centre, writeConfig(dir, settingsFor(sim.dbpPort())), options);
        dialog.show();
        bool sawConnecting = false;
        // At 300 ms the attempt is still waiting on a login the simulator never answers, so the
        // click must end only the attempt.
        QTimer::singleShot(300, &dialog, [&] {
            sawConnecting = dialog.isConnecting();
            dialog.cancelButton()->click();
        });
        dialog.on_login_clicked();
        QVERIFY(sawConnecting);
        QVERIFY(!dialog.succeeded());
        QVERIFY(!dialog.isConnecting());
        QVERIFY(dialog.isVisible());  // only the attempt was cancelled
        QVERIFY(shown.texts.isEmpty());
        // Closed shows that the centre was started and then shut, unlike NotStarted.
        QCOMPARE(centre.state(), ConnectionState::Closed);
        // Not connecting, "取消" closes the dialog as before.
        dialog.cancelButton()->click();
        QVERIFY(!dialog.isVisible());
    }

    void unusableConfigIsNamed()
    {
        QTemporaryDir dir;
        OvManageCenter centre;
        ShownMessages shown;
        LoginOptions options;
        options.password = QStringLiteral("admin");
        const QString config =
            writeConfig(dir, "[Setting]\nServerIp=127.0.0.1\nServerPort=99999\nUser=admin\n");
        LoginDialog dialog(centre, config, options);
        const QString problem =
            QStringLiteral("配置文件 %1 中的 ServerPort=99999 不是有效的端口").arg(config);
        QCOMPARE(dialog.configProblem(), problem);
        QCOMPARE(dialog.statusLabel()->text(), problem);
        // Clicking with an unusable config shows the problem and never begins to connect.
        dialog.on_login_clicked();
        QCOMPARE(shown.texts, QStringList{QStringLiteral("提示|") + problem});
        QCOMPARE(centre.state(), ConnectionState::NotStarted);
    }

    void automaticSession_data()
    {
        QTest::addColumn<QString>("password");
        // exitCode is what runSession must return; messages is what the operator must be shown.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("accepted") << "admin" << 0 << QStringList{};
        QTest::newRow("refused") << "wrong1" << 1
                                 << QStringList{QStringLiteral("提示|用户名或者密码错误，请重新输入!")};
        // Scripts rely on it: no dialog and no message, exit code 1.
        QTest::newRow("closed port") << "closed" << 1 << QStringList{};
    }
    void automaticSession()
    {
        QFETCH(QString, password);
        QFETCH(int, exitCode);
        QFETCH(QStringList, messages);
        SimProcess sim;
        QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
        QTemporaryDir dir;
        ShownMessages shown;
        // The "closed" row uses the password column as a marker, then logs in as admin against a
        // closed port.
        const bool closed = password == "closed";
        if (closed)
            password = QStringLiteral("admin");
        const QString config = writeConfig(dir, settingsFor(closed ? closedPort() : sim.dbpPort()));
        const ConsoleOptions options = ConsoleOptions::parse(
            {"console", "-serverip", "127.0.0.1", "-user", "admin", "-password", password});
        // The options parsed from these arguments must ask for an automatic login.
        QVERIFY(options.login.automatic());
        // Once the main window is up, the operator closes it.
        bool sawWindow = false;
        QTimer closer;
        // Every 50 ms, closes any visible main window, which ends a logged-in session.
        connect(&closer, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *main = qobject_cast<InfoCenterMgr *>(w); main && main->isVisible()) {
                    sawWindow = true;
                    main->close();
                }
            }
        });
        closer.start(50);
        // runSession returns when the session ends, with its exit code.
        QCOMPARE(runSession(options, config), exitCode);
        QCOMPARE(sawWindow, exitCode == 0);
        // No row may leave a login dialog visible.
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<LoginDialog *>(w) || !w->isVisible(), "a login dialog was shown");
        QCOMPARE(shown.texts, messages);
        // GetSystemTime in the simulator's log shows that the session went on to send requests
        // after logging in.
        if (exitCode == 0)
            QVERIFY(sim.receivedLog().contains("GetSystemTime"));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
