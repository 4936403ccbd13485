/*
 * Fills the installation database with generated content: terminals of every family, sound-source
 * tasks, and the books of one paging microphone. Each public function runs inside one transaction,
 * which is committed when every step succeeded and rolled back otherwise, so a failure leaves the
 * previous content in place. Inserts go through fill(), which prepares a statement once and runs
 * it once per row with values from a callback. Steps are chained with ok && so that the first
 * failure skips the rest and its message stays in error.
 */
#include "db/InstallationGenerator.h"

#include "db/SimDatabase.h"
#include "db/SqlStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace InstallationGenerator {

namespace {

QString ipOf(qint64 n)
{
    return QStringLiteral("10.%1.%2.%3").arg((n >> 16) & 255).arg((n >> 8) & 255).arg(n & 255);
}

// The callback receives the key first + i and the index i, for i from 0 to count-1. A count of
// zero or less inserts nothing and returns true. The function stops at the first row that does not
// finish with SQLITE_DONE.
bool fill(SimDatabase &db, const QByteArray &sql, qint64 first, qint64 count,
          const std::function<QVector<QVariant>(qint64 id, qint64 i)> &row, QString *error)
{
    SqlStatement st(db.handle(), sql);
    if (!st.isValid()) {
        *error = st.error();
        return false;
    }
    for (qint64 i = 0; i < count; ++i) {
        // The reset lets the same prepared statement run again for the next row.
        sqlite3_reset(st.handle());
        st.bind(row(first + i, i));
        if (st.step() != SQLITE_DONE) {
            *error = st.error();
            return false;
        }
    }
    return true;
}

}  // namespace

