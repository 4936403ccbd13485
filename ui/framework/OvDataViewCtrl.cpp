/*
 * Maps table rows to record ids kept under tablehelp::kIdRole in each row's column-0 item. Every
 * lookup goes through the bound table, and with no table it finds nothing.
 */
#include "framework/OvDataViewCtrl.h"

#include "framework/TableHelpers.h"

#include <QTableWidget>

int OvDataViewCtrl::idAtRow(int row) const
{
    return tablehelp::idAt(m_table, row, 0);
}

void OvDataViewCtrl::setIdAtRow(int row, int id)
{
    if (!m_table || row < 0 || row >= m_table->rowCount())
        return;
    QTableWidgetItem *item = m_table->item(row, 0);
    // A row can exist without a column-0 item; creating one lets the id be stored all the same.
    if (!item) {
        item = new QTableWidgetItem;
        m_table->setItem(row, 0, item);
    }
    item->setData(tablehelp::kIdRole, id);
}

int OvDataViewCtrl::findRow(int id) const
{
    if (!m_table)
        return -1;
    // A linear scan in row order, so with duplicate ids the topmost row wins, hidden rows
    // included.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *item = m_table->item(row, 0);
        if (item && item->data(tablehelp::kIdRole).toInt() == id)
            return row;
    }
    return -1;
}

int OvDataViewCtrl::currentId() const
{
    // A row a filter hides is not the operator's current one.
    if (!m_table || m_table->isRowHidden(m_table->currentRow()))
        return -1;
    return idAtRow(m_table->currentRow());
}
