#pragma once

#include "overview/OverviewEvent.h"

#include <deque>

// The events since login, oldest first, at most `capacity` of them: the
// oldest go as new ones come. `appended` counts every event ever added, so a
// view can tell how many are new and how many fell off since it last looked.
class EventLog
{
public:
    static constexpr int kCapacity = 10000;

    explicit EventLog(int capacity = kCapacity) : m_capacity(capacity) { }

    void append(OverviewEvent event)
    {
        m_events.push_back(std::move(event));
        if (static_cast<int>(m_events.size()) > m_capacity)
            m_events.pop_front();
        ++m_appended;
    }
    int size() const { return static_cast<int>(m_events.size()); }
    int capacity() const { return m_capacity; }
    // 0 is the oldest kept.
    const OverviewEvent &at(int index) const { return m_events[static_cast<size_t>(index)]; }
    const OverviewEvent &newest(int back) const { return m_events[m_events.size() - 1 - size_t(back)]; }
    qint64 appended() const { return m_appended; }

private:
    int m_capacity;
    std::deque<OverviewEvent> m_events;
    qint64 m_appended = 0;
};
