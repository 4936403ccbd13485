#include "managers/tasks/TaskXmlReader.h"

#include "managers/tasks/TaskText.h"

#include <tinyxml2.h>

#include <cstring>

namespace TaskXmlReader {

namespace {

constexpr int kNameBytes = 31;

// A list carries thousands of tasks with a dozen attributes and ten child
// elements each, so every element is read in one pass over its attributes
// (each matched once by name) and every value is read where the parser left
// it, without a copy until a field keeps it. The parser refuses an element
// that names an attribute twice, so the first match is the only one.

// A non-numeric value gives 0.
template <typename Field>
void assign(const char *value, Field &field)
{
    field = static_cast<Field>(tasktext::leadingDecimal(value));
}

QByteArray cutName(const char *value)
{
    const int size = static_cast<int>(std::strlen(value));
    return QByteArray(value, tasktext::cutUtf8Length(value, size, kNameBytes));
}

bool named(const char *name, const char *wanted)
{
    return name[0] == wanted[0] && std::strcmp(name, wanted) == 0;
}

void readTaskAttributes(const tinyxml2::XMLElement *e, OvPlayTask &t)
{
    using Setter = void (*)(const char *, OvPlayTask &);
    struct Entry { const char *name; Setter set; };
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
    for (const tinyxml2::XMLAttribute *a = e->FirstAttribute(); a; a = a->Next()) {
        const char *name = a->Name();
        for (const Entry &entry : kEntries) {
            if (named(name, entry.name)) {
                entry.set(a->Value(), t);
                break;
            }
        }
    }
}

// Only elements are visited: a comment or text between the children is not one.
template <typename Visit>
void forEachChild(const tinyxml2::XMLElement *parent, const char *name, Visit visit)
{
    for (const tinyxml2::XMLElement *c = parent->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (named(c->Name(), name))
            visit(c);
    }
}

void readExecTime(const tinyxml2::XMLElement *c, OvPlayTask &t)
{
    TaskExecTime time;
    for (const tinyxml2::XMLAttribute *a = c->FirstAttribute(); a; a = a->Next()) {
        const char *name = a->Name();
        if (named(name, "i"))
            assign(a->Value(), time.time);
        else if (named(name, "n"))
            time.name = cutName(a->Value());
        else if (named(name, "rule"))
            assign(a->Value(), time.rule);
    }
    t.execTimes.push_back(std::move(time));
}

void readFile(const tinyxml2::XMLElement *c, OvPlayTask &t)
{
    TaskFile file;
    const char *path = nullptr;
    for (const tinyxml2::XMLAttribute *a = c->FirstAttribute(); a; a = a->Next()) {
        const char *name = a->Name();
        if (named(name, "i"))
            assign(a->Value(), file.id);
        else if (named(name, "n"))
            path = a->Value();
        else if (named(name, "rule"))
            assign(a->Value(), file.rule);
        else if (named(name, "t"))
            assign(a->Value(), file.type);
    }
    // A file without a name after its last "/" is no file.
    if (!path)
        return;
    const char *slash = std::strrchr(path, '/');
    const char *base = slash ? slash + 1 : path;
    if (!*base)
        return;
    file.path = QByteArray(path);
    file.name = slash ? QByteArray(base) : file.path;
    t.files.push_back(std::move(file));
}

void readTts(const tinyxml2::XMLElement *c, OvPlayTask &t)
{
    for (const tinyxml2::XMLAttribute *a = c->FirstAttribute(); a; a = a->Next()) {
        const char *name = a->Name();
        if (named(name, "tts_text"))
            t.ttsText = QByteArray(a->Value());
        else if (named(name, "role"))
            assign(a->Value(), t.ttsRole);
        else if (named(name, "speed"))
            assign(a->Value(), t.ttsSpeed);
        else if (named(name, "vol"))
            assign(a->Value(), t.ttsVolume);
        else if (named(name, "tone"))
            assign(a->Value(), t.ttsTone);
    }
}

void readTerminal(const tinyxml2::XMLElement *c, OvPlayTask &t)
{
    qint32 id = 0;
    const char *volume = nullptr;
    for (const tinyxml2::XMLAttribute *a = c->FirstAttribute(); a; a = a->Next()) {
        const char *name = a->Name();
        if (named(name, "i"))
            assign(a->Value(), id);
        else if (named(name, "vol"))
            volume = a->Value();
    }
    if (id != 0)
        t.terminalIds.push_back(id);
    // The volumes are a list of their own: a terminal without an id may carry one.
    if (volume) {
        qint32 v = 0;
        assign(volume, v);
        t.terminalVolumes.push_back(v);
    }
}

} // namespace

bool parseTask(const tinyxml2::XMLElement *e, OvPlayTask &t)
{
    t = OvPlayTask();
    if (!e)
        return false;
    readTaskAttributes(e, t);

    // The first child of each name counts; one pass finds them all.
    const tinyxml2::XMLElement *exec = nullptr;
    const tinyxml2::XMLElement *files = nullptr;
    const tinyxml2::XMLElement *tts = nullptr;
    const tinyxml2::XMLElement *terminals = nullptr;
    for (const tinyxml2::XMLElement *c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        const char *name = c->Name();
        if (!exec && named(name, "exec"))
            exec = c;
        else if (!files && named(name, "files"))
            files = c;
        else if (!tts && named(name, "TtsInfo"))
            tts = c;
        else if (!terminals && named(name, "terminals"))
            terminals = c;
    }

    if (!exec)
        return false;
    forEachChild(exec, "e", [&t](const tinyxml2::XMLElement *c) { readExecTime(c, t); });

    if (!files)
        return false;
    forEachChild(files, "f", [&t](const tinyxml2::XMLElement *c) { readFile(c, t); });

    if (tts)
        readTts(tts, t);

    if (!terminals)
        return false;
    if (const char *volume = terminals->Attribute("vol"))
        assign(volume, t.terminalsVolume);
    forEachChild(terminals, "t", [&t](const tinyxml2::XMLElement *c) { readTerminal(c, t); });
    return true;
}

} // namespace TaskXmlReader
