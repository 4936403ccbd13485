/*
 * Reads a TTS box from a server row: the base fields first, then "ver" and "exten", with
 * "terminalId" standing in for an empty name.
 */
#include "managers/tts/OvTts.h"

#include "managers/common/RowFields.h"

OvTts OvTts::fromRow(const rows::Row &row)
{
    OvTts t;
    t.readBaseFields(row);
    if (t.name.isEmpty())
        t.name = rows::text(row, "terminalId");
    t.ver = rows::text(row, "ver");
    t.exten = rows::text(row, "exten");
    return t;
}
