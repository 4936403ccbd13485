/*
 * Helpers the command handlers share to resolve and check what a command names and to rewrite
 * stored rows. target reads the body's Id and hands it to targetById. exists and replaceRows take
 * a table's name and key column from TableRegistry, quote them into the SQL and bind the values as
 * parameters.
 */
#include "commands/CommandSupport.h"

#include "db/SqlStatement.h"

#include <sqlite3.h>

#include <QStringList>

namespace CommandSupport {

// The refusal names the terminal's actual table, e.g. "terminal 7 is a Mic26 terminal".
std::optional<Target> targetById(SimDatabase &db, const QByteArray &idText,
                                 const std::vector<const char *> &tables, QByteArray *reason)
{
    const auto id = CommandBody::parseInteger(idText);
    if (!id) {
        *reason = "Id must be a number";
        return std::nullopt;
    }
    const auto t = db.findTerminal(*id);
    if (!t) {
        *reason = "unknown terminal " + QByteArray::number(*id);
        return std::nullopt;
    }
    for (const char *table : tables) {
        if (t->table->name == table)
            return Target{*id, *t};
    }
    *reason = "terminal " + QByteArray::number(*id) + " is a " + t->table->name + " terminal";
    return std::nullopt;
}

std::optional<Target> target(SimDatabase &db, const CommandBody &body,
                             const std::vector<const char *> &tables, QByteArray *reason)
{
    const auto idText = body.text("Id", reason);
    if (!idText)
        return std::nullopt;
    return targetById(db, *idText, tables, reason);
}

bool exists(SimDatabase &db, const char *table, qint64 key)
{
    const TableRegistry::Table &t = TableRegistry::named(table);
    return bool(db.value("select 1 from \"" + t.name + "\" where \"" + t.keyColumn + "\" = ?", {key}));
}

bool replaceRows(SimDatabase &db, const char *table, qint64 owner, const QByteArray &insertSql,
                 const QVector<Row> &rows, QString *error)
{
    const TableRegistry::Table &t = TableRegistry::named(table);
    // A failure in the delete, the prepare or any insert ends in ROLLBACK, which keeps the owner's
    // old rows.
    db.execScript("BEGIN", nullptr);
    bool ok =
        db.exec("delete from \"" + t.name + "\" where \"" + t.keyColumn + "\" = ?", {owner}, error) >= 0;
    // One statement for all rows: books run to thousands of entries.
    SqlStatement insert(db.handle(), insertSql);
    ok = ok && insert.isValid();
    if (!insert.isValid() && error)
        *error = insert.error();
    for (const Row &row : rows) {
        if (!ok)
            break;
        // Reset before each row so the single prepared statement can be bound and stepped again.
        sqlite3_reset(insert.handle());
        insert.bind(row);
        ok = insert.step() == SQLITE_DONE;
        if (!ok && error)
            *error = insert.error();
    }
    db.execScript(ok ? "COMMIT" : "ROLLBACK", nullptr);
    return ok;
}

// Every member name must be in allowed; the first one that is not is named in the reason, and an
// empty body passes.
bool onlyMembers(const CommandBody &body, const std::vector<const char *> &allowed, QByteArray *reason)
{
    for (const QString &name : body.names()) {
        bool known = false;
        for (const char *a : allowed)
            known = known || name == QLatin1String(a);
        if (!known) {
            *reason = "unknown member " + name.toUtf8();
            return false;
        }
    }
    return true;
}

QByteArray xmlAttribute(const QByteArray &text)
{
    QByteArray t = text;
    // & is replaced first so the entities added after it are not escaped twice: a<b&c becomes
    // a&lt;b&amp;c.
    t.replace('&', "&amp;").replace('"', "&quot;").replace('<', "&lt;").replace('>', "&gt;");
    return t;
}

}  // namespace CommandSupport
