#pragma once

#include "managers/common/OvBaseTerminal.h"
#include "managers/regions/OvRegion.h"

#include <functional>
#include <vector>

class OvFtpClientMgr;

// What the task dialogs offer for choice: the playing terminals, the
// broadcast regions (their members check terminals) and the capture boxes.
struct TaskTargets
{
    std::vector<OvBaseTerminal> terminals;
    std::vector<OvRegion> regions;
    std::vector<OvBaseTerminal> captures;
};

// The pages take these as functions, so tests and the benchmark give lists
// of their own; media may be null (the media tab then stays empty).
struct TaskDialogSources
{
    std::function<TaskTargets()> targets;
    OvFtpClientMgr *media = nullptr;

    TaskTargets fetch() const { return targets ? targets() : TaskTargets(); }
};

// Copies from the process-wide list managers (a list not fetched yet is
// asked for first) and the process-wide file channel.
TaskDialogSources currentTaskDialogSources();
