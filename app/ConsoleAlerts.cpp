/*
 * Connects the overview model to the tray and the desktop alerts for one session. The constructor
 * builds the two and links them to each other, reloads the alert settings each time the
 * system-setting page reports a change, and marks the model disconnected on a connection loss and
 * connected again when the window reports a restored session.
 */
#include "ConsoleAlerts.h"

#include "ConsoleStatusLine.h"
#include "InfoCenterMgr.h"
#include "TrayAlerts.h"

#include "config/AlertSettings.h"
#include "overview/DesktopAlerts.h"
#include "overview/OverviewModel.h"
#include "protocol/OvNetLosssHandle.h"
#include "screens/overview/OverviewNavigation.h"
#include "screens/settings/OvSystemSettingForm.h"

#include <QTimer>

ConsoleAlerts::ConsoleAlerts(InfoCenterMgr &window, OvNetLosssHandle &loss, const QString &configPath)
{
    OverviewModel &model = OverviewModel::instance();
    InfoCenterMgr *w = &window;
    m_tray = std::make_unique<TrayAlerts>(&window, model, overviewnav::mainWindowOpener(&window),
                                          [w](const QString &text) { w->statusLine()->setNote(text); });
    m_alerts = std::make_unique<DesktopAlerts>(model, *m_tray, AlertSettings::read(configPath));
    // DesktopAlerts takes the tray when it is built, so the tray learns of the alerts only
    // afterwards; m_tray is declared first, so it is destroyed after the alerts that refer to it.
    m_tray->setAlerts(m_alerts.get());
    DesktopAlerts *alerts = m_alerts.get();
    // Without a built system-setting screen, or with one of another class, the settings stay as
    // first read.
    if (auto *settings = qobject_cast<OvSystemSettingForm *>(window.screen(ScreenId::SystemSetting))) {
        QObject::connect(settings, &OvSystemSettingForm::alertSettingsChanged, alerts,
                         [alerts, configPath] { alerts->setSettings(AlertSettings::read(configPath)); });
    }
    QObject::connect(&loss, &OvNetLosssHandle::connectionLost, &model,
                     [&model] { model.setConnected(false); });
    QObject::connect(&window, &InfoCenterMgr::sessionRestored, &model,
                     [&model] { model.setConnected(true); });
    // Once the window is up: the lists no page asked for yet.
    QTimer::singleShot(0, &model, [&model] { model.fetchMissing(); });
}

ConsoleAlerts::~ConsoleAlerts() = default;
