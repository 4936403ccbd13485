/*
 * Keeps, per scheme family, the list of schemes the server reported, fed by callbacks that the
 * device centre invokes, and sends the add, modify, toggle and delete requests. Each family slot
 * holds an optional list that stays empty until the first list answer, an optional scheme taken
 * from an answer, a refusal text and a view controller whose signals tell the screens about
 * changes. The cached state is guarded by m_lock, and view notifications are made only after the
 * lock is released. Requests go through retryWhileBusy. A missing list is requested, and its
 * arrival is announced through haveTerminals.
 */
#include "view/OvSchemeStore.h"

#include "managers/common/BusyRetry.h"
#include "managers/common/DeviceCentre.h"
#include "managers/schemes/SchemeRequests.h"
#include "protocol/RequestResult.h"
#include "view/OvCreateViewCtrMgr.h"
#include "view/OvQtViewCtrl.h"

#include <algorithm>

OvSchemeStore &OvSchemeStore::instance()
{
    // The store is allocated once and never deleted, so its destructor does not run at exit.
    static OvSchemeStore *const store = new OvSchemeStore(deviceCentre());
    return *store;
}

OvSchemeStore::OvSchemeStore(OvManageCenter *centre) : m_centre(centre)
{
    // Every family's view and its signal exist before the callbacks are registered, so a callback
    // never announces to a missing view.
    for (auto &view : m_views) {
        view = OvCreateViewCtrMgr::instance().create(OvCreateViewCtrMgr::QtView);
        view->createSignal();
    }
    OvSchemeManage::Callbacks c;
    // The callbacks capture this; the destructor clears them on the centre.
    c.listed = [this](const std::vector<OvScheme> &list, int family) { onListed(list, family); };
    c.added = [this](const OvScheme &s, int family, bool fromAnswer) { onStored(s, family, fromAnswer); };
    c.changed = [this](const OvScheme &s, int family, bool fromAnswer) { onStored(s, family, fromAnswer); };
    c.deleted = [this](int id, int family) { onDeleted(id, family); };
    // The refusal text is kept per family for lastRefusal.
    c.refused = [this](const QByteArray &reason, int family) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_refusals[static_cast<size_t>(family)] = reason;
    };
    centreSetSchemeCallbacks(m_centre, std::move(c));
}

OvSchemeStore::~OvSchemeStore()
{
    centreSetSchemeCallbacks(m_centre, {});
}

OvQtViewSignal *OvSchemeStore::view(int family) const
{
    // An invalid family gives nullptr.
    return OvSchemeManage::validFamily(family) ? m_views[static_cast<size_t>(family)]->viewSignal() : nullptr;
}

std::optional<std::vector<OvScheme>> OvSchemeStore::schemeList(int family)
{
    if (!OvSchemeManage::validFamily(family))
        return std::nullopt;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The cached list is copied out while the lock is held.
        if (m_lists[static_cast<size_t>(family)])
            return m_lists[static_cast<size_t>(family)];
    }
    // When no list exists yet, one is requested and nullopt is returned; the list itself arrives
    // later through onListed.
    fetchList(family);
    return std::nullopt;
}

int OvSchemeStore::fetchList(int family)
{
    if (!OvSchemeManage::validFamily(family))
        return -1;
    // Busy answers are retried after a pause, up to the attempt limit that busyAttemptLimit
    // derives from that pause.
    return retryWhileBusy([this, family] { return centreSchemeList(m_centre, family); }, kListPauseMs,
                          busyAttemptLimit(kListPauseMs));
}

std::optional<OvScheme> OvSchemeStore::findScheme(int id, int family) const
{
    if (!OvSchemeManage::validFamily(family))
        return std::nullopt;
    std::lock_guard<std::mutex> guard(m_lock);
    const auto &list = m_lists[static_cast<size_t>(family)];
    if (!list)
        return std::nullopt;
    const auto it = std::find_if(list->begin(), list->end(), [id](const OvScheme &s) { return s.id == id; });
    // A copy is returned, so the caller holds no reference into the guarded list.
    return it == list->end() ? std::nullopt : std::optional<OvScheme>(*it);
}

int OvSchemeStore::sendWithAnswer(OvScheme &scheme, int family,
                                  int (*send)(OvManageCenter *, const OvScheme &, int))
{
    if (!OvSchemeManage::validFamily(family))
        return kMissingManager;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The previous answer and refusal are cleared, so a stale one from an earlier request is
        // never taken.
        m_answered[static_cast<size_t>(family)].reset();
        m_refusals[static_cast<size_t>(family)].clear();
    }
    // The lambda sends this copy, so every retry sends the scheme as it was at the time of the
    // call.
    const OvScheme request = scheme;
    const int result = retryWhileBusy([&] { return send(m_centre, request, family); }, kEditPauseMs,
                                      busyAttemptLimit(kEditPauseMs));
    // On any result other than Done, the caller's scheme is left unchanged.
    if (result != Done)
        return result;
    std::lock_guard<std::mutex> guard(m_lock);
    std::optional<OvScheme> &answered = m_answered[static_cast<size_t>(family)];
    // answered is filled by onStored when the answer arrives during the send. Without it, the
    // scheme stays as the caller sent it.
    if (answered)
        scheme = *answered;
    answered.reset();
    return result;
}

