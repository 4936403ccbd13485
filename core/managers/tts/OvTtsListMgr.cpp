/*
 * Keeps the screens' list of TTS boxes and turns manager events and local edits into Qt signals.
 * The cache is filled by the list answer and then changed in place by rename and delete events or
 * by this object's own successful requests. Every signal is posted through m_handOver rather than
 * emitted inside the callback.
 */
#include "managers/tts/OvTtsListMgr.h"

#include "managers/common/BusyRetry.h"
#include "managers/common/DeviceCentre.h"
#include "managers/common/RemoveDevice.h"
#include "managers/tts/OvTtsManage.h"
#include "managers/tts/TtsRequests.h"

OvTtsListMgr &OvTtsListMgr::instance()
{
    // Made on first use with the device centre and kept for the rest of the run.
    static OvTtsListMgr *const manager = new OvTtsListMgr(deviceCentre());
    return *manager;
}

OvTtsListMgr::OvTtsListMgr(OvManageCenter *centre, QObject *parent) : QObject(parent), m_centre(centre)
{
    m_cache.replaceAll({});
    // The callback is set before the first fetch so that the list answer has somewhere to go.
    centreSetTtsCallback(m_centre, [this](TermEvent<OvTts> &event) { return handleEvent(event); });
    fetchList();
}

int OvTtsListMgr::fetchList()
{
    // A busy centre is asked again after kListPauseMs until it takes the request.
    return retryWhileBusy([this] { return centreTtsList(m_centre); }, kListPauseMs);
}

OvTtsListMgr::~OvTtsListMgr()
{
    // Clearing the callback keeps manager events from reaching a destroyed object.
    centreSetTtsCallback(m_centre, nullptr);
}

std::vector<OvTts> OvTtsListMgr::copyList() const
{
    const auto locked = m_cache.lockList();
    return locked.exists() ? locked.records() : std::vector<OvTts>();
}

int OvTtsListMgr::rename(const OvTts &tts)
{
    const int result = centreTtsRename(m_centre, tts.id, tts.name);
    // The cache changes only when the request was accepted (0); a later change notification for
    // the same box overwrites the same entry again.
    if (result == 0)
        applyChange(tts);
    return result;
}

int OvTtsListMgr::remove(const OvTts &tts)
{
    const int result = centreRemoveDevice(m_centre, tts.id, tts.type);
    if (result == 0)
        applyRemoval(tts.id);
    return result;
}

void OvTtsListMgr::applyChange(const OvTts &tts)
{
    // A known id is overwritten in place; an unknown one goes to the cache's applyChange, which
    // appends it.
    if (!m_cache.modify(tts.id, [&tts](OvTts &cached) { cached = tts; }))
        m_cache.applyChange(tts);
    const int id = tts.id;
    m_handOver.post([this, id] { emit TTsChanged(id); });
}

void OvTtsListMgr::applyRemoval(int id)
{
    // Signals only when something was removed, so a box removed here and then reported deleted by
    // the server signals once.
    if (m_cache.remove(id))
        m_handOver.post([this, id] { emit TTsDeleted(id); });
}

int OvTtsListMgr::handleEvent(TermEvent<OvTts> &event)
{
    switch (event.code) {
    case OvTtsManage::ListCode:
        // A list answer replaces the whole cache.
        m_cache.replaceAll(std::move(event.records));
        m_handOver.post([this] { emit gotTTsList(); });
        return 0;
    case OvTtsManage::RenameCode:
        for (const OvTts &t : event.records)
            applyChange(t);
        return 0;
    case OvTtsManage::DeletedEvent:
        for (const OvTts &t : event.records)
            applyRemoval(t.id);
        return 0;
    default:
        // Codes this object does not handle return -1.
        return -1;
    }
}
