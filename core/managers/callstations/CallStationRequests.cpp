/*
 * Routes each call-station operation to the M26 or M48 manager held at its slot of the centre.
 * Every request function pairs a request code with a lambda that builds the body from the cseq
 * centreRequest supplies, so each code and its builder stay together here. Callback installation
 * goes straight to the manager instead and reports kMissingManager when centreManager finds none.
 */
#include "managers/callstations/CallStationRequests.h"

#include "managers/callstations/OvM26Manage.h"
#include "managers/callstations/OvM48Manage.h"
#include "managers/common/CentreRequest.h"

namespace {

// Fixes the manager type and slot of the M26 requests; m48Request does the same for the M48.
template <typename Build> int m26Request(OvManageCenter *centre, int requestCode, Build build)
{
    return centreRequest<OvM26Manage>(centre, OvManageCenter::M26Slot, requestCode, build);
}

template <typename Build> int m48Request(OvManageCenter *centre, int requestCode, Build build)
{
    return centreRequest<OvM48Manage>(centre, OvManageCenter::M48Slot, requestCode, build);
}

// Both callbacks are moved into the manager; nothing is installed when the manager is missing.
template <typename Manager>
int setCallbacks(OvManageCenter *centre, int slot, TermEventCallback<OvMic> stations,
                 TermEventCallback<OvMicBtnCall> buttonCalls)
{
    auto *manager = centreManager<Manager>(centre, slot);
    if (!manager)
        return kMissingManager;
    manager->setStationCallback(std::move(stations));
    manager->setButtonCallCallback(std::move(buttonCalls));
    return 0;
}

}  // namespace

// The M26 and M48 setters differ only in manager type and slot.
int centreSetM26Callbacks(OvManageCenter *centre, TermEventCallback<OvMic> stations,
                          TermEventCallback<OvMicBtnCall> buttonCalls)
{
    return setCallbacks<OvM26Manage>(centre, OvManageCenter::M26Slot, std::move(stations),
                                     std::move(buttonCalls));
}

int centreM26List(OvManageCenter *centre)
{
    return m26Request(centre, OvM26Manage::ListCode,
                      [](OvM26Manage &m, int cseq) { return m.buildList(cseq); });
}

int centreM26ButtonCalls(OvManageCenter *centre, int stationId)
{
    // The station id is captured by value; the other builders capture their arguments by
    // reference, which stay valid only until the function returns.
    return m26Request(centre, OvM26Manage::ButtonCallsCode,
                      [stationId](OvM26Manage &m, int cseq) { return m.buildButtonCalls(cseq, stationId); });
}

int centreM26Settings(OvManageCenter *centre, const OvMic &station)
{
    return m26Request(centre, OvM26Manage::SettingsCode,
                      [&station](OvM26Manage &m, int cseq) { return m.buildSettings(cseq, station); });
}

int centreM26CommitButtonCalls(OvManageCenter *centre, int stationId, const std::vector<OvMicBtnCall> &calls)
{
    return m26Request(centre, OvM26Manage::CommitButtonCallsCode, [&](OvM26Manage &m, int cseq) {
        return m.buildCommitButtonCalls(cseq, stationId, calls);
    });
}

int centreSetM48Callbacks(OvManageCenter *centre, TermEventCallback<OvMic> stations,
                          TermEventCallback<OvMicBtnCall> buttonCalls)
{
    return setCallbacks<OvM48Manage>(centre, OvManageCenter::M48Slot, std::move(stations),
                                     std::move(buttonCalls));
}

int centreM48List(OvManageCenter *centre)
{
    return m48Request(centre, OvM48Manage::ListCode,
                      [](OvM48Manage &m, int cseq) { return m.buildList(cseq); });
}

int centreM48ButtonCalls(OvManageCenter *centre, int stationId)
{
    return m48Request(centre, OvM48Manage::ButtonCallsCode,
                      [stationId](OvM48Manage &m, int cseq) { return m.buildButtonCalls(cseq, stationId); });
}

int centreM48Settings(OvManageCenter *centre, const OvMic &station)
{
    return m48Request(centre, OvM48Manage::SettingsCode,
                      [&station](OvM48Manage &m, int cseq) { return m.buildSettings(cseq, station); });
}

int centreM48NameAndVolume(OvManageCenter *centre, const OvMic &station)
{
    return m48Request(centre, OvM48Manage::SettingsCode,
                      [&station](OvM48Manage &m, int cseq) { return m.buildNameAndVolume(cseq, station); });
}

int centreM48Led(OvManageCenter *centre, const OvMic &station)
{
    return m48Request(centre, OvM48Manage::LedCode,
                      [&station](OvM48Manage &m, int cseq) { return m.buildLed(cseq, station); });
}

// A single record, where the M26 commit takes a vector.
int centreM48CommitButtonCall(OvManageCenter *centre, int stationId, const OvMicBtnCall &call)
{
    return m48Request(centre, OvM48Manage::LedCode, [&](OvM48Manage &m, int cseq) {
        return m.buildCommitButtonCall(cseq, stationId, call);
    });
}
