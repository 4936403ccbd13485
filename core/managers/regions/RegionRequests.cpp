/*
 * Free functions that reach the region manager held in the centre's region slot: registering the
 * event callback, and sending the list and edit requests.
 */
#include "managers/regions/RegionRequests.h"

#include "managers/common/CentreRequest.h"
#include "managers/regions/OvRegionManage.h"

// Returns kMissingManager when the slot holds no region manager, and 0 once the callback is
// stored.
int centreSetRegionCallback(OvManageCenter *centre, TermEventCallback<OvRegion> callback)
{
    auto *manager = centreManager<OvRegionManage>(centre, OvManageCenter::RegionSlot);
    if (!manager)
        return kMissingManager;
    manager->setEventCallback(std::move(callback));
    return 0;
}

// The builder receives the sequence number from centreRequest, and the result of centreRequest is
// returned unchanged.
int centreRegionList(OvManageCenter *centre)
{
    return centreRequest<OvRegionManage>(centre, OvManageCenter::RegionSlot, OvRegionManage::ListCode,
                                         [](OvRegionManage &m, int cseq) { return m.buildList(cseq); });
}

// The edit is posted under EditCode, so its answer is matched to that code.
int centreRegionEdit(OvManageCenter *centre, const OvRegion &region, EditAction action)
{
    return centreRequest<OvRegionManage>(centre, OvManageCenter::RegionSlot, OvRegionManage::EditCode,
                                         [&](OvRegionManage &m, int cseq) {
                                             return m.buildEdit(cseq, region, action);
                                         });
}