bool generate(SimDatabase &db, int terminals, QString *error, int microphones)
{
    if (!db.execScript("BEGIN", error))
        return false;
    for (const TableRegistry::Table &t : TableRegistry::tables()) {
        // Clears every registered table except those of kind Record.
        if (t.kind != TableRegistry::Kind::Record && db.exec("delete from \"" + t.name + "\"", {}, error) < 0)
            return false;
    }
    const qint64 n = terminals;
    // Each family other than amplifiers gets 1% of the amplifier count, with a minimum of 2. For
    // example, 50 gives 2 and 1000 gives 10.
    const qint64 small = std::max<qint64>(2, n / 100);
    // The i % 9 test comes first, so i = 45 gives 0 even though 45 % 5 == 0. i = 5 gives 2, and i
    // = 1 gives 1.
    auto status = [](qint64 i) { return i % 9 == 0 ? 0 : (i % 5 == 0 ? 2 : 1); };
    // An odd number gets the first text with the number appended directly. An even number gets the
    // second text, a space and the number.
    auto name = [](const char *zh, const char *en, qint64 i) {
        return i % 2 ? QStringLiteral("%1%2").arg(QString::fromUtf8(zh)).arg(i)
                     : QStringLiteral("%1 %2").arg(QLatin1String(en)).arg(i);
    };
    bool ok = fill(
        db,
        "insert into ipamp(terminalId, type, status, name, ip, exten, ver, broVol, power, ampTemp,"
        " localTemp, speaker) values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        1, n,
        [&](qint64 id, qint64 i) {
            // The type is "PT" for every fourth row (i = 3, 7, …) and "IP" otherwise. broVol runs
            // from 40 to 99, and speaker is 0 when i is a multiple of 97.
            return QVector<QVariant>{id,
                                     i % 4 == 3 ? "PT" : "IP",
                                     status(i),
                                     name("教学楼广播功放", "Amplifier", id),
                                     ipOf(id),
                                     i % 3 ? "--" : "0917",
                                     "V3.2.1",
                                     int(40 + i % 60),
                                     int(i % 2),
                                     int(35 + i % 30),
                                     int(28 + i % 10),
                                     i % 97 == 0 ? 0 : 1};
        },
        error);
    // The families below continue numbering after the amplifiers, so no terminalId repeats across
    // tables. For example, with 1000 amplifiers, mic35 takes 1001–1010 and Mic26 starts at 1011.
    qint64 next = n + 1;
    // The type texts are those of the sample installation: a console builds
    // book entries ("Mic26_201") from them.
    struct Small
    {
        const char *table;
        const char *type;
        const char *zh;
        const char *en;
    };
    const Small families[] = {
        {"mic35", "Mic35", "寻呼话筒", "Paging Mic"}, {"Mic26", "Mic26", "求助终端", "Call Station"},
        {"Mic48", "Mic48", "LED对讲", "LED Station"}, {"m37", "M37", "移动终端", "Mobile"},
        {"capm59", "Cap", "采集盒", "Capture"},       {"tts83", "Tts", "语音合成", "TTS"},
        {"firealarm", "FAlarm", "消防接口", "Fire"},
    };
    for (const Small &f : families) {
        const QByteArray sql = "insert into \"" + QByteArray(f.table)
            + "\"(terminalId, type, status, name, ip, ver) values(?, ?, ?, ?, ?, ?)";
        // microphones replaces the count only for mic35. Every other family keeps the value of
        // small.
        const qint64 count = microphones > 0 && QByteArray(f.table) == "mic35" ? microphones : small;
        // The ok && chain skips the remaining fills after a failure, keeping the first error
        // message.
        ok =
            ok
            && fill(
                db, sql, next, count,
                [&](qint64 id, qint64 i) {
                    return QVector<QVariant>{id, f.type, status(i), name(f.zh, f.en, id), ipOf(id), "V1.0.8"};
                },
                error);
        next += count;
    }
    // Scheme 1, the default scheme, exists in every installation.
    ok = ok && db.exec("delete from soundsource", {}, error) >= 0
        && db.exec("delete from timerplan", {}, error) >= 0;
    ok = ok
        && db.exec("insert into timerplan(timerplanId, name, enable, comment) values(1, '默认方案', 1, '')",
                   {}, error)
            >= 0;
    // insert or ignore skips a row that would conflict with existing content instead of failing
    // the transaction.
    ok = ok
        && db.exec("insert or ignore into users(name, password, level) values('admin', 'admin', 1)", {},
                   error)
            >= 0;
    ok = ok
        && db.exec("insert or ignore into levels(id, name, lv, type) values(1, '高级设置', 1, 4),"
                   " (2, '终端操作', 1, 5)",
                   {}, error)
            >= 0;
    // A rollback also undoes the deletions, so a failed run leaves the earlier installation in
    // place.
    db.execScript(ok ? "COMMIT" : "ROLLBACK", nullptr);
    return ok;
}

