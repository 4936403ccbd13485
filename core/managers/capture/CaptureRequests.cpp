/*
 * Gives the capture-box family its centre functions: one installs the three callbacks on the
 * manager in the capture slot, and two send the list and settings requests through centreRequest.
 */
#include "managers/capture/CaptureRequests.h"

#include "managers/common/CentreRequest.h"

int centreSetCapCallbacks(OvManageCenter *centre, OvCapManage::ListCallback list,
                          OvBaseMgr::DeleteCallback deleted, OvCapManage::ChangeCallback changed)
{
    auto *manager = centreManager<OvCapManage>(centre, OvManageCenter::CapSlot);
    // With no centre or no capture manager, nothing is installed and kMissingManager is returned.
    if (!manager)
        return kMissingManager;
    manager->setCallbacks(std::move(list), std::move(deleted), std::move(changed));
    return 0;
}

int centreCapList(OvManageCenter *centre)
{
    return centreRequest<OvCapManage>(centre, OvManageCenter::CapSlot, OvCapManage::ListCode,
                                      [](OvCapManage &m, int cseq) { return m.buildList(cseq); });
}

int centreCapSettings(OvManageCenter *centre, const OvCap &cap)
{
    return centreRequest<OvCapManage>(centre, OvManageCenter::CapSlot, OvCapManage::SettingsCode,
                                      [&cap](OvCapManage &m, int cseq) {
                                          // cap is captured by reference. centreRequest calls the
                                          // builder before it returns, so the reference is still
                                          // alive.
                                          return m.buildSettings(cseq, cap);
                                      });
}
