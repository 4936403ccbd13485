/*
 * Wires the microphone-group cache to the centre. The EditableList gets the list and edit request
 * functions, three signal posters and the codes of a list answer, an edit and a delete. It then
 * handles every event the registered callback delivers.
 */
#include "managers/groups/OvMicGroupListMgr.h"

#include "managers/common/DeviceCentre.h"
#include "managers/groups/MicGroupRequests.h"
#include "managers/groups/OvMicGroupManage.h"

OvMicGroupListMgr &OvMicGroupListMgr::instance()
{
    // Created from the device centre on the first call and never deleted.
    static OvMicGroupListMgr *const manager = new OvMicGroupListMgr(deviceCentre());
    return *manager;
}

OvMicGroupListMgr::OvMicGroupListMgr(OvManageCenter *centre, QObject *parent)
    : QObject(parent),
      m_centre(centre),
      m_list({[this] { return centreMicGroupList(m_centre); },
              [this](const MicGroup &group, EditAction action) {
                  return centreMicGroupEdit(m_centre, group, action);
              }},
             {[this] { m_handOver.post([this] { emit gotGroupList(); }); },
              [this](int id) { m_handOver.post([this, id] { emit groupChanged(id); }); },
              [this](int id) { m_handOver.post([this, id] { emit groupDeleted(id); }); }},
             {OvMicGroupManage::ListCode, OvMicGroupManage::EditCode, OvMicGroupManage::DeletedEvent})
{
    // The callback is installed before the fetch so that the list answer finds its receiver.
    centreSetMicGroupCallback(m_centre,
                              [this](TermEvent<MicGroup> &event) { return m_list.handleEvent(event); });
    fetchList();
}

OvMicGroupListMgr::~OvMicGroupListMgr()
{
    // Clearing the callback stops the manager from calling into this object once it is gone.
    centreSetMicGroupCallback(m_centre, nullptr);
}
