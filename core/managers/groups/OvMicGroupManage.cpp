/*
 * Builds the call-service group requests, namely the list query and the CallService edit. It turns
 * list answers, change notifications of the group table and deletes into MicGroup events for the
 * one registered callback. Unlike the terminal managers, it keeps rows in the order received and
 * registers only the list and edit codes.
 */
#include "managers/groups/OvMicGroupManage.h"

#include "managers/common/MemberIds.h"
#include "managers/common/RowFields.h"
#include "managers/common/RowSplitter.h"
#include "util/BodyParsers.h"

// Only the list and edit codes are registered with the base, under the family key.
OvMicGroupManage::OvMicGroupManage() : OvBaseMgr({ListCode, EditCode}, kFamilyKey) { }

bool OvMicGroupManage::parseRows(const QByteArray &body, std::vector<MicGroup> &out)
{
    std::vector<MicGroup> list;
    if (!rows::readRows(body, [&list](const rows::Row &row) { list.push_back(MicGroup::fromRow(row)); }))
        return false;
    // The rows are not sorted, so the cache keeps the server's row order; a failed read leaves out
    // untouched.
    out = std::move(list);
    return true;
}

QByteArray OvMicGroupManage::buildList(int cseq)
{
    return buildListRequest(cseq, kListName, kListSql);
}

QByteArray OvMicGroupManage::buildEdit(int cseq, const MicGroup &group, EditAction action)
{
    Json::Value object(Json::objectValue);
    // Action carries the edit kind as text from editActionText. The members go out as one text
    // joined by members::joinIds, in ring order.
    object["Action"] = editActionText(action);
    object["CallWaitRule"] = rows::jsonText(QByteArray::number(group.ringRule));
    object["Id"] = rows::jsonText(QByteArray::number(group.id));
    object["Mic35Id"] = rows::jsonText(members::joinIds(group.members));
    object["Name"] = rows::jsonText(group.name);
    object["RingTime"] = rows::jsonText(QByteArray::number(group.ringTime));
    return buildTypedPost(cseq, QByteArrayLiteral("CallService"), body::writeJson(object));
}

void OvMicGroupManage::onOk(int requestCode, const QByteArray &body)
{
    if (requestCode != ListCode)
        return;
    // An empty list is the server's word that there are no groups.
    TermEvent<MicGroup> event;
    event.code = ListCode;
    // A body that is not a row list raises nothing.
    if (parseRows(body, event.records))
        m_events.raise(event);
}

bool OvMicGroupManage::onNotify(const QByteArray &key, const QByteArray &body)
{
    if (key != kChangeKey)
        return false;
    std::vector<MicGroup> changed;
    // A notification that does not parse is still claimed, by returning true.
    if (!parseRows(body, changed))
        return true;
    // Changed rows are raised under EditCode, one event each, so the list manager handles a server
    // change the same way as an agreed edit.
    m_events.raiseEach(EditCode, changed);
    return true;
}

void OvMicGroupManage::onDeleted(int id)
{
    TermEvent<MicGroup> event = removedEvent<MicGroup>(DeletedEvent, id);
    m_events.raise(event);
}
