#pragma once

#include "managers/tasks/DBPTask.h"

// The attribute vocabulary of a task document, shared by every reader of it:
// each function takes one attribute (name and decoded value, both
// zero-terminated) and stores it where the record keeps it. Unknown names are
// ignored; a value that is not a number gives 0.
namespace taskattr {

// An attribute of the task element itself ("id", "name", "dur", ...).
void readTask(const char *name, const char *value, OvPlayTask &task);

// An attribute of an "e" child of "exec".
void readExecTime(const char *name, const char *value, TaskExecTime &time);

// An attribute of an "f" child of "files"; the path ("n") is kept by the
// caller until every attribute is read, then handed to addFile.
void readFile(const char *name, const char *value, TaskFile &file, const char *&path);
// Appends the file unless its path is missing or ends in "/" (a file without
// a name is no file).
void addFile(TaskFile &file, const char *path, OvPlayTask &task);

// An attribute of the "TtsInfo" child.
void readTts(const char *name, const char *value, OvPlayTask &task);

// The "vol" of the "terminals" child.
void readTerminalsVolume(const char *value, OvPlayTask &task);

// An attribute of a "t" child of "terminals", kept until addTerminal.
void readTerminal(const char *name, const char *value, qint32 &id, const char *&volume);
// A non-zero id joins the ids; a "vol" joins the volumes on its own.
void addTerminal(qint32 id, const char *volume, OvPlayTask &task);

}  // namespace taskattr
