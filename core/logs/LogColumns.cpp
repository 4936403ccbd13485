/*
 * Supplies translated column titles for each log table and puts a serial column in front of them
 * for the export header. This matches the fields LogCsv writes: Talk has 8 titles, Term 6 and User
 * 4, and each row is led by its serial number.
 */
#include "logs/LogColumns.h"

#include <QCoreApplication>

namespace logdb {

namespace {

QStringList translated(std::initializer_list<const char *> sources)
{
    QStringList titles;
    for (const char *source : sources)
        titles << QCoreApplication::translate("QObject", source);
    return titles;
}

}  // namespace

QStringList columnTitles(Table table)
{
    switch (table) {
    case Talk:
        return translated(
            {QT_TRANSLATE_NOOP("QObject", "Begin Time"), QT_TRANSLATE_NOOP("QObject", "End Time"),
             QT_TRANSLATE_NOOP("QObject", "Caller Code"), QT_TRANSLATE_NOOP("QObject", "Caller Name"),
             QT_TRANSLATE_NOOP("QObject", "Called Code"), QT_TRANSLATE_NOOP("QObject", "Called Name"),
             QT_TRANSLATE_NOOP("QObject", "Type"), QT_TRANSLATE_NOOP("QObject", "Content")});
    case Term:
        return translated({QT_TRANSLATE_NOOP("QObject", "Date"), QT_TRANSLATE_NOOP("QObject", "Terminal Id"),
                           QT_TRANSLATE_NOOP("QObject", "Name"), QT_TRANSLATE_NOOP("QObject", "Type"),
                           QT_TRANSLATE_NOOP("QObject", "IP"), QT_TRANSLATE_NOOP("QObject", "Action")});
    case User:
        // User falls through to the final return, which also answers any other value.
        break;
    }
    return translated({QT_TRANSLATE_NOOP("QObject", "Date"), QT_TRANSLATE_NOOP("QObject", "User Name"),
                       QT_TRANSLATE_NOOP("QObject", "IP"), QT_TRANSLATE_NOOP("QObject", "Content")});
}

QStringList exportHeader(Table table)
{
    return QStringList{QStringLiteral("序号")} + columnTitles(table);
}

}  // namespace logdb
