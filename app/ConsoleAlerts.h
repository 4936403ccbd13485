#pragma once

#include <QString>

#include <memory>

class DesktopAlerts;
class InfoCenterMgr;
class OvNetLosssHandle;
class TrayAlerts;

// The session's overview and desktop alerts: the process-wide overview
// told of the connection's loss and return, the tray and the alerts'
// decisions, with the operator's choice read from "config.ini" again
// whenever the system-setting page stores it. It asks for the lists that no
// page fetched yet once the window is up.
class ConsoleAlerts
{
public:
    ConsoleAlerts(InfoCenterMgr &window, OvNetLosssHandle &loss, const QString &configPath);
    ~ConsoleAlerts();
    ConsoleAlerts(const ConsoleAlerts &) = delete;
    ConsoleAlerts &operator=(const ConsoleAlerts &) = delete;

private:
    std::unique_ptr<TrayAlerts> m_tray;
    std::unique_ptr<DesktopAlerts> m_alerts;
};
