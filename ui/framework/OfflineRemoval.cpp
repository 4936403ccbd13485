/*
 * Reads the ids of the selected rows, walking the rows backwards so the id of the last selected
 * row comes first, for removeSelectedOffline.
 */
#include "framework/OfflineRemoval.h"

#include "framework/TableHelpers.h"

#include <QItemSelectionModel>
#include <QTableWidget>

#include <algorithm>

namespace removal {

QVector<int> selectedIdsLastFirst(const OvTerBaseCtr &ctrl)
{
    QVector<int> ids;
    const QVector<int> rows = tablehelp::selectedVisibleRows(ctrl.tableWidget());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        ids.append(ctrl.rows().idAtRow(*it));
    return ids;
}

}  // namespace removal
