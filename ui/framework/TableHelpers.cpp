/*
 * Shared helpers that set up Qt table views and keep each QTableWidget row's record id in kIdRole
 * of its cells, so pages can write, read, swap, clear and select rows by id rather than by their
 * text. setCell creates the item and stamps the id, idAt reads it back, and swapRows and
 * setCellText rewrite text and id together so the two never drift apart. A null table or item
 * makes a helper do nothing, or return -1 or an empty result.
 */
#include "framework/TableHelpers.h"

#include "framework/ColumnFit.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidget>

#include <algorithm>

namespace tablehelp {

void setupTable(QTableView *table)
{
    if (!table)
        return;
    table->setWordWrap(true);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setHighlightSections(false);
    table->verticalHeader()->setHighlightSections(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    ColumnFit::attach(table);
}

void setCell(QTableWidget *table, const QString &text, int row, int column, int id)
{
    if (!table)
        return;
    auto *item = new QTableWidgetItem(text);
    item->setData(kIdRole, id);
    table->setItem(row, column, item);
}

void setCell(QTableWidget *table, const QByteArray &local8Bit, int row, int column, int id)
{
    // The bytes are decoded from the local 8-bit encoding first, then handled exactly like the
    // QString overload.
    setCell(table, QString::fromLocal8Bit(local8Bit), row, column, id);
}

int idAt(const QTableWidget *table, int row, int column)
{
    // A cell never set has no item, which is where -1 comes from; an item whose id was never
    // stored gives 0 from toInt.
    const QTableWidgetItem *item = table ? table->item(row, column) : nullptr;
    return item ? item->data(kIdRole).toInt() : -1;
}

void swapRows(QTableWidget *table, int a, int b, int columns)
{
    if (!table)
        return;
    for (int c = 0; c < columns; ++c) {
        QTableWidgetItem *itemB = table->item(b, c);
        if (!itemB)
            continue;
        QTableWidgetItem *itemA = table->item(a, c);
        // Row a may lack an item where row b has one; an empty item is made so b's contents have
        // somewhere to go, and b then receives the empty text and an invalid id.
        if (!itemA) {
            itemA = new QTableWidgetItem;
            table->setItem(a, c, itemA);
        }
        // Copies are taken before itemA is overwritten, because itemB's values replace them on the
        // next lines.
        const QString text = itemA->text();
        const QVariant id = itemA->data(kIdRole);
        itemA->setText(itemB->text());
        itemA->setData(kIdRole, itemB->data(kIdRole));
        itemB->setText(text);
        itemB->setData(kIdRole, id);
    }
    table->selectRow(a);
}

int clearTable(QTableWidget *table)
{
    if (!table)
        return -1;
    // An empty table is left untouched; 0 is returned either way.
    if (table->rowCount() > 0) {
        table->clearContents();
        table->setRowCount(0);
    }
    return 0;
}

int removeRow(QTableWidget *table, int row)
{
    if (!table)
        return -1;
    table->removeRow(row);
    // 0 is returned whether or not the row existed.
    return 0;
}

void setCellText(QTableWidgetItem *item, const QByteArray &local8Bit, int value)
{
    if (!item)
        return;
    item->setText(QString::fromLocal8Bit(local8Bit));
    item->setData(kIdRole, value);
}

QVector<int> selectedVisibleRows(const QTableView *table)
{
    QVector<int> rows;
    if (!table || !table->selectionModel())
        return rows;
    // selectedRows(0) yields one index per fully selected row, and its order is not sorted, hence
    // the sort below.
    for (const QModelIndex &index : table->selectionModel()->selectedRows(0)) {
        if (!table->isRowHidden(index.row()))
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace tablehelp
