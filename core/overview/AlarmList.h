#pragma once

#include "overview/DeviceFamily.h"

#include <QDateTime>

#include <map>
#include <unordered_map>
#include <vector>

// One standing alarm: a fire-alarm interface whose channels have triggered,
// an amplifier with a short-circuited loudspeaker line, or a device offline.
struct Alarm
{
    enum Kind : int { FireTrigger, ShortCircuit, Offline };

    Kind kind = Offline;
    DeviceFamily family = DeviceFamily::Player;
    int id = 0;
    QByteArray name;
    quint32 channels = 0;  // FireTrigger: the triggered channels (bit n = channel n+1)
    QDateTime firstSeen;  // when this console first saw it in this session
};

// The standing alarms, newest first. An alarm keeps the time it was first
// seen while it stands (a renamed device or another triggered channel does
// not make it new); once it ends it is gone, and a later one is new.
class AlarmList
{
public:
    // Sets the alarm of that kind for that device, or ends it (`standing`
    // false). True when the list changed.
    bool set(Alarm::Kind kind, const DeviceState &device, DeviceFamily family, bool standing,
             const QDateTime &now);
    // Ends every alarm of the device (it was deleted).
    bool clearDevice(DeviceFamily family, int id);
    // Ends the family's alarms whose devices `keep` refuses (after a list).
    template <typename Keep> bool clearFamilyExcept(DeviceFamily family, Keep keep)
    {
        bool changed = false;
        for (auto it = m_bySequence.begin(); it != m_bySequence.end();) {
            if (it->second.family == family && !keep(it->second)) {
                m_byKey.erase(keyOf(it->second.kind, family, it->second.id));
                if (it->second.kind != Alarm::Offline)
                    --m_severe;
                it = m_bySequence.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        return changed;
    }

    std::vector<Alarm> newestFirst() const;
    int size() const { return static_cast<int>(m_byKey.size()); }
    bool has(Alarm::Kind kind, DeviceFamily family, int id) const;
    // Fire triggers or short circuits stand (what turns the tray red).
    bool anySevere() const { return m_severe > 0; }

private:
    static quint64 keyOf(Alarm::Kind kind, DeviceFamily family, int id);

    std::map<quint64, Alarm> m_bySequence;  // in the order seen
    std::unordered_map<quint64, quint64> m_byKey;  // key -> sequence
    quint64 m_next = 0;
    int m_severe = 0;
};
