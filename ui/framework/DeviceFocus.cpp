/*
 * Lets other code steer a page's list through the first TableComfort found among the page's
 * children. showOnly hands that list a condition and caption. selectRecord looks for a record id
 * in column 0 and makes that row current.
 */
#include "framework/DeviceFocus.h"

#include "framework/RowTextIndex.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QTableView>
#include <QWidget>

namespace devicefocus {

namespace {
TableComfort *mainComfort(QWidget *page)
{
    if (!page)
        return nullptr;
    // Only the first TableComfort found is used, even when the page holds several.
    const QList<TableComfort *> comforts = page->findChildren<TableComfort *>();
    return comforts.isEmpty() ? nullptr : comforts.first();
}
}  // namespace

bool showOnly(QWidget *page, TableComfort::Condition keep, const QString &caption)
{
    TableComfort *comfort = mainComfort(page);
    if (!comfort)
        return false;
    comfort->setCondition(std::move(keep), caption);
    return true;
}

bool selectRecord(QWidget *page, int id)
{
    TableComfort *comfort = mainComfort(page);
    if (!comfort)
        return false;
    QTableView *table = comfort->table();
    const QAbstractItemModel *model = table->model();
    // This is a linear scan over the model rows, comparing the id role in column 0. The first
    // matching row wins.
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (index.data(RowTextIndex::kIdRole).toInt() != id)
            continue;
        // Both the condition and the filter text are cleared, whichever one hid the row, so the
        // row is visible before it is selected and scrolled to.
        if (table->isRowHidden(row)) {
            comfort->setCondition({}, QString());
            comfort->setFilterText(QString());
        }
        table->selectionModel()->setCurrentIndex(index,
                                                 QItemSelectionModel::ClearAndSelect
                                                     | QItemSelectionModel::Rows);
        table->scrollTo(index, QAbstractItemView::PositionAtCenter);
        return true;
    }
    return false;
}

}  // namespace devicefocus
