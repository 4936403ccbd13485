/*
 * Shows the alert state as a tray icon and tooltip and alerts as tray notifications, keeping the
 * latest state and message so a tray built later still gets them. With a tray present the
 * constructor builds it at once; otherwise it tells note once and polls every kRecheckMs until one
 * appears, then builds it and clears the remark with an empty string. A clicked notification
 * raises the window and opens the page the last message points to.
 */
#include "TrayAlerts.h"

#include "overview/DesktopAlerts.h"
#include "overview/OverviewModel.h"
#include "screens/overview/OverviewTexts.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace {
// Disconnected, and any value not listed, falls through to the disconnected icon.
QString iconOf(TrayState state)
{
    switch (state) {
    case TrayState::AllOnline:
        return QStringLiteral(":/images/tray_ok.png");
    case TrayState::SomeOffline:
        return QStringLiteral(":/images/tray_offline.png");
    case TrayState::Alarm:
        return QStringLiteral(":/images/tray_alarm.png");
    case TrayState::Disconnected:
        break;
    }
    return QStringLiteral(":/images/tray_disconnected.png");
}

QString toolTipOf(TrayState state)
{
    switch (state) {
    case TrayState::AllOnline:
        return TrayAlerts::tr("Connected, every device online");
    case TrayState::SomeOffline:
        return TrayAlerts::tr("Some devices offline");
    case TrayState::Alarm:
        return TrayAlerts::tr("Alarm");
    case TrayState::Disconnected:
        break;
    }
    return TrayAlerts::tr("Not connected to the server");
}
}  // namespace

namespace {
// A function-local static, so one check is shared by every instance; setTrayCheck replaces it
// before the next construction.
TrayAlerts::TrayCheck &trayCheck()
{
    static TrayAlerts::TrayCheck check = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    return check;
}
}  // namespace

void TrayAlerts::setTrayCheck(TrayCheck check)
{
    // An empty function restores the platform check, so trayCheck never holds an empty callable.
    trayCheck() = check ? std::move(check) : [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
}

TrayAlerts::TrayAlerts(QWidget *window, OverviewModel &model, overviewnav::Opener opener,
                       std::function<void(const QString &)> note, QObject *parent)
    : QObject(parent), m_window(window), m_model(model), m_open(std::move(opener)), m_note(std::move(note))
{
    if (trayCheck()()) {
        buildTray();
        return;
    }
    if (m_note)
        m_note(tr("The desktop has no tray: alerts are not shown"));
    // Parented to this object, so it goes with it; it runs until lookForTray finds a tray.
    m_recheck = new QTimer(this);
    m_recheck->setInterval(kRecheckMs);
    connect(m_recheck, &QTimer::timeout, this, &TrayAlerts::lookForTray);
    m_recheck->start();
}

void TrayAlerts::lookForTray()
{
    if (!trayCheck()())
        return;
    // Stopped first so the tray is built once and the timer fires no more.
    m_recheck->stop();
    buildTray();
    if (m_note)
        m_note(QString());
}

void TrayAlerts::buildTray()
{
    m_menu = new QMenu;
    QAction *show = m_menu->addAction(tr("Show console"));
    m_mute = m_menu->addAction(tr("Mute alerts for 1 hour"));
    m_mute->setCheckable(true);
    m_menu->addSeparator();
    QAction *quit = m_menu->addAction(tr("Quit"));
    connect(show, &QAction::triggered, this, [this] {
        m_window->showNormal();
        m_window->raise();
        m_window->activateWindow();
    });
    // Unchecking unmutes; with no alerts set the click only toggles the check, which aboutToShow
    // resets.
    connect(m_mute, &QAction::triggered, this, [this](bool checked) {
        if (!m_alerts)
            return;
        if (checked)
            m_alerts->muteFor(DesktopAlerts::kMuteSeconds);
        else
            m_alerts->unmute();
    });
    // The mute state lives in the alerts, not the action, so the check is set from it each time
    // the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { m_mute->setChecked(m_alerts && m_alerts->muted()); });
    connect(quit, &QAction::triggered, m_window, &QWidget::close);
    m_tray = new QSystemTrayIcon(this);
    m_tray->setContextMenu(m_menu);
    connect(m_tray, &QSystemTrayIcon::messageClicked, this, &TrayAlerts::openLastMessage);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
            m_window->showNormal();
            m_window->raise();
            m_window->activateWindow();
        }
    });
    // The state the alerts last showed, when the tray comes late.
    showState(m_state);
    m_tray->show();
}

TrayAlerts::~TrayAlerts()
{
    // The tray icon is a child of this object and goes with it; the menu was made without a parent
    // and is deleted here, still null when no tray was built.
    delete m_menu;
}

void TrayAlerts::showState(TrayState state)
{
    m_state = state;
    // Without a tray the state is still stored for buildTray to show later.
    if (!m_tray)
        return;
    m_tray->setIcon(QIcon(iconOf(state)));
    m_tray->setToolTip(toolTipOf(state));
}

void TrayAlerts::showMessage(const AlertMessage &message)
{
    m_last = message;
    m_hasLast = true;
    if (!m_tray)
        return;
    // FireAlarm shows as Critical, ConnectionRestored as Information, every other kind as Warning.
    const auto icon = message.kind == AlertMessage::FireAlarm ? QSystemTrayIcon::Critical
        : message.kind == AlertMessage::ConnectionRestored    ? QSystemTrayIcon::Information
                                                              : QSystemTrayIcon::Warning;
    m_tray->showMessage(message.title, message.text, icon);
}

void TrayAlerts::openLastMessage()
{
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    // The window comes to front even when there is nothing to open.
    if (!m_hasLast || !m_open)
        return;
    // A family outside 0 .. kDeviceFamilyCount - 1, say -1, opens the overview instead.
    if (m_last.family < 0 || m_last.family >= kDeviceFamilyCount) {
        m_open(ScreenId::Overview);
        return;
    }
    const auto family = static_cast<DeviceFamily>(m_last.family);
    // A specific device wins over the offline filter; with neither, the family's own screen opens.
    if (m_last.deviceId != 0)
        overviewnav::openDevice(m_open, family, m_last.deviceId);
    else if (m_last.offlineOnly)
        overviewnav::openOffline(m_open, m_model, family);
    else
        m_open(overviewtexts::screenOf(family));
}
