#pragma once

#include <QMetaType>
#include <QVector>

class OvMySqlConn;

// The last hours of the log database at a glance: terminal-log events and
// talk-log calls per hour, hour 0 starting at `from` (seconds since 1970).
struct HourlyLogCounts
{
    static constexpr int kHours = 24;

    qint64 from = 0;
    QVector<int> terminalEvents;  // kHours buckets
    QVector<int> talkCalls;  // kHours buckets
};

Q_DECLARE_METATYPE(HourlyLogCounts)

namespace hourlylog {

// The statement counting the rows of `table` per hour of `column` (seconds
// since 1970 as text, as the server writes them) from `from` on, for
// `hours` hours: rows "hour index, count" for the hours that have any.
QByteArray countSql(const char *table, const char *column, qint64 from, int hours);

// Both counts over `conn` (the direct path: terminal log, and the talk log's
// table that the pages read); false when either statement failed.
bool read(OvMySqlConn &conn, qint64 from, HourlyLogCounts *counts);

// The start of the first of the 24 hours that end with the current local
// hour (so the last bucket is the hour now running).
qint64 firstHour(qint64 nowSecs);

}  // namespace hourlylog
