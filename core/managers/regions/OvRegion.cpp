/*
 * Converts between a region's member list and bare ids, and builds a region from a server row.
 */
#include "managers/regions/OvRegion.h"

#include "managers/common/MemberIds.h"
#include "managers/common/RowFields.h"

OvRegion::~OvRegion() = default;

// Ids are returned in member order.
std::vector<int> OvRegion::memberIds() const
{
    std::vector<int> ids;
    ids.reserve(members.size());
    for (const OvBaseTerminal &m : members)
        ids.push_back(m.id);
    return ids;
}

// Replaces every member with an entry carrying only an id, so any member names are dropped: ids
// {4, 9} give two members with empty names.
void OvRegion::setMemberIds(const std::vector<int> &ids)
{
    members.clear();
    members.reserve(ids.size());
    for (const int memberId : ids) {
        OvBaseTerminal member;
        member.id = memberId;
        members.push_back(std::move(member));
    }
}

// The "terminalId" text is split into ids by members::parseIds; note stays empty.
OvRegion OvRegion::fromRow(const rows::Row &row)
{
    OvRegion r;
    r.id = rows::integer(row, "regionId");
    r.name = rows::text(row, "name");
    r.setMemberIds(members::parseIds(rows::text(row, "terminalId")));
    return r;
}
