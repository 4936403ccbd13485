// Commands that replace a call station's button calls.
#include "commands/CommandHandlers.h"
#include "commands/CommandSupport.h"
#include "commands/TablePush.h"
#include "wire/DbpMessage.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace CommandHandlers {

using CommandSupport::exists;
using CommandSupport::replaceRows;
using CommandSupport::Row;

namespace {

// A button's microphone may be a paging microphone or a mobile device; 0 = none.
bool validCallee(SimDatabase &db, qint64 id)
{
    // Id 0 is accepted without a lookup; any other id must be a key of mic35 or m37.
    return id == 0 || exists(db, "mic35", id) || exists(db, "m37", id);
}

// One stored button binding. start and stop are action names, empty when unset; mic35 holds the
// callee, which may be a mic35 or an m37 id, with 0 meaning none.
struct ButtonCall
{
    QByteArray start, stop;
    qint64 mic35 = 0, group = 0;
};

std::optional<ButtonCall> buttonCall(SimDatabase &db, const QJsonObject &o, const QStringList &actions,
                                     QByteArray *reason)
{
    ButtonCall c;
    c.start = o.value("StartCall").toString().toUtf8();
    c.stop = o.value("StopCall").toString().toUtf8();
    // Mic35 and CallServiceGroup must be JSON strings holding a number; a member that is absent or
    // not a string counts as 0.
    const auto mic = CommandBody::parseInteger(o.value("Mic35").toString("0").toUtf8());
    const auto group = CommandBody::parseInteger(o.value("CallServiceGroup").toString("0").toUtf8());
    if (!mic || !group || *mic < 0 || *group < 0) {
        *reason = "bad Mic35 or CallServiceGroup";
        return std::nullopt;
    }
    // A binding to a callee or group the server does not know would ring nobody.
    if (!validCallee(db, *mic)) {
        *reason = "no microphone or mobile device " + QByteArray::number(*mic);
        return std::nullopt;
    }
    if (*group != 0 && !exists(db, "callservergroup", *group)) {
        *reason = "no call-service group " + QByteArray::number(*group);
        return std::nullopt;
    }
    // Empty action names pass; any other must be in the handler's list, compared case-sensitively.
    for (const QByteArray &a : {c.start, c.stop}) {
        if (!a.isEmpty() && !actions.contains(QString::fromUtf8(a))) {
            *reason = "unknown button action " + a;
            return std::nullopt;
        }
    }
    c.mic35 = *mic;
    c.group = *group;
    return c;
}

// Rows keep the order of calls. The owner's old bindings are deleted and the new ones inserted in
// one transaction.
CommandOutcome storeButtonCalls(SimDatabase &db, const char *table, qint64 owner,
                                const QVector<ButtonCall> &calls)
{
    QVector<Row> rows;
    for (const ButtonCall &c : calls)
        rows.append(Row{owner, QString::fromUtf8(c.start), QString::fromUtf8(c.stop), c.mic35, c.group});
    QString error;
    if (!replaceRows(db, table, owner,
                     "insert into " + QByteArray(table)
                         + "(terminalId, startCall, stopCall, mic35Id, groupId) values(?, ?, ?, ?, ?)",
                     rows, &error))
        return CommandOutcome::refuse("database error: " + error.toUtf8());
    return CommandOutcome::done({TablePush::changed(db, table, owner)});
}

// A button-call change: Action "Mod" and the station of `table` named by "Id".
struct StationEdit
{
    CommandBody body;
    CommandSupport::Target station;
};

std::optional<StationEdit> stationEdit(SimDatabase &db, const DbpMessage &m, const char *table,
                                       QByteArray *reason)
{
    auto b = CommandBody::parse(m.body(), reason);
    if (!b)
        return std::nullopt;
    // A missing or non-string Action reads as empty text and is refused like any other wrong
    // value.
    if (b->raw("Action").toString() != QLatin1String("Mod")) {
        *reason = "Action must be Mod";
        return std::nullopt;
    }
    // The Id must name a terminal whose table is the one given.
    auto t = CommandSupport::target(db, *b, {table}, reason);
    if (!t)
        return std::nullopt;
    return StationEdit{std::move(*b), std::move(*t)};
}

}  // namespace

CommandOutcome m26ButtonCall(SimDatabase &db, const CommandSettings &, const DbpMessage &m)
{
    static const QStringList actions = {"ButtonPopUp",      "ButtonLongPress",  "AlarmShortPress",
                                        "AlarmLongPress",   "BackupShortPress", "BackupLongPress",
                                        "Alarm2ShortPress", "Alarm2LongPress"};
    QByteArray reason;
    const auto edit = stationEdit(db, m, "Mic26", &reason);
    if (!edit)
        return CommandOutcome::refuse(reason);
    const CommandBody *b = &edit->body;
    const CommandSupport::Target *t = &edit->station;
    const QJsonValue buttons = b->raw("ButtonCalls");
    // An empty array is accepted and clears the buttons, leaving only the alarm binding if one is
    // given.
    if (!buttons.isArray() || buttons.toArray().size() > 3)
        return CommandOutcome::refuse("ButtonCalls must be an array of at most three buttons");
    QVector<ButtonCall> calls;
    for (const QJsonValue &v : buttons.toArray()) {
        // An element that is not an object reads as an empty one, with no actions and no callee,
        // and is stored as an empty binding.
        const auto c = buttonCall(db, v.toObject(), actions, &reason);
        if (!c)
            return CommandOutcome::refuse(reason);
        calls.append(*c);
    }
    if (b->has("AlarmCall")) {
        // "start stop"; a single blank means the backup button is off.
        const QString alarm = b->raw("AlarmCall").toString();
        // For "AlarmShortPress AlarmLongPress", start and stop are the two words; with no blank,
        // the whole text is the start call. The binding always has callee and group 0.
        const int blank = alarm.indexOf(' ');
        QJsonObject o{{"StartCall", alarm.left(blank < 0 ? alarm.size() : blank)},
                      {"StopCall", blank < 0 ? QString() : alarm.mid(blank + 1)}};
        const auto c = buttonCall(db, o, actions, &reason);
        if (!c)
            return CommandOutcome::refuse(reason);
        // The alarm binding is stored after the button rows.
        calls.append(*c);
    }
    return storeButtonCalls(db, "m26buttoncall", t->id, calls);
}

CommandOutcome m48ButtonCall(SimDatabase &db, const CommandSettings &, const DbpMessage &m)
{
    QByteArray reason;
    const auto edit = stationEdit(db, m, "Mic48", &reason);
    if (!edit)
        return CommandOutcome::refuse(reason);
    const CommandBody *b = &edit->body;
    const CommandSupport::Target *t = &edit->station;
    QJsonObject o;
    // All four members are required here, each read as text; the first missing one refuses the
    // command with text's reason.
    for (const char *k : {"CallServiceGroup", "Mic35", "StartCall", "StopCall"}) {
        const auto text = b->text(k, &reason);
        if (!text)
            return CommandOutcome::refuse(reason);
        o.insert(QLatin1String(k), QString::fromUtf8(*text));
    }
    // This station accepts only two actions and stores exactly one binding.
    const auto c = buttonCall(db, o, {"ButtonPushDown", "ButtonLongPress"}, &reason);
    if (!c)
        return CommandOutcome::refuse(reason);
    return storeButtonCalls(db, "m48buttoncall", t->id, {*c});
}

}  // namespace CommandHandlers
