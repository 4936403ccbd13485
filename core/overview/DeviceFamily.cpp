/*
 * Maps a device's family, status and triggered fire-alarm channels to whether the family's page
 * would show it as busy.
 */
#include "overview/DeviceFamily.h"

namespace devicefamily {

bool isBusy(DeviceFamily family, int status, quint32 triggered)
{
    switch (family) {
    case DeviceFamily::Player:
        return status == 2 || status == 3 || status == 5;
    case DeviceFamily::Mic:
        return status >= 2 && status <= 5;
    case DeviceFamily::M26:
    case DeviceFamily::M48:
        return status >= 2 && status <= 7;
    case DeviceFamily::Capture:
        return status == 2;
    case DeviceFamily::Tts:
        return status == 2 || status == 3;
    case DeviceFamily::FAlarm:
        // A fire-alarm interface counts as busy only when it is online and at least one channel
        // has triggered.
        return status != 0 && triggered != 0;
    case DeviceFamily::M37:
    // M37 devices and the Count marker are never busy.
    case DeviceFamily::Count:
        break;
    }
    return false;
}

}  // namespace devicefamily
