#include "managers/tasks/TaskDocumentReader.h"

#include "managers/tasks/TaskAttributes.h"
#include "managers/tasks/TaskXmlPull.h"

#include <cstring>

namespace TaskDocumentReader {

namespace {

bool named(const char *name, const char *wanted)
{
    return name[0] == wanted[0] && std::strcmp(name, wanted) == 0;
}

// Calls `child` for each element child of the element just started, with the
// reader at the child's start; `child` must consume it (read or skip it).
template <typename Child> bool forEachChild(TaskXmlPull &x, Child child)
{
    for (;;) {
        switch (x.next()) {
        case TaskXmlPull::Start:
            if (!child())
                return false;
            break;
        case TaskXmlPull::End:
            return true;
        default:
            return false;
        }
    }
}

// The children named `name` of the element just started, each read by `read`
// from its attributes; their own content is passed over.
template <typename Read> bool readChildren(TaskXmlPull &x, const char *name, Read read)
{
    return forEachChild(x, [&x, name, &read] {
        if (named(x.name(), name))
            read();
        return x.skipElement();
    });
}

bool readExec(TaskXmlPull &x, OvPlayTask &t)
{
    return readChildren(x, "e", [&x, &t] {
        TaskExecTime time;
        for (int i = 0; i < x.attributeCount(); ++i)
            taskattr::readExecTime(x.attributeName(i), x.attributeValue(i), time);
        t.execTimes.push_back(std::move(time));
    });
}

bool readFiles(TaskXmlPull &x, OvPlayTask &t)
{
    return readChildren(x, "f", [&x, &t] {
        TaskFile file;
        const char *path = nullptr;
        for (int i = 0; i < x.attributeCount(); ++i)
            taskattr::readFile(x.attributeName(i), x.attributeValue(i), file, path);
        taskattr::addFile(file, path, t);
    });
}

bool readTerminals(TaskXmlPull &x, OvPlayTask &t)
{
    for (int i = 0; i < x.attributeCount(); ++i) {
        if (named(x.attributeName(i), "vol"))
            taskattr::readTerminalsVolume(x.attributeValue(i), t);
    }
    return readChildren(x, "t", [&x, &t] {
        qint32 id = 0;
        const char *volume = nullptr;
        for (int i = 0; i < x.attributeCount(); ++i)
            taskattr::readTerminal(x.attributeName(i), x.attributeValue(i), id, volume);
        taskattr::addTerminal(id, volume, t);
    });
}

// The task element just started, into `t` (reset first). `complete` tells
// whether it had "exec", "files" and "terminals". The tree reader stops at the
// first of them that is missing, so what it would not have read is put back
// to its default: the record is the same whichever reader read it.
bool readTask(TaskXmlPull &x, OvPlayTask &t, bool &complete)
{
    t = OvPlayTask();
    for (int i = 0; i < x.attributeCount(); ++i)
        taskattr::readTask(x.attributeName(i), x.attributeValue(i), t);
    bool exec = false, files = false, tts = false, terminals = false;
    const bool read = forEachChild(x, [&] {
        // The first child of each name counts.
        const char *name = x.name();
        if (!exec && named(name, "exec")) {
            exec = true;
            return readExec(x, t);
        }
        if (!files && named(name, "files")) {
            files = true;
            return readFiles(x, t);
        }
        if (!tts && named(name, "TtsInfo")) {
            tts = true;
            for (int i = 0; i < x.attributeCount(); ++i)
                taskattr::readTts(x.attributeName(i), x.attributeValue(i), t);
            return x.skipElement();
        }
        if (!terminals && named(name, "terminals")) {
            terminals = true;
            return readTerminals(x, t);
        }
        return x.skipElement();
    });
    if (!read)
        return false;
    complete = exec && files && terminals;
    if (complete)
        return true;
    const OvPlayTask defaults;
    t.terminalIds.clear();
    t.terminalVolumes.clear();
    t.terminalsVolume = defaults.terminalsVolume;
    if (exec && files)
        return true;
    t.files.clear();
    t.ttsText = defaults.ttsText;
    t.ttsRole = defaults.ttsRole;
    t.ttsSpeed = defaults.ttsSpeed;
    t.ttsVolume = defaults.ttsVolume;
    t.ttsTone = defaults.ttsTone;
    if (!exec)
        t.execTimes.clear();
    return true;
}

bool readListElement(TaskXmlPull &x, const char *item, std::vector<OvPlayTask> &tasks)
{
    return forEachChild(x, [&] {
        if (!named(x.name(), item))
            return x.skipElement();
        // Read in place: a copy would copy each of the task's lists.
        tasks.emplace_back();
        bool complete = false;
        if (!readTask(x, tasks.back(), complete))
            return false;
        if (!complete)
            tasks.pop_back();
        return true;
    });
}

}  // namespace

Outcome readList(const QByteArray &body, const char *list, const char *item, std::vector<OvPlayTask> &tasks)
{
    tasks.clear();
    TaskXmlPull x(body);
    bool found = false;
    for (;;) {
        switch (x.next()) {
        case TaskXmlPull::Start:
            // The first list element among the document's own counts; the
            // rest of the document must still be read to know it is sound.
            if (!found && named(x.name(), list)) {
                found = true;
                if (!readListElement(x, item, tasks))
                    return Outcome::Deferred;
            } else if (!x.skipElement()) {
                return Outcome::Deferred;
            }
            break;
        case TaskXmlPull::Finished:
            // A list element deeper down is found by the tree reader's search.
            return found ? Outcome::Read : Outcome::Deferred;
        default:
            return Outcome::Deferred;
        }
    }
}

Outcome readItem(const QByteArray &body, const char *item, OvPlayTask &current)
{
    TaskXmlPull x(body);
    OvPlayTask scratch;
    bool found = false;
    for (;;) {
        switch (x.next()) {
        case TaskXmlPull::Start:
            // Every item among the document's own elements is a sibling of
            // the first: each is read, the last one wins.
            if (named(x.name(), item)) {
                found = true;
                bool complete = false;
                if (!readTask(x, scratch, complete))
                    return Outcome::Deferred;
            } else if (!x.skipElement()) {
                return Outcome::Deferred;
            }
            break;
        case TaskXmlPull::Finished:
            if (!found)
                return Outcome::Deferred;
            current = scratch;
            return Outcome::Read;
        default:
            return Outcome::Deferred;
        }
    }
}

}  // namespace TaskDocumentReader
