#pragma once

#include <QString>

#include <utility>
#include <vector>

class OvM37ListMgr;
class OvMicGroupListMgr;
class OvMicListMgr;

// What a call-station button may call: the call-service groups, and the
// paging microphones with the mobile devices, each as (id, name).
struct CalleeChoices
{
    using Choice = std::pair<int, QString>;
    std::vector<Choice> groups;
    std::vector<Choice> callees;

    // Copies taken under each cache's own lock, one after the other.
    static CalleeChoices fromCaches(const OvMicGroupListMgr &groups, const OvMicListMgr &mics,
                                    const OvM37ListMgr &mobiles);
};

// From the process-wide group, microphone and mobile-device list managers.
CalleeChoices cachedCalleeChoices();
