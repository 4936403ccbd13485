#include "screens/mic/MicFetchedBook.h"

#include "managers/mic/OvMicListMgr.h"

#include <algorithm>

const MicFetchedBook &MicFetchedBooks::book(int code) const
{
    for (const MicFetchedBook &b : books) {
        if (b.code == code)
            return b;
    }
    static const MicFetchedBook none;
    return none;
}

MicFetchedBooks MicFetchedBooks::fetch(OvMicListMgr &list, int micId)
{
    MicFetchedBooks out;
    for (size_t i = 0; i < kOrder.size(); ++i) {
        const int code = kOrder[i];
        const int result = list.fetchBook(code, micId);
        out.books[i] =
            judge(code, micId, result, result == 0 ? list.book(code) : std::vector<MicBookEntry>());
    }
    return out;
}

MicFetchedBook MicFetchedBooks::judge(int code, int micId, int result, std::vector<MicBookEntry> entries)
{
    MicFetchedBook b;
    b.code = code;
    b.result = result;
    const bool own = std::all_of(entries.begin(), entries.end(),
                                 [micId](const MicBookEntry &e) { return e.terminalId == micId; });
    b.read = result == 0 && own;
    if (b.read)
        b.entries = std::move(entries);
    return b;
}
