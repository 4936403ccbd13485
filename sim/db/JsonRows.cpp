/*
 * Turns SQLite result rows into JSON text without a DOM. write() steps a prepared statement and
 * writes each row as an object whose keys are the column names and whose values are all strings,
 * appending through BlockWriter into the Result's block list. Column keys are escaped once, with
 * their separators, by appendEscaped. Each cell is escaped straight into reserved block space by
 * escapeInto. quoted() and Result::joined() serve callers that need one contiguous value.
 */
#include "db/JsonRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

namespace JsonRows {

void appendEscaped(std::string &out, const char *text, size_t length)
{
    // Bytes from 0x20 upward, other than the quote and backslash, are copied in whole runs. Bytes
    // above 0x7f pass unchanged, so UTF-8 text stays as it is. In a"b, only the quote is replaced,
    // by a backslash and a quote.
    static const char hex[] = "0123456789abcdef";
    size_t runStart = 0;
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Flushes the plain run before the byte that needs escaping; runStart then moves past that
        // byte.
        out.append(text + runStart, i - runStart);
        runStart = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    // The tail after the last escaped byte, or the whole text when nothing needed escaping.
    out.append(text + runStart, length - runStart);
}

QByteArray quoted(const QByteArray &text)
{
    std::string s = "\"";
    appendEscaped(s, text.constData(), size_t(text.size()));
    s += '"';
    return QByteArray::fromStdString(s);
}

QByteArray Result::joined() const
{
    QByteArray all;
    // size is the total of all blocks, so one allocation holds the joined text.
    all.reserve(int(size));
    for (const QByteArray &b : blocks)
        all += b;
    return all;
}

namespace {

// One megabyte. A single value longer than this gets a block of its own length in grow().
constexpr qsizetype blockSize = 1 << 20;

// Appends into fixed-size blocks; a value that does not fit starts a new block.
class BlockWriter
{
public:
    explicit BlockWriter(Result &r) : m_r(r) { }
    ~BlockWriter() { finish(); }

    // Returns room for at least n bytes at the write position; the caller writes there and hands
    // the end pointer to commit(). When the current block lacks room, a new block is started, so a
    // value is never split across two blocks.
    char *reserve(qsizetype n)
    {
        if (m_end - m_pos < n)
            grow(n);
        return m_pos;
    }
    void commit(char *to) { m_pos = to; }
    void append(const char *text, qsizetype n)
    {
        char *p = reserve(n);
        memcpy(p, text, size_t(n));
        m_pos = p + n;
    }
    // Writes through the reserved pointer, then advances past the byte.
    void put(char c) { *reserve(1) = c, ++m_pos; }
    // Bytes in finished blocks plus those written so far in the current one.
    qint64 size() const { return m_done + (m_pos - m_begin); }
    // Trims the current block to what was written and publishes the running total to the Result.
    // grow() and the destructor both call it, so the last block is trimmed when the writer goes
    // out of scope.
    void finish()
    {
        if (m_begin) {
            m_r.blocks.last().resize(int(m_pos - m_begin));
            m_r.size = size();
        }
        m_begin = m_pos = m_end = nullptr;
    }

private:
    void grow(qsizetype n)
    {
        finish();
        // Read after finish() has updated m_r.size, so it counts every byte written before the new
        // block.
        m_done = m_r.size;
        m_r.blocks.append(QByteArray(int(std::max(blockSize, n)), Qt::Uninitialized));
        m_begin = m_pos = m_r.blocks.last().data();
        m_end = m_begin + m_r.blocks.last().size();
    }

    Result &m_r;
    char *m_begin = nullptr;
    char *m_pos = nullptr;
    char *m_end = nullptr;
    qint64 m_done = 0;
};

char *escapeInto(char *out, const unsigned char *text, qsizetype length)
{
    static const char hex[] = "0123456789abcdef";
    for (qsizetype i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        if (c >= 0x20 && c != '"' && c != '\\') {
            *out++ = char(c);
            continue;
        }
        *out++ = '\\';
        switch (c) {
        case '"':
            *out++ = '"';
            break;
        case '\\':
            *out++ = '\\';
            break;
        case '\n':
            *out++ = 'n';
            break;
        case '\r':
            *out++ = 'r';
            break;
        case '\t':
            *out++ = 't';
            break;
        case '\b':
            *out++ = 'b';
            break;
        case '\f':
            *out++ = 'f';
            break;
        default:
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = hex[c >> 4];
            *out++ = hex[c & 15];
        }
    }
    return out;
}

}  // namespace

Result write(sqlite3_stmt *stmt, const Limits &limits)
{
    Result r;
    const int columns = sqlite3_column_count(stmt);
    // Each key carries its separator, the quoted column name and the value's opening quote. Column
    // 0 named id gives {"id":" and a later column gives the same form starting with a comma.
    std::vector<std::string> keys(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const char *name = sqlite3_column_name(stmt, c);
        std::string k = c == 0 ? "{\"" : ",\"";
        appendEscaped(k, name, strlen(name));
        k += "\":\"";
        keys[size_t(c)] = std::move(k);
    }
    {
        // Scoped so that the writer's destructor trims the last block and sets r.size before r.ok
        // is set.
        BlockWriter out(r);
        out.put('[');
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW) {
                r.error = sqlite3_errmsg(sqlite3_db_handle(stmt));
                return r;
            }
            // Checked before the next row is written, so up to maxRows rows pass. A statement with
            // more rows fails instead of being cut short.
            if (limits.maxRows > 0 && r.rows >= limits.maxRows) {
                r.error = "answer exceeds " + QByteArray::number(limits.maxRows) + " rows";
                return r;
            }
            if (r.rows > 0)
                out.put(',');
            for (int c = 0; c < columns; ++c) {
                const std::string &key = keys[size_t(c)];
                if (sqlite3_column_type(stmt, c) == SQLITE_INTEGER) {
                    // 24 bytes covers the longest 64-bit integer (20 characters with its sign)
                    // plus the closing quote. Integers are still written as JSON strings.
                    char *p = out.reserve(qsizetype(key.size()) + 24);
                    memcpy(p, key.data(), key.size());
                    p += key.size();
                    p = std::to_chars(p, p + 21, sqlite3_column_int64(stmt, c)).ptr;
                    *p++ = '"';
                    out.commit(p);
                } else {
                    // Called before sqlite3_column_bytes so that the count is that of the
                    // converted text. A NULL yields no pointer and is written as an empty string.
                    const auto *t = sqlite3_column_text(stmt, c);
                    const qsizetype n = sqlite3_column_bytes(stmt, c);
                    // Worst case: every byte needs a six-byte escape, plus the closing quote and
                    // one spare byte.
                    char *p = out.reserve(qsizetype(key.size()) + 6 * n + 2);
                    memcpy(p, key.data(), key.size());
                    p = escapeInto(p + key.size(), t, t ? n : 0);
                    *p++ = '"';
                    out.commit(p);
                }
            }
            if (columns > 0)
                out.put('}');
            else
                out.append("{}", 2);
            ++r.rows;
            // Checked after a whole row is written, so the text may pass maxBytes by up to one row
            // before the call fails.
            if (limits.maxBytes > 0 && out.size() > limits.maxBytes) {
                r.error = "answer exceeds " + QByteArray::number(limits.maxBytes) + " bytes";
                return r;
            }
        }
        out.put(']');
    }
    r.ok = true;
    return r;
}

}  // namespace JsonRows
