/*
 * Tests TrayAlerts on the offscreen platform, where no system tray exists. TrayAlerts is built
 * over a window and an OverviewModel, with a callback that opens a screen and returns its widget
 * and a callback that takes status-line notes; the tests check what those callbacks receive. The
 * static tray-check hook lets a test make a tray appear later, and it is reset afterwards because
 * it outlives the test.
 */
#include "TrayAlerts.h"

#include "overview/OverviewModel.h"

#include <QSystemTrayIcon>
#include <QWidget>
#include <QtTest>

// The desktop alerts' tray side: where a click on a notification leads, and
// the one remark when the desktop has no tray (the offscreen platform has
// none).
class TestTrayAlerts : public QObject
{
    Q_OBJECT
private slots:
    void noTraySaidOnce()
    {
        // The test depends on the platform really lacking a tray.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        QWidget window;
        OverviewModel model{OverviewSources()};
        QStringList notes;
        // No screen opener is given; the note callback collects what would go to the status line.
        TrayAlerts tray(&window, model, {}, [&notes](const QString &text) { notes << text; });
        QVERIFY(!tray.available());
        // Exactly one non-empty note is given at construction.
        QCOMPARE(notes.size(), 1);
        QVERIFY(!notes.front().isEmpty());
        // Without a tray everything goes on quietly.
        tray.showState(TrayState::Alarm);
        tray.showMessage(AlertMessage());
        // Neither call adds a note: the remark is made once, not once per alert.
        QCOMPARE(notes.size(), 1);
    }

    void trayThatComesLaterIsTaken()
    {
        // A panel started after the console: no tray at first, then one.
        bool trayThere = false;
        // The injected check replaces the platform query, so flipping trayThere stands for a panel
        // that starts later.
        TrayAlerts::setTrayCheck([&trayThere] { return trayThere; });
        QWidget window;
        OverviewModel model{OverviewSources()};
        QStringList notes;
        TrayAlerts tray(&window, model, {}, [&notes](const QString &text) { notes << text; });
        QVERIFY(!tray.available());
        tray.showState(TrayState::Alarm);
        trayThere = true;
        // Availability is checked again on a timer every kRecheckMs, so a timeout of three periods
        // leaves room for a recheck to run.
        QTRY_VERIFY_WITH_TIMEOUT(tray.available(), 3 * TrayAlerts::kRecheckMs);
        // The remark in the status line goes with the missing tray.
        QCOMPARE(notes.size(), 2);
        // The second note is empty and clears the earlier remark.
        QVERIFY(notes.last().isEmpty());
        // An empty function restores the platform query for the tests that follow.
        TrayAlerts::setTrayCheck({});
    }

    void clickOpensTheMatchingPage_data()
    {
        // Rows with -1 as family cover alerts that do not belong to one family; those, like a lost
        // connection, lead to the overview.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("deviceId");
        QTest::addColumn<bool>("offlineOnly");
        QTest::addColumn<int>("screen");
        QTest::newRow("fire alarm: the interface on its page")
            << int(AlertMessage::FireAlarm) << int(DeviceFamily::FAlarm) << 701 << false
            << int(ScreenId::FAlarm);
        QTest::newRow("offline player terminals: their page")
            << int(AlertMessage::Offline) << int(DeviceFamily::Player) << 0 << true << int(ScreenId::Player);
        QTest::newRow("offline microphones: their page")
            << int(AlertMessage::Offline) << int(DeviceFamily::Mic) << 0 << true << int(ScreenId::Mic);
        QTest::newRow("offline devices of several families: the overview")
            << int(AlertMessage::Offline) << -1 << 0 << false << int(ScreenId::Overview);
        QTest::newRow("connection lost: the overview")
            << int(AlertMessage::ConnectionLost) << -1 << 0 << false << int(ScreenId::Overview);
    }
    void clickOpensTheMatchingPage()
    {
        QFETCH(int, kind);
        QFETCH(int, family);
        QFETCH(int, deviceId);
        QFETCH(bool, offlineOnly);
        QFETCH(int, screen);
        QWidget window;
        OverviewModel model{OverviewSources()};
        std::vector<ScreenId> opened;
        // The opener records each requested screen and returns no widget; the empty note callback
        // is not needed here.
        TrayAlerts tray(&window, model,
                        [&opened](ScreenId id) -> QWidget * {
                            opened.push_back(id);
                            return nullptr;
                        },
                        {});
        tray.openLastMessage();
        QVERIFY(opened.empty());  // nothing told yet: the window only comes to front
        AlertMessage message;
        message.kind = AlertMessage::Kind(kind);
        message.family = family;
        message.deviceId = deviceId;
        message.offlineOnly = offlineOnly;
        tray.showMessage(message);
        tray.openLastMessage();
        // One open request per click, for the screen that matches the last message.
        QCOMPARE(int(opened.size()), 1);
        QCOMPARE(int(opened.front()), screen);
    }
};

QTEST_MAIN(TestTrayAlerts)
#include "tst_tray_alerts.moc"
