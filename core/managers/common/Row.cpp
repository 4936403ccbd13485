#include "managers/common/Row.h"

#include <cstring>

namespace rows {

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

void Row::add(const char *name, size_t nameLength, const char *text, size_t textLength)
{
    const uint64_t bit = nameBit(name, nameLength);
    int existing = -1;
    if (m_nameBits & bit)
        existing = indexOf(name, nameLength);
    m_nameBits |= bit;
    const auto textAt = static_cast<uint32_t>(m_bytes.size());
    if (existing >= 0) {
        m_bytes.append(text, textLength);
        m_members[size_t(existing)].text = textAt;
        m_members[size_t(existing)].textLength = static_cast<uint32_t>(textLength);
        return;
    }
    m_bytes.append(name, nameLength);
    m_bytes.append(text, textLength);
    m_members.push_back(Member{textAt, static_cast<uint32_t>(nameLength), static_cast<uint32_t>(textAt + nameLength),
                               static_cast<uint32_t>(textLength)});
}

void Row::assign(const Json::Value &object)
{
    clear();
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
    const int i = indexOf(name, std::strlen(name));
    if (i < 0)
        return false;
    const Member &m = m_members[size_t(i)];
    begin = m_bytes.data() + m.text;
    end = begin + m.textLength;
    return true;
}

bool Row::has(const char *name) const
{
    return indexOf(name, std::strlen(name)) >= 0;
}

std::string Row::name(int i) const
{
    const Member &m = m_members[size_t(i)];
    return m_bytes.substr(m.name, m.nameLength);
}

std::string Row::text(int i) const
{
    const Member &m = m_members[size_t(i)];
    return m_bytes.substr(m.text, m.textLength);
}

} // namespace rows
