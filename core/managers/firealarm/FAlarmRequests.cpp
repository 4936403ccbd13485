/*
 * Routes fire-alarm requests to the OvFAlarmManage held in the centre's FAlarmSlot. Each request
 * passes its request code and a builder that receives the manager and a cseq and returns the built
 * message. Registering the event callback returns kMissingManager when that slot holds no manager,
 * and 0 otherwise.
 */
#include "managers/firealarm/FAlarmRequests.h"

#include "managers/common/CentreRequest.h"
#include "managers/firealarm/OvFAlarmManage.h"

namespace {

// Fixes the manager type and slot, so each request below names only its code and its builder.
template <typename Build> int fAlarmRequest(OvManageCenter *centre, int requestCode, Build build)
{
    return centreRequest<OvFAlarmManage>(centre, OvManageCenter::FAlarmSlot, requestCode, build);
}

}  // namespace

int centreSetFAlarmCallback(OvManageCenter *centre, TermEventCallback<OvFAlarm> callback)
{
    auto *manager = centreManager<OvFAlarmManage>(centre, OvManageCenter::FAlarmSlot);
    if (!manager)
        return kMissingManager;
    manager->setEventCallback(std::move(callback));
    return 0;
}

int centreFAlarmList(OvManageCenter *centre)
{
    // The list answer reaches the list manager only through the callback set by
    // centreSetFAlarmCallback.
    return fAlarmRequest(centre, OvFAlarmManage::ListCode,
                         [](OvFAlarmManage &m, int cseq) { return m.buildList(cseq); });
}

int centreFAlarmSetName(OvManageCenter *centre, const OvFAlarm &alarm)
{
    return fAlarmRequest(centre, OvFAlarmManage::SetNameCode,
                         [&alarm](OvFAlarmManage &m, int cseq) { return m.buildSetName(cseq, alarm); });
}

int centreFAlarmSetTrigger(OvManageCenter *centre, const FAlarmTrigger &trigger)
{
    return fAlarmRequest(centre, OvFAlarmManage::SetTriggerCode, [&trigger](OvFAlarmManage &m, int cseq) {
        return m.buildSetTrigger(cseq, trigger);
    });
}
