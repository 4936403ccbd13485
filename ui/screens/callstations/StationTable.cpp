#include "screens/callstations/StationTable.h"

#include "framework/BaseMessageDialog.h"
#include "framework/TableHelpers.h"

#include <QCoreApplication>
#include <QTableWidget>

#include <algorithm>

namespace {

QString tr(const char *source)
{
    return QCoreApplication::translate("StationTable", source);
}

void tip(QWidget *parent, const QString &text)
{
    showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, parent);
}

} // namespace

StationTable::StationTable(QTableWidget *table, RowWriter writer) : m_table(table), m_writer(std::move(writer))
{
    m_ctrl.setTableWidget(table);
}

void StationTable::fill(std::vector<OvMic> stations)
{
    std::reverse(stations.begin(), stations.end());
    m_table->setUpdatesEnabled(false);
    tablehelp::clearTable(m_table);
    m_table->setRowCount(static_cast<int>(stations.size()));
    for (int row = 0; row < static_cast<int>(stations.size()); ++row)
        m_writer(row, stations[static_cast<size_t>(row)]);
    m_table->setUpdatesEnabled(true);
}

void StationTable::update(const OvMic &station)
{
    int row = rowOf(station.id);
    if (row < 0) {
        m_table->insertRow(0);
        row = 0;
    }
    m_writer(row, station);
}

void StationTable::removeId(int id)
{
    const int row = rowOf(id);
    if (row >= 0)
        m_table->removeRow(row);
}

QVector<int> StationTable::selectedIds() const
{
    QVector<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows(0))
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QVector<int> ids;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        ids.append(m_ctrl.rows().idAtRow(*it));
    return ids;
}

void StationTable::removeSelected(QWidget *parent, const Finder &find, const Remover &remove)
{
    const QVector<int> ids = selectedIds();
    if (ids.isEmpty() || !m_ctrl.checkPermission())
        return;
    if (showMessageDialog(tr("Tips"), tr("Delete current record?"), BaseMessageDialog::ConfirmOnly, parent)
        != QDialog::Accepted)
        return;
    for (const int id : ids) {
        const std::optional<OvMic> station = find(id);
        if (!station)
            continue;
        if (station->status != 0) {
            tip(parent, tr("Terminal can not be removed without offline!"));
            continue;
        }
        if (remove(*station) == 0)
            removeId(id);
        else
            tip(parent, tr("Delete Error!"));
    }
}
