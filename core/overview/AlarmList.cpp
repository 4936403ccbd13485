/*
 * Keeps the standing alarms, at most one per kind, device family and device id. m_byKey maps a
 * packed key to a sequence number, and m_bySequence holds each alarm under that number, so
 * newestFirst reads it from its last entry. m_severe counts the alarms whose kind is not Offline
 * and is adjusted on every insert and removal.
 */
#include "overview/AlarmList.h"

quint64 AlarmList::keyOf(Alarm::Kind kind, DeviceFamily family, int id)
{
    // Kind from bit 56, family from bit 48, id in the low 32 bits: kind 1, family 2, id 7 gives
    // 0x0102000000000007.
    return (quint64(quint32(kind)) << 56) | (quint64(quint32(family)) << 48) | quint64(quint32(id));
}

bool AlarmList::has(Alarm::Kind kind, DeviceFamily family, int id) const
{
    return m_byKey.count(keyOf(kind, family, id)) != 0;
}

bool AlarmList::set(Alarm::Kind kind, const DeviceState &device, DeviceFamily family, bool standing,
                    const QDateTime &now)
{
    const quint64 key = keyOf(kind, family, device.id);
    const auto found = m_byKey.find(key);
    // Clearing an alarm that is not there reports no change.
    if (!standing) {
        if (found == m_byKey.end())
            return false;
        m_bySequence.erase(found->second);
        m_byKey.erase(found);
        if (kind != Alarm::Offline)
            --m_severe;
        return true;
    }
    // An existing alarm keeps its firstSeen and place; the result says whether name or channels
    // differed.
    if (found != m_byKey.end()) {
        Alarm &alarm = m_bySequence[found->second];
        const bool changed = alarm.name != device.name || alarm.channels != device.triggered;
        alarm.name = device.name;
        alarm.channels = device.triggered;
        return changed;
    }
    Alarm alarm;
    alarm.kind = kind;
    alarm.family = family;
    alarm.id = device.id;
    alarm.name = device.name;
    alarm.channels = kind == Alarm::FireTrigger ? device.triggered : 0;
    alarm.firstSeen = now;
    // Each new alarm takes a higher sequence than all before it.
    const quint64 sequence = m_next++;
    m_bySequence.emplace(sequence, std::move(alarm));
    m_byKey.emplace(key, sequence);
    if (kind != Alarm::Offline)
        ++m_severe;
    return true;
}

bool AlarmList::clearDevice(DeviceFamily family, int id)
{
    bool changed = false;
    // Only the id is read when clearing, so an otherwise empty DeviceState is enough.
    for (Alarm::Kind kind : {Alarm::FireTrigger, Alarm::ShortCircuit, Alarm::Offline}) {
        DeviceState device;
        device.id = id;
        changed = set(kind, device, family, false, QDateTime()) || changed;
    }
    return changed;
}

std::vector<Alarm> AlarmList::newestFirst() const
{
    std::vector<Alarm> list;
    list.reserve(m_bySequence.size());
    for (auto it = m_bySequence.rbegin(); it != m_bySequence.rend(); ++it)
        list.push_back(it->second);
    return list;
}
