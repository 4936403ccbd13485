#pragma once

#include <QVector>

class QTableView;

// Shows a table's rows in a given order and hides some of them, in one
// step. Hiding or moving rows one at a time makes the view measure every
// row again for each call, which for tens of thousands of rows takes
// seconds; here the vertical header takes the whole arrangement at once.
// Only the view changes: the model keeps its rows where they are, so row
// numbers, ids and selection stay those of the model.
namespace bulkrows {

enum class Applied {
    Refused,  // the order or the flags do not fit the model: nothing changed
    AtOnce,  // through the header's state, one pass over the rows
    RowByRow,  // a header state of a form not known here: row by row (slow)
};

// `order` lists every model row once, in the order to show them (empty:
// the model's own order); `hidden` has one flag per model row.
Applied apply(QTableView *table, const QVector<int> &order, const QVector<bool> &hidden);

// The model rows in the order the view shows them.
QVector<int> shownOrder(const QTableView *table);

}  // namespace bulkrows
