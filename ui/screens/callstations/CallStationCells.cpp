/*
 * Turns call-station codes from the station records into translated cell texts for the M26 and M48
 * tables. The status texts sit in an array indexed by the status code. The other functions map a
 * few known codes and fall back to a default.
 */
#include "screens/callstations/CallStationCells.h"

#include <QCoreApplication>

namespace callstationcells {

namespace {
// Uses the same context as the QT_TRANSLATE_NOOP marks, so the marked strings are looked up in the
// right context.
QString tr(const char *source)
{
    return QCoreApplication::translate("OvCallStationCells", source);
}
}  // namespace

QString statusText(int status)
{
    static const char *const kTexts[] = {
        QT_TRANSLATE_NOOP("OvCallStationCells", "Login Out"),
        QT_TRANSLATE_NOOP("OvCallStationCells", "Idle"),
        QT_TRANSLATE_NOOP("OvCallStationCells", "Sound Source Broadcast"),
        QT_TRANSLATE_NOOP("OvCallStationCells", "Mic Broadcast"),
        QT_TRANSLATE_NOOP("OvCallStationCells", "Ring By Call"),
        QT_TRANSLATE_NOOP("OvCallStationCells", "Talking"),
        QT_TRANSLATE_NOOP("OvCallStationCells", "Monitor"),
        QT_TRANSLATE_NOOP("OvCallStationCells", "EmergencyBroadcast"),
    };
    const int count = static_cast<int>(sizeof kTexts / sizeof kTexts[0]);
    // A status outside the array, for example -1 or 8, shows "Login Out" instead of indexing past
    // the end.
    return tr(kTexts[status >= 0 && status < count ? status : 0]);
}

bool statusIsAlarm(int status)
{
    return status == 7;
}

QString yesNo(int value)
{
    return value >= 1 ? QCoreApplication::translate("OvCallStationCells", "Yes")
                      : QCoreApplication::translate("OvCallStationCells", "No");
}

QString moveModeText(int switchMode)
{
    switch (switchMode) {
    case 3:
        return QCoreApplication::translate("OvCallStationCells", "Right Move");
    case 4:
        return QCoreApplication::translate("OvCallStationCells", "Up Move");
    case 5:
        return QCoreApplication::translate("OvCallStationCells", "Down Move");
    default:
        // 0 to 2 and negative values reach "Left Move". For example, 9 shows "9".
        if (switchMode > 5)
            return QString::number(switchMode);
        return QCoreApplication::translate("OvCallStationCells", "Left Move");
    }
}

QString colourText(int ledColor)
{
    switch (ledColor) {
    case 28:
        return QCoreApplication::translate("OvCallStationCells", "Green");
    case 252:
        return QCoreApplication::translate("OvCallStationCells", "Yellow");
    default:
        // Every value other than 28 and 252, including 224, reads "Red".
        return QCoreApplication::translate("OvCallStationCells", "Red");
    }
}

}  // namespace callstationcells
