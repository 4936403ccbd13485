#pragma once

#include "managers/mic/MicBookEntry.h"

#include <QString>

#include <array>
#include <vector>

class OvMicListMgr;

// One book of a microphone as the settings dialog opened it. The list
// manager's holders are shared by every microphone and keep their last
// content when a fetch fails, so a book counts as read only when its request
// returned 0 and every entry belongs to this microphone; a book that was not
// read is shown disabled and never committed.
struct MicFetchedBook
{
    int code = 0;  // MicBookEntry::Book
    int result = -1;  // the fetch's RequestResult
    bool read = false;
    std::vector<MicBookEntry> entries;  // empty unless read

    // Answered 0, but the holder's entries name another microphone.
    bool foreign() const { return result == 0 && !read; }
    // Why a book that was not read was not; empty for a read one.
    QString failureReason() const;
};

struct MicFetchedBooks
{
    // Call book, transfer book, monitor list, plans, regions: the order of loading and committing.
    static constexpr std::array<int, 5> kOrder = {MicBookEntry::CallBook, MicBookEntry::TransferBook,
                                                  MicBookEntry::MonitorList, MicBookEntry::PlanList,
                                                  MicBookEntry::Regions};
    std::array<MicFetchedBook, 5> books;

    const MicFetchedBook &book(int code) const;
    // The dialog opens when at least one book was read and no answer named
    // another microphone (then none of them can be trusted to be this one's).
    bool opensDialog() const;
    // The page's message when the dialog does not open: the error text and why.
    QString failure() const;

    // Fetches the five books of microphone `micId` in loading order.
    static MicFetchedBooks fetch(OvMicListMgr &list, int micId);
    // Judges one answer: `entries` as the holder had them after the request.
    static MicFetchedBook judge(int code, int micId, int result, std::vector<MicBookEntry> entries);
};
