/*
 * Keeps the process-wide cache of fire-alarm interfaces. The data manager raises events on its
 * receive thread into handleEvent, which replaces or patches the cache and then posts the Qt
 * signals through m_handOver. fetchList must run first, because it registers that callback. Edits
 * go to the server first, and the cache changes only when the call returns 0.
 */
#include "managers/firealarm/OvFAlarmListMgr.h"

#include "managers/common/BusyRetry.h"
#include "managers/common/DeviceCentre.h"
#include "managers/common/RemoveDevice.h"
#include "managers/firealarm/FAlarmRequests.h"
#include "managers/firealarm/OvFAlarmManage.h"

#include <chrono>
#include <thread>

OvFAlarmListMgr &OvFAlarmListMgr::instance()
{
    // The instance is never deleted, so its destructor does not run at exit.
    static OvFAlarmListMgr *const manager = new OvFAlarmListMgr(deviceCentre());
    return *manager;
}

OvFAlarmListMgr::OvFAlarmListMgr(OvManageCenter *centre, QObject *parent) : QObject(parent), m_centre(centre)
{
    // Starting with an existing empty list lets applyChange add records before the first list
    // arrives, rather than returning NoList.
    m_cache.replaceAll({});
}

OvFAlarmListMgr::~OvFAlarmListMgr()
{
    centreSetFAlarmCallback(m_centre, nullptr);
}

int OvFAlarmListMgr::fetchList()
{
    // Set on every fetch, before the list request goes out, so the answer finds the callback in
    // place.
    centreSetFAlarmCallback(m_centre, [this](TermEvent<OvFAlarm> &event) { return handleEvent(event); });
    return retryWhileBusy([this] { return centreFAlarmList(m_centre); }, kListPauseMs);
}

int OvFAlarmListMgr::setName(const OvFAlarm &alarm)
{
    const int result = retryWhileBusy([&] { return centreFAlarmSetName(m_centre, alarm); }, kEditPauseMs);
    // replaceEntry adds the record when the cache does not hold its id.
    if (result == 0)
        replaceEntry(alarm);
    return result;
}

int OvFAlarmListMgr::setTrigger(const FAlarmTrigger &trigger)
{
    const int result = centreFAlarmSetTrigger(m_centre, trigger);
    // Not retried; the pause follows whatever the result, and the cache is not touched.
    std::this_thread::sleep_for(std::chrono::milliseconds(kEditPauseMs));
    return result;
}

int OvFAlarmListMgr::removeDevice(const OvFAlarm &alarm)
{
    const int result =
        retryWhileBusy([&] { return centreRemoveDevice(m_centre, alarm.id, alarm.type); }, kEditPauseMs);
    // A later RemovedEvent for this id finds nothing in the cache, so no second m37Deleted is
    // emitted.
    if (result == 0)
        m_cache.remove(alarm.id);
    return result;
}

bool OvFAlarmListMgr::copyById(int id, OvFAlarm &out) const
{
    const std::optional<OvFAlarm> found = m_cache.findCopy(id);
    if (!found)
        return false;
    out = *found;
    return true;
}

void OvFAlarmListMgr::replaceEntry(const OvFAlarm &alarm)
{
    m_cache.applyChange(alarm);
    const int id = alarm.id;
    // Posted after the cache holds the record, so a listener reading by id sees the new copy.
    m_handOver.post([this, id] { emit fAlarmChanged(id); });
}

int OvFAlarmListMgr::handleEvent(TermEvent<OvFAlarm> &event)
{
    switch (event.code) {
    case OvFAlarmManage::ListCode:
        // The records may be moved out, because the event is not used after this callback returns.
        m_cache.replaceAll(std::move(event.records));
        m_handOver.post([this] { emit gotFAlarmList(); });
        return 0;
    case OvFAlarmManage::ChangeEvent:
        for (const OvFAlarm &f : event.records)
            replaceEntry(f);
        return 0;
    case RemovedEvent:
        for (const OvFAlarm &f : event.records) {
            if (!m_cache.remove(f.id))
                continue;
            const int id = f.id;
            // The page's delete signal carries this name for every device family it shows.
            m_handOver.post([this, id] { emit m37Deleted(id); });
        }
        return 0;
    default:
        // Anything other than 0 tells the data manager that the event went unused.
        return -1;
    }
}
