/*
 * Keeps the screens' copy of the M26 call stations in step with the server. Requests go through
 * the centre's M26 functions, each wrapped in retryWhileBusy. Answers come back through the two
 * callbacks that the constructor registers: station events replace, update or remove cache
 * entries, and button-call events fill the cache's separate holder. Each cache change is followed
 * by a signal posted through m_handOver rather than emitted directly. The destructor clears both
 * callbacks, so the centre stops calling into this object.
 */
#include "managers/callstations/OvM26ListMgr.h"

#include "managers/callstations/CallStationRequests.h"
#include "managers/callstations/OvM26Manage.h"
#include "managers/common/BusyRetry.h"
#include "managers/common/DeviceCentre.h"
#include "managers/common/RemoveDevice.h"
#include "protocol/UnreadableAnswer.h"

OvM26ListMgr &OvM26ListMgr::instance()
{
    // Created once on first use and never deleted, so the destructor does not run for this
    // instance. It is bound to the process-wide device centre.
    static OvM26ListMgr *const manager = new OvM26ListMgr(deviceCentre());
    return *manager;
}

OvM26ListMgr::OvM26ListMgr(OvManageCenter *centre, QObject *parent) : QObject(parent), m_centre(centre)
{
    // The station callback routes by event code. The button-call callback stores whatever records
    // arrive and always reports 0.
    centreSetM26Callbacks(
        m_centre, [this](TermEvent<OvMic> &event) { return handleStationEvent(event); },
        [this](TermEvent<OvMicBtnCall> &event) {
            m_cache.setButtonCalls(std::move(event.records));
            return 0;
        });
    // The first list is requested during construction, and its result is not checked here.
    fetchList();
}

OvM26ListMgr::~OvM26ListMgr()
{
    // Null callbacks unregister this object, so the centre no longer calls lambdas that capture a
    // dead this.
    centreSetM26Callbacks(m_centre, nullptr, nullptr);
}

int OvM26ListMgr::fetchList()
{
    // retryWhileBusy pauses after every attempt, the last one included, so even a first-try
    // success costs one pause. The cache is filled by handleStationEvent, not here.
    return retryWhileBusy([this] { return centreM26List(m_centre); }, kListPauseMs);
}

int OvM26ListMgr::fetchButtonCalls(int stationId)
{
    // The holder is emptied first: an answer that does not read leaves it
    // unfilled, and the old station's calls are never taken for this one's.
    m_cache.clearButtonCalls();
    const int result =
        retryWhileBusy([&] { return centreM26ButtonCalls(m_centre, stationId); }, kListPauseMs);
    // A 0 from the server while the holder is still unfilled means the answer did not read into
    // records, and this is reported as kUnreadableAnswer. Any other result passes through
    // unchanged.
    return result == 0 && !m_cache.buttonCallsFilled() ? kUnreadableAnswer : result;
}

int OvM26ListMgr::saveSettings(const OvMic &station)
{
    const int result = retryWhileBusy([&] { return centreM26Settings(m_centre, station); }, kEditPauseMs);
    if (result == 0)
        applyAndSignal(station);
    return result;
}

int OvM26ListMgr::removeStation(const OvMic &station)
{
    const int result =
        retryWhileBusy([&] { return centreRemoveDevice(m_centre, station.id, station.type); }, kEditPauseMs);
    // m26Deleted is posted only when the id was in the cache. A later server delete event for the
    // same id then finds nothing and signals nothing.
    if (result == 0 && m_cache.remove(station.id))
        signalDeleted(station.id);
    return result;
}

int OvM26ListMgr::commitButtonCalls(int stationId, const std::vector<OvMicBtnCall> &calls)
{
    // Nothing in the cache changes after a commit, even on 0.
    return retryWhileBusy([&] { return centreM26CommitButtonCalls(m_centre, stationId, calls); },
                          kEditPauseMs);
}

void OvM26ListMgr::applyAndSignal(const OvMic &station)
{
    m_cache.apply(station);
    // The id is copied so the posted lambda does not refer to the caller's station.
    const int id = station.id;
    m_handOver.post([this, id] { emit m26Changed(id); });
}

void OvM26ListMgr::signalDeleted(int id)
{
    m_handOver.post([this, id] { emit m26Deleted(id); });
}

int OvM26ListMgr::handleStationEvent(TermEvent<OvMic> &event)
{
    // Returns -1 for a code this handler does not route, and 0 otherwise.
    switch (event.code) {
    case OvM26Manage::ListCode:
        m_cache.replaceAll(std::move(event.records));
        m_handOver.post([this] { emit gotM26List(); });
        return 0;
    case OvM26Manage::SettingsCode:
        // One settings event may carry several records, and each is applied and signalled on its
        // own.
        for (const OvMic &m : event.records)
            applyAndSignal(m);
        return 0;
    case OvM26Manage::DeletedEvent:
        // Delete records carry only the id. Ids that are not in the cache are skipped without a
        // signal.
        for (const OvMic &m : event.records) {
            if (m_cache.remove(m.id))
                signalDeleted(m.id);
        }
        return 0;
    default:
        return -1;
    }
}
