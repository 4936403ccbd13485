/*
 * Builds an OvM37 from a row, reading the base terminal fields first so that the name is known
 * before the empty-name fallback.
 */
#include "managers/m37/OvM37.h"

#include "managers/common/RowFields.h"

OvM37 OvM37::fromRow(const rows::Row &row)
{
    OvM37 m;
    m.readBaseFields(row);
    m.work = rows::text(row, "work");
    // For id 12, an empty name becomes "M37_12".
    if (m.name.isEmpty())
        m.name = "M37_" + QByteArray::number(m.id);
    m.ver = rows::text(row, "ver");
    return m;
}
