/*
 * Reads a zero-terminated copy of one document tag by tag, handing out each element's start and
 * end while passing over text, comments, CDATA and leading declarations. A compile-time table of
 * byte classes drives the scans of blanks, names and quoted values. startTag gathers the
 * attributes and ends names and values in place in the copy, decoding a value through TinyXML-2's
 * StrPair only when it holds '&' or a line end. Open elements sit on a stack that endTag matches
 * by name. Any form the reader does not expect goes through stop(), after which every next() gives
 * Unsupported; skipElement is built on next().
 */
#include "managers/tasks/TaskXmlPull.h"

#include <tinyxml2.h>

#include <array>
#include <cstring>
#include <string_view>

namespace {

// Bits of one byte's class, combined in a single table entry, so one lookup tests any mix of them.
enum : unsigned char {
    Blank = 1,  // blanks between the parts of a tag and between nodes
    NameStart = 2,  // may begin a name (any byte of a multi-byte character too)
    NameChar = 4,  // may continue one
    ValueStop = 8,  // ends a quoted value or makes it need decoding (or the end)
};

// Built at compile time. Every byte from 0x80 up counts as a name byte, so a UTF-8 name passes
// byte by byte without being decoded. The zero byte has only ValueStop: blank and name scans halt
// at the terminator, and a value scan reaches it as the end.
constexpr std::array<unsigned char, 256> makeClasses()
{
    std::array<unsigned char, 256> c{};
    for (int b = 0; b < 256; ++b) {
        const bool start =
            b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == ':' || b == '_';
        if (start)
            c[size_t(b)] |= NameStart | NameChar;
        if ((b >= '0' && b <= '9') || b == '.' || b == '-')
            c[size_t(b)] |= NameChar;
    }
    for (char b : {' ', '\t', '\n', '\r'})
        c[size_t(b)] |= Blank;
    for (char b : {'"', '\'', '&', '\r', '\n', '\0'})
        c[size_t(b)] |= ValueStop;
    return c;
}

constexpr std::array<unsigned char, 256> kClasses = makeClasses();

// The cast keeps bytes from 0x80 up at indexes 128..255 even where char is signed.
inline bool is(char c, unsigned char what)
{
    return (kClasses[static_cast<unsigned char>(c)] & what) != 0;
}

// The terminating zero is not Blank, so this never runs beyond m_end.
inline char *skipBlanks(char *p)
{
    while (is(*p, Blank))
        ++p;
    return p;
}

inline char *skipName(char *p)
{
    while (is(*p, NameChar))
        ++p;
    return p;
}

}  // namespace

// qstrnlen stops at the first zero byte: for the five bytes a, b, zero, c, d the reader sees only
// "ab". The copy gets its own terminator, which every scan relies on to stop.
TaskXmlPull::TaskXmlPull(const QByteArray &text)
{
    // TinyXML-2 reads the text as a C string: a zero byte ends the document.
    const size_t size = qstrnlen(text.constData(), static_cast<uint>(text.size()));
    m_text.reset(new char[size + 1]);
    std::memcpy(m_text.get(), text.constData(), size);
    m_text[size] = 0;
    m_at = m_text.get();
    m_end = m_at + size;
    // Blanks and then a UTF-8 byte order mark are passed before the first token.
    m_at = skipBlanks(m_at);
    if (m_end - m_at >= 3 && static_cast<unsigned char>(m_at[0]) == 0xEF
        && static_cast<unsigned char>(m_at[1]) == 0xBB && static_cast<unsigned char>(m_at[2]) == 0xBF)
        m_at += 3;
    m_open.reserve(16);
    m_attributes.reserve(32);
}

TaskXmlPull::Token TaskXmlPull::next()
{
    // Once stopped, every later call gives Unsupported.
    if (m_stopped)
        return Unsupported;
    // The End of a self-closing element whose Start was handed out by the previous call.
    if (m_pendingEnd) {
        m_pendingEnd = false;
        return End;
    }
    for (;;) {
        m_at = skipBlanks(m_at);
        if (m_at == m_end) {
            // Text that ends while elements are still open is truncated.
            if (!m_open.empty())
                return stop();
            return Finished;
        }
        if (*m_at != '<') {
            // Text: nothing of it is read, but it must end at a tag.
            char *tag = static_cast<char *>(std::memchr(m_at, '<', size_t(m_end - m_at)));
            if (!tag)
                return stop();
            // Text at the top level ends the declaration-only phase, so a later "<?" is refused.
            if (m_open.empty())
                m_onlyDeclarations = false;
            m_at = tag;
        }
        // m_at is at '<' here; when '<' is the last byte, m_at[1] is the terminator and startTag
        // refuses it.
        switch (m_at[1]) {
        case '?':
            // Declarations stand before everything else of the document.
            if (!m_open.empty() || !m_onlyDeclarations || !skipPast(m_at + 2, "?>", 2))
                return stop();
            continue;
        case '!':
            if (m_open.empty())
                m_onlyDeclarations = false;
            if (std::strncmp(m_at, "<!--", 4) == 0) {
                if (!skipPast(m_at + 4, "-->", 3))
                    return stop();
                continue;
            }
            if (std::strncmp(m_at, "<![CDATA[", 9) == 0) {
                if (!skipPast(m_at + 9, "]]>", 3))
                    return stop();
                continue;
            }
            return stop();  // a document type or another markup declaration
        case '/':
            return endTag();
        default:
            return startTag();
        }
    }
}