// Replaces every sound-source task with tasks 1..tasks inside a single transaction, and adds
// scheme rows 1 and 2 when they are missing.
bool generateTasks(SimDatabase &db, int tasks, QString *error)
{
    if (!db.execScript("BEGIN", error))
        return false;
    bool ok = db.exec("delete from soundsource", {}, error) >= 0;
    ok = ok
        && db.exec("insert or ignore into timerplan(timerplanId, name, enable, comment) values"
                   "(1, '默认方案', 1, ''), (2, 'Generated', 1, 'generated tasks')",
                   {}, error)
            >= 0;
    // The count is raised to at least 1 so that the modulo operations below never divide by zero.
    const qint64 amplifiers = std::max<qint64>(1, db.count("ipamp"));
    ok = ok
        && fill(
             db,
             "insert into soundsource(sourceId, name, status, sourceCategory, sourceType, timerPlanId,"
             " sourceContent, playVol, duration, playTimes, openAmp, week, startDate, endDate, executeTime,"
             " terminalId) values(?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             1, tasks,
             [&](qint64 id, qint64 i) {
                 // The category cycles 1, 2, 3, 4, and only category 3 (i = 2, 6, 10, …) is a
                 // timed task.
                 const int category = int(1 + i % 4);
                 const bool timer = category == 3;
                 // Targets are two consecutive amplifier ids that wrap at the amplifier count. For
                 // example, with 5 amplifiers, i = 1 gives "2 3" and i = 4 gives "5 1". Category 1
                 // gets no targets.
                 const qint64 first = 1 + (i % amplifiers);
                 const QString targets = category == 1
                     ? QString()
                     : QStringLiteral("%1 %2").arg(first).arg(1 + ((i + 1) % amplifiers));
                 // For a timed task, i = 2 fills in 3, 36000 and 37800. Each step of i % 8 adds
                 // 3600 to both numbers.
                 const QString exec = timer ? QStringLiteral("第%1节#$%%2!!!Break %1#$%%3")
                                                  .arg(i % 8 + 1)
                                                  .arg(28800 + (i % 8) * 3600)
                                                  .arg(30600 + (i % 8) * 3600)
                                            : QString();
                 // Column values are listed in the order of the insert's columns. For example,
                 // playVol runs from 50 to 99, and the duration of an untimed task runs from 60 to
                 // 659.
                 return QVector<QVariant>{id,
                                          i % 2 ? QStringLiteral("任务%1").arg(id)
                                                : QStringLiteral("Task %1").arg(id),
                                          category,
                                          1,
                                          timer ? 1 + i % 2 : -1,
                                          QStringLiteral("bell%1.mp3@#$%music%1.mp3").arg(i % 10),
                                          int(50 + i % 50),
                                          timer ? 0 : int(60 + i % 600),
                                          timer ? 1 : 0,
                                          timer ? 5 : 0,
                                          timer ? 62 : 0,
                                          timer ? 1735689600 : 0,
                                          0,
                                          exec,
                                          targets};
             },
             error);
    db.execScript(ok ? "COMMIT" : "ROLLBACK", nullptr);
    return ok;
}

namespace {

// The first `n` keys of a table in key order.
QVector<qint64> firstKeys(SimDatabase &db, const QByteArray &table, const QByteArray &key, qint64 n,
                          qint64 skip = -1)
{
    QVector<qint64> keys;
    SqlStatement st(db.handle(), "select \"" + key + "\" from \"" + table + "\" order by \"" + key + "\"");
    // Returns at most n keys, and the skipped key does not count toward n. An invalid statement,
    // or n of zero or less, gives an empty vector.
    while (st.isValid() && keys.size() < n && st.step() == SQLITE_ROW) {
        const qint64 k = sqlite3_column_int64(st.handle(), 0);
        if (k != skip)
            keys.append(k);
    }
    return keys;
}

bool fillKeys(SimDatabase &db, const QByteArray &sql, const QVector<qint64> &keys,
              const std::function<QVector<QVariant>(qint64 key, qint64 i)> &row, QString *error)
{
    // The first id passed to fill is ignored. The callback receives the key at index i instead.
    return fill(
        db, sql, 0, keys.size(), [&](qint64, qint64 i) { return row(keys[int(i)], i); }, error);
}

}  // namespace

