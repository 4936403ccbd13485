/*
 * Builds the request bodies for terminal operations and turns the server's answers and
 * notifications into terminal events. Each builder writes a JSON object whose values are all text
 * and hands it to buildTypedPost under a type name. Answers come back through onOk or onError
 * keyed by the request code, change notifications through onNotify and removals through onDeleted.
 * Every event leaves through m_events, to the callback set on this manager.
 */
#include "managers/terminals/OvTerminalManage.h"

#include "managers/common/RowFields.h"
#include "managers/common/RowSplitter.h"
#include "util/BodyParsers.h"

OvTerminalManage::OvTerminalManage() : OvBaseMgr({3, 4, 5, 6, 7, 8, 9}, QByteArrayLiteral("01")) { }

bool OvTerminalManage::parseRows(const QByteArray &body, std::vector<OvTerminal> &out)
{
    std::vector<OvTerminal> list;
    if (!rows::readRows(body, [&list](const rows::Row &row) { list.push_back(OvTerminal::fromRow(row)); }))
        return false;
    // Only a body that reads completely replaces out; a failed read leaves the caller's vector as
    // it was.
    out = std::move(list);
    return true;
}

QByteArray OvTerminalManage::buildList(int cseq)
{
    return buildListRequest(cseq, kListName, kListSql);
}

QByteArray OvTerminalManage::buildSetNameAndVolume(int cseq, int id, const QByteArray &name, int broVol)
{
    Json::Value object(Json::objectValue);
    // Numbers travel as decimal text, not JSON numbers: broVol 12 and id 7 become "12" and "7".
    object["BroVol"] = rows::jsonText(QByteArray::number(broVol));
    object["Id"] = rows::jsonText(QByteArray::number(id));
    object["Name"] = rows::jsonText(name);
    return buildTypedPost(cseq, QByteArrayLiteral("IpAmpSet"), body::writeJson(object));
}

QByteArray OvTerminalManage::buildPower(int cseq, int id, bool on)
{
    // The power state is sent as 1 for on and 0 for off.
    return buildIdValue(cseq, id, QByteArrayLiteral("IpAmpPower"), "Power", on ? 1 : 0);
}

QByteArray OvTerminalManage::buildSpeakerCheck(int cseq, int id)
{
    // A speaker check always carries the value 1; there is nothing to switch off.
    return buildIdValue(cseq, id, QByteArrayLiteral("IpAmpSpkCheck"), "SpkCheck", 1);
}

QByteArray OvTerminalManage::buildPlayTermConfig(int cseq, int id, int warnTemp, int fanTemp, int maxVol)
{
    return builder().buildPlayTermConfig(cseq, id, warnTemp, fanTemp, maxVol);
}

QByteArray OvTerminalManage::buildTerminalSettings(int cseq, const OvTerminal &t)
{
    // The dialogs' per-terminal settings travel in the body, so the server
    // keeps them across lists and consoles.
    Json::Value object(Json::objectValue);
    // Each flag becomes the text "1" or "0", and each number its decimal text, as in the other
    // builders.
    object["DefaultPower"] = rows::jsonText(QByteArray::number(t.defaultPower ? 1 : 0));
    object["DefaultVolumn"] = rows::jsonText(QByteArray::number(t.defaultVolumn));
    object["Id"] = rows::jsonText(QByteArray::number(t.id));
    object["IsDefault"] = rows::jsonText(QByteArray::number(t.isDefault ? 1 : 0));
    object["TransportTcp"] = rows::jsonText(QByteArray::number(t.transport_tcp ? 1 : 0));
    return buildTypedPost(cseq, QByteArrayLiteral("Terminal"), body::writeJson(object));
}

void OvTerminalManage::onOk(int requestCode, const QByteArray &body)
{
    // Only the answer to a list request raises an event; OK answers to set, power, check, config
    // and settings are dropped here.
    if (requestCode != kListCode)
        return;
    TermEvent<OvTerminal> event;
    event.code = ListEvent;
    // A list body that does not read raises nothing, so listeners keep the list they had.
    if (!parseRows(body, event.records))
        return;
    m_events.raise(event);
}

bool OvTerminalManage::onNotify(const QByteArray &key, const QByteArray &body)
{
    // Other keys return false; a matching key returns true even when its body does not read, so
    // the notification counts as taken either way.
    if (key != kChangeKey)
        return false;
    std::vector<OvTerminal> changed;
    if (!parseRows(body, changed))
        return true;
    m_events.raiseEach(ChangeEvent, changed);
    return true;
}

void OvTerminalManage::onDeleted(int id)
{
    TermEvent<OvTerminal> event = removedEvent<OvTerminal>(RemovedEvent, id);
    m_events.raise(event);
}

void OvTerminalManage::onError(int requestCode, const QByteArray &body)
{
    // Only a refused removal is reported; the error body goes unchanged into the refusal text, and
    // errors of other requests are dropped.
    if (requestCode != kRemoveCode)
        return;
    TermEvent<OvTerminal> event;
    event.code = RemoveRefusedEvent;
    event.refusal.valid = true;
    event.refusal.text = body;
    m_events.raise(event);
}
