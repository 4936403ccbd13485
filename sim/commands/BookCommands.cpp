// Commands that replace one of a paging microphone's books.
#include "commands/CommandHandlers.h"
#include "commands/CommandSupport.h"
#include "commands/TablePush.h"
#include "db/SqlStatement.h"
#include "db/TableRegistry.h"
#include "wire/DbpMessage.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>
#include <map>
#include <memory>

#include <sqlite3.h>

namespace CommandHandlers {

namespace {

using CommandSupport::replaceRows;
using CommandSupport::Row;
using TokenParser = std::function<std::optional<Row>(const QByteArray &, QByteArray *)>;

// Describes one accepted token prefix. A token "<name>_<id>" matches when its text before the last
// underscore equals name exactly, and it then yields the row values (id, code).
struct TokenKind
{
    const char *name;
    const char *table;  // where the named terminal or group must exist
    int code;  // the type stored with the entry
    const char *what = "terminal";  // what an unknown id is called in the refusal
};

// Whether ids exist, with one prepared statement per table for all the
// tokens of a command (a book may hold thousands).
class KnownIds
{
public:
    // Holds the database by reference, so a parser built on it must not outlive that database.
    explicit KnownIds(SimDatabase &db) : m_db(db) { }

    // Prepares the statement for a table on its first lookup and reuses it for later ids. A
    // statement that failed to prepare stays cached, so each later lookup in that table answers
    // false.
    bool has(const char *table, qint64 id)
    {
        std::unique_ptr<SqlStatement> &st = m_statements[table];
        if (!st) {
            const TableRegistry::Table &t = TableRegistry::named(table);
            st = std::make_unique<SqlStatement>(m_db.handle(),
                                                "select 1 from \"" + t.name + "\" where \"" + t.keyColumn
                                                    + "\" = ?");
        }
        if (!st->isValid())
            return false;
        st->bind({id});
        // A row means the key exists; SQLITE_DONE or any error counts as not found.
        const bool found = st->step() == SQLITE_ROW;
        // Not left open while the book is replaced.
        sqlite3_reset(st->handle());
        return found;
    }

private:
    SimDatabase &m_db;
    std::map<QByteArray, std::unique_ptr<SqlStatement>> m_statements;
};

// "<Name>_<id>" → (id, type code).
TokenParser typedToken(SimDatabase &db, QVector<TokenKind> kinds)
{
    // Shared rather than owned, because KnownIds holds unique_ptrs and cannot be copied, while
    // std::function needs a copyable callable; every copy of the parser reuses the same prepared
    // statements.
    auto known = std::make_shared<KnownIds>(db);
    return [known, kinds](const QByteArray &token, QByteArray *reason) -> std::optional<Row> {
        // The last underscore splits name from id, so "CallSerGroup_7" gives name "CallSerGroup"
        // and id 7; a name may contain underscores, an id cannot.
        const qsizetype sep = token.lastIndexOf('_');
        qint64 id = 0;
        // With no underscore, or one at the very start, id stays 0 and the loop below matches
        // nothing, so the token is refused as a bad entry.
        if (sep > 0) {
            if (const auto parsed = CommandBody::parseInteger(token.mid(sep + 1)))
                id = *parsed;
        }
        for (const TokenKind &k : kinds) {
            // Kinds are tried in order and names compare case-sensitively, so "mic35_3" matches no
            // terminal kind.
            if (id <= 0 || token.left(sep) != k.name)
                continue;
            if (k.table && !known->has(k.table, id)) {
                *reason = QByteArray("unknown ") + k.what + " in " + token;
                return std::nullopt;
            }
            // For example, "Mic48_9" in the call book becomes (9, 4).
            return Row{id, k.code};
        }
        *reason = "bad entry " + token;
        return std::nullopt;
    };
}

// A plain id of a record that must exist in `table` (a plan, a region).
TokenParser knownId(SimDatabase &db, const char *table, const char *what)
{
    auto known = std::make_shared<KnownIds>(db);
    return [known, table, what](const QByteArray &token, QByteArray *reason) -> std::optional<Row> {
        const auto id = CommandBody::parseInteger(token);
        if (!id || *id <= 0) {
            *reason = "bad entry " + token;
            return std::nullopt;
        }
        if (!known->has(table, *id)) {
            *reason = QByteArray("unknown ") + what + ' ' + token;
            return std::nullopt;
        }
        return Row{*id};
    };
}

// Every book row is (terminalId, orderId, entry values...); insertSql binds them in that order.
CommandOutcome replaceBook(SimDatabase &db, const DbpMessage &m, const char *listMember, const char *table,
                           const QByteArray &insertSql, const TokenParser &parse)
{
    QByteArray reason;
    const auto b = CommandBody::parse(m.body(), &reason);
    if (!b)
        return CommandOutcome::refuse(reason);
    const auto action = b->text("Action", &reason);
    if (!action)
        return CommandOutcome::refuse(reason);
    if (*action != "Mod")
        return CommandOutcome::refuse("Action must be Mod");
    // Only a mic35 terminal has these books; its id becomes the owner of every row.
    const auto t = CommandSupport::target(db, *b, {"mic35"}, &reason);
    if (!t)
        return CommandOutcome::refuse(reason);
    const auto list = b->text(listMember, &reason);
    if (!list)
        return CommandOutcome::refuse(reason);
    QVector<Row> rows;
    // Entries are separated by spaces; the empty pieces left by repeated, leading or trailing
    // spaces are skipped.
    for (const QByteArray &token : list->split(' ')) {
        if (token.isEmpty())
            continue;
        const auto entry = parse(token, &reason);
        // The first bad token refuses the whole command before anything is written, so the stored
        // book stays as it was.
        if (!entry)
            return CommandOutcome::refuse(reason);
        // orderId counts accepted entries from 1: "Mic35_4  IP_9" on terminal 20 gives (20, 1, 4,
        // 3) and (20, 2, 9, 6).
        rows.append(Row{t->id, int(rows.size()) + 1} + *entry);
    }
    QString error;
    // The terminal's old rows are deleted and the new ones inserted in one transaction; an empty
    // list leaves the book empty.
    if (!replaceRows(db, table, t->id, insertSql, rows, &error))
        return CommandOutcome::refuse("database error: " + error.toUtf8());
    return CommandOutcome::done({TablePush::changed(db, table, t->id)});
}

const QVector<TokenKind> &terminalKinds()
{
    // Prefixes and table names differ in case and wording (prefix "IP" checks table "ipamp"); each
    // code is stored as the entry's type.
    static const QVector<TokenKind> kinds = {{"Mic26", "Mic26", 2},
                                             {"Mic35", "mic35", 3},
                                             {"Mic48", "Mic48", 4},
                                             {"IP", "ipamp", 6},
                                             {"M37", "m37", 8}};
    return kinds;
}

}  // namespace

CommandOutcome m35CallBook(SimDatabase &db, const CommandSettings &, const DbpMessage &m)
{
    return replaceBook(db, m, "Contacts", "m35call",
                       "insert into m35call(terminalId, orderId, contactId, contactType) values(?, ?, ?, ?)",
                       typedToken(db, terminalKinds()));
}

CommandOutcome m35CallTransfer(SimDatabase &db, const CommandSettings &, const DbpMessage &m)
{
    return replaceBook(
        db, m, "CallTransfer", "m35transfercall",
        "insert into m35transfercall(terminalId, orderId, transferId, transferType) values(?, ?, ?, ?)",
        typedToken(db,
                   {{"Mic35", "mic35", 3}, {"CallSerGroup", "callservergroup", 10, "call-service group"}}));
}

CommandOutcome m35MonitorBook(SimDatabase &db, const CommandSettings &, const DbpMessage &m)
{
    // Unlike the call book, IP amplifiers are written "IpAmp" here, and "M37" entries are not
    // accepted.
    return replaceBook(
        db, m, "Monitor", "m35monitor",
        "insert into m35monitor(terminalId, orderId, monitorId, monitorType) values(?, ?, ?, ?)",
        typedToken(db,
                   {{"Mic26", "Mic26", 2},
                    {"Mic35", "mic35", 3},
                    {"Mic48", "Mic48", 4},
                    {"IpAmp", "ipamp", 6}}));
}

CommandOutcome m35SoundSource(SimDatabase &db, const CommandSettings &, const DbpMessage &m)
{
    // Plain ids that must exist in soundsource; the refusal calls an unknown one a plan.
    return replaceBook(db, m, "SoundSource", "m35soundsource",
                       "insert into m35soundsource(terminalId, orderId, sourceId) values(?, ?, ?)",
                       knownId(db, "soundsource", "plan"));
}

CommandOutcome m35BroadBook(SimDatabase &db, const CommandSettings &, const DbpMessage &m)
{
    // The member is named RegionId, yet it holds the whole space-separated list of region ids.
    return replaceBook(db, m, "RegionId", "m35broadcast",
                       "insert into m35broadcast(terminalId, orderId, regionId) values(?, ?, ?)",
                       knownId(db, "region", "region"));
}

}  // namespace CommandHandlers
