/*
 * Converts member lists between blank-separated decimal text and id vectors, and merges a dialog's
 * checked ids into an old list.
 */
#include "managers/common/MemberIds.h"

#include "managers/common/RowFields.h"

#include <QByteArrayList>

#include <unordered_set>

namespace members {

std::vector<int> parseIds(const QByteArray &text)
{
    std::vector<int> ids;
    for (const QByteArray &part : text.split(' ')) {
        // Double blanks give empty parts, which are skipped: "3  7" reads as {3, 7}.
        if (!part.isEmpty())
            ids.push_back(rows::decimalValue(part));
    }
    return ids;
}

QByteArray joinIds(const std::vector<int> &ids)
{
    QByteArray text;
    for (const int id : ids) {
        // A blank goes only between ids, so an empty vector gives an empty text.
        if (!text.isEmpty())
            text += ' ';
        text += QByteArray::number(id);
    }
    return text;
}

std::vector<int> mergeEdited(const std::vector<int> &before, const std::function<bool(int id)> &listed,
                             const std::vector<int> &checkedInTableOrder)
{
    const std::unordered_set<int> checked(checkedInTableOrder.begin(), checkedInTableOrder.end());
    const std::unordered_set<int> old(before.begin(), before.end());
    std::vector<int> out;
    out.reserve(before.size() + checkedInTableOrder.size());
    for (const int id : before) {
        // Example: before {5, 2, 9}, 9 not listed, checked {2, 4}: 5 is dropped, 2 and 9 stay in
        // place, 4 follows, giving {2, 9, 4}.
        if (!listed(id) || checked.count(id))
            out.push_back(id);
    }
    for (const int id : checkedInTableOrder) {
        if (!old.count(id))
            out.push_back(id);
    }
    return out;
}

}  // namespace members
