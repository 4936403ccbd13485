/*
 * Builds the region list and edit packets, and turns list answers, change notifications and
 * deletions into TermEvents on m_events. Only list answers are handled in onOk; changes arrive by
 * notification, one EditCode event per region.
 */
#include "managers/regions/OvRegionManage.h"

#include "managers/common/MemberIds.h"
#include "managers/common/RowFields.h"
#include "managers/common/RowSplitter.h"
#include "util/BodyParsers.h"

OvRegionManage::OvRegionManage() : OvBaseMgr({ListCode, EditCode}, kFamilyKey) { }

// On a read failure `out` is left untouched.
bool OvRegionManage::parseRows(const QByteArray &body, std::vector<OvRegion> &out)
{
    std::vector<OvRegion> list;
    if (!rows::readRows(body, [&list](const rows::Row &row) { list.push_back(OvRegion::fromRow(row)); }))
        return false;
    out = std::move(list);
    return true;
}

QByteArray OvRegionManage::buildList(int cseq)
{
    return buildListRequest(cseq, kListName, kListSql);
}

// Members are sent as the text from members::joinIds, built from the ids alone; the action text
// comes from editActionText.
QByteArray OvRegionManage::buildEdit(int cseq, const OvRegion &region, EditAction action)
{
    Json::Value object(Json::objectValue);
    object["Action"] = editActionText(action);
    object["Id"] = rows::jsonText(QByteArray::number(region.id));
    object["Name"] = rows::jsonText(region.name);
    object["TerminalId"] = rows::jsonText(members::joinIds(region.memberIds()));
    return buildTypedPost(cseq, QByteArrayLiteral("BroadRegion"), body::writeJson(object));
}

void OvRegionManage::onOk(int requestCode, const QByteArray &body)
{
    // Edit answers raise nothing here, since changes come from the notification.
    if (requestCode != ListCode)
        return;
    // An empty list is the server's word that there are no regions: it
    // empties the cache like any other list.
    TermEvent<OvRegion> event;
    event.code = ListCode;
    if (parseRows(body, event.records))
        m_events.raise(event);
}

// Returns true for the change key even when the body does not parse, so the key counts as handled
// by this manager.
bool OvRegionManage::onNotify(const QByteArray &key, const QByteArray &body)
{
    if (key != kChangeKey)
        return false;
    std::vector<OvRegion> changed;
    if (!parseRows(body, changed))
        return true;
    m_events.raiseEach(EditCode, changed);
    return true;
}

// Builds the removal event for this id and raises it on m_events.
void OvRegionManage::onDeleted(int id)
{
    TermEvent<OvRegion> event = removedEvent<OvRegion>(DeletedEvent, id);
    m_events.raise(event);
}
