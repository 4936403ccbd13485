#pragma once

#include <QString>

// Which events the console's desktop alerts tell, chosen on the
// system-setting page and kept in "config.ini", section "Setting":
// "AlertFireAlarm", "AlertOffline", "AlertConnectionLost",
// "AlertConnectionRestored", each 1 (tell, also when missing) or 0.
struct AlertSettings
{
    bool fireAlarm = true;
    bool offline = true;
    bool connectionLost = true;
    bool connectionRestored = true;

    bool operator==(const AlertSettings &o) const
    {
        return fireAlarm == o.fireAlarm && offline == o.offline && connectionLost == o.connectionLost
            && connectionRestored == o.connectionRestored;
    }

    static AlertSettings read(const QString &configPath);
    // Through the file's one writer; false when it could not be written.
    bool write(const QString &configPath) const;
};
