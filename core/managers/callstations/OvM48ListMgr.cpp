/*
 * Keeps the screens' copy of the M48 LED call stations in step with the server. Requests go
 * through the centre's M48 functions wrapped in retryWhileBusy. Answers arrive through the two
 * callbacks that the constructor registers; these update the cache and post the list, changed and
 * deleted signals through m_handOver. The three station edits share editAndApply, which touches
 * the cache only after the server returns 0. Removing a station leaves the cache as it is until a
 * delete event arrives.
 */
#include "managers/callstations/OvM48ListMgr.h"

#include "managers/callstations/CallStationRequests.h"
#include "managers/callstations/OvM48Manage.h"
#include "managers/common/BusyRetry.h"
#include "managers/common/DeviceCentre.h"
#include "managers/common/RemoveDevice.h"
#include "protocol/UnreadableAnswer.h"

OvM48ListMgr &OvM48ListMgr::instance()
{
    // Created once on first use and never deleted, bound to the process-wide device centre.
    static OvM48ListMgr *const manager = new OvM48ListMgr(deviceCentre());
    return *manager;
}

OvM48ListMgr::OvM48ListMgr(OvManageCenter *centre, QObject *parent) : QObject(parent), m_centre(centre)
{
    centreSetM48Callbacks(
        m_centre, [this](TermEvent<OvMic> &event) { return handleStationEvent(event); },
        [this](TermEvent<OvMicBtnCall> &event) {
            m_cache.setButtonCalls(std::move(event.records));
            return 0;
        });
    fetchList();
}

OvM48ListMgr::~OvM48ListMgr()
{
    // Null callbacks stop the centre from calling lambdas that capture this.
    centreSetM48Callbacks(m_centre, nullptr, nullptr);
}

int OvM48ListMgr::fetchList()
{
    return retryWhileBusy([this] { return centreM48List(m_centre); }, kListPauseMs);
}

int OvM48ListMgr::fetchButtonCalls(int stationId)
{
    // The holder is emptied first: an answer that does not read leaves it
    // unfilled, and the old station's calls are never taken for this one's.
    m_cache.clearButtonCalls();
    const int result =
        retryWhileBusy([&] { return centreM48ButtonCalls(m_centre, stationId); }, kListPauseMs);
    // A 0 with the holder still unfilled means the answer did not read, so kUnreadableAnswer is
    // returned instead.
    return result == 0 && !m_cache.buttonCallsFilled() ? kUnreadableAnswer : result;
}

// send is one of the centre's M48 edit functions. It is retried with the edit pause while the
// answer is Busy, and only a 0 applies the station to the cache and posts m48Changed.
int OvM48ListMgr::editAndApply(const OvMic &station, int (*send)(OvManageCenter *, const OvMic &))
{
    const int result = retryWhileBusy([&] { return send(m_centre, station); }, kEditPauseMs);
    if (result == 0) {
        m_cache.apply(station);
        // The id is copied so the queued lambda does not hold a reference to the caller's station.
        const int id = station.id;
        m_handOver.post([this, id] { emit m48Changed(id); });
    }
    return result;
}

int OvM48ListMgr::saveSettings(const OvMic &station)
{
    return editAndApply(station, &centreM48Settings);
}

int OvM48ListMgr::setNameAndVolume(const OvMic &station)
{
    return editAndApply(station, &centreM48NameAndVolume);
}

int OvM48ListMgr::setLed(const OvMic &station)
{
    return editAndApply(station, &centreM48Led);
}

int OvM48ListMgr::removeStation(const OvMic &station)
{
    // Unlike the M26 manager, only the server result is returned here, and no cache entry is
    // removed and no signal is posted, even on 0.
    return retryWhileBusy([&] { return centreRemoveDevice(m_centre, station.id, station.type); },
                          kEditPauseMs);
}

int OvM48ListMgr::commitButtonCall(int stationId, const OvMicBtnCall &call)
{
    // One binding per request, unlike the M26 commit, which sends all of a station's bindings at
    // once.
    return retryWhileBusy([&] { return centreM48CommitButtonCall(m_centre, stationId, call); }, kEditPauseMs);
}

int OvM48ListMgr::handleStationEvent(TermEvent<OvMic> &event)
{
    // Returns -1 for codes this handler does not route, and 0 otherwise.
    switch (event.code) {
    case OvM48Manage::ListCode:
        m_cache.replaceAll(std::move(event.records));
        m_handOver.post([this] { emit gotM48List(); });
        return 0;
    case OvM48Manage::SettingsCode:
        // Each changed record is applied and signalled on its own, with the same signal that an
        // edit posts.
        for (const OvMic &m : event.records) {
            m_cache.apply(m);
            const int id = m.id;
            m_handOver.post([this, id] { emit m48Changed(id); });
        }
        return 0;
    case OvM48Manage::DeletedEvent:
        for (const OvMic &m : event.records) {
            // Ids not in the cache are skipped, so each id is signalled as deleted at most once
            // per removal.
            if (!m_cache.remove(m.id))
                continue;
            const int id = m.id;
            m_handOver.post([this, id] { emit m48Deleted(id); });
        }
        return 0;
    default:
        return -1;
    }
}