int OvSchemeStore::sendAdd(OvScheme &scheme, int family)
{
    const qint32 before = scheme.id;
    const int result = sendWithAnswer(scheme, family, centreSchemeAdd);
    // An id unchanged after Done means the answer brought no scheme, so the id is marked unknown.
    if (result == Done && scheme.id == before)
        scheme.id = OvScheme::kUnknownId;  // the notification will bring the server's id
    return result;
}

int OvSchemeStore::sendModify(OvScheme &scheme, int family)
{
    return sendWithAnswer(scheme, family, centreSchemeModify);
}

int OvSchemeStore::sendToggle(OvScheme &scheme, int family)
{
    // The toggle works on a copy: enabled 0 becomes 1 and any other value becomes 0. The caller's
    // scheme is updated only on Done.
    OvScheme toggled = scheme;
    toggled.enabled = scheme.enabled == 0 ? 1 : 0;
    const int result = sendModify(toggled, family);
    if (result == Done)
        scheme = toggled;
    return result;
}

int OvSchemeStore::sendDelete(const OvScheme &scheme, int family)
{
    if (!OvSchemeManage::validFamily(family))
        return kMissingManager;
    // A delete has no answered slot, so only the refusal is cleared.
    clearRefusal(family);
    return retryWhileBusy([&] { return centreSchemeDelete(m_centre, scheme, family); }, kEditPauseMs,
                          busyAttemptLimit(kEditPauseMs));
}

void OvSchemeStore::clearRefusal(int family)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The family is not checked here; callers check it first.
    m_refusals[static_cast<size_t>(family)].clear();
}

QByteArray OvSchemeStore::lastRefusal(int family) const
{
    if (!OvSchemeManage::validFamily(family))
        return {};
    std::lock_guard<std::mutex> guard(m_lock);
    return m_refusals[static_cast<size_t>(family)];
}

void OvSchemeStore::removeScheme(int id, int family)
{
    // A local removal takes the same path as a server delete, so delTerminal fires only if the
    // scheme was in the list.
    if (OvSchemeManage::validFamily(family))
        onDeleted(id, family);
}

OvSchemeStore::Change OvSchemeStore::storeLocked(const OvScheme &scheme, int family)
{
    // Before the first list a single scheme would pass for the whole list;
    // the list request brings it anyway.
    auto &list = m_lists[static_cast<size_t>(family)];
    // No list yet means no change is announced.
    if (!list)
        return Change::Nothing;
    const auto it =
        std::find_if(list->begin(), list->end(), [&](const OvScheme &s) { return s.id == scheme.id; });
    if (it != list->end()) {
        *it = scheme;
        return Change::Updated;
    }
    // An id not yet in the list is appended and announced as Added.
    list->push_back(scheme);
    return Change::Added;
}

void OvSchemeStore::announce(Change change, int id, int family)
{
    // This is called only after m_lock has been released, so the view's slots can call back into
    // the store.
    OvQtViewCtrl &view = *m_views[static_cast<size_t>(family)];
    switch (change) {
    case Change::Added:
        view.addTerminal(id);
        break;
    case Change::Updated:
        view.updateTerminal(id);
        break;
    case Change::Removed:
        view.delTerminal(id);
        break;
    case Change::Nothing:
        break;
    }
}

void OvSchemeStore::onListed(const std::vector<OvScheme> &list, int family)
{
    if (!OvSchemeManage::validFamily(family))
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The whole list is replaced, and haveTerminals is sent after the lock is released.
        m_lists[static_cast<size_t>(family)] = list;
    }
    m_views[static_cast<size_t>(family)]->haveTerminals();
}

void OvSchemeStore::onStored(const OvScheme &scheme, int family, bool fromAnswer)
{
    if (!OvSchemeManage::validFamily(family))
        return;
    // Whichever comes first, the answer or the server's push, adds the scheme;
    // the other only updates it, so the panel gets one addTerminal per scheme.
    Change change;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        change = storeLocked(scheme, family);
        // The answered scheme is kept even when no list exists yet, so sendWithAnswer can still
        // copy it back.
        if (fromAnswer)
            m_answered[static_cast<size_t>(family)] = scheme;
    }
    announce(change, scheme.id, family);
}

void OvSchemeStore::onDeleted(int id, int family)
{
    if (!OvSchemeManage::validFamily(family))
        return;
    Change change = Change::Nothing;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        auto &list = m_lists[static_cast<size_t>(family)];
        if (list) {
            const auto it =
                std::find_if(list->begin(), list->end(), [id](const OvScheme &s) { return s.id == id; });
            if (it != list->end()) {
                list->erase(it);
                // Only an id that was found is removed; an unknown id gives Nothing and no
                // delTerminal.
                change = Change::Removed;
            }
        }
    }
    announce(change, id, family);
}
