/*
 * Keeps the M37 cache in step with the server. fetchList installs the event callback and asks for
 * the list. handleEvent applies list, change and delete events on the receive thread and posts the
 * signals to the GUI thread through m_handOver. removeDevice asks the server to remove a device
 * and drops it from the cache once the server agrees.
 */
#include "managers/m37/OvM37ListMgr.h"

#include "managers/common/BusyRetry.h"
#include "managers/common/DeviceCentre.h"
#include "managers/common/RemoveDevice.h"
#include "managers/m37/M37Requests.h"
#include "managers/m37/OvM37Manage.h"

OvM37ListMgr &OvM37ListMgr::instance()
{
    // Created from the device centre on first use and never deleted.
    static OvM37ListMgr *const manager = new OvM37ListMgr(deviceCentre());
    return *manager;
}

OvM37ListMgr::OvM37ListMgr(OvManageCenter *centre, QObject *parent) : QObject(parent), m_centre(centre)
{
    // An empty list, so lockList and findCopy work before the first answer.
    m_cache.replaceAll({});
}

OvM37ListMgr::~OvM37ListMgr()
{
    centreSetM37Callback(m_centre, nullptr);
}

int OvM37ListMgr::fetchList()
{
    // The callback is installed on every fetch, not in the constructor, so this object gets no
    // events before its first fetch.
    centreSetM37Callback(m_centre, [this](TermEvent<OvM37> &event) { return handleEvent(event); });
    return retryWhileBusy([this] { return centreM37List(m_centre); }, kListPauseMs);
}

int OvM37ListMgr::removeDevice(const OvM37 &device)
{
    const int result =
        retryWhileBusy([&] { return centreRemoveDevice(m_centre, device.id, device.type); }, kEditPauseMs);
    if (result == 0)
        m_cache.remove(device.id);
    return result;
}

int OvM37ListMgr::handleEvent(TermEvent<OvM37> &event)
{
    switch (event.code) {
    case OvM37Manage::ListCode:
        // The list answer replaces the whole cache.
        m_cache.replaceAll(std::move(event.records));
        m_handOver.post([this] { emit gotM37List(); });
        return 0;
    case OvM37Manage::ChangeEvent:
        for (const OvM37 &m : event.records) {
            m_cache.applyChange(m);
            const int id = m.id;
            m_handOver.post([this, id] { emit m37Changed(id); });
        }
        return 0;
    case RemovedEvent:
        for (const OvM37 &m : event.records) {
            // Ids no longer cached are skipped, so a device already removed raises no signal.
            if (!m_cache.remove(m.id))
                continue;
            const int id = m.id;
            m_handOver.post([this, id] { emit m37Deleted(id); });
        }
        return 0;
    default:
        // Codes this manager does not know are answered with -1.
        return -1;
    }
}
