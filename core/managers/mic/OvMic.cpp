/*
 * Builds OvMic records from the two row kinds the server sends, the microphone list and the
 * playing-terminal list. It also renders a record as one line of text.
 */
#include "managers/mic/OvMic.h"

#include "managers/common/RowFields.h"

OvMic OvMic::fromMicRow(const rows::Row &row)
{
    OvMic m;
    m.readBaseFields(row);
    m.work = rows::text(row, "work");
    if (m.name.isEmpty())
        m.name = "M35_" + QByteArray::number(m.id);
    m.exten = rows::text(row, "exten");
    m.ver = rows::text(row, "ver");
    m.broVol = rows::integer(row, "broVol");
    m.capVol = rows::integer(row, "capVol");
    m.bellVol = rows::integer(row, "bellVol");
    m.callVol = rows::integer(row, "callVol");
    // Rows without pttMode keep -1, so a missing member is told apart from a real 0.
    if (rows::has(row, "pttMode"))
        m.pttMode = rows::integer(row, "pttMode");
    return m;
}

OvMic OvMic::fromPlayingRow(const rows::Row &row)
{
    OvMic m;
    // Only id, type, exten and name are read; every other field keeps its default.
    m.id = rows::integer(row, "terminalId");
    m.type = rows::text(row, "type");
    m.exten = rows::text(row, "exten");
    m.name = rows::text(row, "name");
    if (m.name.isEmpty()) {
        // For id 7 with exten "--" and type "Mic48", the name is "Mic48_7"; with exten "X1", it is
        // "X1_7".
        const QByteArray prefix = (m.exten.isEmpty() || m.exten == "--") ? m.type : m.exten;
        m.name = prefix + '_' + QByteArray::number(m.id);
    }
    return m;
}

QByteArray OvMic::toString() const
{
    // The LED fields are printed as colour/switchMode/displayTime, and text fields are quoted.
    return "OvMic(id=" + QByteArray::number(id) + " name=\"" + name + "\" type=\"" + type + "\" ip=\"" + ip
        + "\" status=" + QByteArray::number(status) + " exten=\"" + exten + "\" ver=\"" + ver
        + "\" capVol=" + QByteArray::number(capVol) + " bellVol=" + QByteArray::number(bellVol)
        + " callVol=" + QByteArray::number(callVol) + " broVol=" + QByteArray::number(broVol)
        + " pttMode=" + QByteArray::number(pttMode) + " ppt=" + QByteArray::number(ppt)
        + " aec=" + QByteArray::number(aec) + " led=" + QByteArray::number(ledColor) + "/"
        + QByteArray::number(switchMode) + "/" + QByteArray::number(displayTime) + " \"" + ledTxt + "\")";
}
