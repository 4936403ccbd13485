#include "logs/LogCsv.h"

#include <QTextCodec>

LogCsv::LogCsv(const char *codecName) : m_gbk(QTextCodec::codecForName(codecName))
{
    // UTF-8 would otherwise begin the first field with a byte-order mark,
    // which readers take as part of the header's first name.
    m_state.flags |= QTextCodec::IgnoreHeader;
}

QByteArray LogCsv::encode(const QString &text)
{
    // One state for the whole export keeps the codec's converter open
    // instead of opening one for every field.
    const int invalidBefore = m_state.invalidChars;
    const QByteArray fast = m_gbk->fromUnicode(text.constData(), text.size(), &m_state);
    if (m_state.invalidChars == invalidBefore && m_state.remainingChars == 0)
        return fast;
    m_state.invalidChars = invalidBefore;
    m_state.remainingChars = 0;
    // Rare: encode character by character so that every character GBK
    // cannot hold, a pair of surrogates included, becomes exactly one "?".
    QByteArray out;
    const int n = text.size();
    for (int i = 0; i < n;) {
        const int len = (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) ? 2 : 1;
        QTextCodec::ConverterState one(QTextCodec::IgnoreHeader);
        const QByteArray bytes = m_gbk->fromUnicode(text.constData() + i, len, &one);
        if (len == 1 && one.invalidChars == 0 && one.remainingChars == 0 && !bytes.isEmpty()) {
            out += bytes;
        } else {
            out += '?';
            ++m_replaced;
        }
        i += len;
    }
    return out;
}

namespace {

// A spreadsheet takes a cell that begins with one of these as a formula
// (a tab or carriage return only hides the sign that follows): such a cell
// from a log (a name or content an outsider could choose) is written with
// an apostrophe in front, which makes it plain text.
bool startsLikeFormula(const QString &value)
{
    if (value.isEmpty())
        return false;
    switch (value.at(0).unicode()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
        return true;
    default:
        return false;
    }
}

}  // namespace

void LogCsv::appendField(QByteArray &line, const QString &value)
{
    line += '"';
    if (startsLikeFormula(value))
        line += '\'';
    // Most fields (numbers, times, plain names) are ASCII without a quote:
    // they are the same bytes in GBK and need neither the codec nor a copy.
    const QChar *chars = value.constData();
    const int n = value.size();
    int plain = 0;
    while (plain < n && chars[plain].unicode() < 0x80 && chars[plain] != QLatin1Char('"'))
        ++plain;
    if (plain == n) {
        const int at = line.size();
        line.resize(at + n);
        char *out = line.data() + at;
        for (int i = 0; i < n; ++i)
            out[i] = static_cast<char>(chars[i].unicode());
    } else {
        QString escaped = value;
        escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
        line += encode(escaped);
    }
    line += "\",";
}

void LogCsv::appendNumber(QByteArray &line, qint64 value)
{
    char digits[24];
    int at = sizeof digits;
    const bool negative = value < 0;
    quint64 rest = negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    do {
        digits[--at] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        digits[--at] = '-';
    line += '"';
    line.append(digits + at, static_cast<int>(sizeof digits) - at);
    line += "\",";
}

QByteArray LogCsv::headerLine(const QStringList &header)
{
    QByteArray line;
    for (const QString &h : header)
        appendField(line, h);
    line += "\r\n";
    return line;
}

QByteArray LogCsv::rowLine(logdb::Table table, int serial, const OvLogRow &row)
{
    QByteArray line;
    appendRow(line, table, serial, row);
    return line;
}

void LogCsv::appendRow(QByteArray &line, logdb::Table table, int serial, const OvLogRow &row)
{
    appendNumber(line, serial);
    appendField(line, logrow::formatTime(row.date));
    switch (table) {
    case logdb::Talk:
        appendField(line, logrow::formatTime(row.endTime));
        appendNumber(line, row.callerId);
        appendField(line, row.callerName);
        appendNumber(line, row.calledId);
        appendField(line, row.calledName);
        appendField(line, logrow::talkTypeExportText(row.type));
        appendField(line, row.content);
        break;
    case logdb::Term:
        appendNumber(line, row.terminalId);
        appendField(line, row.name);
        // Named as the page names it: a file read without the console has
        // no table to look the code up in.
        appendField(line, logrow::terminalTypeText(row.type));
        appendField(line, row.ip);
        appendField(line, row.content);
        break;
    case logdb::User:
        appendField(line, row.name);
        appendField(line, row.ip);
        appendField(line, row.content);
        break;
    }
    line += "\r\n";
}
