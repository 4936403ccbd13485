#include "managers/common/RowSplitter.h"

#include "util/BodyParsers.h"

#include <rapidjson/reader.h>

#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rows {
namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

const char *skipBlanks(const char *p, const char *end)
{
    while (p < end && isBlank(*p))
        ++p;
    return p;
}

// The end (one past the closing brace) of the object starting at p, or
// nullptr when it does not close. Strings are skipped with their escapes, so
// braces inside names and values do not count. A "/" outside a string starts
// a comment, which JSON does not have (and the general parser would let one
// follow a value): such a row does not close either.
const char *objectEnd(const char *p, const char *end)
{
    int depth = 0;
    bool inString = false;
    for (; p < end; ++p) {
        const char c = *p;
        if (inString) {
            if (c == '\\') {
                if (p + 1 == end)
                    return nullptr;
                ++p;
            } else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '/') {
            return nullptr;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (--depth == 0)
                return p + 1;
        }
    }
    return nullptr;
}

// Reads one row whose members are all texts, the shape nearly every list
// row has, straight into a Row with RapidJSON's event reader: no document
// tree, no allocation once the row's buffers have grown. The reader stops at
// the row's closing brace. Any other member (a number, a literal, a nested
// value) or anything RapidJSON refuses ends the attempt; the row then goes to
// the general parser, which alone decides what is JSON. Both readers decode
// texts alike (escapes, surrogate pairs, a lone low surrogate, \u0000) and
// pass other bytes through unchecked.
class FlatRowHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, FlatRowHandler>
{
public:
    explicit FlatRowHandler(Row &row) : m_row(row) { }

    void reset()
    {
        m_row.clear();
        m_depth = 0;
    }
    bool StartObject() { return m_depth++ == 0; }
    // The reader reuses the name's buffer for the text: the row keeps the
    // name at once.
    bool Key(const char *name, rapidjson::SizeType length, bool)
    {
        m_row.addName(name, length);
        return true;
    }
    bool String(const char *text, rapidjson::SizeType length, bool)
    {
        m_row.addText(text, length);
        return true;
    }
    bool EndObject(rapidjson::SizeType)
    {
        m_row.finish();
        return true;
    }
    bool Default() { return false; }

private:
    Row &m_row;
    int m_depth = 0;
};

// The end of a plain text starting at p: the closing quote, or nullptr when
// the text holds an escape or a control character (a zero byte included) or
// runs to the end. Plain texts are nearly all a list carries; the others are
// left to the event reader, which decodes them.
const char *plainTextEnd(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1f);
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i control = _mm_cmpeq_epi8(_mm_max_epu8(v, lastControl), lastControl);
        const __m128i special =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)), control);
        const int mask = _mm_movemask_epi8(special);
        if (mask != 0) {
            p += __builtin_ctz(static_cast<unsigned>(mask));
            return *p == '"' ? p : nullptr;
        }
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"')
            return p;
        if (c == '\\' || c < 0x20)
            return nullptr;
    }
    return nullptr;
}

// The closing quote of the plain text whose opening quote is at p, or nullptr.
const char *quotedPlainText(const char *p, const char *end)
{
    return p < end && *p == '"' ? plainTextEnd(p + 1, end) : nullptr;
}

// Reads a row of plain texts, `{"name":"text",...}` with blanks anywhere
// JSON allows them, into a Row without a parser: names and texts are the
// bytes between their quotes. Anything else (an escape, a control
// character, a number, a literal, a nested value, a trailing comma) ends the
// attempt at once and the row goes to the event reader, so this reader only
// ever takes rows both other readers take alike.
const char *readPlainRow(const char *p, const char *end, Row &row)
{
    row.clear();
    p = skipBlanks(p + 1, end);
    if (p < end && *p == '}') {
        row.finish();
        return p + 1;
    }
    for (;;) {
        if (p == end || *p != '"')
            return nullptr;
        // A name that repeats the previous row's needs no scan of its own.
        const char *nameEnd = row.addNextLayoutName(p + 1, end);
        if (!nameEnd) {
            nameEnd = plainTextEnd(p + 1, end);
            if (!nameEnd)
                return nullptr;
            row.addName(p + 1, size_t(nameEnd - p - 1));
        }
        p = skipBlanks(nameEnd + 1, end);
        if (p == end || *p != ':')
            return nullptr;
        p = skipBlanks(p + 1, end);
        const char *textEnd = quotedPlainText(p, end);
        if (!textEnd)
            return nullptr;
        row.addText(p + 1, size_t(textEnd - p - 1));
        p = skipBlanks(textEnd + 1, end);
        if (p == end)
            return nullptr;
        if (*p == '}') {
            row.finish();
            return p + 1;
        }
        if (*p != ',')
            return nullptr;
        p = skipBlanks(p + 1, end);
    }
}

