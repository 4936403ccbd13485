/*
 * Serves one call-station family, whose codes, table names, SQL texts and row reader all come from
 * the Family record. It builds the list, button-call and settings requests, turns list answers,
 * change notifications and deletions into station events, and turns button-call answers into
 * button-call events.
 */
#include "managers/callstations/OvCallStationManage.h"

#include "managers/common/RowFields.h"
#include "managers/common/RowSplitter.h"
#include "util/BodyParsers.h"

OvCallStationManage::OvCallStationManage(const Family &family, std::vector<int> codes)
    : OvBaseMgr(std::move(codes), family.familyKey), m_family(family)
{ }

bool OvCallStationManage::parseRows(const QByteArray &body, std::vector<OvMic> &out) const
{
    // Rows go into a local list first, so out stays as it was when the body cannot be read.
    std::vector<OvMic> list;
    if (!rows::readRows(body, [&](const rows::Row &row) { list.push_back(m_family.readRow(row)); }))
        return false;
    out = std::move(list);
    return true;
}

QByteArray OvCallStationManage::buildList(int cseq)
{
    return buildListRequest(cseq, m_family.listName, m_family.listSql);
}

QByteArray OvCallStationManage::buildButtonCalls(int cseq, int stationId)
{
    // Every "%1" in a copy of the family's SQL text is replaced by the id; the stored text itself
    // is untouched.
    return buildListRequest(cseq, m_family.buttonCallName,
                            QByteArray(m_family.buttonCallSql).replace("%1", QByteArray::number(stationId)));
}

QByteArray OvCallStationManage::buildSettings(int cseq, const OvMic &station)
{
    // All values, the numbers included, are sent as JSON text.
    Json::Value object(Json::objectValue);
    object["BellVol"] = rows::jsonText(QByteArray::number(station.bellVol));
    object["BroVol"] = rows::jsonText(QByteArray::number(station.broVol));
    object["CallVol"] = rows::jsonText(QByteArray::number(station.callVol));
    object["CapVol"] = rows::jsonText(QByteArray::number(station.capVol));
    object["Id"] = rows::jsonText(QByteArray::number(station.id));
    object["Name"] = rows::jsonText(station.name);
    return buildTypedPost(cseq, QByteArrayLiteral("ModTalkTerminal"), body::writeJson(object));
}

void OvCallStationManage::onOk(int requestCode, const QByteArray &body)
{
    if (requestCode == m_family.listCode) {
        TermEvent<OvMic> event;
        event.code = m_family.listCode;
        // An empty answer leaves the cache as it was.
        if (parseRows(body, event.records) && !event.records.empty())
            m_stations.raise(event);
    } else if (requestCode == m_family.buttonCallsCode) {
        TermEvent<OvMicBtnCall> event;
        event.code = m_family.buttonCallsCode;
        std::vector<OvMicBtnCall> calls;
        // An unreadable body raises nothing, but a readable empty one is raised, unlike an empty
        // station list.
        if (!rows::readRows(body,
                            [&calls](const rows::Row &row) { calls.push_back(OvMicBtnCall::fromRow(row)); }))
            return;
        event.records = std::move(calls);
        m_buttonCalls.raise(event);
    }
}

bool OvCallStationManage::onNotify(const QByteArray &key, const QByteArray &body)
{
    if (key != m_family.changeKey)
        return false;
    std::vector<OvMic> changed;
    // A matching key claims the notification even when its body cannot be read, so no later
    // manager sees it.
    if (!parseRows(body, changed))
        return true;
    // One change event per station, all under changeCode.
    m_stations.raiseEach(m_family.changeCode, changed);
    return true;
}

void OvCallStationManage::onDeleted(int id)
{
    TermEvent<OvMic> event = removedEvent<OvMic>(m_family.deleteCode, id);
    m_stations.raise(event);
}
