/*
 * Maps single attributes of task document elements onto OvPlayTask and its parts, one name and
 * zero-terminated value per call. Numbers go through leadingDecimal and are converted to the
 * field's type, and names are cut to 31 bytes on a UTF-8 boundary. File and terminal children are
 * gathered in two steps: the read functions hold per-child values in the caller's variables, and
 * the add functions append the child once all its attributes are read. Unknown names leave the
 * record unchanged.
 */
#include "managers/tasks/TaskAttributes.h"

#include "managers/tasks/TaskText.h"

#include <cstring>

namespace taskattr {

namespace {

constexpr int kNameBytes = 31;

// A non-numeric value gives 0.
template <typename Field> void assign(const char *value, Field &field)
{
    // A value outside the field's range is converted by static_cast, not clamped to the field.
    field = static_cast<Field>(tasktext::leadingDecimal(value));
}

QByteArray cutName(const char *value)
{
    const int size = static_cast<int>(std::strlen(value));
    // Forty ASCII bytes keep 31; a three-byte character covering bytes 30 to 32 is dropped whole,
    // keeping 29.
    return QByteArray(value, tasktext::cutUtf8Length(value, size, kNameBytes));
}

// A list carries thousands of tasks with a dozen attributes each: the first
// byte settles most mismatches before a full comparison.
bool named(const char *name, const char *wanted)
{
    return name[0] == wanted[0] && std::strcmp(name, wanted) == 0;
}

}  // namespace

void readTask(const char *name, const char *value, OvPlayTask &t)
{
    using Setter = void (*)(const char *, OvPlayTask &);
    struct Entry
    {
        const char *name;
        Setter set;
    };
    // Built once on first use; lookup is linear and the first entry whose name matches sets its
    // field.
    static const Entry kEntries[] = {
        {"id", [](const char *v, OvPlayTask &x) { assign(v, x.id); }},
        {"type", [](const char *v, OvPlayTask &x) { assign(v, x.type); }},
        {"name", [](const char *v, OvPlayTask &x) { x.name = cutName(v); }},
        {"mode", [](const char *v, OvPlayTask &x) { assign(v, x.mode); }},
        {"dur", [](const char *v, OvPlayTask &x) { assign(v, x.duration); }},
        {"power", [](const char *v, OvPlayTask &x) { assign(v, x.power); }},
        {"user", [](const char *v, OvPlayTask &x) { assign(v, x.user); }},
        {"lv", [](const char *v, OvPlayTask &x) { assign(v, x.level); }},
        {"rule", [](const char *v, OvPlayTask &x) { assign(v, x.rule); }},
        {"bdate", [](const char *v, OvPlayTask &x) { assign(v, x.beginDate); }},
        {"edate", [](const char *v, OvPlayTask &x) { assign(v, x.endDate); }},
        {"week", [](const char *v, OvPlayTask &x) { assign(v, x.week); }},
        {"src_type", [](const char *v, OvPlayTask &x) { assign(v, x.sourceType); }},
        {"em", [](const char *v, OvPlayTask &x) { assign(v, x.em); }},
        {"ev", [](const char *v, OvPlayTask &x) { assign(v, x.ev); }},
        {"emm", [](const char *v, OvPlayTask &x) { assign(v, x.emm); }},
        {"emv", [](const char *v, OvPlayTask &x) { assign(v, x.emv); }},
        {"elm", [](const char *v, OvPlayTask &x) { assign(v, x.elm); }},
        {"elv", [](const char *v, OvPlayTask &x) { assign(v, x.elv); }},
        {"fsrc", [](const char *v, OvPlayTask &x) { assign(v, x.fileSource); }},
        {"echannel", [](const char *v, OvPlayTask &x) { assign(v, x.eChannel); }},
        {"ei", [](const char *v, OvPlayTask &x) { assign(v, x.ei); }},
        {"mgr", [](const char *v, OvPlayTask &x) { assign(v, x.manager); }},
        {"user_code", [](const char *v, OvPlayTask &x) { assign(v, x.userCode); }},
        {"en", [](const char *v, OvPlayTask &x) { assign(v, x.enabled); }},
        {"exe", [](const char *v, OvPlayTask &x) { assign(v, x.executing); }},
        {"btime", [](const char *v, OvPlayTask &x) { assign(v, x.beginTime); }},
        {"SchemeID", [](const char *v, OvPlayTask &x) { assign(v, x.schemeId); }},
    };
    // A name found in no entry leaves `t` as it was.
    for (const Entry &entry : kEntries) {
        if (named(name, entry.name)) {
            entry.set(value, t);
            return;
        }
    }
}

void readExecTime(const char *name, const char *value, TaskExecTime &time)
{
    if (named(name, "i"))
        assign(value, time.time);
    else if (named(name, "n"))
        time.name = cutName(value);
    else if (named(name, "rule"))
        assign(value, time.rule);
}

void readFile(const char *name, const char *value, TaskFile &file, const char *&path)
{
    if (named(name, "i"))
        assign(value, file.id);
    else if (named(name, "n"))
        path = value;
    else if (named(name, "rule"))
        assign(value, file.rule);
    else if (named(name, "t"))
        assign(value, file.type);
}

void addFile(TaskFile &file, const char *path, OvPlayTask &t)
{
    if (!path)
        return;
    // The last slash splits off the name: "/media/a.mp3" keeps the full path and name "a.mp3";
    // "a.mp3" uses the path as name; "/media/" has no name and is not added.
    const char *slash = std::strrchr(path, '/');
    const char *base = slash ? slash + 1 : path;
    if (!*base)
        return;
    file.path = QByteArray(path);
    file.name = slash ? QByteArray(base) : file.path;
    // `file` is moved into the list, so the caller's record is left moved-from.
    t.files.push_back(std::move(file));
}

void readTts(const char *name, const char *value, OvPlayTask &t)
{
    if (named(name, "tts_text"))
        t.ttsText = QByteArray(value);
    else if (named(name, "role"))
        assign(value, t.ttsRole);
    else if (named(name, "speed"))
        assign(value, t.ttsSpeed);
    else if (named(name, "vol"))
        assign(value, t.ttsVolume);
    else if (named(name, "tone"))
        assign(value, t.ttsTone);
}

void readTerminalsVolume(const char *value, OvPlayTask &t)
{
    assign(value, t.terminalsVolume);
}

void readTerminal(const char *name, const char *value, qint32 &id, const char *&volume)
{
    if (named(name, "i"))
        assign(value, id);
    else if (named(name, "vol"))
        volume = value;
}

void addTerminal(qint32 id, const char *volume, OvPlayTask &t)
{
    // An id of 0, whether missing or not a number, is not added.
    if (id != 0)
        t.terminalIds.push_back(id);
    // The volumes are a list of their own: a terminal without an id may carry one.
    if (volume) {
        qint32 v = 0;
        assign(volume, v);
        t.terminalVolumes.push_back(v);
    }
}

}  // namespace taskattr
