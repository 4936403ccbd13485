#pragma once

#include "managers/common/Row.h"

#include "managers/common/OvBaseTerminal.h"

#include <QByteArray>
#include <QMetaType>

#include <json/value.h>

// A fire-alarm interface (a row of the server's table "firealarm"). Status 0
// is offline, any other value online.
class OvFAlarm : public OvBaseTerminal
{
public:
    enum TriggerType : int { RegularTrigger = 1, FireTrigger = 2 };

    QByteArray ver;  // "ver"
    QByteArray broadcast;  // "broadcast": the channel table (FAlarmChannels)
    // "shortCircuit": bit n set = channel n+1 triggered. Unsigned, so that
    // channel 32 (bit 31) reads as triggered like any other.
    quint32 shortCircuit = 0;
    int broadcastTrigger = 0;  // "broadcastTrigger": kept, not shown or sent
    int stopBroadcast = 0;  // "stopBroadcast": kept, not shown or sent
    int triggerType = 0;  // "triggerType": 1 regular, anything else a fire trigger

    // An empty name becomes "FAlarm_" and the "terminalId" text.
    static OvFAlarm fromRow(const rows::Row &row);
    // Channels 1 to 32 have a bit in the mask; any later channel reads as idle.
    bool channelTriggered(int channel) const
    {
        return channel >= 1 && channel <= 32 && ((shortCircuit >> (channel - 1)) & 1u) != 0;
    }
    // The mask as the row's decimal text gives it: the unsigned value
    // ("2147483648" for channel 32) or the signed one of the same bits
    // ("-2147483648"); leading blanks and a sign allowed, the first non-digit
    // ends the number, a value beyond 32 bits is clamped.
    static quint32 maskOf(const QByteArray &text);
};
Q_DECLARE_METATYPE(OvFAlarm)
