/*
 * Drives the console's title through its real widgets: a simulated server supplies a name, an
 * InfoCenterMgr window built over the shared OvManageCenter shows it, and the system-setting page,
 * created on demand through the ScreenRegistry factory, changes it. The tests require the window
 * title, the title bar and the title stored in the config file to agree. They also require an
 * over-long stored title to be elided in a 1366 x 768 window instead of widening it, and the name
 * field to refuse characters past its limit whether typed or pasted. The registries are cleared at
 * the end of each test, since the next test reaches the same instances.
 */
#include "AppTestSupport.h"
#include "ConsoleResources.h"
#include "InfoCenterMgr.h"
#include "SimProcess.h"
#include "TitleSetting.h"

#include "framework/FrameTitleBar.h"
#include "managers/serverconfig/OvServerConfigMgr.h"
#include "protocol/OvManageCenter.h"
#include "screens/ScreenRegistry.h"
#include "screens/settings/OvSystemSettingForm.h"
#include "view/ViewRegistry.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The console's title between the server, the system-setting page, the
// main window and "config.ini".
class TestSettingsTitle : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initConsoleResources(); }
    void serverTitleAtOnceAndSavedTitleEverywhere();
    void longTitleNeverWidensTheWindow();
    void titleIsLimitedWhereItIsTyped_data();
    void titleIsLimitedWhereItIsTyped();
};

void TestSettingsTitle::serverTitleAtOnceAndSavedTitleEverywhere()
{
    // The simulated server runs as its own process; its error string explains a failed start.
    SimProcess sim;
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
    // The name is set on the server and must answer "ok 1" before the console connects, so it is
    // already there at login.
    QCOMPARE(sim.command("sql update parameter set value = '东区 广播' where name = 'System_Name'"),
             QString("ok 1"));
    OvManageCenter centre;
    ViewRegistry::create(&centre);
    centre.setServerAddress(QStringLiteral("127.0.0.1"), sim.dbpPort());
    centre.setCredentials("admin", "admin");
    centre.startReceiveThread();
    // Login completes asynchronously on the receive thread, so up to 15 s is allowed before
    // anything depends on the connection.
    QTRY_VERIFY_WITH_TIMEOUT(centre.state() == ConnectionState::LoggedIn, 15000);
    OvServerConfigMgr mgr(&centre);

    QTemporaryDir dir;
    // The stored title starts out different from the server's, so the checks below show the server
    // name replacing it.
    const QString config = writeConfig(dir, "[Setting]\nTitle=旧名称\nUser=admin\n");
    ScreenRegistry &registry = ScreenRegistry::instance();
    registry.clear();
    // The factory captures config and mgr by reference; both outlive the window, which is
    // destroyed at the end of the inner block before registry.clear() drops the factory.
    registry.registerScreen(ScreenId::SystemSetting, [&](const ScreenContext &) {
        OvSystemSettingForm::Environment env;
        env.configPath = config;
        // A no-op record endpoint callback: recording plays no part in this test.
        env.setRecordEndpoint = [](const QString &, quint16) {};
        return new OvSystemSettingForm(mgr, env);
    });
    {
        // ShownMessages records the messages the console shows in texts, so the test can require
        // that none appeared.
        ShownMessages messages;
        InfoCenterMgr window(&centre, 0, config);
        // QTRY because the server name arrives after the window is built; the stored title is
        // awaited separately, as its write may come later still.
        QTRY_COMPARE(window.windowTitle(), QStringLiteral("东区 广播"));
        QCOMPARE(window.titleBar()->title(), QStringLiteral("东区 广播"));
        QTRY_COMPARE(titlesetting::read(config), QStringLiteral("东区 广播"));

        // The page comes from the registered factory; the group is found by its title, keeping the
        // last match.
        auto *page = qobject_cast<OvSystemSettingForm *>(window.screen(ScreenId::SystemSetting));
        QVERIFY(page);
        QGroupBox *group = nullptr;
        for (QGroupBox *g : page->findChildren<QGroupBox *>()) {
            if (g->title() == QStringLiteral("修改名称"))
                group = g;
        }
        QVERIFY(group);
        // The group is checked before editing, as a user would do.
        group->setChecked(true);
        group->findChild<QLineEdit *>()->setText(QStringLiteral("西区广播站"));
        group->findChild<QPushButton *>()->click();
        // At once, without waiting for anything else.
        QCOMPARE(window.windowTitle(), QStringLiteral("西区广播站"));
        QCOMPARE(window.titleBar()->title(), QStringLiteral("西区广播站"));
        // The file is read straight after the click, so the save must happen synchronously with
        // it.
        QCOMPARE(titlesetting::read(config), QStringLiteral("西区广播站"));
        QVERIFY(messages.texts.isEmpty());
        QFile raw(config);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray text = raw.readAll();
        // The raw bytes must hold the new title in UTF-8 and still keep the unrelated User entry.
        QVERIFY(text.contains(QStringLiteral("西区广播站").toUtf8()));
        QVERIFY(text.contains("User=admin"));
        // Hidden files are listed too, so a temporary or lock file left by the save would show up
        // here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"config.ini"});
    }
    // The window is already gone; the receive thread is stopped before the view registry is reset
    // to no centre.
    centre.stopReceiveThread();
    registry.clear();
    ViewRegistry::create(nullptr);
}

