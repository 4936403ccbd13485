#pragma once

#include "logs/OvLogRow.h"

#include <QByteArray>

#include <optional>

#include <vector>

class OvMySqlConn;

// The queries of the log pages and the export on the log database. Pages
// hold 100 rows, newest (highest id) first. The talk log is read from
// talklog_bak here.
namespace logdb {

// Also the export kinds.
enum Table : int { User = 1, Talk = 2, Term = 3 };
constexpr int kPageRows = 100;

// A span of the log's own time column (the talk log's begin time, the
// date of the others), in Unix seconds: from `from` up to, not including,
// `to`. An unset bound does not limit.
struct TimeRange
{
    std::optional<qint64> from;
    std::optional<qint64> to;
    bool limits() const { return from || to; }
};
// The range's condition, to follow a "where": " and <column> >= ...", or
// empty for a range that does not limit.
QByteArray rangeCondition(Table table, const TimeRange &range);
QByteArray countSql(Table table, const TimeRange &range);
// olderSql within the range.
QByteArray olderSql(Table table, int beforeId, int rows, const TimeRange &range);

QByteArray countSql(Table table);
// The page at a row offset.
QByteArray pageSql(Table table, int offset, int rows = kPageRows);
// The page of the rows just older than beforeId: the next page, read from
// the neighbouring page's last id without skipping rows on the server.
QByteArray olderSql(Table table, int beforeId, int rows = kPageRows);
// The rows just newer than afterId, oldest first (the previous page, read
// backwards from its neighbour's first id).
QByteArray newerSql(Table table, int afterId, int rows = kPageRows);
// The newest rows (the first page).
QByteArray newestSql(Table table, int rows = kPageRows);
// The oldest rows, oldest first (the last page, read backwards).
QByteArray oldestSql(Table table, int rows);
// The page whose newest row has the id topId.
QByteArray fromSql(Table table, int topId, int rows = kPageRows);
// The id `skip` rows along the key from an anchor: downwards (newest first)
// from below beforeId, or from the newest row without one; upwards from
// above afterId, or from the oldest row. Only the key is read, so the
// server walks its index rather than whole rows.
QByteArray idDownSql(Table table, std::optional<int> beforeId, int skip);
QByteArray idUpSql(Table table, std::optional<int> afterId, int skip);

// How a page is reached: its number counts pages of kPageRows from the
// newest row of a log of `count` rows.
enum class PageRead {
    Newest,  // page 1
    Older,  // the next page, from the shown page's last id
    Newer,  // the previous page, from the shown page's first id
    Oldest,  // the last page, from the oldest row
    Jump,  // any other: its newest id found along the key from the
           // nearest of the newest row, the oldest row and the shown page
};
PageRead pageReadFor(int target, int count, int shownPage, bool rowsShown);

// The number of rows, -1 when the statement failed.
int readCount(OvMySqlConn &conn, Table table);
int readCount(OvMySqlConn &conn, Table table, const TimeRange &range);
// Runs a page statement and converts its rows (reversed for newerSql, so a
// page is always newest first); 0, or -1 when it failed (rows then empty).
int readRows(OvMySqlConn &conn, Table table, const QByteArray &sql, std::vector<OvLogRow> &rows,
             bool reversed = false);
int readPage(OvMySqlConn &conn, Table table, int offset, std::vector<OvLogRow> &rows);
// Page `target` (from 1) of a log of `count` rows, without making the
// server skip rows it has to read whole: the first and the last page from
// their end of the key, a neighbour of the shown page (shownPage, its rows
// `shown`, newest first) from its first or last id, any other page from
// the id that begins it (see PageRead). 0, or -1 when it failed.
int readPageAt(OvMySqlConn &conn, Table table, int target, int count, int shownPage,
               const std::vector<OvLogRow> &shown, std::vector<OvLogRow> &rows);

}  // namespace logdb
