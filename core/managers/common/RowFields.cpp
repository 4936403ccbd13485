/*
 * Reads texts, integers and flags from list rows, either JSON trees or Rows, and makes JSON
 * strings from raw bytes. Every integer goes through one clamped atoi-like parser, and texts found
 * in place are parsed without being copied.
 */
#include "managers/common/RowFields.h"

#include "util/BodyParsers.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace rows {

QByteArray text(const Json::Value &row, const char *key)
{
    return body::memberText(row, key);
}

const char *skipBlanksAndSign(const char *p, const char *end, bool &negative)
{
    // Blanks are the space and \t through \r, as isspace takes them in the C locale.
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    negative = false;
    // Only one sign is taken: "--5" stops at the second minus and reads 0.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    return p;
}

namespace {

// The number as atoi reads it; a magnitude beyond `limit` stays at `limit`.
long long decimalOf(const char *p, const char *end, long long limit)
{
    bool negative = false;
    p = skipBlanksAndSign(p, end, negative);
    long long value = 0;
    // Digits past the limit are still consumed but no longer added, so the value cannot overflow.
    // With limit 2^31, "99999999999" stops growing at 9999999999 and is then clamped to
    // 2147483648.
    for (; p < end && *p >= '0' && *p <= '9'; ++p) {
        if (value < limit)
            value = value * 10 + (*p - '0');
    }
    value = std::min(value, limit);
    return negative ? -value : value;
}

int decimalOf(const char *p, const char *end)
{
    // The limit is one above INT_MAX, so "-2147483648" yields INT_MIN exactly; a positive result
    // at the limit is pulled back to INT_MAX.
    constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    const long long value = decimalOf(p, end, kLimit);
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

}  // namespace

int decimalValue(const QByteArray &text)
{
    return decimalOf(text.constData(), text.constData() + text.size());
}

long long wideDecimalValue(const QByteArray &text)
{
    // "2000000000000" gives 1099511627776, the 2^40 limit.
    return decimalOf(text.constData(), text.constData() + text.size(), kWideLimit);
}

int integer(const Json::Value &row, const char *key)
{
    // Read in place: a list of 100,000 rows has over a million integer
    // members, and a text copy of each would be most of the reading time.
    if (row.isObject()) {
        // Only a string member is read in place; any other member takes the text() path.
        const Json::Value *member = row.find(key, key + std::strlen(key));
        const char *begin = nullptr;
        const char *end = nullptr;
        if (member && member->isString() && member->getString(&begin, &end))
            return decimalOf(begin, end);
    }
    return decimalValue(text(row, key));
}

bool flag(const Json::Value &row, const char *key)
{
    return integer(row, key) != 0;
}

bool has(const Json::Value &row, const char *key)
{
    return row.isObject() && row.isMember(key);
}

QByteArray text(const Row &row, const char *key)
{
    return row.bytes(key);
}

int integer(const Row &row, const char *key)
{
    const char *begin = nullptr;
    const char *end = nullptr;
    // A missing member gives 0, the same as a member with no digits.
    if (!row.find(key, begin, end))
        return 0;
    return decimalOf(begin, end);
}

bool flag(const Row &row, const char *key)
{
    return integer(row, key) != 0;
}

bool has(const Row &row, const char *key)
{
    return row.has(key);
}

void readIfPresent(const Row &row, const char *key, int &field)
{
    const char *begin = nullptr;
    const char *end = nullptr;
    // An empty or non-numeric text still sets the field to 0; only a missing member leaves it as
    // it was.
    if (row.find(key, begin, end))
        field = decimalOf(begin, end);
}

void readIfPresent(const Row &row, const char *key, bool &field)
{
    const char *begin = nullptr;
    const char *end = nullptr;
    if (row.find(key, begin, end))
        field = decimalOf(begin, end) != 0;
}

Json::Value jsonText(const QByteArray &bytes)
{
    return Json::Value(bytes.constData(), bytes.constData() + bytes.size());
}

}  // namespace rows
