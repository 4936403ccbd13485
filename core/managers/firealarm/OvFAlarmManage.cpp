/*
 * Turns the fire-alarm server traffic into requests and events. The build methods produce the list
 * query and the SetFRName and SetFRTrigger posts. The on-handlers turn a list answer, a change
 * notification or a delete into TermEvents for the one registered callback. parseRows serves both
 * the list answer and the notification, so both arrive sorted by descending id.
 */
#include "managers/firealarm/OvFAlarmManage.h"

#include "managers/common/RowFields.h"
#include "managers/common/RowSplitter.h"
#include "util/BodyParsers.h"

#include <algorithm>

// The base is given the fifteen codes 289 to 303, and "FAlarm" as the type a DELETE names.
OvFAlarmManage::OvFAlarmManage()
    : OvBaseMgr({289, 290, 291, 292, 293, 294, 295, 296, 297, 298, 299, 300, 301, 302, 303},
                QByteArrayLiteral("FAlarm"))
{ }

bool OvFAlarmManage::parseRows(const QByteArray &body, std::vector<OvFAlarm> &out)
{
    std::vector<OvFAlarm> list;
    if (!rows::readRows(body, [&list](const rows::Row &row) { list.push_back(OvFAlarm::fromRow(row)); }))
        return false;
    // The sort is stable and descending: rows with ids 3, 7, 5 come out 7, 5, 3, and rows that
    // share an id keep their row order.
    std::stable_sort(list.begin(), list.end(),
                     [](const OvFAlarm &a, const OvFAlarm &b) { return a.id > b.id; });
    // The result is moved into out only after every row was read, so a body that is not a row list
    // leaves out as it was.
    out = std::move(list);
    return true;
}

QByteArray OvFAlarmManage::buildList(int cseq)
{
    return buildListRequest(cseq, kListName, kListSql);
}

QByteArray OvFAlarmManage::buildSetName(int cseq, const OvFAlarm &alarm)
{
    // Every value is sent as JSON text, numbers included: id 12 goes out as the text "12".
    Json::Value object(Json::objectValue);
    object["Id"] = rows::jsonText(QByteArray::number(alarm.id));
    object["Name"] = rows::jsonText(alarm.name);
    object["TriggerType"] = rows::jsonText(QByteArray::number(alarm.triggerType));
    return buildTypedPost(cseq, QByteArrayLiteral("SetFRName"), body::writeJson(object));
}

QByteArray OvFAlarmManage::buildSetTrigger(int cseq, const FAlarmTrigger &trigger)
{
    Json::Value object(Json::objectValue);
    object["Channel"] = rows::jsonText(QByteArray::number(trigger.channel));
    object["ChannelName"] = rows::jsonText(trigger.channelName);
    object["Id"] = rows::jsonText(QByteArray::number(trigger.id));
    object["SourceId"] = rows::jsonText(QByteArray::number(trigger.sourceId));
    object["StopPlay"] = rows::jsonText(QByteArray::number(trigger.stopPlay));
    object["TriggerSwitch"] = rows::jsonText(QByteArray::number(trigger.triggerSwitch));
    return buildTypedPost(cseq, QByteArrayLiteral("SetFRTrigger"), body::writeJson(object));
}

void OvFAlarmManage::onOk(int requestCode, const QByteArray &body)
{
    // Answers to the other registered codes raise nothing.
    if (requestCode != ListCode)
        return;
    TermEvent<OvFAlarm> event;
    event.code = ListCode;
    // A body that does not parse raises no event, so the list manager keeps its last list.
    if (parseRows(body, event.records))
        m_events.raise(event);
}

bool OvFAlarmManage::onNotify(const QByteArray &key, const QByteArray &body)
{
    if (key != kChangeKey)
        return false;
    // Claimed even when it does not parse: no later manager is meant to see it.
    std::vector<OvFAlarm> changed;
    if (!parseRows(body, changed))
        return true;
    // Each parsed row becomes an event of its own under ChangeEvent.
    m_events.raiseEach(ChangeEvent, changed);
    return true;
}

void OvFAlarmManage::onDeleted(int id)
{
    // The event carries only the id of the removed interface.
    TermEvent<OvFAlarm> event = removedEvent<OvFAlarm>(RemovedEvent, id);
    m_events.raise(event);
}
