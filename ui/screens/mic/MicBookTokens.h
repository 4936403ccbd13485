#pragma once

#include "managers/mic/MicBookEntry.h"

#include <QByteArray>
#include <QByteArrayList>

#include <functional>
#include <vector>

// The list texts the settings dialog commits, from the rows it shows and the
// book as it was read.
namespace micbooktokens {

// The tokens of entries in their book's commit form, in the order given.
QByteArrayList entryTokens(int book, const std::vector<MicBookEntry> &entries);

// The table's tokens, then those of the read entries the dialog has no row
// for (terminals, groups, plans or regions it does not know, an "IP" contact
// of the call book): those are carried over unchanged, in their order.
QByteArray compose(const QByteArray &tableText, int book, const std::vector<MicBookEntry> &read,
                   const std::function<bool(const MicBookEntry &)> &listed);

// Whether committing `text` would change the book as read: the order of the
// plan list is the operator's, the other books are compared as sets (their
// order is the table's, which the operator cannot change).
bool differs(int book, const QByteArray &text, const std::vector<MicBookEntry> &read);

}  // namespace micbooktokens