// Gives the mic35 row with the lowest key five books of up to entries rows each. It first clears
// that microphone's old entries and adds call-service groups and regions until each table holds at
// least entries rows.
bool generateMicBooks(SimDatabase &db, int entries, QString *error)
{
    // The owner is looked up before the transaction starts, so this failure needs no rollback.
    const QVector<qint64> owner = firstKeys(db, "mic35", "terminalId", 1);
    if (owner.isEmpty()) {
        *error = QStringLiteral("no microphone to give books to");
        return false;
    }
    const qint64 mic = owner.first();
    if (!db.execScript("BEGIN", error))
        return false;
    bool ok = true;
    for (const char *book : {"m35call", "m35transfercall", "m35monitor", "m35soundsource", "m35broadcast"})
        ok =
            ok && db.exec("delete from \"" + QByteArray(book) + "\" where terminalId = ?", {mic}, error) >= 0;
    const qint64 groups = db.count("callservergroup");
    // New group ids continue from the current row count. For example, with 3 groups and entries =
    // 100, ids 4–103 are added, and nothing is added when the count is already at least entries.
    ok = ok
        && fill(
             db,
             "insert into callservergroup(groupId, name, callWaitRule, ringTime, terminalId)"
             " values(?, ?, 1, 60, '')",
             groups + 1, std::max<qint64>(0, entries - groups),
             [](qint64 id, qint64) {
                 return QVector<QVariant>{id, QStringLiteral("呼叫组%1").arg(id)};
             },
             error);
    const qint64 regions = db.count("region");
    ok = ok
        && fill(
             db, "insert into region(regionId, name, terminalId) values(?, ?, '')", regions + 1,
             std::max<qint64>(0, entries - regions),
             [](qint64 id, qint64) {
                 return QVector<QVariant>{id, QStringLiteral("分区%1").arg(id)};
             },
             error);
    // Excludes the owner, so the owner never appears in its own call book.
    const QVector<qint64> mics = firstKeys(db, "mic35", "terminalId", entries, mic);
    const QVector<qint64> amps = firstKeys(db, "ipamp", "terminalId", entries);
    const QVector<qint64> plans = firstKeys(db, "soundsource", "sourceId", entries);
    const QVector<qint64> regionIds = firstKeys(db, "region", "regionId", entries);
    const QVector<qint64> groupIds = firstKeys(db, "callservergroup", "groupId", entries / 2);
    ok = ok
        && fillKeys(
             db, "insert into m35call(terminalId, contactId, contactType, orderId) values(?, ?, 3, ?)", mics,
             [mic](qint64 k, qint64 i) {
                 return QVector<QVariant>{mic, k, i + 1};
             },
             error);
    // Transfer entries to microphones and to groups together total at most entries. For example,
    // with entries = 10 and 5 groups, there are 5 microphones with orders 1–5, then the groups
    // with orders 6–10.
    const QVector<qint64> transferMics = mics.mid(0, entries - groupIds.size());
    ok = ok
        && fillKeys(
             db,
             "insert into m35transfercall(terminalId, orderId, transferId, transferType)"
             " values(?, ?, ?, 3)",
             transferMics,
             [mic](qint64 k, qint64 i) {
                 return QVector<QVariant>{mic, i + 1, k};
             },
             error);
    ok = ok
        && fillKeys(
             db,
             "insert into m35transfercall(terminalId, orderId, transferId, transferType)"
             " values(?, ?, ?, 10)",
             groupIds,
             [&](qint64 k, qint64 i) {
                 // Order ids continue after the microphone transfers, so the two inserts never
                 // reuse an order id.
                 return QVector<QVariant>{mic, transferMics.size() + i + 1, k};
             },
             error);
    ok = ok
        && fillKeys(
             db, "insert into m35monitor(terminalId, orderId, monitorId, monitorType) values(?, ?, ?, 6)",
             amps,
             [mic](qint64 k, qint64 i) {
                 return QVector<QVariant>{mic, i + 1, k};
             },
             error);
    ok = ok
        && fillKeys(
             db, "insert into m35soundsource(terminalId, orderId, sourceId) values(?, ?, ?)", plans,
             [mic](qint64 k, qint64 i) {
                 return QVector<QVariant>{mic, i + 1, k};
             },
             error);
    ok = ok
        && fillKeys(
             db, "insert into m35broadcast(terminalId, orderId, regionId) values(?, ?, ?)", regionIds,
             [mic](qint64 k, qint64 i) {
                 return QVector<QVariant>{mic, i + 1, k};
             },
             error);
    // A rollback also restores the owner's book rows deleted above.
    db.execScript(ok ? "COMMIT" : "ROLLBACK", nullptr);
    return ok;
}

}  // namespace InstallationGenerator