void TestSettingsTitle::longTitleNeverWidensTheWindow()
{
    // A title of 105 characters, stored by an earlier console, on a
    // 1366 x 768 screen; the server has none of its own.
    const QString longTitle = QString(35, QChar(0x5E7F)) + QString(70, QLatin1Char('w'));
    QTemporaryDir dir;
    // The title goes into the Title entry as raw UTF-8 bytes.
    const QString config = writeConfig(dir, "[Setting]\nTitle=" + longTitle.toUtf8() + "\nUser=admin\n");
    // The centre is never connected, so only the stored title can be shown.
    OvManageCenter centre;
    ScreenRegistry &registry = ScreenRegistry::instance();
    registry.clear();
    // Twice, as after a restart: the stored title is shown both times.
    for (int run = 0; run < 2; ++run) {
        ShownMessages messages;
        // Each pass builds a fresh window from the same file, as a restart would.
        InfoCenterMgr window(&centre, 0, config);
        QCOMPARE(window.titleBar()->title(), longTitle);
        window.resize(1366, 768);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The minimum size hint is checked as well as the width, since a window can accept a
        // resize and still ask for more; the failure message prints the width.
        QVERIFY2(window.minimumSizeHint().width() <= 1366,
                 qPrintable(QString::number(window.minimumSizeHint().width())));
        QVERIFY2(window.width() <= 1366, qPrintable(QString::number(window.width())));
        // Cut where it is shown, whole in its tool tip.
        QVERIFY(window.titleBar()->isTitleElided());
        // U+2026 is the horizontal ellipsis, put where the shown text is cut.
        QVERIFY(window.titleBar()->titleLabel()->text().endsWith(QChar(0x2026)));
        QCOMPARE(window.titleBar()->titleLabel()->toolTip(), longTitle);
        // Every button of the title bar stays on the window.
        for (QPushButton *b : window.titleBar()->findChildren<QPushButton *>()) {
            // Hidden buttons are skipped; each visible one, mapped into window coordinates, must
            // lie wholly inside the window.
            if (b->isVisible())
                QVERIFY(window.rect().contains(QRect(b->mapTo(&window, QPoint(0, 0)), b->size())));
        }
    }
    registry.clear();
}

// The rows fit a budget of 32 in which a Latin letter counts one and each of these CJK characters
// counts two: 32 letters or 16 CJK characters fit, and one more is dropped. 31 letters plus one
// CJK character would make 33, so that character is refused whole.
void TestSettingsTitle::titleIsLimitedWhereItIsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("32 letters fit") << QString(32, 'a') << QString(32, 'a');
    QTest::newRow("33 letters") << QString(33, 'a') << QString(32, 'a');
    QTest::newRow("16 Chinese fit") << QString(16, QChar(0x4E2D)) << QString(16, QChar(0x4E2D));
    QTest::newRow("17 Chinese") << QString(17, QChar(0x4E2D)) << QString(16, QChar(0x4E2D));
    QTest::newRow("mixed, a Chinese one past the end")
        << QString(31, 'a') + QString(QChar(0x4E2D)) << QString(31, 'a');
}

void TestSettingsTitle::titleIsLimitedWhereItIsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // The centre is never connected; the form only needs a manager to exist.
    OvManageCenter centre;
    OvServerConfigMgr mgr(&centre);
    QTemporaryDir dir;
    OvSystemSettingForm::Environment env;
    // An empty config file gives the form a real path to save to.
    env.configPath = writeConfig(dir, "");
    env.setRecordEndpoint = [](const QString &, quint16) {};
    ShownMessages messages;
    OvSystemSettingForm form(mgr, env);
    QLineEdit *name = nullptr;
    // The group is found by its title and checked, and its line edit becomes the target of the
    // input.
    for (QGroupBox *g : form.findChildren<QGroupBox *>()) {
        if (g->title() == QStringLiteral("修改名称")) {
            g->setChecked(true);
            name = g->findChild<QLineEdit *>();
        }
    }
    QVERIFY(name);
    name->clear();
    name->setFocus();
    // Typed one character after another, then pasted whole.
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(name->text(), kept);
    name->clear();
    // Pasting the whole text in one step must be cut to the same prefix that typing it gives.
    QApplication::clipboard()->setText(typed);
    name->paste();
    QCOMPARE(name->text(), kept);
}

QTEST_MAIN(TestSettingsTitle)
#include "tst_settings_title.moc"
