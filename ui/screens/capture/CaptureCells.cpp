/*
 * Turns the capture record's sample rate and status numbers into the translated texts the capture
 * table shows.
 */
#include "screens/capture/CaptureCells.h"

#include <QCoreApplication>

namespace capturecells {

QString sampleRateName(int capSamplerate)
{
    switch (capSamplerate) {
    case 24000:
        return QCoreApplication::translate("OvCapInfoForm", "Medium ");
    case 32000:
        return QCoreApplication::translate("OvCapInfoForm", "Advanced");
    // 16000 ends here too, so it and any unknown rate read alike.
    default:
        return QCoreApplication::translate("OvCapInfoForm", "General");
    }
}

QString statusText(int status)
{
    switch (status) {
    case 1:
        return QCoreApplication::translate("OvCapInfoForm", "Idle");
    case 2:
        return QCoreApplication::translate("OvCapInfoForm", "Broadcasting");
    default:
        return QCoreApplication::translate("OvCapInfoForm", "Off Line");
    }
}

}  // namespace capturecells
