#include "managers/common/Row.h"

#include <algorithm>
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

}  // namespace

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
    m_askCursor = 0;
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
        if (m.nameLength == length && std::memcmp(nameData(m), name, length) == 0) {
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
    newLayout();
    m_nameBits = 0;
    for (const Member &m : m_members)
        m_nameBits |= nameBit(nameData(m), m.nameLength & ~kZeroInName);
}

void Row::add(const char *name, size_t nameLength, const char *text, size_t textLength)
{
    addName(name, nameLength);
    addText(text, textLength);
}

void Row::addName(const char *name, size_t nameLength)
{
    int existing = -1;
    // A name that follows the layout carries its zero-byte mark from there.
    uint32_t zeroMark = 0;
    if (m_sameLayout) {
        const size_t k = m_members.size();
        const uint32_t from = layoutStart(k);
        if (k >= m_layoutEnds.size() || (m_layoutEnds[k] & ~kZeroInName) - from != nameLength
            || !sameBytes(m_layout.data() + from, name, nameLength))
            checkRepeats();
        else
            zeroMark = m_layoutEnds[k] & kZeroInName;
    }
    if (!m_sameLayout) {
        const uint64_t bit = nameBit(name, nameLength);
        if (m_nameBits & bit) {
            for (size_t i = 0; i < m_members.size(); ++i) {
                const Member &m = m_members[i];
                if ((m.nameLength & ~kZeroInName) == nameLength
                    && std::memcmp(nameData(m), name, nameLength) == 0) {
                    existing = static_cast<int>(i);
                    break;
                }
            }
        }
        m_nameBits |= bit;
        if (existing < 0 && std::memchr(name, 0, nameLength))
            zeroMark = kZeroInName;
    }
    if (existing >= 0) {
        m_pending = size_t(existing);
        return;
    }
    m_pending = m_members.size();
    if (m_sameLayout) {
        // The same bytes are in the layout already.
        pushMember(layoutStart(m_pending) | kNameInLayout, static_cast<uint32_t>(nameLength) | zeroMark);
        return;
    }
    const auto nameAt = static_cast<uint32_t>(m_bytes.size());
    m_bytes.append(name, nameLength);
    pushMember(nameAt, static_cast<uint32_t>(nameLength) | zeroMark);
}

const char *Row::addNextLayoutName(const char *quoted, const char *end)
{
    const size_t k = m_members.size();
    if (!m_sameLayout || !m_layoutPlain || k >= m_layoutEnds.size())
        return nullptr;
    const uint32_t from = layoutStart(k);
    // A plain layout has no zero-byte marks.
    const uint32_t length = m_layoutEnds[k] - from;
    if (end - quoted <= static_cast<ptrdiff_t>(length) || quoted[length] != '"'
        || !sameBytes(m_layout.data() + from, quoted, length))
        return nullptr;
    m_pending = k;
    pushMember(from | kNameInLayout, length);
    return quoted + length;
}

void Row::pushMember(uint32_t name, uint32_t nameLength)
{
    // Written field by field in place: a member built aside and copied in
    // whole makes the processor wait for the narrow stores to land before the
    // wide load (millions of times per large list).
    Member &m = m_members.emplace_back();
    m.name = name;
    m.nameLength = nameLength;
}

void Row::addText(const char *text, size_t textLength)
{
    Member &m = m_members[m_pending];
    m.text = static_cast<uint32_t>(m_bytes.size());
    m.textLength = static_cast<uint32_t>(textLength);
    m_bytes.append(text, textLength);
}

void Row::finish()
{
    if (m_sameLayout && m_members.size() == m_layoutEnds.size())
        return;
    newLayout();
    // Some names may be read from the old layout: the new one is built
    // apart, and the row's names then point into it.
    std::string layout;
    m_layoutEnds.clear();
    for (Member &m : m_members) {
        const auto at = static_cast<uint32_t>(layout.size());
        layout.append(nameData(m), m.nameLength & ~kZeroInName);
        m_layoutEnds.push_back(static_cast<uint32_t>(layout.size()) | (m.nameLength & kZeroInName));
        m.name = at | kNameInLayout;
    }
    m_layout.swap(layout);
    // Raw bytes can stand for a name only when the name needed no escape.
    m_layoutPlain = std::none_of(m_layout.begin(), m_layout.end(), [](char c) {
        return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
    });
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
    const char *stored = nameData(m);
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
    newLayout();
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

void Row::newLayout()
{
    if (++m_layoutId == 0)
        m_layoutId = 1;
}

int Row::hinted(const char *name, size_t &slot) const
{
    const bool whole = m_sameLayout && m_members.size() == m_layoutEnds.size();
    Ask *ask = whole && m_askCursor < kAsks ? &m_asks[m_askCursor++] : nullptr;
    if (ask && ask->name == name && ask->layout == m_layoutId) {
        slot = ask->slot;
        return ask->index;
    }
    const int index = probeHint(name, whole, slot);
    if (ask)
        *ask = Ask{name, slot, index, m_layoutId};
    return index;
}

int Row::probeHint(const char *name, bool whole, size_t &slot) const
{
    // Each name text a family asks for keeps its own hint: the slots are
    // probed from a hash of its address (names a few bytes apart in the
    // program would otherwise share one).
    static_assert(kHints == 64, "six bits of the hash pick the slot");
    const auto hash =
        static_cast<size_t>((uint64_t(reinterpret_cast<uintptr_t>(name)) * 0x9E3779B97F4A7C15ull) >> 58);
    slot = hash;
    for (size_t probe = 0; probe < kHints; ++probe) {
        const size_t at = (hash + probe) % kHints;
        if (m_hints[at].name == name || !m_hints[at].name) {
            slot = at;
            break;
        }
    }
    Hint &hint = m_hints[slot];
    if (whole && hint.name == name && hint.layout == m_layoutId)
        return hint.index;
    int i = hint.index;
    if (hint.name != name || !isMember(i, name))
        i = indexOf(name, std::strlen(name));
    hint.name = name;
    hint.index = i;
    hint.layout = whole ? m_layoutId : 0;
    return i;
}

QByteArray Row::bytes(const char *name) const
{
    size_t slot = 0;
    const int i = hinted(name, slot);
    if (i < 0)
        return QByteArray();
    const Member &m = m_members[size_t(i)];
    const char *text = m_bytes.data() + m.text;
    const int length = static_cast<int>(m.textLength);
    QByteArray &last = m_lastTexts[slot];
    if (last.isNull() || last.size() != length || std::memcmp(last.constData(), text, size_t(length)) != 0)
        last = QByteArray(text, length);
    return last;
}

bool Row::find(const char *name, const char *&begin, const char *&end) const
{
    size_t slot = 0;
    const int i = hinted(name, slot);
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
    return std::string(nameData(m), m.nameLength & ~kZeroInName);
}

std::string Row::text(int i) const
{
    const Member &m = m_members[size_t(i)];
    return m_bytes.substr(m.text, m.textLength);
}

}  // namespace rows