class FlatRowReader
{
public:
    // The end of the row starting at p (on its brace), or nullptr when it is
    // not a row of texts RapidJSON takes. A row of plain texts is read
    // without RapidJSON, about four times faster. The text from p on ends with a zero
    // byte (the body's terminator), where the reader stops: it sees the
    // same characters a reader bounded by the body's end would, an embedded
    // zero byte included, without checking for the end at every character.
    const char *read(const char *p, const char *end)
    {
        if (const char *rowEnd = readPlainRow(p, end, m_row))
            return rowEnd;
        m_handler.reset();
        rapidjson::StringStream stream(p);
        if (m_reader.Parse<rapidjson::kParseStopWhenDoneFlag>(stream, m_handler).IsError())
            return nullptr;
        return p + stream.Tell();
    }
    const Row &row() const { return m_row; }

private:
    Row m_row;
    FlatRowHandler m_handler{m_row};
    rapidjson::Reader m_reader;
};

// Rows are parsed a batch at a time: one parser run per batch keeps the
// parser's set-up cost off every row, and a batch's document tree stays small.
// The batch parser is the strict one: a row with a trailing comma is not
// JSON, whichever reader the row happens to meet.
constexpr int kRowsPerBatch = 256;

bool parseBatch(const char *from, const char *to, int rowCount, QByteArray &buffer,
                const std::function<void(const Json::Value &row)> &visit)
{
    buffer.resize(0);
    buffer.append('[');
    buffer.append(from, static_cast<int>(to - from));
    buffer.append(']');
    Json::Value batch;
    if (!body::parseStrictJson(buffer.constData(), buffer.size(), batch) || !batch.isArray()
        || batch.size() != static_cast<Json::ArrayIndex>(rowCount))
        return false;
    for (const Json::Value &row : batch) {
        if (!row.isObject())
            return false;
    }
    for (const Json::Value &row : batch)
        visit(row);
    return true;
}

// Walks the array: rows of texts go to `flat` as they are read, the others
// to `tree` in batches through the general parser, all in their order.
bool walk(const QByteArray &body, const std::function<void(const Row &row)> &flat,
          const std::function<void(const Json::Value &row)> &tree)
{
    // The row reader relies on the zero byte after the body that every
    // QByteArray owning its bytes has; one over foreign bytes (capacity 0)
    // is copied first.
    if (body.capacity() < body.size()) {
        QByteArray owned(body.constData(), body.size());
        return walk(owned, flat, tree);
    }
    const char *p = body.constData();
    const char *const end = p + body.size();
    p = skipBlanks(p, end);
    if (p == end || *p != '[')
        return false;
    p = skipBlanks(p + 1, end);
    if (p < end && *p == ']')
        return skipBlanks(p + 1, end) == end;

    FlatRowReader reader;
    QByteArray buffer;
    const char *batchStart = p;
    const char *batchEnd = p;
    int inBatch = 0;
    for (;;) {
        if (p == end || *p != '{')
            return false;
        const char *rowEnd = reader.read(p, end);
        if (rowEnd) {
            // The rows waiting for the general parser come first.
            if (inBatch > 0 && !parseBatch(batchStart, batchEnd, inBatch, buffer, tree))
                return false;
            inBatch = 0;
            flat(reader.row());
        } else {
            rowEnd = objectEnd(p, end);
            if (!rowEnd)
                return false;
            if (inBatch == 0)
                batchStart = p;
            batchEnd = rowEnd;
            ++inBatch;
        }
        p = skipBlanks(rowEnd, end);
        if (p == end)
            return false;
        const bool last = *p == ']';
        if (!last && *p != ',')
            return false;
        if (inBatch > 0 && (last || inBatch == kRowsPerBatch)) {
            if (!parseBatch(batchStart, batchEnd, inBatch, buffer, tree))
                return false;
            inBatch = 0;
        }
        if (last)
            return skipBlanks(p + 1, end) == end;
        p = skipBlanks(p + 1, end);
    }
}

}  // namespace

bool readRows(const QByteArray &body, const std::function<void(const Row &row)> &visit)
{
    Row converted;
    return walk(body, visit, [&](const Json::Value &row) {
        converted.assign(row);
        visit(converted);
    });
}

bool forEachRow(const QByteArray &body, const std::function<void(const Json::Value &row)> &visit)
{
    return walk(
        body,
        [&visit](const Row &row) {
            Json::Value object(Json::objectValue);
            for (int i = 0; i < row.size(); ++i) {
                const std::string text = row.text(i);
                object[row.name(i)] = Json::Value(text.data(), text.data() + text.size());
            }
            visit(object);
        },
        visit);
}

}  // namespace rows
