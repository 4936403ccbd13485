// The sound-source tasks and timer schemes: the server gives new ids, keeps
// running tasks and integration tasks out of the operator's edits, and
// pushes every change.
#include "commands/CommandHandlers.h"
#include "commands/CommandSupport.h"
#include "commands/TablePush.h"
#include "wire/DbpMessage.h"
#include "wire/DbpWriter.h"

#include <limits>

namespace CommandHandlers {

namespace {

// Scheme 1 is the one timerPlan refuses to delete.
constexpr qint64 kDefaultScheme = 1;
// Category codes stored in soundsource.sourceCategory: 4 marks integration tasks that operators
// may not edit, and 3 marks timer tasks whose TimerPlanId must name an existing scheme. Source
// type 2 makes SourceContent the id of a capture box.
constexpr int kIntegrationCategory = 4;
constexpr int kTimerCategory = 3;
constexpr int kCaptureSource = 2;
// Status codes in soundsource.status: a new task is inserted with 2, Start sets 1, and Stop or the
// end of the play time sets 2.
constexpr int kRunning = 1;
constexpr int kIdle = 2;

// The soundsource columns the handlers need for one task: status and category decide whether it
// may be edited, and duration and playTimes decide how long a started task stays running.
struct TaskRow
{
    int status = 0;
    int category = 0;
    qint64 duration = 0;
    qint64 playTimes = 0;
};

// Reads each column with its own query. Only the status query decides whether the task exists; the
// later three dereference their results, relying on the row the first query found.
std::optional<TaskRow> findTask(SimDatabase &db, qint64 id)
{
    const auto status = db.value("select status from soundsource where sourceId = ?", {id});
    if (!status)
        return std::nullopt;
    TaskRow t;
    t.status = status->toInt();
    t.category = db.value("select sourceCategory from soundsource where sourceId = ?", {id})->toInt();
    t.duration = db.value("select duration from soundsource where sourceId = ?", {id})->toLongLong();
    t.playTimes = db.value("select playTimes from soundsource where sourceId = ?", {id})->toLongLong();
    return t;
}

// One past the largest key, or 1 for an empty table because of coalesce; e.g. keys 3 and 7 give 8,
// so gaps left by deletions are not reused. table and key are pasted into the SQL text, so callers
// pass fixed names.
qint64 nextKey(SimDatabase &db, const char *table, const char *key)
{
    const auto max = db.value("select coalesce(max(" + QByteArray(key) + "), 0) from " + table, {});
    return (max ? max->toLongLong() : 0) + 1;
}

// Turns a write's change count into an outcome: a negative count is refused with the database
// text, and any other count, 0 included, pushes the record's current rows.
CommandOutcome pushed(SimDatabase &db, const char *table, qint64 key, int changes, const QString &error)
{
    if (changes < 0)
        return CommandOutcome::refuse("database error: " + error.toUtf8());
    return CommandOutcome::done({TablePush::changed(db, table, key)});
}

// Removes the record through the registry entry and answers with that table's DELETE message; the
// key is narrowed to int for the message.
CommandOutcome removed(SimDatabase &db, const char *table, qint64 key)
{
    QString error;
    if (!db.removeRecord(TableRegistry::named(table), key, &error))
        return CommandOutcome::refuse("database error: " + error.toUtf8());
    return CommandOutcome::done({TablePush::deleted(TableRegistry::named(table), int(key))});
}

// The members of a whole task, checked against the installation.
struct TaskValues
{
    QVector<QVariant> values;  // in the column order of kTaskColumns
};

// soundSource binds taskValues' values by position to both the insert and the update built from
// this list, so the two orders must stay identical.
const char *const kTaskColumns[] = {"name",          "sourceCategory", "sourceType", "timerPlanId",
                                    "sourceContent", "playVol",        "playTimes",  "duration",
                                    "openAmp",       "week",           "startDate",  "endDate",
                                    "executeTime",   "terminalId"};

// Each member is read only if the one before it parsed, so the first failure leaves its reason in
// *reason and every later optional empty; the single check on terminals then covers the whole
// chain. The cross-checks against the database run only after every member has parsed.
std::optional<TaskValues> taskValues(SimDatabase &db, const CommandBody &b, QByteArray *reason)
{
    const auto name = b.text("Name", reason);
    if (!name)
        return std::nullopt;
    const auto category = b.integer("SourceCategory", 1, 4, reason);
    const auto type = category ? b.integer("SourceType", 1, 4, reason) : std::nullopt;
    // TimerPlanId also accepts -1; it is checked against timerplan only for timer tasks.
    const auto plan = type ? b.integer("TimerPlanId", -1, INT32_MAX, reason) : std::nullopt;
    const auto content = plan ? b.text("SourceContent", reason) : std::nullopt;
    const auto volume = content ? b.integer("PlayVol", 0, 100, reason) : std::nullopt;
    const auto times = volume ? b.integer("PlayTimes", 0, 100000, reason) : std::nullopt;
    const auto duration = times ? b.integer("Duration", 0, 86400 * 366, reason) : std::nullopt;
    const auto openAmp = duration ? b.integer("OpenAmp", 0, 86400, reason) : std::nullopt;
    const auto week = openAmp ? b.integer("Week", 0, 255, reason) : std::nullopt;
    const auto start =
        week ? b.integer("StartDate", 0, std::numeric_limits<qint64>::max(), reason) : std::nullopt;
    const auto end =
        start ? b.integer("EndDate", 0, std::numeric_limits<qint64>::max(), reason) : std::nullopt;
    const auto exec = end ? b.text("ExecuteTime", reason) : std::nullopt;
    const auto terminals = exec ? b.text("TerminalId", reason) : std::nullopt;
    if (!terminals)
        return std::nullopt;
    if (*category == kIntegrationCategory) {
        *reason = "integration tasks are managed by the server";
        return std::nullopt;
    }
    // Only timer tasks need an existing scheme; other categories store TimerPlanId as given.
    if (*category == kTimerCategory && !CommandSupport::exists(db, "timerplan", *plan)) {
        *reason = "unknown scheme " + QByteArray::number(*plan);
        return std::nullopt;
    }
    // For a capture source, SourceContent must parse as an integer that names a terminal in the
    // capm59 table; a non-number and a terminal of another family both get the same refusal.
    if (*type == kCaptureSource) {
        const auto box = CommandBody::parseInteger(*content);
        const auto found = box ? db.findTerminal(*box) : std::nullopt;
        if (!found || found->table->name != "capm59") {
            *reason = "unknown capture box " + *content;
            return std::nullopt;
        }
    }
    // TerminalId is a blank-separated list. Empty pieces from repeated blanks are skipped, so "5
    // 7" checks 5 and 7 and an empty list passes; the text is stored exactly as sent.
    for (const QByteArray &part : terminals->split(' ')) {
        if (part.isEmpty())
            continue;
        const auto id = CommandBody::parseInteger(part);
        if (!id || !db.findTerminal(*id)) {
            *reason = "unknown terminal " + part;
            return std::nullopt;
        }
    }
    TaskValues v;
    v.values = {QString::fromUtf8(*name),
                *category,
                *type,
                *plan,
                QString::fromUtf8(*content),
                *volume,
                *times,
                *duration,
                *openAmp,
                *week,
                *start,
                *end,
                QString::fromUtf8(*exec),
                QString::fromUtf8(*terminals)};
    return v;
}

// Every member a task message may carry; onlyMembers refuses any other. A Del reads only Action
// and Id from these.
const std::vector<const char *> kTaskMembers = {"Action",         "Id",         "Name",
                                                "SourceCategory", "SourceType", "TimerPlanId",
                                                "SourceContent",  "PlayVol",    "PlayTimes",
                                                "Duration",       "OpenAmp",    "Week",
                                                "StartDate",      "EndDate",    "ExecuteTime",
                                                "TerminalId"};

// The existing task an edit names; refuses an unknown, running or integration task.
std::optional<qint64> editableTask(SimDatabase &db, const CommandBody &b, QByteArray *reason)
{
    // Here Id must be at least 0, while an Add also accepts -1.
    const auto id = b.integer("Id", 0, INT32_MAX, reason);
    if (!id)
        return std::nullopt;
    const auto task = findTask(db, *id);
    // The order of the checks decides which reason is reported: an unknown id first, then a
    // running task, then an integration task.
    if (!task)
        *reason = "unknown task " + QByteArray::number(*id);
    else if (task->status == kRunning)
        *reason = "task " + QByteArray::number(*id) + " is running";
    else if (task->category == kIntegrationCategory)
        *reason = "integration tasks are managed by the server";
    else
        return id;
    return std::nullopt;
}

// The members a scheme's Add and Mod both carry.
struct SchemeFields
{
    QByteArray name;
    QByteArray comment;
    qint64 enable = 0;
};

// Name must be non-empty, Comment may be empty, and Enable must lie between 0 and 1; the first
// member that fails stops the reading with its reason.
std::optional<SchemeFields> schemeFields(const CommandBody &b, QByteArray *reason)
{
    const auto name = b.nonEmptyText("Name", reason);
    if (!name)
        return std::nullopt;
    const auto comment = b.text("Comment", reason);
    if (!comment)
        return std::nullopt;
    const auto enable = b.integer("Enable", 0, 1, reason);
    if (!enable)
        return std::nullopt;
    return SchemeFields{*name, *comment, *enable};
}

}  // namespace

// Add ignores the sent Id apart from its range check and takes nextKey's id, Mod and Del must pass
// editableTask, and every successful path pushes the changed or deleted record.
CommandOutcome soundSource(SimDatabase &db, const CommandSettings &, const DbpMessage &m)
{
    QByteArray reason;
    const auto b = CommandBody::parse(m.body(), &reason);
    REQUIRE(b);
    REQUIRE(CommandSupport::onlyMembers(*b, kTaskMembers, &reason));
    const auto action = b->text("Action", &reason);
    REQUIRE(action);
    QString error;
    // Del is handled before any task member is read, so a Del with only Action and Id is complete.
    if (*action == "Del") {
        const auto id = editableTask(db, *b, &reason);
        REQUIRE(id);
        return removed(db, "soundsource", *id);
    }
    if (*action != "Add" && *action != "Mod")
        return CommandOutcome::refuse("unknown Action " + *action);
    const bool add = *action == "Add";
    qint64 id = 0;
    if (add) {
        // The Id is range-checked, -1 included, and then discarded.
        REQUIRE(b->integer("Id", -1, INT32_MAX, &reason));  // the server gives the id
        id = nextKey(db, "soundsource", "sourceId");
    } else {
        const auto existing = editableTask(db, *b, &reason);
        REQUIRE(existing);
        id = *existing;
    }
    const auto values = taskValues(db, *b, &reason);
    REQUIRE(values);
    // One pass builds the column list, the placeholders and the assignments; the isEmpty tests put
    // separators only between items, giving e.g. "name, sourceCategory", "?, ?" and "name = ?,
    // sourceCategory = ?".
    QByteArray columns, marks, sets;
    for (const char *c : kTaskColumns) {
        columns += QByteArray(columns.isEmpty() ? "" : ", ") + c;
        marks += QByteArray(marks.isEmpty() ? "?" : ", ?");
        sets += QByteArray(sets.isEmpty() ? "" : ", ") + c + " = ?";
    }
    QVector<QVariant> args = values->values;
    int changes;
    // The insert binds the new id first for sourceId and writes status 2 literally; the update
    // binds the id last for its where clause.
    if (add) {
        args.prepend(id);
        changes =
            db.exec("insert into soundsource(sourceId, status, " + columns + ") values(?, 2, " + marks + ")",
                    args, &error);
    } else {
        args.append(id);
        changes = db.exec("update soundsource set " + sets + " where sourceId = ?", args, &error);
    }
    return pushed(db, "soundsource", id, changes, error);
}

// Start or Stop of any existing task; unlike the edits it has no status or category check.
CommandOutcome soundSourceSwitch(SimDatabase &db, const CommandSettings &settings, const DbpMessage &m)
{
    QByteArray reason;
    const auto b = CommandBody::parse(m.body(), &reason);
    REQUIRE(b);
    REQUIRE(CommandSupport::onlyMembers(*b, {"Action", "Id"}, &reason));
    const auto action = b->text("Action", &reason);
    REQUIRE(action);
    if (*action != "Start" && *action != "Stop")
        return CommandOutcome::refuse("unknown Action " + *action);
    const auto id = b->integer("Id", 0, INT32_MAX, &reason);
    REQUIRE(id);
    // The task is read before the update so its duration and playTimes are at hand for the timer
    // below.
    const auto task = findTask(db, *id);
    if (!task)
        return CommandOutcome::refuse("unknown task " + QByteArray::number(*id));
    const bool start = *action == "Start";
    QString error;
    const int changes = db.exec("update soundsource set status = ? where sourceId = ?",
                                {start ? kRunning : kIdle, *id}, &error);
    CommandOutcome o = pushed(db, "soundsource", *id, changes, error);
    // A Stop, and a failed update, return without any later step.
    if (!o.ok || !start)
        return o;
    // A task plays for its duration (or one second per play) and then is idle again.
    const qint64 seconds = task->duration > 0 ? task->duration : std::max<qint64>(1, task->playTimes);
    const qint64 taskId = *id;
    o.laterMs = int(std::min<qint64>(seconds * settings.taskSecondMs, 24 * 3600 * 1000));
    // db is captured by reference, so the database must outlive the scheduled call. If the task
    // was deleted or is no longer running, e.g. after a Stop, the callback writes nothing and
    // returns no push.
    o.later = [&db, taskId]() {
        const auto now = findTask(db, taskId);
        if (!now || now->status != kRunning)
            return QVector<QByteArray>();
        db.exec("update soundsource set status = ? where sourceId = ?", {kIdle, taskId});
        return QVector<QByteArray>{TablePush::changed(db, "soundsource", taskId)};
    };
    return o;
}

// Add creates a scheme with a server-given id; Mod and Del need an existing one.
CommandOutcome timerPlan(SimDatabase &db, const CommandSettings &, const DbpMessage &m)
{
    QByteArray reason;
    const auto b = CommandBody::parse(m.body(), &reason);
    REQUIRE(b);
    REQUIRE(CommandSupport::onlyMembers(*b, {"Action", "Id", "Name", "Comment", "Enable"}, &reason));
    const auto action = b->text("Action", &reason);
    REQUIRE(action);
    QString error;
    if (*action == "Add") {
        // As with tasks, the sent Id is only range-checked before nextKey replaces it.
        REQUIRE(b->integer("Id", -1, INT32_MAX, &reason));
        const auto f = schemeFields(*b, &reason);
        REQUIRE(f);
        const qint64 id = nextKey(db, "timerplan", "timerplanId");
        const int changes =
            db.exec("insert into timerplan(timerplanId, name, enable, comment) values(?, ?, ?, ?)",
                    {id, QString::fromUtf8(f->name), f->enable, QString::fromUtf8(f->comment)}, &error);
        CommandOutcome o = pushed(db, "timerplan", id, changes, error);
        // The answer carries the new row, so the console learns the id at once.
        if (o.ok)
            o.answerBody = db.rowsWhere(TableRegistry::named("timerplan"), id);
        return o;
    }
    const auto id = b->integer("Id", 0, INT32_MAX, &reason);
    REQUIRE(id);
    // Existence is checked before the action is matched, so an unknown action on an unknown id is
    // reported as an unknown scheme.
    if (!CommandSupport::exists(db, "timerplan", *id))
        return CommandOutcome::refuse("unknown scheme " + QByteArray::number(*id));
    if (*action == "Del") {
        if (*id == kDefaultScheme)
            return CommandOutcome::refuse("scheme 1 is the default scheme and cannot be deleted");
        // Only timer-category tasks that name this scheme block the deletion; tasks of other
        // categories carrying this TimerPlanId do not, and neither does a failed count query.
        const auto tasks =
            db.value("select count(*) from soundsource where sourceCategory = 3 and timerPlanId = ?", {*id});
        if (tasks && tasks->toLongLong() > 0)
            return CommandOutcome::refuse("scheme " + QByteArray::number(*id) + " still holds tasks");
        return removed(db, "timerplan", *id);
    }
    if (*action != "Mod")
        return CommandOutcome::refuse("unknown Action " + *action);
    const auto f = schemeFields(*b, &reason);
    REQUIRE(f);
    const int changes =
        db.exec("update timerplan set name = ?, comment = ?, enable = ? where timerplanId = ?",
                {QString::fromUtf8(f->name), QString::fromUtf8(f->comment), f->enable, *id}, &error);
    return pushed(db, "timerplan", *id, changes, error);
}

}  // namespace CommandHandlers
