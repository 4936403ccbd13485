#pragma once

#include "managers/tasks/DBPTask.h"

#include <QByteArray>

#include <vector>

namespace tinyxml2 {
class XMLElement;
}

// Reads task documents through TinyXML-2's document tree. It decides every
// document, however odd; the managers use it for what the streaming reader
// (TaskDocumentReader) leaves to it.
namespace TaskXmlReader {

// Resets `task` to its defaults and reads the element's attributes and its
// "exec", "files", "TtsInfo" and "terminals" children. False when one of
// "exec", "files" or "terminals" is missing; the attributes are read anyway.
bool parseTask(const tinyxml2::XMLElement *element, OvPlayTask &task);

// The item elements of the first element named `list` (the document's own
// elements first, then each one's descendants) that have "exec", "files" and
// "terminals", in document order. False when the text does not parse or has
// no such element; `tasks` is then empty.
bool readList(const QByteArray &body, const char *list, const char *item, std::vector<OvPlayTask> &tasks);

// The first element named `item` (found as in readList) and its following
// siblings of that name, each read into `current`: the last one wins. False
// when the text does not parse or has no such element (`current` untouched).
bool readItem(const QByteArray &body, const char *item, OvPlayTask &current);

}  // namespace TaskXmlReader
