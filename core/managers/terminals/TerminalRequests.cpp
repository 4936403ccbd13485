/*
 * Lets callers work on terminals without holding a manager. Each function looks up the terminal
 * manager in the centre's TerminalSlot and sends a request built by that manager. The request code
 * passed along is what the manager's onOk and onError later compare against. The callback setter
 * must have run for the resulting events to reach anyone.
 */
#include "managers/terminals/TerminalRequests.h"

#include "managers/common/CentreRequest.h"
#include "managers/terminals/OvTerminalManage.h"

namespace {

// Fixes the manager type and slot so that each call below only supplies its request code and its
// builder.
template <typename Build> int terminalRequest(OvManageCenter *centre, int requestCode, Build build)
{
    return centreRequest<OvTerminalManage>(centre, OvManageCenter::TerminalSlot, requestCode, build);
}

}  // namespace

int centreSetTerminalCallback(OvManageCenter *centre, TermEventCallback<OvTerminal> callback)
{
    auto *manager = centreManager<OvTerminalManage>(centre, OvManageCenter::TerminalSlot);
    // Without a manager in the slot nothing is set and kMissingManager is returned; otherwise 0.
    if (!manager)
        return kMissingManager;
    manager->setEventCallback(std::move(callback));
    return 0;
}

int centreTerminalList(OvManageCenter *centre)
{
    // kListCode is the only code whose OK answer raises ListEvent with the parsed terminals.
    return terminalRequest(centre, OvTerminalManage::kListCode,
                           [](OvTerminalManage &m, int cseq) { return m.buildList(cseq); });
}

int centreIpAmpSet(OvManageCenter *centre, int id, const QByteArray &name, int broVol)
{
    return terminalRequest(centre, OvTerminalManage::kSetCode, [&](OvTerminalManage &m, int cseq) {
        return m.buildSetNameAndVolume(cseq, id, name, broVol);
    });
}

int centreIpAmpPower(OvManageCenter *centre, int id, bool on)
{
    return terminalRequest(centre, OvTerminalManage::kPowerCode,
                           [&](OvTerminalManage &m, int cseq) { return m.buildPower(cseq, id, on); });
}

int centreIpAmpSpkCheck(OvManageCenter *centre, int id)
{
    return terminalRequest(centre, OvTerminalManage::kSpeakerCheckCode,
                           [&](OvTerminalManage &m, int cseq) { return m.buildSpeakerCheck(cseq, id); });
}

int centrePlayTermConfig(OvManageCenter *centre, int id, int warnTemp, int fanTemp, int maxVol)
{
    return terminalRequest(centre, OvTerminalManage::kPlayTermConfigCode, [&](OvTerminalManage &m, int cseq) {
        return m.buildPlayTermConfig(cseq, id, warnTemp, fanTemp, maxVol);
    });
}

int centreTerminalSettings(OvManageCenter *centre, const OvTerminal &terminal)
{
    return terminalRequest(centre, OvTerminalManage::kSettingsCode, [&](OvTerminalManage &m, int cseq) {
        return m.buildTerminalSettings(cseq, terminal);
    });
}

int centreRemoveDevice(OvManageCenter *centre, int id, const QByteArray &typeText)
{
    // Under kRemoveCode an error answer is raised as RemoveRefusedEvent carrying the server's
    // text; under other codes errors raise nothing.
    return terminalRequest(centre, OvTerminalManage::kRemoveCode, [&](OvTerminalManage &m, int cseq) {
        return m.buildRemoveDevice(cseq, id, typeText);
    });
}
