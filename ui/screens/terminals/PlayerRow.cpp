/*
 * Builds the compact rows of the player table from terminal records, copying the shown members and
 * working out the model family and cell state once per row.
 */
#include "screens/terminals/PlayerRow.h"

#include "managers/terminals/OvTerminal.h"

PlayerRow PlayerRow::of(const OvTerminal &terminal)
{
    PlayerRow row;
    row.id = terminal.id;
    row.name = terminal.name;
    row.ip = terminal.ip;
    row.broVol = terminal.broVol;
    row.power = terminal.power;
    // The family needs a linear search of the model table, so it is done here once and not each
    // time the view paints the type cell.
    row.family = terminalmodels::familyOf(terminalmodels::modelCode(terminal.type, terminal.exten));
    row.state = playercells::State::of(terminal);
    return row;
}

std::vector<PlayerRow> PlayerRow::of(const std::vector<OvTerminal> &records)
{
    std::vector<PlayerRow> rows;
    // Reserving the record count means the loop below never reallocates the vector.
    rows.reserve(records.size());
    for (const OvTerminal &t : records)
        rows.push_back(of(t));
    return rows;
}
