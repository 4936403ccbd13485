/*
 * Turns a terminal's status, amplifier temperature and loudspeaker result into the text and colour
 * of the player table's cells. State::of copies just the fields the cell functions read, so those
 * functions work on a plain value. Each cell function tests its cases in a fixed order and returns
 * the first that matches, with texts looked up in the OvPlayerInfoForm translation context.
 */
#include "screens/terminals/PlayerCells.h"

#include "managers/terminals/OvTerminal.h"

#include <QCoreApplication>

namespace playercells {

namespace {
// Named apart from tr(): the translation tools read tr() as a class's own.
QString translated(const char *source)
{
    // The OvPlayerInfoForm context lets these strings be translated together with that page's own.
    return QCoreApplication::translate("OvPlayerInfoForm", source);
}

const QString kNone = QStringLiteral("---");
const QString kCross = QStringLiteral("×");
}  // namespace

QString statusText(int status)
{
    switch (status) {
    case OvTerminal::Idle:
        // QT_TRANSLATE_NOOP only marks the string for extraction; the lookup happens in translated
        // at run time.
        return translated(QT_TRANSLATE_NOOP("OvPlayerInfoForm", "Idle"));
    case OvTerminal::Broadcasting:
        return translated(QT_TRANSLATE_NOOP("OvPlayerInfoForm", "Broadcasting"));
    case OvTerminal::MicBroadcast:
        return translated(QT_TRANSLATE_NOOP("OvPlayerInfoForm", "Mic Broadcast"));
    case OvTerminal::Warning:
        return translated(QT_TRANSLATE_NOOP("OvPlayerInfoForm", "Warning"));
    case OvTerminal::Emergency:
        return translated(QT_TRANSLATE_NOOP("OvPlayerInfoForm", "EmergencyBroadcast"));
    // Any status not listed above, the offline one included, shows as offline.
    default:
        return translated(QT_TRANSLATE_NOOP("OvPlayerInfoForm", "Off Line"));
    }
}

QString speakerText(int speaker)
{
    switch (speaker) {
    case OvTerminal::OpenCircuit:
        return translated(QT_TRANSLATE_NOOP("OvPlayerInfoForm", "Open Circuit"));
    case OvTerminal::Pass:
        return translated(QT_TRANSLATE_NOOP("OvPlayerInfoForm", "Pass"));
    case OvTerminal::ShortCircuit:
        return translated(QT_TRANSLATE_NOOP("OvPlayerInfoForm", "Short Circuit"));
    case OvTerminal::Checking:
        return translated(QT_TRANSLATE_NOOP("OvPlayerInfoForm", "Checking"));
    default:
        // A loudspeaker value not listed above shows as its number.
        return QString::number(speaker);
    }
}

State State::of(const OvTerminal &terminal)
{
    State s;
    s.status = terminal.status;
    s.ampTemp = terminal.ampTemp;
    s.speaker = terminal.speaker;
    s.ampWarning = terminal.ampWarning;
    s.amplifier = terminal.isAmplifier();
    return s;
}

Cell statusCell(const State &state)
{
    // An amplifier warning takes precedence over the status, except for an offline terminal, which
    // falls through to the offline text.
    if (state.ampWarning && state.status != OvTerminal::Offline)
        return {translated(QT_TRANSLATE_NOOP("OvPlayerInfoForm", "Amp Warning")), kRed};
    return {statusText(state.status), state.status == OvTerminal::Emergency ? kRed : kBlack};
}

Cell temperatureCell(const State &state)
{
    // A non-amplifier shows grey dashes whatever its status, as it has no temperature.
    if (!state.amplifier)
        return {kNone, kGrey};
    if (state.status == OvTerminal::Offline)
        return {kCross, kBlack};
    // For example, an online amplifier at 42 shows "42 ℃" in black.
    return {QString::number(state.ampTemp) + QStringLiteral(" ℃"), kBlack};
}

Cell speakerCell(const State &state)
{
    if (!state.amplifier)
        return {kNone, kGrey};
    if (state.status == OvTerminal::Offline)
        return {kCross, kBlack};
    // An amplifier warning turns the loudspeaker cell into a red cross, whatever the check result
    // was.
    if (state.ampWarning)
        return {kCross, kRed};
    // Only Pass shows in black; open circuit, short circuit, checking and unknown values show in
    // red.
    return {speakerText(state.speaker), state.speaker == OvTerminal::Pass ? kBlack : kRed};
}

}  // namespace playercells
