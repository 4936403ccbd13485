/*
 * Turns the M37 server traffic into events. The list answer, change notifications of the m37 table
 * and deletes each become TermEvents for the one registered callback, with rows sorted by
 * descending id.
 */
#include "managers/m37/OvM37Manage.h"

#include "managers/common/RowSplitter.h"

#include <algorithm>

// The base is given the codes 278 to 292, and "M37" as the type a DELETE names.
OvM37Manage::OvM37Manage()
    : OvBaseMgr({278, 279, 280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292},
                QByteArrayLiteral("M37"))
{ }

bool OvM37Manage::parseRows(const QByteArray &body, std::vector<OvM37> &out)
{
    std::vector<OvM37> list;
    if (!rows::readRows(body, [&list](const rows::Row &row) { list.push_back(OvM37::fromRow(row)); }))
        return false;
    // Ids 4, 9, 6 come out 9, 6, 4; rows that share an id keep their row order.
    std::stable_sort(list.begin(), list.end(), [](const OvM37 &a, const OvM37 &b) { return a.id > b.id; });
    out = std::move(list);
    return true;
}

QByteArray OvM37Manage::buildList(int cseq)
{
    return buildListRequest(cseq, kListName, kListSql);
}

void OvM37Manage::onOk(int requestCode, const QByteArray &body)
{
    if (requestCode != ListCode)
        return;
    TermEvent<OvM37> event;
    event.code = ListCode;
    // A body that does not parse raises nothing.
    if (parseRows(body, event.records))
        m_events.raise(event);
}

bool OvM37Manage::onNotify(const QByteArray &key, const QByteArray &body)
{
    if (key != kChangeKey)
        return false;
    std::vector<OvM37> changed;
    // A notification that does not parse is still claimed, by returning true.
    if (!parseRows(body, changed))
        return true;
    m_events.raiseEach(ChangeEvent, changed);
    return true;
}

void OvM37Manage::onDeleted(int id)
{
    // The event carries only the removed device's id.
    TermEvent<OvM37> event = removedEvent<OvM37>(RemovedEvent, id);
    m_events.raise(event);
}
