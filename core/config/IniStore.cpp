/*
 * Parses INI text into a preamble and ordered sections of entries, each holding a key, a lookup
 * value cut at the first blank and the raw rest of the line. Every access goes through one mutex,
 * and text() rebuilds the file from these lists so unknown lines survive a round trip. save()
 * writes that text through QSaveFile.
 */
#include "config/IniStore.h"

#include "util/LocalFileError.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

namespace {

// A carriage return counts as a blank: the line end drops it when it is last,
// so one that blanks follow must not end up in a value either, or the value
// would change once the file is written back and read again.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Lines come from a split on '\n', so only trailing '\r's remain here; stripping them makes CRLF
// files read like LF ones.
QByteArray stripLineEnd(QByteArray line)
{
    while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r')))
        line.chop(1);
    return line;
}

}  // namespace

void IniStore::clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_preamble.clear();
    m_sections.clear();
}

// An unreadable or missing file leaves the store empty rather than still holding the previous
// content.
bool IniStore::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        clear();
        return false;
    }
    loadText(file.readAll());
    return true;
}

void IniStore::loadText(const QByteArray &text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_preamble.clear();
    m_sections.clear();
    for (const QByteArray &rawLine : text.split('\n')) {
        const QByteArray line = stripLineEnd(rawLine);
        int p = 0;
        while (p < line.size() && isBlank(line.at(p)))
            ++p;
        if (p == line.size())
            continue;  // blank lines are written anew after each section
        if (line.at(p) == '[') {
            const int close = line.indexOf(']', p + 1);
            // Without a closing ']' the name runs to the line end: "[Setting" names section
            // "Setting".
            m_sections.push_back(Section{line.mid(p + 1, close < 0 ? -1 : close - p - 1), {}});
            continue;
        }
        Entry entry;
        const int eq = line.indexOf('=', p);
        // eq > p requires a non-empty key before '='; a line starting with '=' or holding none is
        // kept verbatim as a keyless entry.
        if (eq > p) {
            int keyEnd = p;
            while (keyEnd < eq && !isBlank(line.at(keyEnd)))
                ++keyEnd;
            int v = eq + 1;
            while (v < line.size() && isBlank(line.at(v)))
                ++v;
            // Example: "Title = Night Shift  " gives key "Title", value "Night" (cut at the first
            // blank) and raw "Night Shift" (trailing blanks chopped).
            int valueEnd = v;
            while (valueEnd < line.size() && !isBlank(line.at(valueEnd)))
                ++valueEnd;
            entry.key = line.mid(p, keyEnd - p);
            entry.value = line.mid(v, valueEnd - v);
            QByteArray raw = line.mid(v);
            while (!raw.isEmpty() && isBlank(raw.back()))
                raw.chop(1);
            entry.raw = raw;
        } else {
            entry.raw = line;
        }
        // The whole stripped line is kept, leading blanks included, and written back unchanged.
        if (m_sections.empty())
            m_preamble.push_back(line);  // pairs before any section are not looked up
        else
            m_sections.back().entries.push_back(entry);
    }
}

// Callers already hold m_lock, and this helper must not lock it again because std::mutex is not
// recursive. With duplicate section names the first one wins.
IniStore::Section *IniStore::findSection(const QByteArray &name)
{
    for (Section &s : m_sections) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

const IniStore::Section *IniStore::findSection(const QByteArray &name) const
{
    for (const Section &s : m_sections) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

std::optional<QByteArray> IniStore::value(const QByteArray &section, const QByteArray &key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (const Section *s = findSection(section)) {
        for (const Entry &e : s->entries) {
            // Keyless entries (comments, unrecognised lines) never match, and with a duplicate key
            // the first occurrence answers.
            if (!e.key.isEmpty() && e.key == key)
                return e.value;
        }
    }
    return std::nullopt;
}

std::optional<QByteArray> IniStore::wholeValue(const QByteArray &section, const QByteArray &key) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (const Section *s = findSection(section)) {
        for (const Entry &e : s->entries) {
            if (!e.key.isEmpty() && e.key == key)
                return e.raw;
        }
    }
    return std::nullopt;
}

void IniStore::setValue(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Section *s = findSection(section);
    if (!s) {
        m_sections.push_back(Section{section, {}});
        s = &m_sections.back();
    }
    for (Entry &e : s->entries) {
        if (!e.key.isEmpty() && e.key == key) {
            e.value = value;
            // raw takes the whole new value, so text() writes it in full even when it holds blanks
            // that value() would cut at.
            e.raw = value;
            return;
        }
    }
    s->entries.push_back(Entry{key, value, value});
}

void IniStore::setValue(const QByteArray &section, const QByteArray &key, int value)
{
    setValue(section, key, QByteArray::number(value));
}

QByteArray IniStore::text() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    QByteArray out;
    for (const QByteArray &line : m_preamble)
        out += line + '\n';
    for (const Section &s : m_sections) {
        out += '[' + s.name + "]\n";
        for (const Entry &e : s.entries) {
            if (e.key.isEmpty())
                out += e.raw + '\n';
            else
                out += e.key + '=' + e.raw + '\n';
        }
        // Each section ends with one empty line; since loading drops empty lines, repeated load
        // and save cycles do not pile them up.
        out += '\n';
    }
    return out;
}

bool IniStore::save(const QString &path, QString *failure) const
{
    const QByteArray content = text();
    QSaveFile file(path);
    const auto failed = [&](bool opening) {
        const int error = errno;
        if (failure) {
            const QString why = localfile::reason(file, error);
            *failure = opening ? localfile::openFailure(path, why) : localfile::writeFailure(path, why);
        }
        return false;
    };
    // Cleared so that a stale errno from an earlier call is not reported as the cause of this
    // failure.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return failed(true);
    // Flushed before the commit, and given up when that fails: QSaveFile
    // would otherwise put the cut file in place of the whole one (a full
    // disk then empties "config.ini").
    if (file.write(content) != content.size() || !file.flush()) {
        failed(false);
        file.cancelWriting();
        return false;
    }
    // commit() renames the finished temporary file over the target; when it fails, the old file
    // stays in place.
    if (!file.commit())
        return failed(false);
    return true;
}
