#include "managers/firealarm/OvFAlarm.h"

#include "managers/common/RowFields.h"

#include <algorithm>

OvFAlarm OvFAlarm::fromRow(const Json::Value &row)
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
    const char *p = text.constData();
    const char *const end = p + text.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    constexpr qint64 kUnsignedMax = 0xffffffffLL;
    qint64 value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (value <= kUnsignedMax)
            value = value * 10 + (*p - '0');
    }
    if (!negative)
        return static_cast<quint32>(std::min(value, kUnsignedMax));
    // A negative mask is the signed reading of the same 32 bits.
    constexpr qint64 kSignedMin = 0x80000000LL;
    return static_cast<quint32>(-std::min(value, kSignedMin));
}
