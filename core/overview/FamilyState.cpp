/*
 * Holds one family's devices by id with running counts of total, online, offline and busy. A whole
 * list goes through replaceAll and single pushes through apply and remove; each returns the before
 * and after of what visibly changed. The counts are rebuilt from scratch only on a whole list;
 * single changes adjust them by undoing the old device's contribution and adding the new one's.
 */
#include "overview/FamilyState.h"

namespace {
// The fields that decide whether a change is reported; any other field may differ without a
// change.
bool sameShown(const DeviceState &a, const DeviceState &b)
{
    return a.status == b.status && a.busy == b.busy && a.shortCircuit == b.shortCircuit
        && a.triggered == b.triggered && a.name == b.name;
}
}  // namespace

const DeviceState *FamilyState::find(int id) const
{
    const auto it = m_devices.find(id);
    return it == m_devices.end() ? nullptr : &it->second;
}

// Adds (sign 1) or removes (sign -1) one device's share. E.g. a busy online device going offline:
// online -1, busy -1, then offline +1.
void FamilyState::count(const DeviceState &device, int sign)
{
    m_counts.total += sign;
    if (device.offline())
        m_counts.offline += sign;
    else
        m_counts.online += sign;
    if (device.busy)
        m_counts.busy += sign;
}

std::vector<DeviceChange> FamilyState::replaceAll(std::vector<DeviceState> devices)
{
    std::unordered_map<int, DeviceState> fresh;
    fresh.reserve(devices.size());
    std::vector<DeviceChange> changes;
    for (DeviceState &device : devices) {
        if (fresh.count(device.id) != 0)
            continue;  // a repeated id counts once, as the caches find the first
        // Changes are only collected once the family has been listed; the first list builds state
        // silently.
        const DeviceState *old = m_listed ? find(device.id) : nullptr;
        if (m_listed && (!old || !sameShown(*old, device)))
            changes.push_back({old ? std::optional<DeviceState>(*old) : std::nullopt, device});
        const int id = device.id;
        fresh.emplace(id, std::move(device));
    }
    // A device in the old list but missing from the new one is reported as gone, with no `after`.
    if (m_listed) {
        for (const auto &entry : m_devices) {
            if (fresh.count(entry.first) == 0)
                changes.push_back({entry.second, std::nullopt});
        }
    }
    // Swapping puts the new map in place and lets the old map go with `fresh`.
    m_devices.swap(fresh);
    m_counts = FamilyCounts();
    for (const auto &entry : m_devices)
        count(entry.second, 1);
    m_listed = true;
    return changes;
}

std::optional<DeviceChange> FamilyState::apply(const DeviceState &device)
{
    if (!m_listed)
        return std::nullopt;
    const auto it = m_devices.find(device.id);
    if (it == m_devices.end()) {
        // An unknown id after the first list is a new device: counted and reported with no
        // `before`.
        m_devices.emplace(device.id, device);
        count(device, 1);
        return DeviceChange{std::nullopt, device};
    }
    if (sameShown(it->second, device))
        return std::nullopt;
    DeviceChange change{it->second, device};
    // The old state is uncounted before the entry is overwritten, so the counts follow the stored
    // device.
    count(it->second, -1);
    it->second = device;
    count(device, 1);
    return change;
}

std::optional<DeviceState> FamilyState::remove(int id)
{
    const auto it = m_devices.find(id);
    if (it == m_devices.end())
        return std::nullopt;
    DeviceState gone = std::move(it->second);
    m_devices.erase(it);
    count(gone, -1);
    return gone;
}
