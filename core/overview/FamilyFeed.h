#pragma once

#include "overview/DeviceFamily.h"
#include "overview/OverviewSources.h"

#include <QMetaObject>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QObject;

// How the overview reads one family from its list manager: the whole cache
// (none before the first list), one device by id, and the list request.
struct FamilyFeed
{
    std::function<std::optional<std::vector<DeviceState>>()> snapshot;
    std::function<std::optional<DeviceState>(int id)> find;
    std::function<int()> fetch;

    bool present() const { return static_cast<bool>(snapshot); }
};

// What the overview is told by each list manager's own signals.
struct FamilySignals
{
    std::function<void(DeviceFamily)> listed;
    std::function<void(DeviceFamily, int id)> changed;
    std::function<void(DeviceFamily, int id)> deleted;
};

namespace familyfeed {

// The feeds of the sources given, and their signals connected to `handlers`
// (queued or direct as the list managers emit; `context` ends them).
std::array<FamilyFeed, kDeviceFamilyCount> connect(const OverviewSources &sources, QObject *context,
                                                   const FamilySignals &handlers);

}  // namespace familyfeed
