/*
 * Builds the SQL for counting, paging and exporting the three log tables, runs it through
 * OvMySqlConn, and turns result rows into OvLogRow by column position. Statements are a per-table
 * column list plus a tail whose numbers format() fills in. readPageAt asks pageReadFor how to
 * reach a page: from an end of the id key, or from the edge ids of the shown page. For a far page
 * it first finds the page's newest id with a key-only read, then fetches the rows.
 */
#include "logs/LogQueries.h"

#include "logs/OvMySqlConn.h"
#include "logs/OvMySqlResult.h"

#include <algorithm>

namespace logdb {

namespace {

// The column order here fixes the positions rowAt reads; the user log is read with every column,
// so rowAt's user positions follow the table's own order.
const char *columns(Table table)
{
    switch (table) {
    case Talk:
        return "select "
               "id,begin_time,end_time,callerId,calledId,callerName,calledName,type,source_name,recordfile "
               "from talklog_bak";
    case Term:
        return "select id,date,terminalId,name,type,ip,action from terminallog";
    case User:
        break;
    }
    return "select * from userlog";
}

// The pattern with its two "%d" filled in.
QByteArray format(const char *pattern, int a, int b)
{
    QByteArray sql(pattern);
    // Each pass replaces the first remaining "%d", so a pattern with one placeholder is called
    // with a dummy second value that finds nothing to replace; e.g. (" limit %d, %d", 200, 100)
    // gives " limit 200, 100".
    for (const int value : {a, b}) {
        const int at = sql.indexOf("%d");
        if (at >= 0)
            sql.replace(at, 2, QByteArray::number(value));
    }
    return sql;
}

const char *tableName(Table table)
{
    switch (table) {
    case Talk:
        return "talklog_bak";
    case Term:
        return "terminallog";
    case User:
        break;
    }
    return "userlog";
}

int pagesOf(int count)
{
    // Rounds up and never goes below one page: 250 rows give 3 pages, 0 rows give 1.
    const int pages = (count + kPageRows - 1) / kPageRows;
    return pages > 0 ? pages : 1;
}

QString text(const OvMySqlResult &r, int row, int col)
{
    return QString::fromUtf8(r.text(row, col));
}

int number(const OvMySqlResult &r, int row, int col)
{
    return logrow::toInt(r.text(row, col));
}

// A NULL in these columns reads as "0" rather than as an empty text.
QString textOrZero(const OvMySqlResult &r, int row, int col)
{
    return r.get(row, col) ? text(r, row, col) : QStringLiteral("0");
}

OvLogRow rowAt(Table table, const OvMySqlResult &r, int i)
{
    OvLogRow row;
    row.id = number(r, i, 0);
    switch (table) {
    case Talk:
        row.date = text(r, i, 1);
        row.endTime = text(r, i, 2);
        row.callerId = number(r, i, 3);
        row.calledId = logrow::toInt(textOrZero(r, i, 4).toUtf8());
        row.callerName = text(r, i, 5);
        row.calledName = text(r, i, 6);
        row.type = text(r, i, 7);
        row.content = text(r, i, 8);
        row.recordFile = text(r, i, 9);
        break;
    case Term:
        row.date = text(r, i, 1);
        row.terminalId = number(r, i, 2);
        row.name = text(r, i, 3);
        row.type = textOrZero(r, i, 4);
        row.ip = text(r, i, 5);
        row.content = text(r, i, 6);
        break;
    case User:
        row.name = text(r, i, 1);
        row.ip = text(r, i, 2);
        row.date = text(r, i, 3);
        row.content = text(r, i, 4);
        break;
    }
    return row;
}

}  // namespace

QByteArray countSql(Table table)
{
    switch (table) {
    case Talk:
        return "select count(*) from talklog_bak;";
    case Term:
        return "select count(*) from terminallog;";
    case User:
        break;
    }
    return "select count(*) from userlog;";
}

QByteArray pageSql(Table table, int offset, int rows)
{
    if (table == User)
        return format("select * from userlog order by id desc limit %d, %d", offset, rows);
    return QByteArray(columns(table)) + format(" order by id desc limit %d, %d;", offset, rows);
}

QByteArray rangeCondition(Table table, const TimeRange &range)
{
    // The time columns hold Unix seconds as text: compared as numbers.
    const QByteArray column = table == Talk ? "cast(begin_time as signed)" : "cast(date as signed)";
    QByteArray condition;
    // The lower bound is inclusive and the upper exclusive; each piece begins with " and ", so the
    // statement must already have a where clause, hence countSql's "where 1 = 1".
    if (range.from)
        condition += " and " + column + " >= " + QByteArray::number(*range.from);
    if (range.to)
        condition += " and " + column + " < " + QByteArray::number(*range.to);
    return condition;
}

QByteArray countSql(Table table, const TimeRange &range)
{
    if (!range.limits())
        return countSql(table);
    return QByteArray("select count(*) from ") + tableName(table) + " where 1 = 1"
        + rangeCondition(table, range) + ';';
}

QByteArray olderSql(Table table, int beforeId, int rows, const TimeRange &range)
{
    // The id bound comes first, so the export's starting value INT_MAX admits every row and each
    // later read continues below the last id written.
    return QByteArray(columns(table)) + format(" where id < %d", beforeId, 0) + rangeCondition(table, range)
        + format(" order by id desc limit %d;", rows, 0);
}

QByteArray olderSql(Table table, int beforeId, int rows)
{
    return QByteArray(columns(table)) + format(" where id < %d order by id desc limit %d;", beforeId, rows);
}

QByteArray newerSql(Table table, int afterId, int rows)
{
    return QByteArray(columns(table)) + format(" where id > %d order by id asc limit %d;", afterId, rows);
}

QByteArray newestSql(Table table, int rows)
{
    return QByteArray(columns(table)) + format(" order by id desc limit %d;", rows, 0);
}

QByteArray oldestSql(Table table, int rows)
{
    return QByteArray(columns(table)) + format(" order by id asc limit %d;", rows, 0);
}

QByteArray fromSql(Table table, int topId, int rows)
{
    return QByteArray(columns(table)) + format(" where id <= %d order by id desc limit %d;", topId, rows);
}

QByteArray idDownSql(Table table, std::optional<int> beforeId, int skip)
{
    QByteArray sql = QByteArray("select id from ") + tableName(table);
    if (beforeId)
        sql += format(" where id < %d", *beforeId, 0);
    return sql + format(" order by id desc limit %d, 1;", skip, 0);
}

QByteArray idUpSql(Table table, std::optional<int> afterId, int skip)
{
    QByteArray sql = QByteArray("select id from ") + tableName(table);
    if (afterId)
        sql += format(" where id > %d", *afterId, 0);
    return sql + format(" order by id asc limit %d, 1;", skip, 0);
}

PageRead pageReadFor(int target, int count, int shownPage, bool rowsShown)
{
    // The order of tests decides ties: page 1 is always Newest, and a neighbour of the shown page
    // is read from its edge id even when it is also the last page; e.g. with 250 rows and page 2
    // shown, page 3 is Older, while with page 1 shown it is Oldest.
    if (target <= 1)
        return PageRead::Newest;
    if (rowsShown && target == shownPage + 1)
        return PageRead::Older;
    if (rowsShown && target == shownPage - 1)
        return PageRead::Newer;
    if (target == pagesOf(count))
        return PageRead::Oldest;
    return PageRead::Jump;
}

int readCount(OvMySqlConn &conn, Table table)
{
    return readCount(conn, table, TimeRange());
}

int readCount(OvMySqlConn &conn, Table table, const TimeRange &range)
{
    // -1 covers a lost connection, a failed statement and an answer with no row alike.
    if (!conn.ensureConnected())
        return -1;
    OvMySqlResult result;
    if (conn.execute(countSql(table, range), result) < 0 || result.rowCount() < 1)
        return -1;
    return logrow::toInt(result.text(0, 0));
}

int readRows(OvMySqlConn &conn, Table table, const QByteArray &sql, std::vector<OvLogRow> &rows,
             bool reversed)
{
    // Cleared first so a failure leaves the vector empty, never half filled or holding an earlier
    // page.
    rows.clear();
    if (!conn.ensureConnected())
        return -1;
    OvMySqlResult result;
    if (conn.execute(sql, result) < 0)
        return -1;
    rows.reserve(static_cast<size_t>(result.rowCount()));
    for (int i = 0; i < result.rowCount(); ++i)
        rows.push_back(rowAt(table, result, i));
    if (reversed)
        std::reverse(rows.begin(), rows.end());
    return 0;
}

int readPage(OvMySqlConn &conn, Table table, int offset, std::vector<OvLogRow> &rows)
{
    return readRows(conn, table, pageSql(table, offset), rows);
}

namespace {

// The id the statement found; nullopt when it failed or found none.
std::optional<int> readId(OvMySqlConn &conn, const QByteArray &sql, bool *failed)
{
    OvMySqlResult result;
    // failed is set only when the connection or the statement fails; a statement that finds no row
    // leaves it untouched and returns nullopt, which the caller handles apart.
    if (!conn.ensureConnected() || conn.execute(sql, result) < 0) {
        *failed = true;
        return std::nullopt;
    }
    if (result.rowCount() < 1)
        return std::nullopt;
    return logrow::toInt(result.text(0, 0));
}

}  // namespace

int readPageAt(OvMySqlConn &conn, Table table, int target, int count, int shownPage,
               const std::vector<OvLogRow> &shown, std::vector<OvLogRow> &rows)
{
    switch (pageReadFor(target, count, shownPage, !shown.empty())) {
    case PageRead::Newest:
        return readRows(conn, table, newestSql(table), rows);
    case PageRead::Older:
        return readRows(conn, table, olderSql(table, shown.back().id), rows);
    case PageRead::Newer:
        return readRows(conn, table, newerSql(table, shown.front().id), rows, true);
    case PageRead::Oldest:
        // The last page holds only the remainder: 250 rows give pagesOf 3, so the 50 oldest rows
        // are read ascending and reversed to newest first; 300 rows give a full 100.
        return readRows(conn, table, oldestSql(table, count - (pagesOf(count) - 1) * kPageRows), rows, true);
    case PageRead::Jump:
        break;
    }
    // The newest row of the page lies `down` rows below the newest row of
    // the log and `up` rows above its oldest; from the shown page, the
    // distance to it is whole pages. The key is walked the shortest way.
    const int down = (target - 1) * kPageRows;
    // E.g. 1000 rows, page 8: down is 700 and up is 299, so the newest row of page 8 is 299 steps
    // up from the oldest row; up is negative when the page lies past the counted rows, which
    // leaves the downward walk.
    const int up = count - 1 - down;
    QByteArray sql = idDownSql(table, std::nullopt, down);
    int walk = down;
    if (up >= 0 && up < walk) {
        sql = idUpSql(table, std::nullopt, up);
        walk = up;
    }
    // From the shown page the skip counts only the pages between: with page 5 shown, page 8 starts
    // 200 rows below its last id; with page 10 shown, page 8 is at skip 199 above its first id,
    // the first row above being skip 0.
    if (!shown.empty() && target > shownPage && (target - shownPage - 1) * kPageRows < walk)
        sql = idDownSql(table, shown.back().id, (target - shownPage - 1) * kPageRows);
    else if (!shown.empty() && target < shownPage && (shownPage - target) * kPageRows - 1 < walk)
        sql = idUpSql(table, shown.front().id, (shownPage - target) * kPageRows - 1);
    bool failed = false;
    const std::optional<int> topId = readId(conn, sql, &failed);
    if (failed) {
        rows.clear();
        return -1;
    }
    // No row there: the log has shrunk since it was counted; the page is
    // what an offset read finds.
    if (!topId)
        return readPage(conn, table, down, rows);
    return readRows(conn, table, fromSql(table, *topId), rows);
}

}  // namespace logdb
