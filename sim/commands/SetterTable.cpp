/*
 * Describes each simple setter command as data and runs it. A Setter names the packet type, where
 * its members come from, the terminal tables its target may be in, and an ordered list of Fields.
 * Each Field is a member checked against a kind and a range and stored in one column. find picks
 * the Setter by packet type. run reads the body or the headers, resolves the target by Id, and
 * checks the fields in order. It then stores them with one UPDATE of the target's row and answers
 * with a push of that row.
 */
#include "commands/SetterTable.h"

#include "commands/CommandBody.h"
#include "commands/CommandSupport.h"
#include "commands/TablePush.h"
#include "db/SimDatabase.h"
#include "wire/DbpMessage.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace SetterTable {

namespace {

// Text accepts any string, including an empty one. NonEmptyText refuses an empty string. Integer
// is bounded by min and max, and also by choices when choices is set.
enum class Kind { Text, NonEmptyText, Integer };

struct Field
{
    const char *member;
    const char *column;
    Kind kind;
    // min and max are used by Integer fields and by every field of a header-sourced setter. They
    // are unused for text read from a body.
    qint64 min = 0;
    qint64 max = 0;
    std::vector<qint64> choices = {};  // the only values allowed; empty: the whole range
    bool optional = false;  // a missing member leaves its column alone
    const char *onlyTable = nullptr;  // the member is refused for targets in other tables
    const char *onlyWhat = nullptr;  // how the refusal names those targets
};

Field text(const char *member, const char *column)
{
    return {member, column, Kind::Text};
}

Field name()
{
    return {"Name", "name", Kind::NonEmptyText};
}

Field number(const char *member, const char *column, qint64 min, qint64 max)
{
    return {member, column, Kind::Integer, min, max};
}

Field volume(const char *member, const char *column)
{
    return number(member, column, 0, 100);
}

Field optional(Field f)
{
    f.optional = true;
    return f;
}

// onlyIn also makes the field optional. A request aimed at a target in another table is therefore
// refused only when it actually sends the member.
Field onlyIn(const char *table, const char *what, Field f)
{
    f.optional = true;
    f.onlyTable = table;
    f.onlyWhat = what;
    return f;
}

// choices must be non-empty and ascending, because front and back become the range. For example,
// {16000, 24000, 32000} gives the range 16000..32000, and the exact-value check in valueOf then
// refuses 20000.
Field oneOf(const char *member, const char *column, std::vector<qint64> choices)
{
    Field f = number(member, column, choices.front(), choices.back());
    f.choices = std::move(choices);
    return f;
}

}  // namespace

struct Setter
{
    enum Source { Body, Headers };  // a JSON body, or header lines (SET requests have no body)
    const char *packetType;
    Source source;
    std::vector<const char *> tables;  // where the target named by "Id" must be
    std::vector<Field> fields;  // checked and stored in this order
    bool emptyBodyAccepted = false;  // an empty body is accepted and changes nothing
    bool onlyTheseMembers = false;  // a member that is not a field (or Id) is refused
    bool targetOnline = false;  // refused while the terminal is offline
};

namespace {

const std::vector<Setter> &setters()
{
    // Built once. The trailing booleans follow Setter's field order. IpAmpPower's false, false,
    // true sets only targetOnline. Terminal's true, true accepts an empty body and refuses members
    // that are not its fields.
    static const std::vector<Setter> table = {
        {"ModTalkTerminal",
         Setter::Body,
         {"mic35", "Mic26", "Mic48"},
         {name(), volume("BellVol", "bellVol"), volume("BroVol", "broVol"), volume("CallVol", "callVol"),
          volume("CapVol", "capVol"),
          onlyIn("mic35", "paging microphones", number("PttMode", "pttMode", 0, 1))}},
        {"IpAmpSet", Setter::Body, {"ipamp", "Mic48"}, {name(), volume("BroVol", "broVol")}},
        {"IpAmpPower", Setter::Body, {"ipamp"}, {number("Power", "power", 0, 1)}, false, false, true},
        {"PlayTermConfig",
         Setter::Headers,
         {"ipamp"},
         {number("WarnTempThreshold", "warnTempThreshold", -1, 100),
          number("FanTempThreshold", "fanTempThreshold", -1, 100), number("MaxVol", "maxVol", -1, 100)}},
        // What a console without the default and firewall dialogs sends is an empty body.
        {"Terminal",
         Setter::Body,
         {"ipamp"},
         {optional(number("DefaultPower", "defaultPower", 0, 1)),
          optional(volume("DefaultVolumn", "defaultVolumn")),
          optional(number("IsDefault", "isDefault", 0, 1)),
          optional(number("TransportTcp", "transportTcp", 0, 1))},
         true,
         true},
        {"ModM48Led",
         Setter::Body,
         {"Mic48"},
         {number("DisplayTime", "displayTime", 0, 3600), number("LedColor", "ledColor", 0, 0xffffff),
          number("SwitchMode", "switchMode", 0, 255), text("LedTxt", "ledTxt")}},
        {"CapM59Set",
         Setter::Body,
         {"capm59"},
         {name(), volume("CapVol", "capVol"),
          oneOf("CapSamplerate", "capSamplerate", {16000, 24000, 32000})}},
        {"TTs83Name", Setter::Body, {"tts83"}, {name()}},
        {"SetFRName", Setter::Body, {"firealarm"}, {name(), number("TriggerType", "triggerType", 1, 2)}},
    };
    return table;
}

// Joins the values for a refusal. {16000, 24000, 32000} gives "16000, 24000 or 32000", two values
// give "a or b", and one value gives just that value.
QByteArray choiceText(const std::vector<qint64> &choices)
{
    QByteArray text;
    for (size_t i = 0; i < choices.size(); ++i) {
        if (i > 0)
            text += i + 1 == choices.size() ? " or " : ", ";
        text += QByteArray::number(choices[i]);
    }
    return text;
}

// One member's value, or nullopt with the reason it is refused.
std::optional<QVariant> valueOf(const Field &f, const Setter &s, const DbpMessage &m, const CommandBody &body,
                                QByteArray *reason)
{
    // On this path every field is read as a number between min and max, whatever its kind, and
    // choices are not consulted.
    if (s.source == Setter::Headers) {
        // Header lines carry numbers only; a missing one is not a number either.
        const auto v = CommandBody::inRange(m.header(f.member), f.member, f.min, f.max, reason);
        return v ? std::optional<QVariant>(*v) : std::nullopt;
    }
    if (f.kind == Kind::Text || f.kind == Kind::NonEmptyText) {
        const auto t =
            f.kind == Kind::Text ? body.text(f.member, reason) : body.nonEmptyText(f.member, reason);
        return t ? std::optional<QVariant>(QString::fromUtf8(*t)) : std::nullopt;
    }
    const auto v = body.integer(f.member, f.min, f.max, reason);
    if (!v)
        return std::nullopt;
    // The range check passes first, so this test only catches in-range values that are not among
    // the choices.
    if (!f.choices.empty() && std::find(f.choices.begin(), f.choices.end(), *v) == f.choices.end()) {
        *reason = QByteArray(f.member) + " must be " + choiceText(f.choices);
        return std::nullopt;
    }
    return QVariant(*v);
}

}  // namespace

