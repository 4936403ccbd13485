/*
 * Builds an OvFAlarm from one list row and turns the row's decimal shortCircuit text into the
 * 32-bit channel mask.
 */
#include "managers/firealarm/OvFAlarm.h"

#include "managers/common/RowFields.h"

#include <algorithm>

OvFAlarm OvFAlarm::fromRow(const rows::Row &row)
{
    OvFAlarm f;
    f.readBaseFields(row);
    if (f.name.isEmpty())
        f.name = "FAlarm_" + rows::text(row, "terminalId");
    f.ver = rows::text(row, "ver");
    f.broadcast = rows::text(row, "broadcast");
    f.shortCircuit = maskOf(rows::text(row, "shortCircuit"));
    f.broadcastTrigger = rows::integer(row, "broadcastTrigger");
    f.stopBroadcast = rows::integer(row, "stopBroadcast");
    f.triggerType = rows::integer(row, "triggerType");
    return f;
}

quint32 OvFAlarm::maskOf(const QByteArray &text)
{
    // For example, "5000000000" clamps to 0xffffffff, "-1" gives 0xffffffff, and "-2147483648" or
    // anything lower gives 0x80000000, which is channel 32.
    const long long value = rows::wideDecimalValue(text);
    if (value >= 0)
        return static_cast<quint32>(std::min(value, 0xffffffffLL));
    // A negative mask is the signed reading of the same 32 bits.
    return static_cast<quint32>(std::max(value, -0x80000000LL));
}
