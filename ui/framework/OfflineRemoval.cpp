#include "framework/OfflineRemoval.h"

#include <QItemSelectionModel>
#include <QTableWidget>

#include <algorithm>

namespace removal {

QVector<int> selectedIdsLastFirst(const OvTerBaseCtr &ctrl)
{
    QVector<int> ids;
    const QTableWidget *table = ctrl.tableWidget();
    if (!table || !table->selectionModel())
        return ids;
    QVector<int> rows;
    for (const QModelIndex &index : table->selectionModel()->selectedRows(0))
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        ids.append(ctrl.rows().idAtRow(*it));
    return ids;
}

} // namespace removal
