#pragma once

#include <QString>
#include <QVector>

#include <Qt>

class QAbstractItemModel;

// The order a header click puts a column in. A column whose texts are all
// numbers sorts as numbers, one whose texts are all IPv4 addresses sorts by
// address, any other by the Chinese collator the media listing uses. Empty
// cells do not decide the kind and come first in ascending order. Rows that
// compare equal keep the page's order.
namespace columnsort {

enum class Kind { Number, Address, Text };

Kind kindOf(const QVector<QString> &texts);

// The IPv4 address as a number; false for anything else.
bool parseAddress(const QString &text, quint32 *address);

// The model rows in sorted order by the texts of `column`.
QVector<int> sortedRows(const QAbstractItemModel &model, int column, Qt::SortOrder order);
QVector<int> sortedRows(const QVector<QString> &texts, Qt::SortOrder order);

}  // namespace columnsort
