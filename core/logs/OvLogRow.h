#pragma once

#include <QString>

// One row of any of the three logs; a log fills only its own fields, the
// others stay 0 or empty. Times are Unix seconds held as text.
struct OvLogRow
{
    int id = 0;
    int terminalId = 0;
    QString name;
    QString ip;
    QString date;
    QString endTime;
    int callerId = 0;
    int calledId = 0;
    QString callerName;
    QString calledName;
    QString type;
    QString content;
    QString recordFile;
};

namespace logrow {

// Decimal text to integer as the server's texts are read: leading blanks and
// a sign allowed, digits up to the first other character, 0 when there are
// none; clamped to the int range.
int toInt(const QByteArray &text);

// "yyyy/MM/dd hh:mm:ss" in local time; the text itself when it is no number.
QString formatTime(const QString &unixSeconds);

// The talk-type text shown on screen for a type value (translated source
// texts; any other value as otherTypeText).
QString talkTypeText(const QString &type);
// "其他（N）": a type code no table names, with its number; "未设置" for
// a row without a type.
QString otherTypeText(const QString &type);
// The terminal log's type: the kind of terminal the row names, by the
// terminal type codes of the device lists; any other code as otherTypeText.
QString terminalTypeText(const QString &type);
// The talk-type text of the export: the text of the screen, or "UNKNOW"
// where the screen has no name for the type.
QString talkTypeExportText(const QString &type);

}  // namespace logrow