// The returned pointer refers into the static table, so it stays valid for the rest of the
// program.
const Setter *find(const QByteArray &packetType)
{
    for (const Setter &s : setters()) {
        if (packetType == s.packetType)
            return &s;
    }
    return nullptr;
}

CommandOutcome run(const Setter &s, SimDatabase &db, const DbpMessage &m)
{
    // This is the only success that pushes nothing: it returns before the body is parsed and
    // before the Id is read.
    if (s.emptyBodyAccepted && m.body().trimmed().isEmpty())
        return CommandOutcome::done();
    QByteArray reason;
    CommandBody body;
    if (s.source == Setter::Body) {
        const auto parsed = CommandBody::parse(m.body(), &reason);
        if (!parsed)
            return CommandOutcome::refuse(reason);
        body = *parsed;
    }
    if (s.onlyTheseMembers) {
        // Id is always allowed, because it names the target rather than a column.
        std::vector<const char *> allowed{"Id"};
        for (const Field &f : s.fields)
            allowed.push_back(f.member);
        if (!CommandSupport::onlyMembers(body, allowed, &reason))
            return CommandOutcome::refuse(reason);
    }
    // A body setter takes the Id member as text, while a header setter takes the Id header line.
    // Either way, targetById parses the value and checks that it is in the setter's tables.
    const auto idText =
        s.source == Setter::Body ? body.text("Id", &reason) : std::optional<QByteArray>(m.header("Id"));
    if (!idText)
        return CommandOutcome::refuse(reason);
    const auto t = CommandSupport::targetById(db, *idText, s.tables, &reason);
    if (!t)
        return CommandOutcome::refuse(reason);
    const TableRegistry::Table &table = *t->terminal.table;

    QByteArray assignments;
    QVector<QVariant> values;
    for (const Field &f : s.fields) {
        // Only body setters skip a missing optional member. On the header path every field is
        // required.
        if (f.optional && s.source == Setter::Body && !body.has(f.member))
            continue;
        // The table check comes before the value is read, so a member sent for a target in the
        // wrong table is refused even when its value would be valid.
        if (f.onlyTable && table.name != f.onlyTable)
            return CommandOutcome::refuse(QByteArray(f.member) + " applies to " + f.onlyWhat + " only");
        const auto v = valueOf(f, s, m, body, &reason);
        if (!v)
            return CommandOutcome::refuse(reason);
        // For example, Name then BroVol builds "name = ?, broVol = ?" with values [name, vol]. The
        // target's id is appended last to match the where clause.
        assignments += (assignments.isEmpty() ? "" : ", ") + QByteArray(f.column) + " = ?";
        values.append(*v);
    }
    // Checked after every member has been validated, so a bad member is reported ahead of an
    // offline terminal.
    if (s.targetOnline && t->terminal.status == 0)
        return CommandOutcome::refuse("terminal " + QByteArray::number(t->id) + " is offline");
    // When every optional member is absent, nothing is updated, but the target's current row is
    // still pushed.
    if (!assignments.isEmpty()) {
        values.append(t->id);
        QString error;
        // The table name and the key column come from the registry entry of the resolved target,
        // never from the request.
        if (db.exec("update \"" + table.name + "\" set " + assignments + " where \"" + table.keyColumn
                        + "\" = ?",
                    values, &error)
            < 0)
            return CommandOutcome::refuse("database error: " + error.toUtf8());
    }
    return CommandOutcome::done({TablePush::changed(db, table, t->id)});
}

}  // namespace SetterTable
