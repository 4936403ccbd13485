#pragma once

#include "overview/DeviceFamily.h"

#include <optional>
#include <unordered_map>
#include <vector>

struct FamilyCounts
{
    int total = 0;
    int online = 0;
    int offline = 0;
    int busy = 0;

    bool operator==(const FamilyCounts &o) const
    {
        return total == o.total && online == o.online && offline == o.offline && busy == o.busy;
    }
};

// One device as it was and as it is: no `before` for a device that came,
// no `after` for one that went.
struct DeviceChange
{
    std::optional<DeviceState> before;
    std::optional<DeviceState> after;
};

// What the overview knows of one family: its devices by id and their
// counts, kept current change by change so a burst of pushes never recounts
// the family. Absent until the family's first list.
class FamilyState
{
public:
    bool listed() const { return m_listed; }
    const FamilyCounts &counts() const { return m_counts; }
    const DeviceState *find(int id) const;
    const std::unordered_map<int, DeviceState> &devices() const { return m_devices; }

    // A whole list. The changes against the list before; none for the first
    // list, which is where the overview starts, not news.
    std::vector<DeviceChange> replaceAll(std::vector<DeviceState> devices);
    // One changed or new device (before the first list it starts nothing:
    // the list brings it). Nothing when neither status, busy, alarms nor
    // name changed.
    std::optional<DeviceChange> apply(const DeviceState &device);
    // A device the server deleted; nothing when it was not known.
    std::optional<DeviceState> remove(int id);

private:
    void count(const DeviceState &device, int sign);

    bool m_listed = false;
    std::unordered_map<int, DeviceState> m_devices;
    FamilyCounts m_counts;
};
