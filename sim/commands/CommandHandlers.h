/*
 * Declares the handlers for commands that need more than storing members, all with one signature:
 * the database, the command settings and the received message go in, and a CommandOutcome comes
 * out. Handler is the matching plain function-pointer type, so any of these functions can be
 * stored or passed as one.
 */
#pragma once

#include "commands/CommandOutcome.h"
#include "commands/CommandTable.h"

// Forward declarations are enough here, since the declarations only take these types by reference.
class DbpMessage;
class SimDatabase;

// The commands that are more than storing members (those are in SetterTable);
// CommandTable maps packet types onto them.
namespace CommandHandlers {

using Handler = CommandOutcome (*)(SimDatabase &, const CommandSettings &, const DbpMessage &);

CommandOutcome ipAmpSpkCheck(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome setFRTrigger(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome removeDevice(SimDatabase &, const CommandSettings &, const DbpMessage &);

// The m35, m26 and m48 handlers each replace one terminal's whole list in a single transaction and
// refuse the command at the first invalid entry.
CommandOutcome m35CallBook(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome m35CallTransfer(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome m35MonitorBook(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome m35SoundSource(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome m35BroadBook(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome m26ButtonCall(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome m48ButtonCall(SimDatabase &, const CommandSettings &, const DbpMessage &);

CommandOutcome soundSource(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome soundSourceSwitch(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome timerPlan(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome callService(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome broadRegion(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome systemParameter(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome modTalkManagerInfo(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome dataBackup(SimDatabase &, const CommandSettings &, const DbpMessage &);
CommandOutcome dataRecovery(SimDatabase &, const CommandSettings &, const DbpMessage &);

}  // namespace CommandHandlers
