/*
 * Builds an OvTerminal from one server row and writes a terminal out as a single line of text.
 * fromRow reads the base fields and then every column of the amplifier table. The settings columns
 * are read only when the row carries them, and toString lists the fields in a fixed order.
 */
#include "managers/terminals/OvTerminal.h"

#include "managers/common/RowFields.h"

OvTerminal OvTerminal::fromRow(const rows::Row &row)
{
    OvTerminal t;
    // Base fields come first so that the empty-name check below sees the row's own name.
    t.readBaseFields(row);
    if (t.name.isEmpty())
        t.name = rows::text(row, "terminalId");
    t.work = rows::text(row, "work");
    t.exten = rows::text(row, "exten");
    t.ver = rows::text(row, "ver");
    t.broVol = rows::integer(row, "broVol");
    t.power = rows::flag(row, "power");
    t.ampTemp = rows::integer(row, "ampTemp");
    t.localTemp = rows::integer(row, "localTemp");
    t.speaker = rows::integer(row, "speaker");
    t.input = rows::flag(row, "input");
    // Settings columns: a row without them keeps the initial value, e.g. maxVol stays -1 and
    // masterId 0.
    rows::readIfPresent(row, "defaultVolumn", t.defaultVolumn);
    rows::readIfPresent(row, "defaultPower", t.defaultPower);
    rows::readIfPresent(row, "isDefault", t.isDefault);
    rows::readIfPresent(row, "warnTempThreshold", t.warnTempThreshold);
    rows::readIfPresent(row, "fanTempThreshold", t.fanTempThreshold);
    rows::readIfPresent(row, "maxVol", t.maxVol);
    rows::readIfPresent(row, "transportTcp", t.transport_tcp);
    rows::readIfPresent(row, "masterId", t.master_id);
    return t;
}

QByteArray OvTerminal::toString() const
{
    // Booleans print as 0 or 1, and text fields are put in double quotes; work and ampWarning are
    // left out of the text.
    return "OvTerminal(id=" + QByteArray::number(id) + " name=\"" + name + "\" type=\"" + type + "\" ip=\""
        + ip + "\" status=" + QByteArray::number(status) + " exten=\"" + exten + "\" ver=\"" + ver
        + "\" broVol=" + QByteArray::number(broVol) + " power=" + QByteArray::number(int(power))
        + " ampTemp=" + QByteArray::number(ampTemp) + " localTemp=" + QByteArray::number(localTemp)
        + " speaker=" + QByteArray::number(speaker) + " input=" + QByteArray::number(int(input))
        + " defaultVolumn=" + QByteArray::number(defaultVolumn) + " defaultPower="
        + QByteArray::number(int(defaultPower)) + " isDefault=" + QByteArray::number(int(isDefault))
        + " warnTemp=" + QByteArray::number(warnTempThreshold)
        + " fanTemp=" + QByteArray::number(fanTempThreshold) + " maxVol=" + QByteArray::number(maxVol)
        + " tcp=" + QByteArray::number(int(transport_tcp)) + " master=" + QByteArray::number(master_id) + ")";
}
