/*
 * Builds the sources the task dialogs use in normal running. The targets are kept as a function,
 * so each fetch() reads the process-wide playing terminal, region and capture lists as they are at
 * that moment.
 */
#include "screens/tasks/TaskDialogSources.h"

#include "managers/common/DeviceCentre.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/mic/OvMicManage.h"
#include "managers/regions/OvRegionListMgr.h"
#include "media/OvFtpClientMgr.h"
#include "view/CaptureHolder.h"

namespace {

TaskTargets currentTargets()
{
    TaskTargets t;
    OvMicListMgr &mics = OvMicListMgr::instance();
    // The playing terminals are copied only when the fetch returns 0; otherwise the terminal list
    // stays empty.
    if (mics.fetchBook(OvMicManage::PlayingTerminalsCode, 0) == 0) {
        for (const OvMic &m : mics.playingTerminals())
            t.terminals.push_back(m);
    }
    t.regions = OvRegionListMgr::instance().regionList();
    CaptureHolder &holder = CaptureHolder::instance();
    if (!holder.hasList())
        holder.fetchList(deviceCentre());
    // The capture records are copied while the list is locked, and only when a list exists.
    const auto captures = holder.lockList();
    if (captures.exists())
        t.captures.assign(captures.records().begin(), captures.records().end());
    return t;
}

}  // namespace

TaskDialogSources currentTaskDialogSources()
{
    TaskDialogSources s;
    // The function is stored, not its result.
    s.targets = currentTargets;
    s.media = OvFtpClientMgr::instance();
    return s;
}
