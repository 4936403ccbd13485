#pragma once

#include "managers/common/BusyRetry.h"
#include "managers/common/EditRule.h"
#include "managers/common/TermEvent.h"
#include "managers/common/TermListCache.h"
#include "protocol/RequestResult.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

// The list of a family the console edits itself (microphone groups,
// regions): the cache in the order received (exists, empty, from the start),
// edits that change it only when the server agreed, and the server's list,
// changes and removals applied alike. The owning list manager is a QObject
// that turns the reports into its own queued signals.
template <typename Record> class EditableList
{
public:
    // The family's requests through the centre.
    struct Requests
    {
        std::function<int()> list;
        std::function<int(const Record &, EditAction)> edit;
    };
    // What the owner hears; called on the thread that changed the cache.
    struct Reports
    {
        std::function<void()> gotList;
        std::function<void(int id)> changed;
        std::function<void(int id)> deleted;
    };
    // The manager's event codes for a list, one changed record, one removal.
    struct Codes
    {
        int list;
        int edit;
        int deleted;
    };

    EditableList(Requests requests, Reports reports, Codes codes)
        : m_requests(std::move(requests)), m_reports(std::move(reports)), m_codes(codes)
    {
        m_cache.replaceAll({});
    }

    int fetchList() { return retryWhileBusy(m_requests.list, kListPauseMs); }

    // A copy taken under the lock: the receive thread may change the cache
    // while the caller reads.
    std::vector<Record> records() const
    {
        const auto locked = m_cache.lockList();
        return locked.exists() ? locked.records() : std::vector<Record>();
    }

    bool find(int id, Record &out) const
    {
        std::optional<Record> found = m_cache.findCopy(id);
        if (!found)
            return false;
        out = std::move(*found);
        return true;
    }

    // The largest cached id, 0 for an empty cache.
    int maxId() const
    {
        const auto locked = m_cache.lockList();
        int most = 0;
        if (locked.exists()) {
            for (const Record &r : locked.records())
                most = std::max(most, r.id);
        }
        return most;
    }

    // Sent again while busy (100 ms). After a time-out the list is fetched
    // again, since the server may or may not have applied the edit.
    int send(const Record &record, EditAction action)
    {
        const int result = retryWhileBusy([&] { return m_requests.edit(record, action); }, kEditPauseMs);
        if (result == Done)
            apply(record, action);
        else if (result == TimedOut)
            fetchList();
        return result;
    }

    // The manager's callback: 0 when the event was the family's.
    int handleEvent(TermEvent<Record> &event)
    {
        if (event.code == m_codes.list) {
            m_cache.replaceAll(std::move(event.records));
            m_reports.gotList();
            return 0;
        }
        if (event.code == m_codes.edit || event.code == m_codes.deleted) {
            const EditAction action = event.code == m_codes.edit ? EditAction::Mod : EditAction::Del;
            for (const Record &r : event.records)
                apply(r, action);
            return 0;
        }
        return -1;
    }

private:
    void apply(const Record &record, EditAction action)
    {
        const int id = record.id;
        switch (applyEdit(m_cache, record, action)) {
        case EditApplied::Changed:
            m_reports.changed(id);
            break;
        case EditApplied::Deleted:
            m_reports.deleted(id);
            break;
        case EditApplied::Nothing:
            break;
        }
    }

    Requests m_requests;
    Reports m_reports;
    Codes m_codes;
    TermListCache<Record> m_cache{TermListCache<Record>::Order::AsReceived};
};
