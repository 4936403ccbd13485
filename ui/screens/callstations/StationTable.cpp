/*
 * Keeps the call-station table in step with station records through the page's row writer and the
 * shared device-page and removal helpers. fill rebuilds every row, while update and removeId each
 * touch one row found by id. removeSelected hands the selected offline stations to the shared
 * removal routine, which calls back into removeId for each accepted removal.
 */
#include "screens/callstations/StationTable.h"

#include "framework/DevicePage.h"
#include "framework/OfflineRemoval.h"
#include "framework/TableHelpers.h"

#include <QTableWidget>

#include <algorithm>

StationTable::StationTable(RowWriter writer) : m_writer(std::move(writer)) { }

void StationTable::fill(std::vector<OvMic> stations)
{
    // After reversing, the last record lands in row 0, the top row.
    std::reverse(stations.begin(), stations.end());
    QTableWidget *table = this->table();
    // Repaints are held off while every row is rewritten, then resumed once at the end.
    table->setUpdatesEnabled(false);
    tablehelp::clearTable(table);
    table->setRowCount(static_cast<int>(stations.size()));
    for (int row = 0; row < static_cast<int>(stations.size()); ++row)
        m_writer(row, stations[static_cast<size_t>(row)]);
    table->setUpdatesEnabled(true);
}

void StationTable::update(const OvMic &station)
{
    m_writer(devicepage::rowForId(m_ctrl, station.id), station);
}

void StationTable::removeId(int id)
{
    devicepage::removeRowOf(m_ctrl, id);
}

QVector<int> StationTable::selectedIds() const
{
    return removal::selectedIdsLastFirst(m_ctrl);
}

void StationTable::removeSelected(QWidget *parent, const Finder &find, const Remover &remove,
                                  const std::function<void()> &reread)
{
    removal::removeSelectedOffline<OvMic>(
        parent, m_ctrl, find, remove, [this](int id) { removeId(id); }, reread);
}
