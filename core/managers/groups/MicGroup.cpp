/*
 * Fills a MicGroup from one row of the group list, splitting the member text in "terminalId" into
 * ids with members::parseIds.
 */
#include "managers/groups/MicGroup.h"

#include "managers/common/MemberIds.h"
#include "managers/common/RowFields.h"

MicGroup MicGroup::fromRow(const rows::Row &row)
{
    MicGroup g;
    g.id = rows::integer(row, "groupId");
    g.name = rows::text(row, "name");
    g.ringRule = rows::integer(row, "callWaitRule");
    g.ringTime = rows::integer(row, "ringTime");
    g.members = members::parseIds(rows::text(row, "terminalId"));
    return g;
}
