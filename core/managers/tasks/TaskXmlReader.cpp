/*
 * Turns TinyXML-2 document trees into OvPlayTask records. parseTask resets a task, passes each
 * attribute of the task element and of its chosen children to the taskattr readers, and picks the
 * first "exec", "files", "TtsInfo" and "terminals" child in one pass. readList and readItem parse
 * the body with body::parseXml, find their element by checking a level's own elements before their
 * descendants, and call parseTask on each item element.
 */
#include "managers/tasks/TaskXmlReader.h"

#include "managers/tasks/TaskAttributes.h"
#include "util/BodyParsers.h"

#include <tinyxml2.h>

#include <cstring>

namespace TaskXmlReader {

namespace {

// The first-byte test rejects most names before strcmp runs.
bool named(const char *name, const char *wanted)
{
    return name[0] == wanted[0] && std::strcmp(name, wanted) == 0;
}

// Only elements are visited: a comment or text between the children is not one.
template <typename Visit> void forEachChild(const tinyxml2::XMLElement *parent, const char *name, Visit visit)
{
    for (const tinyxml2::XMLElement *c = parent->FirstChildElement(); c; c = c->NextSiblingElement()) {
        if (named(c->Name(), name))
            visit(c);
    }
}

// Each "e" child gives one entry, appended whatever its attributes held.
void readExecTime(const tinyxml2::XMLElement *c, OvPlayTask &t)
{
    TaskExecTime time;
    for (const tinyxml2::XMLAttribute *a = c->FirstAttribute(); a; a = a->Next())
        taskattr::readExecTime(a->Name(), a->Value(), time);
    t.execTimes.push_back(std::move(time));
}

// The path is gathered across all attributes and handed to taskattr::addFile with the file only
// after the last one.
void readFile(const tinyxml2::XMLElement *c, OvPlayTask &t)
{
    TaskFile file;
    const char *path = nullptr;
    for (const tinyxml2::XMLAttribute *a = c->FirstAttribute(); a; a = a->Next())
        taskattr::readFile(a->Name(), a->Value(), file, path);
    taskattr::addFile(file, path, t);
}

// Id starts at 0 and volume at null for a terminal whose attributes lack them.
void readTerminal(const tinyxml2::XMLElement *c, OvPlayTask &t)
{
    qint32 id = 0;
    const char *volume = nullptr;
    for (const tinyxml2::XMLAttribute *a = c->FirstAttribute(); a; a = a->Next())
        taskattr::readTerminal(a->Name(), a->Value(), id, volume);
    taskattr::addTerminal(id, volume, t);
}

// Because all direct children are checked before any descent, in "<a><x><list/></x><list/></a>" a
// search from a for "list" returns a's own second child, not the one inside x.
const tinyxml2::XMLElement *findNamed(const tinyxml2::XMLNode &parent, const char *name)
{
    // The parent's own elements first, then each one's descendants in turn.
    for (const tinyxml2::XMLElement *e = parent.FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::strcmp(e->Name(), name) == 0)
            return e;
    }
    for (const tinyxml2::XMLElement *e = parent.FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (const tinyxml2::XMLElement *inner = findNamed(*e, name))
            return inner;
    }
    return nullptr;
}

}  // namespace

bool parseTask(const tinyxml2::XMLElement *e, OvPlayTask &t)
{
    // Reset first, so a false return still leaves the defaults plus whatever was read before the
    // missing child.
    t = OvPlayTask();
    if (!e)
        return false;
    // The parser refuses an element that names an attribute twice, so each
    // attribute is met once.
    for (const tinyxml2::XMLAttribute *a = e->FirstAttribute(); a; a = a->Next())
        taskattr::readTask(a->Name(), a->Value(), t);

    // The first child of each name counts; one pass finds them all.
    const tinyxml2::XMLElement *exec = nullptr;
    const tinyxml2::XMLElement *files = nullptr;
    const tinyxml2::XMLElement *tts = nullptr;
    const tinyxml2::XMLElement *terminals = nullptr;
    for (const tinyxml2::XMLElement *c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        const char *name = c->Name();
        // Only the first child of each name is kept; later ones of the same name are ignored.
        if (!exec && named(name, "exec"))
            exec = c;
        else if (!files && named(name, "files"))
            files = c;
        else if (!tts && named(name, "TtsInfo"))
            tts = c;
        else if (!terminals && named(name, "terminals"))
            terminals = c;
    }

    // Exec times are read before "files" is checked, so a task without "files" returns false with
    // its exec times filled.
    if (!exec)
        return false;
    forEachChild(exec, "e", [&t](const tinyxml2::XMLElement *c) { readExecTime(c, t); });

    if (!files)
        return false;
    forEachChild(files, "f", [&t](const tinyxml2::XMLElement *c) { readFile(c, t); });

    if (tts) {
        for (const tinyxml2::XMLAttribute *a = tts->FirstAttribute(); a; a = a->Next())
            taskattr::readTts(a->Name(), a->Value(), t);
    }

    if (!terminals)
        return false;
    // The "vol" of "terminals" is read before its "t" children.
    if (const char *volume = terminals->Attribute("vol"))
        taskattr::readTerminalsVolume(volume, t);
    forEachChild(terminals, "t", [&t](const tinyxml2::XMLElement *c) { readTerminal(c, t); });
    return true;
}

bool readList(const QByteArray &body, const char *list, const char *item, std::vector<OvPlayTask> &tasks)
{
    // Cleared first, so every false return leaves the vector empty.
    tasks.clear();
    tinyxml2::XMLDocument doc;
    if (!body::parseXml(body, doc))
        return false;
    const tinyxml2::XMLElement *listElement = findNamed(doc, list);
    if (!listElement)
        return false;
    // Counted first so the vector allocates once, in reserve, and emplace_back never moves the
    // tasks.
    size_t count = 0;
    for (const tinyxml2::XMLElement *e = listElement->FirstChildElement(item); e;
         e = e->NextSiblingElement(item))
        ++count;
    tasks.reserve(count);
    // Read in place: a copy would copy each of the task's lists.
    for (const tinyxml2::XMLElement *e = listElement->FirstChildElement(item); e;
         e = e->NextSiblingElement(item)) {
        tasks.emplace_back();
        // A task missing "exec", "files" or "terminals" is dropped; the result is still true,
        // possibly with no tasks.
        if (!parseTask(e, tasks.back()))
            tasks.pop_back();
    }
    return true;
}

bool readItem(const QByteArray &body, const char *item, OvPlayTask &current)
{
    tinyxml2::XMLDocument doc;
    if (!body::parseXml(body, doc))
        return false;
    const tinyxml2::XMLElement *first = findNamed(doc, item);
    if (!first)
        return false;
    // Filled in scratch so current changes only when an item was found.
    OvPlayTask scratch;
    // parseTask's result is ignored and each call resets scratch: with two items whose second
    // lacks "files", current gets the second's attributes and exec times and no files.
    for (const tinyxml2::XMLElement *e = first; e; e = e->NextSiblingElement(item))
        parseTask(e, scratch);
    current = scratch;
    return true;
}

}  // namespace TaskXmlReader
