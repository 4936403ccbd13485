#pragma once

#include <QByteArray>

#include <memory>
#include <vector>

// A pull reader over the text of one task document: it hands out elements one
// at a time (a start with its attributes, then its end; "<x/>" gives both)
// and passes over what lies between them, without building a tree.
//
// It knows only the plain forms a server writes: elements and attributes in
// either quote, entities and character references in values, comments, CDATA,
// text and leading declarations. At anything else (a document type, unusual
// blanks inside a tag, a declaration out of place, a repeated attribute,
// malformed or truncated text, nesting beyond kMaxDepth) it stops with
// Unsupported, and the document is left to TinyXML-2 to accept or refuse, so
// the two never disagree on a document this reader completes.
class TaskXmlPull
{
public:
    enum Token { Start, End, Finished, Unsupported };

    // Deep documents are rare and TinyXML-2 refuses them at its own limit.
    static constexpr int kMaxDepth = 64;

    explicit TaskXmlPull(const QByteArray &text);

    Token next();

    // After Start: the element's name and its attributes, names and decoded
    // values zero-terminated. Valid until the next call of next().
    const char *name() const { return m_name; }
    int attributeCount() const { return static_cast<int>(m_attributes.size()); }
    const char *attributeName(int i) const { return m_attributes[size_t(i)].name; }
    const char *attributeValue(int i) const { return m_attributes[size_t(i)].value; }

    // After Start: passes over the element's content and its end. False when
    // the reader stopped inside it (Unsupported).
    bool skipElement();

private:
    struct Attribute
    {
        const char *name;
        int nameSize;
        const char *value;
    };
    struct Open
    {
        const char *name;
        int size;
    };

    Token startTag();
    Token endTag();
    Token stop();
    // Moves past the next `closing` at or after `from`; false when there is none.
    bool skipPast(char *from, const char *closing, size_t closingSize);

    std::unique_ptr<char[]> m_text;  // a copy: names and values are ended in place
    char *m_at = nullptr;
    char *m_end = nullptr;
    std::vector<Open> m_open;
    std::vector<Attribute> m_attributes;
    const char *m_name = nullptr;
    bool m_pendingEnd = false;
    bool m_onlyDeclarations = true;  // nothing but declarations at the top so far
    bool m_stopped = false;
};
