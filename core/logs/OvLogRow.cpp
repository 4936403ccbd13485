#include "logs/OvLogRow.h"

#include "managers/common/TerminalTypeNames.h"

#include <QCoreApplication>

#include <climits>
#include <cstdio>
#include <ctime>

namespace logrow {

int toInt(const QByteArray &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    qint64 value = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > qint64(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    return static_cast<int>(qBound<qint64>(INT_MIN, value, INT_MAX));
}

QString formatTime(const QString &unixSeconds)
{
    bool ok = false;
    const qint64 seconds = unixSeconds.trimmed().toLongLong(&ok);
    if (!ok)
        return unixSeconds;
    // The C library's local time: an export formats two times a row, and
    // QDateTime's conversion costs several times as much.
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return unixSeconds;
    // Written digit by digit: snprintf is a good part of an export's time.
    const auto put = [](QChar *at, int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            at[i] = QLatin1Char(static_cast<char>('0' + value % 10));
    };
    const int year = local.tm_year + 1900;
    if (year < 0 || year > 9999) {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:%02d", year, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        return QString::fromLatin1(buffer);
    }
    QString text(19, QLatin1Char('/'));
    QChar *out = text.data();
    put(out, year, 4);
    put(out + 5, local.tm_mon + 1, 2);
    put(out + 8, local.tm_mday, 2);
    out[10] = QLatin1Char(' ');
    put(out + 11, local.tm_hour, 2);
    out[13] = QLatin1Char(':');
    put(out + 14, local.tm_min, 2);
    out[16] = QLatin1Char(':');
    put(out + 17, local.tm_sec, 2);
    return text;
}

QString talkTypeText(const QString &type)
{
    static const char *const kTexts[] = {
        QT_TRANSLATE_NOOP("TalkType", "EmergencyHelp"),
        QT_TRANSLATE_NOOP("TalkType", "Talkback"),
        QT_TRANSLATE_NOOP("TalkType", "Broadcast"),
        QT_TRANSLATE_NOOP("TalkType", "Talkback"),
        QT_TRANSLATE_NOOP("TalkType", "Broadcast"),
        QT_TRANSLATE_NOOP("TalkType", "Login Out"),
        QT_TRANSLATE_NOOP("TalkType", "Idle"),
        QT_TRANSLATE_NOOP("TalkType", "Sound Source Broadcast"),
        QT_TRANSLATE_NOOP("TalkType", "Mic Broadcast"),
        QT_TRANSLATE_NOOP("TalkType", "Ring By Call"),
        QT_TRANSLATE_NOOP("TalkType", "TalkingMonitor"),
    };
    const int t = toInt(type.toUtf8());
    if (t < 0 || t > 10)
        return otherTypeText(type);
    return QCoreApplication::translate("TalkType", kTexts[t]);
}

QString otherTypeText(const QString &type)
{
    // A type no table knows is named as such, with its number for whoever
    // asks the installer; a row without any type says so.
    const QString code = type.trimmed();
    if (code.isEmpty())
        return QStringLiteral("未设置");
    return QStringLiteral("其他（%1）").arg(code);
}

QString terminalTypeText(const QString &type)
{
    // A terminal-log row names its terminal as every device list does (id,
    // name, address and the server's type code): the type is the kind of
    // terminal, named as the terminal pages are captioned.
    switch (toInt(type.toUtf8())) {
    case TypeMic26:
        return QCoreApplication::translate("TerminalLogType", "Call Mic");
    case TypeMic35:
        return QCoreApplication::translate("TerminalLogType", "Server Mic");
    case TypeMic48:
        return QCoreApplication::translate("TerminalLogType", "Emergency Mic");
    case TypeIp:
        return QCoreApplication::translate("TerminalLogType", "Player");
    case TypeM37:
        return QCoreApplication::translate("TerminalLogType", "Mobile Device");
    default:
        return otherTypeText(type);
    }
}

QString talkTypeExportText(const QString &type)
{
    // The export names a type as the page does; a type the page can only
    // show as its number has no name in the export either.
    const int t = toInt(type.toUtf8());
    if (t < 0 || t > 10)
        return QStringLiteral("UNKNOW");
    return talkTypeText(type);
}

}  // namespace logrow
