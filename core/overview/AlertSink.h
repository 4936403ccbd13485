#pragma once

#include <QString>

// The colour of the console's tray icon: everything online, some devices
// offline, an alarm (a fire-alarm trigger or a short circuit), no server.
enum class TrayState : int { AllOnline, SomeOffline, Alarm, Disconnected };

// One desktop notification, and the page a click on it opens.
struct AlertMessage
{
    enum Kind : int { FireAlarm, Offline, ConnectionLost, ConnectionRestored };

    Kind kind = FireAlarm;
    QString title;
    QString text;
    int family = -1;  // the DeviceFamily whose page a click opens; -1 the overview
    int deviceId = 0;  // the device to show on it; 0 none
    bool offlineOnly = false;  // open the family's page filtered to its offline devices
};

// Where the desktop alerts go: the system tray in the console, a recorder in
// the tests.
class AlertSink
{
public:
    virtual ~AlertSink() = default;
    virtual void showState(TrayState state) = 0;
    virtual void showMessage(const AlertMessage &message) = 0;
};
