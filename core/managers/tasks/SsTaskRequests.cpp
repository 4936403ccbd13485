/*
 * Entry points that reach the sound-source task manager held in the centre's SsTaskSlot: one
 * installs the manager's event callback, and the other two give centreRequest the request code and
 * a function that builds the message from a sequence number.
 */
#include "managers/tasks/SsTaskRequests.h"

#include "managers/common/CentreRequest.h"
#include "managers/tasks/OvSsTaskManage.h"

int centreSetSsTaskCallback(OvManageCenter *centre, TermEventCallback<SoundSourceTask> callback)
{
    auto *manager = centreManager<OvSsTaskManage>(centre, OvManageCenter::SsTaskSlot);
    // With no manager in the slot the callback is not installed and kMissingManager is returned; 0
    // means it was installed.
    if (!manager)
        return kMissingManager;
    manager->setEventCallback(std::move(callback));
    return 0;
}

int centreSsTaskList(OvManageCenter *centre)
{
    return centreRequest<OvSsTaskManage>(centre, OvManageCenter::SsTaskSlot, OvSsTaskManage::ListCode,
                                         [](OvSsTaskManage &m, int cseq) { return m.buildList(cseq); });
}

int centreSsTaskEdit(OvManageCenter *centre, const SoundSourceTask &task, int action)
{
    // An action without a name is refused before any request is built, with the same
    // kMissingManager code.
    if (!OvSsTaskManage::actionName(action))
        return kMissingManager;
    return centreRequest<OvSsTaskManage>(centre, OvManageCenter::SsTaskSlot, OvSsTaskManage::codeOf(action),
                                         [&](OvSsTaskManage &m, int cseq) {
                                             return m.buildEdit(cseq, task, action);
                                         });
}
