#pragma once

#include <QByteArray>

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rows {

// One list row as the families read it: its members' names and texts, in
// the order received, a repeated member keeping its last value. A row of
// texts is filled straight from the answer's bytes, without a general JSON
// tree; a row the general parser read converts implicitly, so single rows
// (change pushes, tests) reach the same `fromRow`.
//
// The texts are those `body::memberText` gives: a string's bytes, the text of
// a number or a boolean, empty for null, arrays and objects (present all the
// same). A row handed to a visitor lives only during the call.
class Row
{
public:
    Row() = default;
    Row(const Json::Value &object);  // NOLINT: implicit on purpose, see above

    void clear();
    // Adds a member; a name already present takes the new text.
    void add(const char *name, size_t nameLength, const char *text, size_t textLength);
    // The same in two steps, as an event reader meets them: the name (kept
    // at once, since the reader's buffer is reused for the text), then its
    // text. Every addName() is followed by one addText().
    void addName(const char *name, size_t nameLength);
    void addText(const char *text, size_t textLength);
    // The name a row following the layout has next, when the raw bytes at
    // `quoted` (just after a name's opening quote, before `end`) are exactly
    // that name and its closing quote: the name is added as addName() would
    // add it and its closing quote returned. Otherwise nullptr and nothing
    // added. Only a layout of names that needed no escape is used.
    const char *addNextLayoutName(const char *quoted, const char *end);
    // Ends a row filled by add(): its names become the layout the next row
    // is compared with.
    void finish();
    void assign(const Json::Value &object);

    // The member's text; false when the row has no member of that name.
    bool find(const char *name, const char *&begin, const char *&end) const;
    bool has(const char *name) const;
    // The member's text as bytes; null when the row has no such member.
    // A text equal to the one the same name had in the row read before
    // through this Row (most rows of a list repeat the type, model, version
    // and work texts) shares that one's bytes instead of allocating its own.
    QByteArray bytes(const char *name) const;

    int size() const { return static_cast<int>(m_members.size()); }
    std::string name(int i) const;
    std::string text(int i) const;

private:
    struct Member
    {
        uint32_t name;
        uint32_t nameLength;
        uint32_t text;
        uint32_t textLength;
    };
    // A name holding a zero byte can never equal a C string's name.
    static constexpr uint32_t kZeroInName = 0x80000000u;
    // A name that follows the layout is not copied: it is read from there.
    static constexpr uint32_t kNameInLayout = 0x80000000u;
    const char *nameData(const Member &m) const
    {
        return m.name & kNameInLayout ? m_layout.data() + (m.name & ~kNameInLayout) : m_bytes.data() + m.name;
    }
    static uint64_t nameBit(const char *name, size_t length);
    int indexOf(const char *name, size_t length) const;
    bool isMember(int i, const char *name) const;
    void checkRepeats();
    void pushMember(uint32_t name, uint32_t nameLength);

    std::string m_bytes;
    std::vector<Member> m_members;
    // Between addName() and addText(): the member the text goes to.
    size_t m_pending = 0;
    // The rows of one answer nearly always carry the same names in the same
    // order. While this row's names follow the previous row's (which are all
    // different), no name can be repeated and none is searched for.
    std::string m_layout;
    std::vector<uint32_t> m_layoutEnds;
    bool m_sameLayout = true;
    // No name of the layout holds a quote, a backslash or a control byte.
    bool m_layoutPlain = false;
    // Numbers the layouts: changes whenever the layout is rebuilt or a row
    // leaves it (0 is never a layout's number).
    uint32_t m_layoutId = 1;
    void newLayout();
    // Where the layout's k-th name starts in m_layout.
    uint32_t layoutStart(size_t k) const { return k == 0 ? 0 : m_layoutEnds[k - 1] & ~kZeroInName; }
    // Names seen since the row left the layout, one bit per hash: a repeated
    // name is searched for only when its bit is already set.
    uint64_t m_nameBits = 0;
    // Where each name a family asked for was found last, by the address of
    // the family's name text: rows of one layout answer from here.
    // A hint taken while the row was whole and in the layout numbered
    // `layout` holds for every later such row without checking the name.
    struct Hint
    {
        const char *name = nullptr;
        int index = -1;
        uint32_t layout = 0;
    };
    static constexpr size_t kHints = 64;
    mutable Hint m_hints[kHints];
    // The last text bytes() made for each hint.
    mutable QByteArray m_lastTexts[kHints];
    int hinted(const char *name, size_t &slot) const;
    int probeHint(const char *name, bool whole, size_t &slot) const;
    // A family asks for the same names in the same order row after row: the
    // n-th lookup of a row is first compared with the n-th of the row
    // before, which answers most lookups without hashing or probing.
    struct Ask
    {
        const char *name = nullptr;
        size_t slot = 0;
        int index = -1;
        uint32_t layout = 0;
    };
    static constexpr size_t kAsks = 48;
    mutable Ask m_asks[kAsks];
    mutable size_t m_askCursor = 0;
    // Families read members mostly in the order they arrive: a search
    // starts after the last one found.
    mutable size_t m_next = 0;
};

}  // namespace rows
