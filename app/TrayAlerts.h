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
class QWidget;

// The desktop alerts in the system tray: an icon whose colour is the
// installation's state, its menu (show the console, mute the alerts for an
// hour, quit) and the notifications; a click on one brings the console to
// front on its page. Where the desktop has no tray the console says so once
// in its status line and goes on without.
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

private:
    QWidget *m_window;
    OverviewModel &m_model;
    overviewnav::Opener m_open;
    DesktopAlerts *m_alerts = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QMenu *m_menu = nullptr;
    QAction *m_mute = nullptr;
    AlertMessage m_last;
    bool m_hasLast = false;
};
