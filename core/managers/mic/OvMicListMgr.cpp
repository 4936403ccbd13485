/*
 * Keeps the microphone cache and the five microphone books in step with the server. fetchList
 * installs two callbacks, one for microphone events and one for book rows, and then asks for the
 * list. Both callbacks run on the receive thread and hand signals to the GUI thread through
 * m_handOver. Each book is fetched into the MicBookHolder chosen by its code and read back as a
 * copy. Settings and removals are sent with the busy retry and change the cache only on 0.
 */
#include "managers/mic/OvMicListMgr.h"

#include "managers/common/BusyRetry.h"
#include "managers/common/DeviceCentre.h"
#include "managers/common/RemoveDevice.h"
#include "managers/mic/MicRequests.h"
#include "managers/mic/OvMicManage.h"
#include "protocol/RequestResult.h"
#include "protocol/UnreadableAnswer.h"

OvMicListMgr &OvMicListMgr::instance()
{
    // Created from the device centre on first use and never deleted.
    static OvMicListMgr *const manager = new OvMicListMgr(deviceCentre());
    return *manager;
}

OvMicListMgr::OvMicListMgr(OvManageCenter *centre, QObject *parent) : QObject(parent), m_centre(centre)
{
    // An empty list, so lockList and findCopy work before the first answer.
    m_cache.replaceAll({});
}

OvMicListMgr::~OvMicListMgr()
{
    centreSetMicCallbacks(m_centre, nullptr, nullptr);
}

int OvMicListMgr::fetchList()
{
    centreSetMicCallbacks(
        m_centre, [this](TermEvent<OvMic> &event) { return handleMicEvent(event); },
        [this](TermEvent<MicBookEntry> &event) { return handleBookEvent(event); });
    return retryWhileBusy([this] { return centreMicList(m_centre); }, kListPauseMs);
}

int OvMicListMgr::fetchBook(int code, int id)
{
    // Emptied first: an answer that does not read leaves the holder
    // unfilled, and no earlier book (of this microphone or another) is
    // taken for the server's.
    MicBookHolder<MicBookEntry> *h = holder(code);
    if (h)
        h->clear();
    const int result = retryWhileBusy([&] { return centreMicBook(m_centre, code, id); }, kListPauseMs);
    // Suppose fetching the call book (266) returns 0 but no readable rows were taken: the holder
    // is still unfilled, so kUnreadableAnswer is returned. A code that is not a book has no holder
    // and passes the result through.
    return result == 0 && h && !h->filled() ? kUnreadableAnswer : result;
}

std::vector<MicBookEntry> OvMicListMgr::book(int code) const
{
    const MicBookHolder<MicBookEntry> *h = holder(code);
    return h ? h->copy() : std::vector<MicBookEntry>();
}

int OvMicListMgr::fetchDetails(int id)
{
    const std::optional<OvMic> cached = m_cache.findCopy(id);
    // An id that is not cached sends nothing and returns kMissingManager.
    if (!cached)
        return kMissingManager;
    // Details already loaded are not asked for again, and 0 is returned.
    if (cached->detailsLoaded)
        return 0;
    return retryWhileBusy([&] { return centreMicDetails(m_centre, id); }, kEditPauseMs);
}

int OvMicListMgr::saveSettings(const OvMic &mic)
{
    const int result = retryWhileBusy([&] { return centreMicSettings(m_centre, mic); }, kEditPauseMs);
    if (result == 0) {
        // Only after the server's 0 does the sent record replace the cached one and micChanged
        // follow.
        m_cache.applyChange(mic);
        const int id = mic.id;
        m_handOver.post([this, id] { emit micChanged(id); });
    }
    return result;
}

int OvMicListMgr::commitBook(int code, int id, const QByteArray &listText)
{
    // One attempt, then the edit pause that keeps the GUI thread served.
    return retryWhileBusy([&] { return centreMicBookCommit(m_centre, code, id, listText); }, kEditPauseMs, 1);
}

int OvMicListMgr::removeMic(const OvMic &mic)
{
    const int result =
        retryWhileBusy([&] { return centreRemoveDevice(m_centre, mic.id, mic.type); }, kEditPauseMs);
    // No signal here; a later server delete for the same id finds nothing cached and emits no
    // micDeleted.
    if (result == 0)
        m_cache.remove(mic.id);
    return result;
}

int OvMicListMgr::handleMicEvent(TermEvent<OvMic> &event)
{
    switch (event.code) {
    case OvMicManage::ListCode:
        m_cache.replaceAll(std::move(event.records));
        m_handOver.post([this] { emit gotMicList(); });
        return 0;
    case OvMicManage::DetailsCode:
        // Details answers arrive as records that replace the cached ones, each followed by its own
        // micChanged.
        for (const OvMic &m : event.records) {
            m_cache.applyChange(m);
            const int id = m.id;
            m_handOver.post([this, id] { emit micChanged(id); });
        }
        return 0;
    case OvMicManage::PlayingTerminalsCode:
        // The playing terminals go to a holder of their own, with no signal and no change to the
        // cache.
        m_playing.replace(std::move(event.records));
        return 0;
    case RemovedEvent:
        for (const OvMic &m : event.records) {
            // Ids no longer cached are skipped, so a microphone already removed raises no signal.
            if (!m_cache.remove(m.id))
                continue;
            const int id = m.id;
            m_handOver.post([this, id] { emit micDeleted(id); });
        }
        return 0;
    default:
        // Codes this manager does not know are answered with -1.
        return -1;
    }
}

int OvMicListMgr::handleBookEvent(TermEvent<MicBookEntry> &event)
{
    MicBookHolder<MicBookEntry> *h = holder(event.code);
    // Rows under a code that has no holder are refused with -1.
    if (!h)
        return -1;
    h->replace(std::move(event.records));
    return 0;
}

MicBookHolder<MicBookEntry> *OvMicListMgr::holder(int code)
{
    // The non-const overload reuses the const switch, and the cast only removes the const added on
    // the same line.
    return const_cast<MicBookHolder<MicBookEntry> *>(static_cast<const OvMicListMgr *>(this)->holder(code));
}

const MicBookHolder<MicBookEntry> *OvMicListMgr::holder(int code) const
{
    // Each book code maps to one fixed member, so fetchBook, book and handleBookEvent all meet in
    // the same holder.
    switch (code) {
    case MicBookEntry::CallBook:
        return &m_callBook;
    case MicBookEntry::TransferBook:
        return &m_transferBook;
    case MicBookEntry::MonitorList:
        return &m_monitorList;
    case MicBookEntry::PlanList:
        return &m_planList;
    case MicBookEntry::Regions:
        return &m_regions;
    default:
        return nullptr;
    }
}