TaskXmlPull::Token TaskXmlPull::stop()
{
    m_stopped = true;
    return Unsupported;
}

// Searches only up to m_end; on success m_at lands just past the closing mark, e.g. after the
// whole of "<!-- a -->".
bool TaskXmlPull::skipPast(char *from, const char *closing, size_t closingSize)
{
    const std::string_view rest(from, size_t(m_end - from));
    const size_t found = rest.find(std::string_view(closing, closingSize));
    if (found == std::string_view::npos)
        return false;
    m_at = from + found + closingSize;
    return true;
}

TaskXmlPull::Token TaskXmlPull::startTag()
{
    char *p = m_at + 1;
    if (!is(*p, NameStart))
        return stop();
    const char *name = p;
    char *nameEnd = skipName(p);
    p = nameEnd;
    m_attributes.clear();
    bool open = false;
    for (;;) {
        p = skipBlanks(p);
        if (is(*p, NameStart)) {
            char *attribute = p;
            char *attributeEnd = skipName(p);
            p = skipBlanks(attributeEnd);
            // Blanks may stand on both sides of '='; an attribute without '=' and a quoted value
            // stops.
            if (*p != '=')
                return stop();
            p = skipBlanks(p + 1);
            const char quote = *p;
            if (quote != '"' && quote != '\'')
                return stop();
            char *value = ++p;
            bool decode = false;
            // The other quote character is not a stop here and stays in the value; '&' and line
            // ends only mark the value for decoding.
            for (;;) {
                while (!is(*p, ValueStop))
                    ++p;
                const char c = *p;
                if (c == quote)
                    break;
                // The terminator before the closing quote: truncated text.
                if (c == 0)
                    return stop();
                if (c == '&' || c == '\r' || c == '\n')
                    decode = true;
                ++p;
            }
            char *valueEnd = p++;
            const int size = static_cast<int>(attributeEnd - attribute);
            // A linear check against the attributes already read in this tag, by length first and
            // then bytes.
            for (const Attribute &a : m_attributes) {
                if (a.nameSize == size && std::memcmp(a.name, attribute, size_t(size)) == 0)
                    return stop();  // refused by TinyXML-2
            }
            // The bytes after the name ("=" or a blank) and the closing quote are read: end both in place.
            *attributeEnd = 0;
            *valueEnd = 0;
            if (decode) {
                // Exactly as TinyXML-2 hands the value out: line ends folded,
                // entities and character references replaced, in place.
                tinyxml2::StrPair text;
                text.Set(value, valueEnd, tinyxml2::StrPair::ATTRIBUTE_VALUE);
                text.GetStr();
            }
            m_attributes.push_back({attribute, size, value});
            continue;
        }
        if (*p == '>') {
            ++p;
            open = true;
            break;
        }
        if (*p == '/' && p[1] == '>') {
            p += 2;
            break;
        }
        // Anything else, such as "/ >" or a quoted value with no name before it, stops.
        return stop();
    }
    if (m_open.empty())
        m_onlyDeclarations = false;
    if (open) {
        // At most kMaxDepth elements are open at once, so the 65th nested start stops; a
        // self-closing element never counts.
        if (static_cast<int>(m_open.size()) >= kMaxDepth)
            return stop();
        m_open.push_back({name, static_cast<int>(nameEnd - name)});
    } else {
        m_pendingEnd = true;
    }
    *nameEnd = 0;
    m_name = name;
    m_at = p;
    return Start;
}

TaskXmlPull::Token TaskXmlPull::endTag()
{
    char *p = m_at + 2;
    // An end tag with nothing open stops.
    if (!is(*p, NameStart) || m_open.empty())
        return stop();
    const char *name = p;
    p = skipName(p);
    const int size = static_cast<int>(p - name);
    p = skipBlanks(p);
    if (*p != '>')
        return stop();
    // Stack names are compared by their stored length, since their bytes were already ended in
    // place.
    const Open &top = m_open.back();
    if (top.size != size || std::memcmp(top.name, name, size_t(size)) != 0)
        return stop();
    m_open.pop_back();
    m_at = p + 1;
    return End;
}

// Counts the starts nested inside. For "<a><b/></a>" after a's Start: b's Start makes 1, its
// pending End makes 0, and a's End returns true.
bool TaskXmlPull::skipElement()
{
    int inner = 0;
    for (;;) {
        switch (next()) {
        case Start:
            ++inner;
            break;
        case End:
            if (inner == 0)
                return true;
            --inner;
            break;
        default:
            return false;
        }
    }
}
