/*
 * Turns the overview's enums, bit masks and records into translated display text. Each function is
 * a switch or loop over its argument alone; values the switches don't name fall back to an empty
 * string, the FAlarm screen, "Offline" or the bare number.
 */
#include "screens/overview/OverviewTexts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>

namespace overviewtexts {

namespace {
// A namespace has no QObject tr, so strings here are looked up under the fixed context
// "overviewtexts".
QString tr(const char *text)
{
    return QCoreApplication::translate("overviewtexts", text);
}

QString family(int f)
{
    // The range check comes before the cast: an out-of-range number such as -1 or
    // kDeviceFamilyCount gives an empty string, so the event line reads "added ()".
    return f >= 0 && f < kDeviceFamilyCount ? familyName(static_cast<DeviceFamily>(f)) : QString();
}
}  // namespace

QString familyName(DeviceFamily family)
{
    switch (family) {
    case DeviceFamily::Player:
        return tr("Player terminals");
    case DeviceFamily::Mic:
        return tr("Paging microphones");
    case DeviceFamily::M26:
        return tr("Call microphones");
    case DeviceFamily::M48:
        return tr("Emergency microphones");
    case DeviceFamily::M37:
        return tr("Mobile devices");
    case DeviceFamily::Capture:
        return tr("Capture terminals");
    case DeviceFamily::Tts:
        return tr("Speech synthesis");
    case DeviceFamily::FAlarm:
        return tr("Fire-alarm linkage");
    // Count is a size marker, not a family, and yields an empty name.
    case DeviceFamily::Count:
        break;
    }
    return QString();
}

ScreenId screenOf(DeviceFamily family)
{
    switch (family) {
    case DeviceFamily::Player:
        return ScreenId::Player;
    case DeviceFamily::Mic:
        return ScreenId::Mic;
    case DeviceFamily::M26:
        return ScreenId::M26;
    case DeviceFamily::M48:
        return ScreenId::M48;
    case DeviceFamily::M37:
        return ScreenId::M37;
    case DeviceFamily::Capture:
        return ScreenId::Capture;
    case DeviceFamily::Tts:
        return ScreenId::Tts;
    // Fire-alarm linkage shares the fallback with Count and any unlisted value: all go to the
    // FAlarm screen.
    case DeviceFamily::FAlarm:
    case DeviceFamily::Count:
        break;
    }
    return ScreenId::FAlarm;
}

QString alarmKind(Alarm::Kind kind)
{
    switch (kind) {
    case Alarm::FireTrigger:
        return tr("Fire alarm");
    case Alarm::ShortCircuit:
        return tr("Short circuit");
    // Offline and any value outside the enum read as Offline.
    case Alarm::Offline:
        break;
    }
    return tr("Offline");
}

QString channels(quint32 mask)
{
    QStringList list;
    // Bit n names channel n+1: mask 5 sets bits 0 and 2 and lists channels 1 and 3; mask 0 leaves
    // the list empty.
    for (int bit = 0; bit < 32; ++bit) {
        if ((mask >> bit) & 1u)
            list << QString::number(bit + 1);
    }
    return tr("Channel %1").arg(list.join(QStringLiteral("、")));
}

QString alarmDetail(const Alarm &alarm)
{
    switch (alarm.kind) {
    case Alarm::FireTrigger:
        return channels(alarm.channels) + tr(" triggered");
    case Alarm::ShortCircuit:
        return tr("Loudspeaker line short-circuited");
    case Alarm::Offline:
        break;
    }
    // An offline alarm names the device's family instead of a detail.
    return familyName(alarm.family);
}

QString eventLine(const OverviewEvent &event)
{
    // The time is the event's milliseconds since the epoch shown in local time; the name is
    // decoded with the local 8-bit codec, unlike the task names the overview page decodes as
    // UTF-8.
    const QString time = QDateTime::fromMSecsSinceEpoch(event.msecs).toString(QStringLiteral("HH:mm:ss"));
    const QString name = QString::fromLocal8Bit(event.name);
    QString what;
    switch (event.kind) {
    case OverviewEvent::Offline:
        what = tr("offline");
        break;
    case OverviewEvent::Online:
        what = tr("online");
        break;
    case OverviewEvent::Added:
        what = tr("added (%1)").arg(family(event.family));
        break;
    case OverviewEvent::Removed:
        what = tr("deleted (%1)").arg(family(event.family));
        break;
    case OverviewEvent::FireTriggered:
        what = channels(event.channels) + tr(" triggered");
        break;
    case OverviewEvent::FireCleared:
        what = tr("fire alarm cleared");
        break;
    case OverviewEvent::ShortCircuit:
        what = tr("loudspeaker short circuit");
        break;
    case OverviewEvent::ShortCleared:
        what = tr("loudspeaker line normal");
        break;
    case OverviewEvent::TaskStarted:
        what = tr("started");
        break;
    case OverviewEvent::TaskStopped:
        what = tr("stopped");
        break;
    // Connection events have no device, so their lines leave out the name.
    case OverviewEvent::ConnectionLost:
        return time + QLatin1Char(' ') + tr("Connection to the server lost");
    case OverviewEvent::ConnectionRestored:
        return time + QLatin1Char(' ') + tr("Connected to the server again");
    }
    // A kind no case names leaves what empty, and the line ends in the name and a space.
    return time + QLatin1Char(' ') + name + QLatin1Char(' ') + what;
}

QString taskCategory(int category)
{
    // Categories 1 to 4 have names; any other, such as 7, is shown as its number.
    switch (category) {
    case 1:
        return tr("Plan");
    case 2:
        return tr("Fire alarm / manual");
    case 3:
        return tr("Timer task");
    case 4:
        return tr("Integration task");
    default:
        return QString::number(category);
    }
}

}  // namespace overviewtexts
