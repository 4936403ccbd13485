/*
 * Decides whether a button-call fetch may be used for one station, and words the message when it
 * may not.
 */
#include "screens/callstations/OwnButtonCalls.h"

#include "framework/RequestFailureText.h"

#include <QCoreApplication>

#include <algorithm>

QString OwnButtonCalls::failure() const
{
    if (read())
        return QString();
    const QString reason =
        foreign ? QStringLiteral("服务器返回的按键呼叫配置不属于此设备") : requestfailure::why(result);
    return requestfailure::message(QCoreApplication::translate("CallStationPage",
                                                               "Button Call Config Read Error!"),
                                   reason);
}

OwnButtonCalls OwnButtonCalls::judge(int stationId, int result, std::vector<OvMicBtnCall> entries)
{
    OwnButtonCalls out;
    out.result = result;
    // An empty answer with result 0 passes all_of, so it counts as read with no calls; a single
    // entry with another terminalId makes it foreign.
    out.foreign = result == 0
        && !std::all_of(entries.begin(), entries.end(),
                        [stationId](const OvMicBtnCall &c) { return c.terminalId == stationId; });
    if (out.read())
        out.calls = std::move(entries);
    return out;
}
