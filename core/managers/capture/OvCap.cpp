/*
 * Turns a row of the capture table into an OvCap, refusing any row whose id text is not a 32-bit
 * number.
 */
#include "managers/capture/OvCap.h"

#include "managers/common/RowFields.h"

#include <limits>

std::optional<int> OvCap::strictId(const QByteArray &text)
{
    const char *p = text.constData();
    const char *const end = p + text.size();
    bool negative = false;
    p = rows::skipBlanksAndSign(p, end, negative);
    if (p == end || *p < '0' || *p > '9')
        return std::nullopt;
    long long value = 0;
    // Digits are read up to the first non-digit, so "12ab" gives 12.
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // The bound is INT_MAX + 1, the magnitude of INT_MIN, so "-2147483648" passes and a long
        // digit run stops early instead of overflowing.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<OvCap> OvCap::fromRow(const rows::Row &row)
{
    const QByteArray idText = rows::text(row, "terminalId");
    const std::optional<int> id = strictId(idText);
    if (!id)
        return std::nullopt;
    OvCap c;
    c.readBaseFields(row);
    // The parsed id is set after readBaseFields, so it replaces any id that call read.
    c.id = *id;
    if (c.name.isEmpty())
        c.name = "Cap_" + idText;
    c.exten = rows::text(row, "exten");
    c.ver = rows::text(row, "ver");
    c.capVol = rows::integer(row, "capVol");
    c.capSamplerate = rows::integer(row, "capSamplerate");
    return c;
}
