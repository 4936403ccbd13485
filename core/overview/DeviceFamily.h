#pragma once

#include <QByteArray>

#include <array>

// The eight device families the overview counts, in the order of its tiles.
enum class DeviceFamily : int { Player, Mic, M26, M48, M37, Capture, Tts, FAlarm, Count };

constexpr int kDeviceFamilyCount = static_cast<int>(DeviceFamily::Count);

constexpr std::array<DeviceFamily, kDeviceFamilyCount> kDeviceFamilies =
    {DeviceFamily::Player, DeviceFamily::Mic,     DeviceFamily::M26, DeviceFamily::M48,
     DeviceFamily::M37,    DeviceFamily::Capture, DeviceFamily::Tts, DeviceFamily::FAlarm};

// What the overview keeps of one device: enough to count it, to name it in
// an alarm or an event, and to tell what changed when its row comes again.
struct DeviceState
{
    int id = 0;
    QByteArray name;  // as the record has it (the console's 8-bit texts)
    int status = 0;
    bool busy = false;
    bool shortCircuit = false;  // a loudspeaker line of an amplifier is short-circuited
    quint32 triggered = 0;  // fire-alarm channels that have triggered (bit n = channel n+1)

    bool offline() const { return status == 0; }
};

namespace devicefamily {

// Status 0 is offline in every family. Busy is what the family's page shows
// as broadcasting or in a call: a player terminal broadcasting (2, 3, 5), a
// microphone broadcasting, ringing, talking or monitoring (2-5), a call
// station in any of its working states (2-7), a capture box broadcasting
// (2), a TTS box at work (2, 3), a fire-alarm interface with a triggered
// channel. Mobile devices only know offline and idle.
bool isBusy(DeviceFamily family, int status, quint32 triggered = 0);

}  // namespace devicefamily
