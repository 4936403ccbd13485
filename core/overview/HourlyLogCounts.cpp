/*
 * Counts log-database rows per hour over a fixed 24-hour span. One SQL statement groups the rows
 * by hour index, and the result is spread into zero-filled buckets. The terminal log and the talk
 * log are read with the same statement shape, and firstHour picks the span's start.
 */
#include "overview/HourlyLogCounts.h"

#include "logs/OvMySqlConn.h"
#include "logs/OvMySqlResult.h"

#include <QDateTime>

namespace hourlylog {

QByteArray countSql(const char *table, const char *column, qint64 from, int hours)
{
    // The times are texts: cast once per row; a text that is no number
    // casts to 0 and falls outside the range.
    const QByteArray t = QByteArray("cast(") + column + " as signed)";
    // E.g. from=1000, hours=2: rows with 1000 <= t < 8200 are counted, and t=4700 falls in h =
    // floor(3700/3600) = 1.
    const QByteArray f = QByteArray::number(from);
    const QByteArray to = QByteArray::number(from + qint64(hours) * 3600);
    return "select floor((" + t + " - " + f + ") / 3600) as h, count(*) from " + table + " where " + t
        + " >= " + f + " and " + t + " < " + to + " group by h";
}

namespace {
bool readInto(OvMySqlConn &conn, const char *table, const char *column, qint64 from, QVector<int> *buckets)
{
    // Hours with no rows get no result row, so they must start at zero.
    buckets->fill(0, HourlyLogCounts::kHours);
    OvMySqlResult result;
    if (conn.execute(countSql(table, column, from, HourlyLogCounts::kHours), result) < 0)
        return false;
    for (int row = 0; row < result.rowCount(); ++row) {
        const int hour = result.text(row, 0).toInt();
        // Hour indexes outside the span are ignored rather than written past the buckets.
        if (hour >= 0 && hour < HourlyLogCounts::kHours)
            (*buckets)[hour] = result.text(row, 1).toInt();
    }
    return true;
}
}  // namespace

bool read(OvMySqlConn &conn, qint64 from, HourlyLogCounts *counts)
{
    counts->from = from;
    // Short-circuits: when the terminal log fails, the talk log is not read at all.
    return readInto(conn, "terminallog", "date", from, &counts->terminalEvents)
        && readInto(conn, "talklog_bak", "begin_time", from, &counts->talkCalls);
}

qint64 firstHour(qint64 nowSecs)
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(nowSecs);
    const QDateTime hourStart(now.date(), QTime(now.time().hour(), 0));
    // E.g. at 14:25 local: 14:00 minus 23 hours is 15:00 the day before, so the 24 buckets run
    // from then to the 14:00 hour.
    return hourStart.toSecsSinceEpoch() - qint64(HourlyLogCounts::kHours - 1) * 3600;
}

}  // namespace hourlylog
