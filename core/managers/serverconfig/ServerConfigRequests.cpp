/*
 * Thin bridges from callers to the server-configuration manager held in the centre's
 * ServerConfigSlot. Queries and changes go through centreRequest, which gives the builder lambda a
 * sequence number to put into the message. The result callback is installed directly on the
 * manager found in that slot.
 */
#include "managers/serverconfig/ServerConfigRequests.h"

#include "managers/common/CentreRequest.h"

int centreConfigQuery(OvManageCenter *centre, int code)
{
    return centreRequest<OvServerConfigManage>(centre, OvManageCenter::ServerConfigSlot, code,
                                               [code](OvServerConfigManage &m, int cseq) {
                                                   return m.buildQuery(cseq, code);
                                               });
}

int centreConfigChange(OvManageCenter *centre, const ConfigRequest &request)
{
    return centreRequest<OvServerConfigManage>(centre, OvManageCenter::ServerConfigSlot, request.code,
                                               [&request](OvServerConfigManage &m, int cseq) {
                                                   return m.buildChange(cseq, request);
                                               });
}

int centreSetConfigCallback(OvManageCenter *centre, OvServerConfigManage::ResultCallback callback)
{
    auto *manager = centreManager<OvServerConfigManage>(centre, OvManageCenter::ServerConfigSlot);
    // With no manager in the slot the callback is not stored and kMissingManager is returned.
    if (!manager)
        return kMissingManager;
    manager->setResultCallback(std::move(callback));
    return 0;
}
