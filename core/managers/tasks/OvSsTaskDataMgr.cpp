/*
 * Keeps the local copy of the sound-source tasks in step with the server. Requests go out through
 * the centre with busy retries. The list manager's events come back through handleEvent, which
 * updates the cache and posts each signal through the queued hand-over. send() and handleEvent
 * share the pending delete id and the refusal text, the latter under its own lock.
 */
#include "managers/tasks/OvSsTaskDataMgr.h"

#include "managers/common/BusyRetry.h"
#include "managers/common/DeviceCentre.h"
#include "managers/tasks/OvSsTaskManage.h"
#include "managers/tasks/SsTaskRequests.h"
#include "protocol/RequestResult.h"

OvSsTaskDataMgr &OvSsTaskDataMgr::instance()
{
    // Allocated once and never deleted, so its callback stays registered for the life of the
    // process.
    static OvSsTaskDataMgr *const manager = new OvSsTaskDataMgr(deviceCentre());
    return *manager;
}

OvSsTaskDataMgr::OvSsTaskDataMgr(OvManageCenter *centre, QObject *parent) : QObject(parent), m_centre(centre)
{
    m_cache.replaceAll({});
    centreSetSsTaskCallback(m_centre,
                            [this](TermEvent<SoundSourceTask> &event) { return handleEvent(event); });
    // The callback is registered before the fetch, so the list answer cannot arrive without a
    // handler.
    fetchList();
}

OvSsTaskDataMgr::~OvSsTaskDataMgr()
{
    // Clears the callback so the list manager stops calling into this object once it is destroyed.
    centreSetSsTaskCallback(m_centre, nullptr);
}

std::vector<SoundSourceTask> OvSsTaskDataMgr::copyList() const
{
    const auto locked = m_cache.lockList();
    // The copy is made while the lock is held; a cache that does not exist yields an empty vector.
    return locked.exists() ? locked.records() : std::vector<SoundSourceTask>();
}

bool OvSsTaskDataMgr::findTask(int id, SoundSourceTask &out) const
{
    const std::optional<SoundSourceTask> found = m_cache.findCopy(id);
    if (!found)
        return false;
    out = *found;
    return true;
}

int OvSsTaskDataMgr::fetchList()
{
    return retryWhileBusy([this] { return centreSsTaskList(m_centre); }, kListPauseMs,
                          busyAttemptLimit(kListPauseMs));
}

int OvSsTaskDataMgr::send(const SoundSourceTask &task, int action)
{
    // An unknown action is rejected before any state changes or any request goes out.
    if (!OvSsTaskManage::actionName(action))
        return kMissingManager;
    {
        std::lock_guard<std::mutex> lock(m_refusalLock);
        // Cleared first, so a refusal read after this call returns belongs to this request.
        m_lastRefusal.clear();
    }
    // DeleteOkEvent carries no id, so the id is parked here for handleEvent to remove; only one
    // delete at a time can be tracked.
    if (action == OvSsTaskManage::Del)
        m_pendingDelete.store(task.id);
    const int result = retryWhileBusy([&] { return centreSsTaskEdit(m_centre, task, action); }, kEditPauseMs,
                                      busyAttemptLimit(kEditPauseMs));
    if (action == OvSsTaskManage::Del) {
        // Reset after the request, so a later stray DeleteOkEvent removes nothing, because
        // applyRemoval ignores 0.
        m_pendingDelete.store(0);
        // Answered OK with a reason: refused all the same (the handler has
        // run before the request returns).
        if (result == Done && !lastRefusal().isEmpty())
            return Refused;
    }
    return result;
}

void OvSsTaskDataMgr::applyChange(const SoundSourceTask &task)
{
    // modify returns false for an id not in the cache; the task is then added through the cache's
    // own applyChange.
    if (!m_cache.modify(task.id, [&task](SoundSourceTask &cached) { cached = task; }))
        m_cache.applyChange(task);
    const int id = task.id;
    // Posted for new tasks as well, so taskChanged also covers additions.
    m_handOver.post([this, id] { emit taskChanged(id); });
}

void OvSsTaskDataMgr::applyRemoval(int id)
{
    // Id 0 means no delete is pending; an id missing from the cache raises no signal.
    if (id != 0 && m_cache.remove(id))
        m_handOver.post([this, id] { emit taskDeleted(id); });
}

QByteArray OvSsTaskDataMgr::lastRefusal() const
{
    std::lock_guard<std::mutex> lock(m_refusalLock);
    return m_lastRefusal;
}

void OvSsTaskDataMgr::setRefusal(const QByteArray &text)
{
    std::lock_guard<std::mutex> lock(m_refusalLock);
    // Stored trimmed, so a body of only blanks counts as no reason and send() does not turn the
    // answer into Refused.
    m_lastRefusal = text.trimmed();
}

int OvSsTaskDataMgr::handleEvent(TermEvent<SoundSourceTask> &event)
{
    switch (event.code) {
    case OvSsTaskManage::ListEvent:
        // The whole list is replaced, an empty one included, which drops every cached task.
        m_cache.replaceAll(std::move(event.records));
        m_handOver.post([this] { emit gotTaskList(); });
        return 0;
    case OvSsTaskManage::ChangedEvent:
        for (const SoundSourceTask &t : event.records)
            applyChange(t);
        return 0;
    case OvSsTaskManage::DeleteOkEvent:
        // Removes the id that send() parked, or nothing when it is 0.
        applyRemoval(m_pendingDelete.load());
        return 0;
    case OvSsTaskManage::EditRefusedEvent:
        setRefusal(event.refusal.text);
        return 0;
    case OvSsTaskManage::DeleteRefusedEvent: {
        setRefusal(event.refusal.text);
        // A blank reason falls back to the translated kDeleteError text.
        const QString text =
            event.refusal.text.trimmed().isEmpty() ? tr(kDeleteError) : QString::fromUtf8(event.refusal.text);
        m_handOver.post([this, text] { emit taskDeleteFailed(text); });
        return 0;
    }
    case OvSsTaskManage::DeletedEvent:
        for (const SoundSourceTask &t : event.records)
            applyRemoval(t.id);
        return 0;
    default:
        // Any other event code is not handled and gives -1.
        return -1;
    }
}
