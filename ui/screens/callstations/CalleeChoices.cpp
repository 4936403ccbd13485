/*
 * Gathers the ids and names a call-station button may call from the group, microphone and
 * mobile-device caches. Each list is copied under its own lock, so the dialog works on a snapshot.
 * Groups go to groups; microphones and then mobile devices go to callees, each in cache order.
 */
#include "screens/callstations/CalleeChoices.h"

#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"

namespace {

template <typename List> void appendNamed(const List &list, std::vector<CalleeChoices::Choice> &out)
{
    auto locked = list.lockList();
    // A list that has never been fetched adds nothing, so its entries are missing from the combo.
    if (!locked.exists())
        return;
    for (const auto &record : locked.records())
        out.emplace_back(record.id, QString::fromLocal8Bit(record.name));
}

}  // namespace

CalleeChoices CalleeChoices::fromCaches(const OvMicGroupListMgr &groups, const OvMicListMgr &mics,
                                        const OvM37ListMgr &mobiles)
{
    CalleeChoices choices;
    for (const MicGroup &g : groups.groupList())
        choices.groups.emplace_back(g.id, QString::fromLocal8Bit(g.name));
    appendNamed(mics, choices.callees);
    appendNamed(mobiles, choices.callees);
    return choices;
}

CalleeChoices cachedCalleeChoices()
{
    // These two lists are fetched by their own pages; a dialog opened before
    // those pages would otherwise offer no microphone at all.
    OvMicListMgr &mics = OvMicListMgr::instance();
    // Only an empty cache triggers a fetch. The result of fetchList is not checked, so after a
    // failed fetch the list stays empty.
    if (mics.lockList()->empty())
        mics.fetchList();
    OvM37ListMgr &mobiles = OvM37ListMgr::instance();
    if (mobiles.lockList()->empty())
        mobiles.fetchList();
    return CalleeChoices::fromCaches(OvMicGroupListMgr::instance(), mics, mobiles);
}
