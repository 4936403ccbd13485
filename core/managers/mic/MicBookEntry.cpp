/*
 * Reads one book row into the common entry, choosing the id and type columns by the book's request
 * code.
 */
#include "managers/mic/MicBookEntry.h"

#include "managers/common/RowFields.h"

MicBookEntry MicBookEntry::fromRow(int book, const rows::Row &row)
{
    const char *idKey = nullptr;
    const char *typeKey = nullptr;
    // The plan list and regions have no type column, so targetType stays 0. An unknown code reads
    // only terminalId and orderId and leaves targetId at 0 too.
    switch (book) {
    case CallBook:
        idKey = "contactId";
        typeKey = "contactType";
        break;
    case TransferBook:
        idKey = "transferId";
        typeKey = "transferType";
        break;
    case MonitorList:
        idKey = "monitorId";
        typeKey = "monitorType";
        break;
    case PlanList:
        idKey = "sourceId";
        break;
    case Regions:
        idKey = "regionId";
        break;
    default:
        break;
    }
    MicBookEntry e;
    e.terminalId = rows::integer(row, "terminalId");
    e.orderId = rows::integer(row, "orderId");
    if (idKey)
        e.targetId = rows::integer(row, idKey);
    if (typeKey)
        e.targetType = rows::integer(row, typeKey);
    return e;
}
