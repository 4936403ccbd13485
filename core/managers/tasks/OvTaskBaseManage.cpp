/*
 * Shared reader of task documents for play and plan tasks. Answers to its seven consecutive codes
 * are classified by document kind, parsed into the task list or the current task, and then
 * reported through the registered callbacks. Parsing tries TaskDocumentReader first and falls back
 * to TaskXmlReader only when the first reader defers. One mutex guards the list, the current task
 * and the callbacks; the callbacks are copied out and called without holding it.
 */
#include "managers/tasks/OvTaskBaseManage.h"

#include "managers/tasks/TaskDocumentReader.h"
#include "managers/tasks/TaskXmlReader.h"
#include "protocol/OvMsgCheck.h"

#include <algorithm>

namespace {

constexpr int kCodeCount = 7;

// Seven consecutive codes from first: for play tasks, 13 gives 13 to 19.
std::vector<int> codesFrom(int first)
{
    std::vector<int> codes;
    for (int i = 0; i < kCodeCount; ++i)
        codes.push_back(first + i);
    return codes;
}

}  // namespace

OvTaskBaseManage::OvTaskBaseManage(Names names)
    : OvBaseMgr(codesFrom(names.firstCode), names.item), m_names(std::move(names))
{ }

void OvTaskBaseManage::setCallbacks(Callbacks callbacks)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_callbacks = std::move(callbacks);
}

OvTaskBaseManage::Callbacks OvTaskBaseManage::callbacks() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_callbacks;
}

size_t OvTaskBaseManage::taskCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_tasks.size();
}

std::vector<OvPlayTask> OvTaskBaseManage::tasks() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_tasks;
}

OvPlayTask OvTaskBaseManage::current() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_current;
}

bool OvTaskBaseManage::ownsTaskCode(int requestCode) const
{
    // ownsCode reports ownership as 0, which this turns into a bool.
    return ownsCode(requestCode) == 0;
}

bool OvTaskBaseManage::isListBody(const QByteArray &body) const
{
    return OvMsgCheck::classifyDocument(body) == m_names.listKind;
}

bool OvTaskBaseManage::isItemBody(const QByteArray &body) const
{
    return OvMsgCheck::classifyDocument(body) == m_names.itemKind;
}

bool OvTaskBaseManage::isDeleteBody(const QByteArray &body) const
{
    return OvMsgCheck::classifyDocument(body) == m_names.deleteKind;
}

int OvTaskBaseManage::parseList(const QByteArray &body)
{
    const char *list = m_names.list.constData();
    const char *item = m_names.item.constData();
    std::vector<OvPlayTask> read;
    // The XML reader runs only on Deferred, and any other outcome of the first reader is taken as
    // read. An XML failure returns -1 and leaves the old list in place.
    if (TaskDocumentReader::readList(body, list, item, read) == TaskDocumentReader::Outcome::Deferred
        && !TaskXmlReader::readList(body, list, item, read))
        return -1;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_tasks.swap(read);
    }
    // The previous list is freed here, outside the lock.
    return 0;
}

bool OvTaskBaseManage::parseItem(const QByteArray &body)
{
    const char *item = m_names.item.constData();
    OvPlayTask read;
    if (TaskDocumentReader::readItem(body, item, read) == TaskDocumentReader::Outcome::Deferred
        && !TaskXmlReader::readItem(body, item, read))
        return false;
    std::lock_guard<std::mutex> guard(m_lock);
    // m_current is replaced only after a complete read, so a failed item keeps the previous one.
    m_current = read;
    return true;
}

void OvTaskBaseManage::onOk(int requestCode, const QByteArray &body)
{
    if (!ownsTaskCode(requestCode))
        return;
    bool parsed = true;
    // A body of neither kind is not parsed but still counts as success for the result.
    if (isListBody(body))
        parsed = parseList(body) == 0;
    else if (isItemBody(body))
        parsed = parseItem(body);
    notifyResult(requestCode, parsed);
}

void OvTaskBaseManage::onError(int requestCode, const QByteArray &)
{
    // notifyResult returns at once for false, so an error answer reaches no callback.
    if (ownsTaskCode(requestCode))
        notifyResult(requestCode, false);
}

bool OvTaskBaseManage::onNotify(const QByteArray &key, const QByteArray &body)
{
    // The routing key is Packet-Type "_" Packet-Subtype: a task pushed with
    // no subtype arrives as "Task_"; one with a subtype is not this manager's.
    if (key != m_names.item && key != m_names.item + '_')
        return false;
    // A pushed task replaces the current one before notified receives a copy of it.
    if (parseItem(body)) {
        const Callbacks c = callbacks();
        if (c.notified)
            c.notified(current());
    }
    return true;
}

void OvTaskBaseManage::onDeleted(int id)
{
    // Removes every task with that id; no callback is told of the removal.
    std::lock_guard<std::mutex> guard(m_lock);
    m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(),
                                 [id](const OvPlayTask &t) { return t.id == id; }),
                  m_tasks.end());
}

void OvTaskBaseManage::notifyResult(int requestCode, bool ok)
{
    // Failed parses and error answers end here without any callback.
    if (!ok)
        return;
    const Callbacks c = callbacks();
    // The offset from the first code picks the callback. Offset 0 calls the list callback; 1, 2
    // and 5 pass the current task to item[0], item[1] and item[2]; 3 and 4 call the status
    // callbacks with true; offset 6 calls nothing. For plan tasks, code 218 is offset 3.
    switch (requestCode - m_names.firstCode) {
    case 0:
        if (c.list)
            c.list(tasks());
        break;
    case 1:
        if (c.item[0])
            c.item[0](current());
        break;
    case 2:
        if (c.item[1])
            c.item[1](current());
        break;
    case 3:
        if (c.status[0])
            c.status[0](true);
        break;
    case 4:
        if (c.status[1])
            c.status[1](true);
        break;
    case 5:
        if (c.item[2])
            c.item[2](current());
        break;
    default:
        break;
    }
}
