/*
 * Reaches the microphone-group manager in the centre's MicGroupSlot. One function installs the
 * event callback. The others send the list request or an edit request, whose body the manager
 * builds for the cseq it is given.
 */
#include "managers/groups/MicGroupRequests.h"

#include "managers/common/CentreRequest.h"
#include "managers/groups/OvMicGroupManage.h"

int centreSetMicGroupCallback(OvManageCenter *centre, TermEventCallback<MicGroup> callback)
{
    auto *manager = centreManager<OvMicGroupManage>(centre, OvManageCenter::MicGroupSlot);
    // Without a manager in that slot, nothing is registered and kMissingManager is returned.
    if (!manager)
        return kMissingManager;
    manager->setEventCallback(std::move(callback));
    return 0;
}

int centreMicGroupList(OvManageCenter *centre)
{
    return centreRequest<OvMicGroupManage>(centre, OvManageCenter::MicGroupSlot, OvMicGroupManage::ListCode,
                                           [](OvMicGroupManage &m, int cseq) { return m.buildList(cseq); });
}

int centreMicGroupEdit(OvManageCenter *centre, const MicGroup &group, EditAction action)
{
    return centreRequest<OvMicGroupManage>(centre, OvManageCenter::MicGroupSlot, OvMicGroupManage::EditCode,
                                           [&](OvMicGroupManage &m, int cseq) {
                                               // The builder reads the group and the action only
                                               // when it is called with the request's cseq.
                                               return m.buildEdit(cseq, group, action);
                                           });
}
