/*
 * Wraps one SQLite connection: opening it with the schema, scripted and parameterised writes,
 * single-value reads, and the list queries that consoles send. readOnlyQuery prepares under an
 * authorizer that refuses anything but reads. It writes rows through JsonRows and keeps the last
 * large answer while SQLite's total change count stays put. execScript drops that kept answer,
 * because a script's effects may not be counted. Record removal and terminal lookup take table and
 * key names from TableRegistry.
 */
#include "db/SimDatabase.h"

#include "db/SimSchema.h"
#include "db/SqlStatement.h"

#include <sqlite3.h>

namespace {

// Lets a list query read tables and call functions and nothing else. Notes
// whether it calls a function: such an answer may change without the data
// changing (the time, a random number), so it is never served again.
int readOnlyAuthorizer(void *callsFunction, int action, const char *, const char *, const char *,
                       const char *)
{
    // SELECT, READ and RECURSIVE cover a query, its column reads and a recursive CTE. Every other
    // action makes the prepare fail with "not authorized".
    switch (action) {
    case SQLITE_FUNCTION:
        *static_cast<bool *>(callsFunction) = true;
        return SQLITE_OK;
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

}  // namespace

SimDatabase::~SimDatabase()
{
    sqlite3_close(m_db);
}

bool SimDatabase::open(const QString &path, QString *error)
{
    // An empty path opens ":memory:", a database dropped when the connection closes.
    const QByteArray name = path.isEmpty() ? QByteArray(":memory:") : path.toUtf8();
    // Only the simulator's one thread uses the connection: without SQLite's
    // own mutex every column read of a 100,000-row list costs no lock.
    if (sqlite3_open_v2(name.constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(m_db));
        // sqlite3_open_v2 may return a handle even when it fails. That handle is closed here and
        // m_db reset, so the destructor sees null.
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    // foreign_keys is a per-connection setting, so it is switched on before the schema on every
    // open.
    return execScript("PRAGMA foreign_keys=ON;" + SimSchema::createStatements(), error);
}

bool SimDatabase::execScript(const QByteArray &sql, QString *error)
{
    forgetAnswers();
    char *message = nullptr;
    if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(message);
        sqlite3_free(message);
        return false;
    }
    return true;
}

int SimDatabase::exec(const QByteArray &sql, std::initializer_list<QVariant> args, QString *error)
{
    return exec(sql, QVector<QVariant>(args), error);
}

int SimDatabase::exec(const QByteArray &sql, const QVector<QVariant> &args, QString *error)
{
    SqlStatement st(m_db, sql);
    if (!st.isValid()) {
        if (error)
            *error = st.error();
        return -1;
    }
    st.bind(args);
    if (st.step() != SQLITE_DONE) {
        if (error)
            *error = st.error();
        return -1;
    }
    // The number of rows changed by the last insert, update or delete on the connection.
    return sqlite3_changes(m_db);
}

std::optional<QByteArray> SimDatabase::value(const QByteArray &sql, std::initializer_list<QVariant> args)
{
    SqlStatement st(m_db, sql);
    if (!st.isValid())
        return std::nullopt;
    st.bind(args);
    if (st.step() != SQLITE_ROW)
        return std::nullopt;
    return st.text(0);
}

qint64 SimDatabase::count(const QByteArray &table)
{
    // A failed read or a missing table counts as 0.
    return value("select count(*) from \"" + table + "\"", {}).value_or("0").toLongLong();
}

JsonRows::Result SimDatabase::readOnlyQuery(const QByteArray &sql, const JsonRows::Limits &limits)
{
    // This count rises with every row written through the connection. The same SQL and limits at
    // the same count therefore gets the kept answer back.
    const long long changes = sqlite3_total_changes64(m_db);
    if (m_lastAnswer && m_lastAnswer->sql == sql && m_lastAnswer->changes == changes
        && m_lastAnswer->limits.maxRows == limits.maxRows && m_lastAnswer->limits.maxBytes == limits.maxBytes)
        return m_lastAnswer->result;
    JsonRows::Result r;
    bool callsFunction = false;
    // The authorizer acts during prepare only. It is removed right after, so later statements on
    // the connection are not checked.
    sqlite3_set_authorizer(m_db, readOnlyAuthorizer, &callsFunction);
    SqlStatement st(m_db, sql);
    sqlite3_set_authorizer(m_db, nullptr, nullptr);
    if (!st.isValid()) {
        r.error = st.error().toUtf8();
        if (r.error == "not authorized")
            r.error = "only read-only queries are allowed (not authorized)";
        return r;
    }
    if (st.hasTrailingStatement()) {
        r.error = "only one statement is allowed";
        return r;
    }
    // Read-only status is checked again even after the authorizer has passed the statement. A
    // statement with no result columns has no rows to list.
    if (!sqlite3_stmt_readonly(st.handle()) || sqlite3_column_count(st.handle()) == 0) {
        r.error = "only read-only queries are allowed";
        return r;
    }
    r = JsonRows::write(st.handle(), limits);
    // Only the long lists are kept: the short ones cost little to write.
    constexpr qint64 kKeptFrom = 1 << 20;
    // Failed or function-calling answers are never kept. At the 1 MB threshold, a 2 MB list is
    // kept, while a 500 KB one is written again each time.
    if (r.ok && !callsFunction && r.size >= kKeptFrom)
        m_lastAnswer = KeptAnswer{sql, limits, changes, r};
    return r;
}

QByteArray SimDatabase::rowsWhere(const TableRegistry::Table &table, const QVariant &key)
{
    // Identifiers come from the registry inside double quotes; only the key value is bound.
    SqlStatement st(m_db, "select * from \"" + table.name + "\" where \"" + table.keyColumn + "\" = ?");
    if (!st.isValid())
        return "[]";
    st.bind({key});
    JsonRows::Result r = JsonRows::write(st.handle(), {});
    // A failed prepare or step gives an empty array.
    return r.ok ? r.joined() : QByteArray("[]");
}

bool SimDatabase::removeRecord(const TableRegistry::Table &table, const QVariant &key, QString *error)
{
    // Going through execScript also drops the kept list answer.
    if (!execScript("BEGIN", error))
        return false;
    QVector<const TableRegistry::Table *> from{&table};
    if (table.kind == TableRegistry::Kind::Terminal)
        from += TableRegistry::ofKind(TableRegistry::Kind::Book);
    bool ok = true;
    for (const TableRegistry::Table *t : qAsConst(from))
        ok = ok
            && exec("delete from \"" + t->name + "\" where \"" + t->keyColumn + "\" = ?", {key}, error) >= 0;
    execScript(ok ? "COMMIT" : "ROLLBACK", nullptr);
    return ok;
}

std::optional<SimDatabase::Terminal> SimDatabase::findTerminal(qint64 id)
{
    // Tables are tried in registry order, and the first matching row wins.
    for (const TableRegistry::Table *t : TableRegistry::ofKind(TableRegistry::Kind::Terminal)) {
        SqlStatement st(m_db,
                        "select type, status, name from \"" + t->name + "\" where \"" + t->keyColumn
                            + "\" = ?");
        st.bind({id});
        if (st.step() == SQLITE_ROW)
            return Terminal{t, st.text(0), int(st.integer(1)), st.text(2)};
    }
    return std::nullopt;
}
