#pragma once

#include "screens/terminals/PlayerCells.h"
#include "screens/terminals/TerminalModels.h"

#include <QByteArray>

#include <vector>

class OvTerminal;

// What one row of the player table is drawn from: the shown members of a
// record and nothing else. The texts share the record's bytes (QByteArray is
// implicitly shared), so a row of 100,000 costs a few dozen bytes and
// building it allocates nothing per text; the cells' strings are made only
// for the rows the view paints.
struct PlayerRow
{
    int id = 0;
    QByteArray name;
    QByteArray ip;
    int broVol = 0;
    bool power = false;
    terminalmodels::Family family = terminalmodels::Family::Other;
    playercells::State state;

    static PlayerRow of(const OvTerminal &terminal);
    // In the records' order.
    static std::vector<PlayerRow> of(const std::vector<OvTerminal> &records);
};
