/*
 * Keeps the layout as a map of sections, each a map of keys to values. read parses UTF-8 text into
 * it line by line, and write renders it back through QSaveFile. Both maps are QMaps, so a written
 * file lists sections and keys in sorted order and drops the comments and unused lines of the file
 * that was read.
 */
#include "framework/LayoutFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QString LayoutFile::besideConfig(const QString &configPath)
{
    return QFileInfo(configPath).dir().filePath(QStringLiteral("layout.ini"));
}

LayoutFile LayoutFile::read(const QString &path)
{
    LayoutFile layout;
    QFile file(path);
    // An oversized file gives an empty layout, not its first part.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return layout;
    // Reading at most the cap also bounds a file that grew after its size was checked.
    const QByteArray bytes = file.read(kMaxFileBytes);
    QString section;
    for (const QByteArray &rawLine : bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // A header without its bracket leaves the lines under it unused.
            section = line.endsWith(QLatin1Char(']')) ? line.mid(1, line.size() - 2).trimmed() : QString();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // A line is skipped if it comes before any section, has no '=', or has '=' first (no key).
        // "width = 800" stores key "width" with value "800", and a key seen twice keeps its last
        // value.
        if (section.isEmpty() || eq <= 0)
            continue;
        layout.m_sections[section][line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
    }
    return layout;
}

bool LayoutFile::write(const QString &path) const
{
    QByteArray text;
    for (auto s = m_sections.cbegin(); s != m_sections.cend(); ++s) {
        text += '[' + s.key().toUtf8() + "]\n";
        for (auto e = s.value().cbegin(); e != s.value().cend(); ++e)
            text += e.key().toUtf8() + '=' + e.value().toUtf8() + '\n';
        text += '\n';
    }
    // Beside a per-user "config.ini" that was never saved, the directory
    // does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A write that fails (a full disk) must not replace the file with a cut one.
    if (file.write(text) != text.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString LayoutFile::value(const QString &section, const QString &key) const
{
    return m_sections.value(section).value(key);
}

bool LayoutFile::contains(const QString &section, const QString &key) const
{
    return m_sections.contains(section) && m_sections[section].contains(key);
}

void LayoutFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // Line breaks would split the entry on the next read.
    QString clean = value;
    clean.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    m_sections[section][key] = clean;
}

int LayoutFile::intValue(const QString &section, const QString &key, int low, int high, int fallback) const
{
    bool ok = false;
    const int v = value(section, key).toInt(&ok);
    // With low 0 and high 4000, "1200" gives 1200, while "5000", "12px" and a missing key (whose
    // empty value does not convert) all give fallback.
    return ok && v >= low && v <= high ? v : fallback;
}
