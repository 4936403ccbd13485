#pragma once

#include "managers/common/OvBaseTerminal.h"
#include "managers/groups/MicGroup.h"
#include "managers/regions/OvRegion.h"
#include "managers/tasks/SoundSourceTask.h"

#include <functional>
#include <vector>

// What the settings dialog of a microphone offers in its books, copied from
// the list managers before the dialog opens. A terminal, group, plan or region
// missing here cannot be listed: a book entry naming it is kept as it is.
struct MicBookChoices
{
    std::vector<OvBaseTerminal> m26;
    std::vector<OvBaseTerminal> m48;
    std::vector<OvBaseTerminal> m35;  // every microphone; the dialog leaves out its own
    std::vector<OvBaseTerminal> m37;
    std::vector<OvBaseTerminal> players;  // amplifiers and player terminals (monitor list)
    std::vector<MicGroup> groups;  // call-service groups (transfer book)
    std::vector<SoundSourceTask> tasks;  // every task: the plan tab offers some, names all
    std::vector<OvRegion> regions;
};

using MicBookChoiceSource = std::function<MicBookChoices()>;

class OvM26ListMgr;
class OvM48ListMgr;
class OvM37ListMgr;
class OvPlayTermListMgr;
class OvMicGroupListMgr;
class OvSsTaskDataMgr;
class OvRegionListMgr;

struct MicBookSources
{
    OvM26ListMgr &m26;
    OvM48ListMgr &m48;
    OvM37ListMgr &m37;
    OvPlayTermListMgr &players;
    OvMicGroupListMgr &groups;
    OvSsTaskDataMgr &tasks;
    OvRegionListMgr &regions;
};

// Copies of these list managers (the M37, player and task lists are asked
// for first while empty); the microphones are left for the page to fill.
MicBookChoices micBookChoicesFrom(const MicBookSources &sources);

// The same from the process-wide list managers.
MicBookChoices currentMicBookChoices();
