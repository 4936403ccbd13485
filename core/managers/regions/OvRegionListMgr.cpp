/*
 * Connects a generic EditableList to the region manager inside the centre. The list's fetch and
 * edit calls go through the centre request functions. Its list, change and delete notifications
 * are posted through m_handOver to be emitted as signals. Events from the receive thread reach the
 * list through the callback registered in the constructor and cleared in the destructor.
 */
#include "managers/regions/OvRegionListMgr.h"

#include "managers/common/DeviceCentre.h"
#include "managers/regions/OvRegionManage.h"
#include "managers/regions/RegionRequests.h"

// Created with new on the first call and never deleted, so its callback stays registered for the
// life of the process.
OvRegionListMgr &OvRegionListMgr::instance()
{
    static OvRegionListMgr *const manager = new OvRegionListMgr(deviceCentre());
    return *manager;
}

// The three codes tell EditableList which events mean a new list, an edit and a deletion.
OvRegionListMgr::OvRegionListMgr(OvManageCenter *centre, QObject *parent)
    : QObject(parent),
      m_centre(centre),
      m_list({[this] { return centreRegionList(m_centre); },
              [this](const OvRegion &region, EditAction action) {
                  return centreRegionEdit(m_centre, region, action);
              }},
             {[this] { m_handOver.post([this] { emit gotRegionList(); }); },
              [this](int id) { m_handOver.post([this, id] { emit regionChanged(id); }); },
              [this](int id) { m_handOver.post([this, id] { emit regionDeleted(id); }); }},
             {OvRegionManage::ListCode, OvRegionManage::EditCode, OvRegionManage::DeletedEvent})
{
    // The callback is registered before fetchList, so the list answer finds a handler in place.
    centreSetRegionCallback(m_centre,
                            [this](TermEvent<OvRegion> &event) { return m_list.handleEvent(event); });
    fetchList();
}

// Clearing the callback stops the manager from calling into a destroyed object.
OvRegionListMgr::~OvRegionListMgr()
{
    centreSetRegionCallback(m_centre, nullptr);
}
