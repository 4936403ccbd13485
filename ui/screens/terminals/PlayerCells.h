#pragma once

#include <QColor>
#include <QString>

class OvTerminal;

// Text and colour of the computed cells of the player table (status,
// amplifier temperature, loudspeaker line), translated in the context
// "OvPlayerInfoForm".
namespace playercells {

struct Cell
{
    QString text;
    QColor colour;
};

// The members of a record these cells are drawn from; a table row keeps
// only these, not the whole record.
struct State
{
    int status = 0;
    int ampTemp = 0;
    int speaker = 0;
    bool ampWarning = false;
    bool amplifier = false;  // temperature and loudspeaker supervision

    static State of(const OvTerminal &terminal);
};

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kGrey(192, 192, 192);

QString statusText(int status);
QString speakerText(int speaker);
Cell statusCell(const State &state);  // column 4
Cell temperatureCell(const State &state);  // column 6
Cell speakerCell(const State &state);  // column 7

}  // namespace playercells
