/*
 * Turns microphone book entries into the same space-separated token texts the settings dialog
 * builds from its tables, so the two can be joined and compared. entriesText picks the micbooks
 * formatter that matches the book, split breaks a text into tokens, and compose appends the
 * entries the table does not cover to the table's own tokens. differs compares a composed text
 * with the book as it was read, in order for the plan list and as sorted token lists for every
 * other book.
 */
#include "screens/mic/MicBookTokens.h"

#include "managers/common/TerminalTypeNames.h"
#include "managers/mic/MicBookTexts.h"

#include <algorithm>

namespace micbooktokens {

namespace {

// Uses the same micbooks formatters that the dialog's listText uses for checked rows, so equal
// content gives equal tokens. In the transfer book only TypeMic35 entries count as microphones and
// every other type counts as a group. The plan list, regions and any unknown code all fall to the
// plain id list.
QByteArray entriesText(int book, const std::vector<MicBookEntry> &entries)
{
    switch (book) {
    case MicBookEntry::CallBook: {
        QVector<micbooks::Contact> contacts;
        for (const MicBookEntry &e : entries)
            contacts.append({e.targetType, e.targetId});
        return micbooks::callBookText(contacts);
    }
    case MicBookEntry::TransferBook: {
        QVector<int> mics;
        QVector<int> groups;
        for (const MicBookEntry &e : entries)
            (e.targetType == TypeMic35 ? mics : groups).append(e.targetId);
        return micbooks::transferBookText(mics, groups);
    }
    case MicBookEntry::MonitorList: {
        QVector<micbooks::Monitored> terminals;
        for (const MicBookEntry &e : entries)
            terminals.append({terminalTypeName(e.targetType), e.targetId});
        return micbooks::monitorListText(terminals);
    }
    default: {
        QVector<int> ids;
        for (const MicBookEntry &e : entries)
            ids.append(e.targetId);
        return micbooks::idListText(ids);
    }
    }
}

// QByteArray::split on an empty text returns one empty token, so an empty text is mapped to no
// tokens. Without this an empty table would begin the composed text with a separator, and differs
// would see an empty book as holding one token.
QByteArrayList split(const QByteArray &text)
{
    return text.isEmpty() ? QByteArrayList() : text.split(' ');
}

}  // namespace

QByteArrayList entryTokens(int book, const std::vector<MicBookEntry> &entries)
{
    return split(entriesText(book, entries));
}

// Example: table text "a b" and one read entry X for which listed is false give "a b" followed by
// X's tokens. Entries for which listed is true are dropped, because the table already speaks for
// them.
QByteArray compose(const QByteArray &tableText, int book, const std::vector<MicBookEntry> &read,
                   const std::function<bool(const MicBookEntry &)> &listed)
{
    std::vector<MicBookEntry> carried;
    for (const MicBookEntry &e : read) {
        if (!listed(e))
            carried.push_back(e);
    }
    QByteArrayList tokens = split(tableText);
    tokens += entryTokens(book, carried);
    return tokens.join(' ');
}

bool differs(int book, const QByteArray &text, const std::vector<MicBookEntry> &read)
{
    QByteArrayList now = split(text);
    QByteArrayList before = entryTokens(book, read);
    // Sorting both sides makes a pure reordering count as no change. Duplicate tokens still count,
    // since sorted lists are compared and not sets.
    if (book != MicBookEntry::PlanList) {
        std::sort(now.begin(), now.end());
        std::sort(before.begin(), before.end());
    }
    return now != before;
}

}  // namespace micbooktokens
