/*
 * Turns a CtlTable into the bytes `list` prints. parseFormat() maps the --format text to a Format,
 * and render() hands it to one of three writers: aligned() pads each column to the widest cell by
 * terminal display width, csv() writes through the console's LogCsv in UTF-8, and json() builds an
 * array of objects keyed by the column names.
 */
#include "CtlTable.h"

#include "logs/LogCsv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Columns a terminal gives a character: two for the wide (CJK) ones.
int displayWidth(const QString &text)
{
    // Example: "ab中" counts 1 + 1 + 2 = 4 columns.
    int width = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF)
            || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F)
            || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
        // A surrogate pair is counted once, by its high half; the low half adds nothing.
        if (c.isLowSurrogate())
            continue;
        width += wide ? 2 : 1;
    }
    return width;
}

// Values go to text with QVariant::toString(), so numbers print in their plain decimal form.
QString cellText(const QVariant &v)
{
    // A line break would break the table's rows apart.
    QString text = v.toString();
    text.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

}  // namespace

// On an unknown name `format` is left as it was and false is returned, so the caller's default
// stands.
bool CtlTable::parseFormat(const QString &text, Format &format)
{
    if (text == QLatin1String("table"))
        format = Format::Table;
    else if (text == QLatin1String("csv"))
        format = Format::Csv;
    else if (text == QLatin1String("json"))
        format = Format::Json;
    else
        return false;
    return true;
}

QByteArray CtlTable::render(Format format) const
{
    switch (format) {
    case Format::Csv:
        return csv();
    case Format::Json:
        return json();
    case Format::Table:
        break;
    }
    return aligned();
}

QByteArray CtlTable::aligned() const
{
    // Widths start from the header names, so a column is never narrower than its title.
    QVector<int> widths;
    for (const QString &c : columns)
        widths << displayWidth(c);
    for (const auto &row : rows) {
        for (int i = 0; i < row.size() && i < widths.size(); ++i)
            widths[i] = std::max(widths[i], displayWidth(cellText(row[i])));
    }
    auto line = [&](const QStringList &cells) {
        QString out;
        for (int i = 0; i < cells.size(); ++i) {
            out += cells[i];
            // Padding is the column's width minus the cell's own plus two: in a column of width 5,
            // "ab" is followed by 5 spaces; the last cell gets none, so lines carry no trailing
            // blanks.
            if (i + 1 < cells.size())
                out += QString(widths[i] - displayWidth(cells[i]) + 2, QLatin1Char(' '));
        }
        return out.toUtf8() + '\n';
    };
    QByteArray out = line(columns);
    for (const auto &row : rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << cellText(v);
        out += line(cells);
    }
    return out;
}

QByteArray CtlTable::csv() const
{
    // The writer gets "UTF-8" here rather than the log export's gbk default, matching the help's
    // "CSV in UTF-8".
    LogCsv writer("UTF-8");
    QByteArray out = writer.headerLine(columns);
    for (const auto &row : rows) {
        for (const QVariant &v : row) {
            // Int and LongLong cells go through appendNumber; every other type, including a string
            // that looks like a number, goes through appendField as text.
            if (v.type() == QVariant::Int || v.type() == QVariant::LongLong)
                writer.appendNumber(out, v.toLongLong());
            else
                writer.appendField(out, v.toString());
        }
        // Rows end in CRLF as the writer's CSV rows do.
        out += "\r\n";
    }
    return out;
}

QByteArray CtlTable::json() const
{
    QJsonArray array;
    for (const auto &row : rows) {
        QJsonObject object;
        // Each row becomes an object keyed by the column names; cells beyond the number of columns
        // are dropped.
        for (int i = 0; i < row.size() && i < columns.size(); ++i)
            object.insert(columns[i], QJsonValue::fromVariant(row[i]));
        array.append(object);
    }
    // An empty table gives "[]" rather than nothing.
    return QJsonDocument(array).toJson(QJsonDocument::Indented);
}
