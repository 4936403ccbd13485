#pragma once

#include "managers/tasks/DBPTask.h"

#include <QByteArray>

#include <vector>

// Reads task documents in one pass over their text, without a document tree
// (TaskXmlPull): a list of ten thousand tasks is read several times faster
// than through TinyXML-2. It decides only documents it reads completely and
// whose list or item elements are among the document's own elements; every
// other document is Deferred, and the caller reads it with TaskXmlReader.
// What it decides is what TaskXmlReader decides for the same text.
namespace TaskDocumentReader {

enum class Outcome { Read, Deferred };

// As TaskXmlReader::readList. `tasks` is undefined when Deferred.
Outcome readList(const QByteArray &body, const char *list, const char *item, std::vector<OvPlayTask> &tasks);

// As TaskXmlReader::readItem. `current` is untouched when Deferred.
Outcome readItem(const QByteArray &body, const char *item, OvPlayTask &current);

}  // namespace TaskDocumentReader
