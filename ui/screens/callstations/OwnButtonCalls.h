#pragma once

#include "managers/callstations/OvMicBtnCall.h"

#include <optional>
#include <vector>

// The button calls of one station, fetched for its settings dialog. The
// list manager's holder is shared by every station and keeps the previous
// station's bindings when a fetch fails, so they count only when the fetch
// succeeded and every entry belongs to this station; otherwise there are
// none, and the dialog must not offer (or send) bindings at all.
template <typename StationList>
std::optional<std::vector<OvMicBtnCall>> fetchOwnButtonCalls(StationList &list, int stationId)
{
    if (list.fetchButtonCalls(stationId) != 0)
        return std::nullopt;
    std::vector<OvMicBtnCall> calls = list.buttonCalls();
    for (const OvMicBtnCall &call : calls) {
        if (call.terminalId != stationId)
            return std::nullopt;
    }
    return calls;
}
