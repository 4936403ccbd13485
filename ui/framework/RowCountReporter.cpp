/*
 * Counts a table view's shown and total rows and emits rowsChanged only when either count differs
 * from the last report. Model row signals trigger this through queued calls, and filters call
 * update directly.
 */
#include "framework/RowCountReporter.h"

#include <QAbstractItemModel>
#include <QTableView>

RowCountReporter::RowCountReporter(QTableView *table, QObject *page) : QObject(page), m_table(table)
{
    setObjectName(QStringLiteral("rowCountReporter"));
    QAbstractItemModel *model = table->model();
    // Queued: a page that fills its table row by row reports once, at the end.
    connect(model, &QAbstractItemModel::rowsInserted, this, &RowCountReporter::update, Qt::QueuedConnection);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RowCountReporter::update, Qt::QueuedConnection);
    connect(model, &QAbstractItemModel::modelReset, this, &RowCountReporter::update, Qt::QueuedConnection);
    connect(model, &QAbstractItemModel::layoutChanged, this, &RowCountReporter::update, Qt::QueuedConnection);
    // The counts start at -1, so this first update emits even for an empty table, as (0, 0).
    update();
}

void RowCountReporter::update()
{
    const int total = m_table->model()->rowCount();
    int shown = 0;
    // Reads every row's hidden state, so the cost grows with the table size.
    for (int row = 0; row < total; ++row) {
        if (!m_table->isRowHidden(row))
            ++shown;
    }
    if (shown == m_shown && total == m_total)
        return;
    m_shown = shown;
    m_total = total;
    emit rowsChanged(shown, total);
}
