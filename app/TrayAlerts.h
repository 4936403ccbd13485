#pragma once

#include "overview/AlertSink.h"
#include "screens/overview/OverviewNavigation.h"

#include <QObject>

#include <functional>

class DesktopAlerts;
class OverviewModel;
class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class QWidget;

// The desktop alerts in the system tray: an icon whose colour is the
// installation's state, its menu (show the console, mute the alerts for an
// hour, quit) and the notifications; a click on one brings the console to
// front on its page. Where the desktop has no tray the console says so once
// in its status line and goes on without, looking again now and then: a
// panel started after the console (as at a desktop's login) still gets
// the icon, and the remark goes.
class TrayAlerts : public QObject, public AlertSink
{
    Q_OBJECT
public:
    // `note` is told the one remark about a missing tray.
    TrayAlerts(QWidget *window, OverviewModel &model, overviewnav::Opener opener,
               std::function<void(const QString &)> note, QObject *parent = nullptr);
    ~TrayAlerts() override;

    // The alerts whose mute the menu sets (once they exist).
    void setAlerts(DesktopAlerts *alerts) { m_alerts = alerts; }
    bool available() const { return m_tray != nullptr; }

    void showState(TrayState state) override;
    void showMessage(const AlertMessage &message) override;

    // What a click on the last message does (also the tray's own click).
    void openLastMessage();

    // How often a desktop without a tray is looked at again.
    static constexpr int kRecheckMs = 5000;
    // Whether the desktop has a tray now; tests answer it themselves.
    using TrayCheck = std::function<bool()>;
    static void setTrayCheck(TrayCheck check);

private:
    void lookForTray();
    void buildTray();

    QWidget *m_window;
    OverviewModel &m_model;
    overviewnav::Opener m_open;
    DesktopAlerts *m_alerts = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_mute = nullptr;
    QTimer *m_recheck = nullptr;
    std::function<void(const QString &)> m_note;
    TrayState m_state = TrayState::Disconnected;
    AlertMessage m_last;
    bool m_hasLast = false;
};
