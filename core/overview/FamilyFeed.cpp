/*
 * Builds, for each list manager it is given, a FamilyFeed and connects the manager's signals to
 * the overview's handlers. Every record becomes a DeviceState through stateOf, with busy derived
 * by devicefamily::isBusy. Most families share lockedFeed. Capture and TTS have their own feeds:
 * capture because its signals come through a view control, TTS because it copies its list instead
 * of locking it. A family with no source keeps an empty FamilyFeed, whose present() is false.
 */
#include "overview/FamilyFeed.h"

#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "managers/tts/OvTtsListMgr.h"
#include "view/CaptureHolder.h"
#include "view/OvQtViewCtrl.h"
#include "view/OvQtViewSignal.h"

namespace familyfeed {

namespace {

// Copies the common fields of a record and derives busy from the family's status rules and the
// triggered channels.
DeviceState stateOf(DeviceFamily family, const OvBaseTerminal &record, quint32 triggered = 0,
                    bool shortCircuit = false)
{
    DeviceState s;
    s.id = record.id;
    s.name = record.name;
    s.status = record.status;
    s.triggered = triggered;
    s.shortCircuit = shortCircuit;
    s.busy = devicefamily::isBusy(family, record.status, triggered);
    return s;
}

// Only an amplifier whose speaker reads ShortCircuit is marked short-circuited; every other
// terminal is not.
DeviceState stateOf(DeviceFamily family, const OvTerminal &t)
{
    return stateOf(family, static_cast<const OvBaseTerminal &>(t), 0,
                   t.isAmplifier() && t.speaker == OvTerminal::ShortCircuit);
}

DeviceState stateOf(DeviceFamily family, const OvFAlarm &a)
{
    return stateOf(family, static_cast<const OvBaseTerminal &>(a), a.shortCircuit);
}

// A list manager with lockList() and findCopy().
template <typename Manager> FamilyFeed lockedFeed(DeviceFamily family, Manager *m)
{
    // The lambdas capture the manager pointer, so the feed is usable only while that manager
    // lives.
    FamilyFeed feed;
    feed.snapshot = [family, m]() -> std::optional<std::vector<DeviceState>> {
        // The list stays locked while `list` lives, so the records are read as one consistent
        // state.
        const auto list = m->lockList();
        // Before the manager has a list there is nothing to show. This nullopt is what tells the
        // overview the family has not listed yet.
        if (!list.exists())
            return std::nullopt;
        std::vector<DeviceState> states;
        states.reserve(list.records().size());
        for (const auto &record : list.records())
            states.push_back(stateOf(family, record));
        return states;
    };
    feed.find = [family, m](int id) -> std::optional<DeviceState> {
        // Looks up a copy by id, so no lock is held once the record is converted.
        const auto record = m->findCopy(id);
        return record ? std::optional<DeviceState>(stateOf(family, *record)) : std::nullopt;
    };
    feed.fetch = [m] { return m->fetchList(); };
    return feed;
}

}  // namespace

std::array<FamilyFeed, kDeviceFamilyCount> connect(const OverviewSources &s, QObject *context,
                                                   const FamilySignals &h)
{
    std::array<FamilyFeed, kDeviceFamilyCount> feeds;
    // Each family's feed sits at the index of its enum value, the order of kDeviceFamilies.
    auto slot = [](DeviceFamily f) { return static_cast<size_t>(f); };
    // Each helper captures the handlers by value, so the connected lambdas stay valid after this
    // function returns.
    const auto listed = [h](DeviceFamily f) { return [h, f] { h.listed(f); }; };
    const auto changed = [h](DeviceFamily f) { return [h, f](int id) { h.changed(f, id); }; };
    const auto deleted = [h](DeviceFamily f) { return [h, f](int id) { h.deleted(f, id); }; };

    // A null source leaves its slot empty and connects nothing.
    if (auto *m = s.player) {
        const DeviceFamily f = DeviceFamily::Player;
        feeds[slot(f)] = lockedFeed(f, m);
        QObject::connect(m, &OvPlayTermListMgr::gotPlayTermList, context, listed(f));
        QObject::connect(m, &OvPlayTermListMgr::playTermChanged, context, changed(f));
        QObject::connect(m, &OvPlayTermListMgr::playTermDeleted, context, deleted(f));
    }
    if (auto *m = s.mic) {
        const DeviceFamily f = DeviceFamily::Mic;
        feeds[slot(f)] = lockedFeed(f, m);
        QObject::connect(m, &OvMicListMgr::gotMicList, context, listed(f));
        QObject::connect(m, &OvMicListMgr::micChanged, context, changed(f));
        QObject::connect(m, &OvMicListMgr::micDeleted, context, deleted(f));
    }
    if (auto *m = s.m26) {
        const DeviceFamily f = DeviceFamily::M26;
        feeds[slot(f)] = lockedFeed(f, m);
        QObject::connect(m, &OvM26ListMgr::gotM26List, context, listed(f));
        QObject::connect(m, &OvM26ListMgr::m26Changed, context, changed(f));
        QObject::connect(m, &OvM26ListMgr::m26Deleted, context, deleted(f));
    }
    if (auto *m = s.m48) {
        const DeviceFamily f = DeviceFamily::M48;
        feeds[slot(f)] = lockedFeed(f, m);
        QObject::connect(m, &OvM48ListMgr::gotM48List, context, listed(f));
        QObject::connect(m, &OvM48ListMgr::m48Changed, context, changed(f));
        QObject::connect(m, &OvM48ListMgr::m48Deleted, context, deleted(f));
    }
    if (auto *m = s.m37) {
        const DeviceFamily f = DeviceFamily::M37;
        feeds[slot(f)] = lockedFeed(f, m);
        QObject::connect(m, &OvM37ListMgr::gotM37List, context, listed(f));
        QObject::connect(m, &OvM37ListMgr::m37Changed, context, changed(f));
        QObject::connect(m, &OvM37ListMgr::m37Deleted, context, deleted(f));
    }
    if (auto *m = s.capture) {
        const DeviceFamily f = DeviceFamily::Capture;
        FamilyFeed feed;
        // The same shape as lockedFeed, written out for the capture holder's OvCap records.
        feed.snapshot = [f, m]() -> std::optional<std::vector<DeviceState>> {
            const auto list = m->lockList();
            if (!list.exists())
                return std::nullopt;
            std::vector<DeviceState> states;
            states.reserve(list.records().size());
            for (const OvCap &cap : list.records())
                states.push_back(stateOf(f, cap));
            return states;
        };
        feed.find = [f, m](int id) -> std::optional<DeviceState> {
            const auto cap = m->findCopy(id);
            return cap ? std::optional<DeviceState>(stateOf(f, *cap)) : std::nullopt;
        };
        // Capture asks for its list with fetchAgain rather than fetchList.
        feed.fetch = [m] { return m->fetchAgain(); };
        feeds[slot(f)] = feed;
        // The holder tells through its view control, bound at start-up.
        if (OvQtViewSignal *view = m->viewCtrl() ? m->viewCtrl()->viewSignal() : nullptr) {
            QObject::connect(view, &OvQtViewSignal::haveTerminals, context, listed(f));
            QObject::connect(view, &OvQtViewSignal::updateTerminal, context, changed(f));
            // A newly added capture box goes to the changed handler, which enters a device it does
            // not know yet.
            QObject::connect(view, &OvQtViewSignal::addTerminal, context, changed(f));
            QObject::connect(view, &OvQtViewSignal::delTerminal, context, deleted(f));
        }
    }
    if (auto *m = s.tts) {
        const DeviceFamily f = DeviceFamily::Tts;
        FamilyFeed feed;
        // Built from a copied list, so this snapshot never returns nullopt, not even before the
        // first list has come.
        feed.snapshot = [f, m]() -> std::optional<std::vector<DeviceState>> {
            std::vector<DeviceState> states;
            for (const OvTts &tts : m->copyList())
                states.push_back(stateOf(f, tts));
            return states;
        };
        feed.find = [f, m](int id) -> std::optional<DeviceState> {
            const auto tts = m->findCopy(id);
            return tts ? std::optional<DeviceState>(stateOf(f, *tts)) : std::nullopt;
        };
        feed.fetch = [m] { return m->fetchList(); };
        feeds[slot(f)] = feed;
        QObject::connect(m, &OvTtsListMgr::gotTTsList, context, listed(f));
        QObject::connect(m, &OvTtsListMgr::TTsChanged, context, changed(f));
        QObject::connect(m, &OvTtsListMgr::TTsDeleted, context, deleted(f));
    }
    if (auto *m = s.fAlarm) {
        const DeviceFamily f = DeviceFamily::FAlarm;
        feeds[slot(f)] = lockedFeed(f, m);
        QObject::connect(m, &OvFAlarmListMgr::gotFAlarmList, context, listed(f));
        QObject::connect(m, &OvFAlarmListMgr::fAlarmChanged, context, changed(f));
        QObject::connect(m, &OvFAlarmListMgr::m37Deleted, context, deleted(f));
    }
    // Slots with no source keep a default FamilyFeed.
    return feeds;
}

}  // namespace familyfeed
