/*
 * Judges the five books fetched for one microphone and decides from them whether the settings
 * dialog may open. fetch requests each book in kOrder and passes each answer to judge, which marks
 * a book read only when the answer was 0 and every entry names this microphone. opensDialog and
 * failure then read the judged books together. failure picks the reason shown when the dialog
 * stays closed.
 */
#include "screens/mic/MicFetchedBook.h"

#include "framework/RequestFailureText.h"
#include "managers/mic/OvMicListMgr.h"

#include <QCoreApplication>

#include <algorithm>

QString MicFetchedBook::failureReason() const
{
    if (read)
        return QString();
    // A foreign book answered 0, so the request failure text would say nothing; it gets its own
    // explanation instead.
    return foreign() ? QStringLiteral("服务器返回的名单不属于此话筒") : requestfailure::why(result);
}

const MicFetchedBook &MicFetchedBooks::book(int code) const
{
    for (const MicFetchedBook &b : books) {
        if (b.code == code)
            return b;
    }
    // Used for any code that is not in kOrder: it has code 0, result -1 and read false, so callers
    // treat it as unread.
    static const MicFetchedBook none;
    return none;
}

bool MicFetchedBooks::opensDialog() const
{
    const auto read = [](const MicFetchedBook &b) { return b.read; };
    const auto foreign = [](const MicFetchedBook &b) { return b.foreign(); };
    return std::any_of(books.begin(), books.end(), read) && std::none_of(books.begin(), books.end(), foreign);
}

QString MicFetchedBooks::failure() const
{
    if (opensDialog())
        return QString();
    // Another microphone's answer says most; otherwise the first failure.
    QString reason;
    // The first foreign book wins and ends the search. Otherwise the first book with a non-empty
    // reason is kept, and read books add nothing because their reason is empty.
    for (const MicFetchedBook &b : books) {
        if (b.foreign()) {
            reason = b.failureReason();
            break;
        }
        if (reason.isEmpty())
            reason = b.failureReason();
    }
    return requestfailure::message(QCoreApplication::translate("OvMicInfoForm", "Mic Book Read Error!"),
                                   reason);
}

MicFetchedBooks MicFetchedBooks::fetch(OvMicListMgr &list, int micId)
{
    MicFetchedBooks out;
    for (size_t i = 0; i < kOrder.size(); ++i) {
        const int code = kOrder[i];
        const int result = list.fetchBook(code, micId);
        // On failure the holder's stale entries are not looked at; judge gets an empty list, so
        // result alone decides.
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
    // all_of is true for an empty list, so an empty book answered with 0 counts as read.
    const bool own = std::all_of(entries.begin(), entries.end(),
                                 [micId](const MicBookEntry &e) { return e.terminalId == micId; });
    b.read = result == 0 && own;
    if (b.read)
        b.entries = std::move(entries);
    return b;
}
