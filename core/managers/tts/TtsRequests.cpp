/*
 * Free functions that reach the TTS manager in the centre's TtsSlot: one sets the event callback,
 * the others send list and rename requests built by that manager under its request codes.
 */
#include "managers/tts/TtsRequests.h"

#include "managers/common/CentreRequest.h"
#include "managers/tts/OvTtsManage.h"

int centreSetTtsCallback(OvManageCenter *centre, TermEventCallback<OvTts> callback)
{
    auto *manager = centreManager<OvTtsManage>(centre, OvManageCenter::TtsSlot);
    // Without a manager in the slot nothing is set and kMissingManager is returned; otherwise 0.
    if (!manager)
        return kMissingManager;
    manager->setEventCallback(std::move(callback));
    return 0;
}

int centreTtsList(OvManageCenter *centre)
{
    return centreRequest<OvTtsManage>(centre, OvManageCenter::TtsSlot, OvTtsManage::ListCode,
                                      [](OvTtsManage &m, int cseq) { return m.buildList(cseq); });
}

int centreTtsRename(OvManageCenter *centre, int id, const QByteArray &name)
{
    // RenameCode tags the request; only ListCode answers are read back in onOk.
    return centreRequest<OvTtsManage>(centre, OvManageCenter::TtsSlot, OvTtsManage::RenameCode,
                                      [&](OvTtsManage &m, int cseq) {
                                          return m.buildRename(cseq, id, name);
                                      });
}
