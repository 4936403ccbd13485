#pragma once

#include "managers/callstations/OvMicBtnCall.h"

#include <QString>

#include <vector>

// The button calls of one station, fetched for its settings dialog. The
// list manager's holder is shared by every station and keeps the previous
// station's bindings when a fetch fails, so they count only when the fetch
// returned 0 and every entry belongs to this station. The dialog opens only
// on such a fetch; otherwise the page shows failure() and sends nothing.
struct OwnButtonCalls
{
    int result = -1;  // the fetch's RequestResult
    bool foreign = false;  // answered 0, but with entries of another station
    std::vector<OvMicBtnCall> calls;  // empty unless read()

    bool read() const { return result == 0 && !foreign; }
    // The page's message for a fetch that was not read: the error text and why.
    QString failure() const;

    // Judges the holder's entries after a fetch with this result.
    static OwnButtonCalls judge(int stationId, int result, std::vector<OvMicBtnCall> entries);
};

template <typename StationList> OwnButtonCalls fetchOwnButtonCalls(StationList &list, int stationId)
{
    const int result = list.fetchButtonCalls(stationId);
    return OwnButtonCalls::judge(stationId, result,
                                 result == 0 ? list.buttonCalls() : std::vector<OvMicBtnCall>());
}
