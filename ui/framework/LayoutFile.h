#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The operator's window layout, "layout.ini" beside "config.ini": sections
// of key=value lines, read leniently (a broken line, a value of the wrong
// form or an unknown key is simply not used) and written atomically, so a
// crash while saving leaves the previous file whole. Kept apart from
// "config.ini", which belongs to the site's configuration.
class LayoutFile
{
public:
    static constexpr int kMaxFileBytes = 256 * 1024;

    // The layout file that belongs beside a configuration file.
    static QString besideConfig(const QString &configPath);

    // Reads the file; a missing, unreadable or oversized file gives no entries.
    static LayoutFile read(const QString &path);
    // Writes every entry through a temporary file renamed into place.
    bool write(const QString &path) const;

    QString value(const QString &section, const QString &key) const;
    bool contains(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    bool isEmpty() const { return m_sections.isEmpty(); }
    QStringList sections() const { return m_sections.keys(); }

    // The value as a whole decimal number within [low, high], else `fallback`.
    int intValue(const QString &section, const QString &key, int low, int high, int fallback) const;

private:
    QMap<QString, QMap<QString, QString>> m_sections;
};
