/*
 * Builds the microphone dialog's choices by copying each list manager's current list. The M37 and
 * task lists are fetched once when empty and read again only if the fetch returns 0; the player
 * list is fetched when none is held. m35 is left empty here.
 */
#include "screens/mic/MicBookChoices.h"

#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/regions/OvRegionListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"

namespace {

// Records are copied while the list is locked; a list that does not exist gives none.
template <typename LockedList> std::vector<OvBaseTerminal> terminalsOf(const LockedList &locked)
{
    if (!locked.exists())
        return {};
    return std::vector<OvBaseTerminal>(locked.records().begin(), locked.records().end());
}

}  // namespace

MicBookChoices micBookChoicesFrom(const MicBookSources &s)
{
    MicBookChoices c;
    c.m26 = terminalsOf(s.m26.lockList());
    c.m48 = terminalsOf(s.m48.lockList());

    OvM37ListMgr &m37 = s.m37;
    c.m37 = terminalsOf(m37.lockList());
    // A non-zero fetch result leaves the M37 choices empty.
    if (c.m37.empty() && m37.fetchList() == 0)
        c.m37 = terminalsOf(m37.lockList());

    OvPlayTermListMgr &players = s.players;
    if (!players.hasList())
        players.fetchList();
    // A snapshot without a value gives no players.
    for (const OvTerminal &p : players.snapshot().value_or(std::vector<OvTerminal>()))
        c.players.push_back(p);

    c.groups = s.groups.groupList();

    OvSsTaskDataMgr &tasks = s.tasks;
    c.tasks = tasks.copyList();
    if (c.tasks.empty() && tasks.fetchList() == 0)
        c.tasks = tasks.copyList();

    c.regions = s.regions.regionList();
    return c;
}

MicBookChoices currentMicBookChoices()
{
    // The process-wide instances of each list manager.
    return micBookChoicesFrom({OvM26ListMgr::instance(), OvM48ListMgr::instance(), OvM37ListMgr::instance(),
                               OvPlayTermListMgr::instance(), OvMicGroupListMgr::instance(),
                               OvSsTaskDataMgr::instance(), OvRegionListMgr::instance()});
}
