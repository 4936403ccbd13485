#include "managers/common/Row.h"

#include <cstring>

namespace rows {

namespace {

// Equality of two short byte runs without a library call: member names are
// a few bytes long and compared millions of times per large list.
inline bool sameBytes(const char *a, const char *b, size_t n)
{
    while (n >= 8) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
        a += 8;
        b += 8;
        n -= 8;
    }
    while (n > 0) {
        if (*a++ != *b++)
            return false;
        --n;
    }
    return true;
}

} // namespace

Row::Row(const Json::Value &object)
{
    assign(object);
}

void Row::clear()
{
    m_bytes.clear();
    m_members.clear();
    m_nameBits = 0;
    m_next = 0;
    m_sameLayout = true;
}

uint64_t Row::nameBit(const char *name, size_t length)
{
    unsigned h = static_cast<unsigned>(length);
    if (length > 0)
        h = h * 31 + static_cast<unsigned char>(name[0]);
    if (length > 1)
        h = h * 31 + static_cast<unsigned char>(name[length - 1]);
    if (length > 2)
        h = h * 31 + static_cast<unsigned char>(name[length / 2]);
    return uint64_t(1) << (h & 63);
}

int Row::indexOf(const char *name, size_t length) const
{
    const size_t n = m_members.size();
    for (size_t k = 0; k < n; ++k) {
        size_t i = m_next + k;
        if (i >= n)
            i -= n;
        const Member &m = m_members[i];
        if (m.nameLength == length && std::memcmp(m_bytes.data() + m.name, name, length) == 0) {
            m_next = i + 1;
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Row::checkRepeats()
{
    // From here on every name is checked; the ones already added are
    // different from each other (they followed the layout).
    m_sameLayout = false;
    m_nameBits = 0;
    for (const Member &m : m_members)
        m_nameBits |= nameBit(m_bytes.data() + m.name, m.nameLength & ~kZeroInName);
}

void Row::add(const char *name, size_t nameLength, const char *text, size_t textLength)
{
    int existing = -1;
    if (m_sameLayout) {
        const size_t k = m_members.size();
        const uint32_t from = k == 0 ? 0 : m_layoutEnds[k - 1];
        if (k >= m_layoutEnds.size() || m_layoutEnds[k] - from != nameLength
            || !sameBytes(m_layout.data() + from, name, nameLength))
            checkRepeats();
    }
    if (!m_sameLayout) {
        const uint64_t bit = nameBit(name, nameLength);
        if (m_nameBits & bit) {
            for (size_t i = 0; i < m_members.size(); ++i) {
                const Member &m = m_members[i];
                if ((m.nameLength & ~kZeroInName) == nameLength
                    && std::memcmp(m_bytes.data() + m.name, name, nameLength) == 0) {
                    existing = static_cast<int>(i);
                    break;
                }
            }
        }
        m_nameBits |= bit;
    }
    const auto textAt = static_cast<uint32_t>(m_bytes.size());
    if (existing >= 0) {
        m_bytes.append(text, textLength);
        m_members[size_t(existing)].text = textAt;
        m_members[size_t(existing)].textLength = static_cast<uint32_t>(textLength);
        return;
    }
    m_bytes.append(name, nameLength);
    m_bytes.append(text, textLength);
    uint32_t storedLength = static_cast<uint32_t>(nameLength);
    if (std::memchr(name, 0, nameLength))
        storedLength |= kZeroInName;
    m_members.push_back(
        Member{textAt, storedLength, static_cast<uint32_t>(textAt + nameLength), static_cast<uint32_t>(textLength)});
}

void Row::finish()
{
    if (m_sameLayout && m_members.size() == m_layoutEnds.size())
        return;
    m_layout.clear();
    m_layoutEnds.clear();
    for (const Member &m : m_members) {
        m_layout.append(m_bytes, m.name, m.nameLength & ~kZeroInName);
        m_layoutEnds.push_back(static_cast<uint32_t>(m_layout.size()));
    }
}

bool Row::isMember(int i, const char *name) const
{
    if (i < 0 || size_t(i) >= m_members.size())
        return false;
    const Member &m = m_members[size_t(i)];
    // A stored name holding a zero byte never equals a C string.
    if (m.nameLength & kZeroInName)
        return false;
    // Byte by byte: the C string's closing zero differs from every stored
    // byte, so the loop never reads past it.
    const char *stored = m_bytes.data() + m.name;
    for (uint32_t k = 0; k < m.nameLength; ++k) {
        if (name[k] != stored[k])
            return false;
    }
    return name[m.nameLength] == '\0';
}

void Row::assign(const Json::Value &object)
{
    clear();
    m_sameLayout = false;
    if (!object.isObject())
        return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const char *nameEnd = nullptr;
        const char *name = it.memberName(&nameEnd);
        const Json::Value &member = *it;
        const char *begin = nullptr;
        const char *end = nullptr;
        std::string scalar;
        if (member.isString()) {
            member.getString(&begin, &end);
        } else if (member.isIntegral() || member.isDouble() || member.isBool()) {
            scalar = member.asString();
            begin = scalar.data();
            end = begin + scalar.size();
        }
        add(name, size_t(nameEnd - name), begin, size_t(end - begin));
    }
}

bool Row::find(const char *name, const char *&begin, const char *&end) const
{
    Hint &hint = m_hints[(reinterpret_cast<uintptr_t>(name) >> 3) % kHints];
    int i = hint.index;
    if (hint.name != name || !isMember(i, name)) {
        i = indexOf(name, std::strlen(name));
        hint.name = name;
        hint.index = i;
    }
    if (i < 0)
        return false;
    const Member &m = m_members[size_t(i)];
    begin = m_bytes.data() + m.text;
    end = begin + m.textLength;
    return true;
}

bool Row::has(const char *name) const
{
    const char *begin = nullptr;
    const char *end = nullptr;
    return find(name, begin, end);
}

std::string Row::name(int i) const
{
    const Member &m = m_members[size_t(i)];
    return m_bytes.substr(m.name, m.nameLength & ~kZeroInName);
}

std::string Row::text(int i) const
{
    const Member &m = m_members[size_t(i)];
    return m_bytes.substr(m.text, m.textLength);
}

} // namespace rows
