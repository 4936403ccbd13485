#pragma once

#include "framework/OvTermTbCtrl.h"
#include "managers/mic/OvMic.h"

#include <QVector>

#include <functional>
#include <optional>
#include <vector>

class QTableWidget;

// The table both call-station pages show: rows written by the page's own
// writer, each new station going in as the top row, found by the id in
// column 0; and the removal of the selected stations both pages share.
class StationTable
{
public:
    using RowWriter = std::function<void(int row, const OvMic &station)>;
    using Finder = std::function<std::optional<OvMic>(int id)>;
    using Remover = std::function<int(const OvMic &station)>;

    // The table is the one the page binds to ctrl().
    explicit StationTable(RowWriter writer);

    // Every station, each inserted above the previous one.
    void fill(std::vector<OvMic> stations);
    // Rewrites the station's row, or inserts it as the top row.
    void update(const OvMic &station);
    void removeId(int id);
    int rowOf(int id) const { return m_ctrl.rows().findRow(id); }
    // The ids of the selected rows, bottom row first.
    QVector<int> selectedIds() const;

    OvTermTbCtrl &ctrl() { return m_ctrl; }
    QTableWidget *table() const { return m_ctrl.tableWidget(); }

    // Asks "Delete current record?", then removes each selected offline
    // station: an online one is told "Terminal can not be removed without
    // offline!", any answer but 0 "Delete Error!", and an accepted removal
    // leaves the table at once. The ids are read before the first request:
    // while a request waits, a list can rebuild the table.
    // reread: the list read again after a removal answered too late.
    void removeSelected(QWidget *parent, const Finder &find, const Remover &remove,
                        const std::function<void()> &reread);

private:
    RowWriter m_writer;
    OvTermTbCtrl m_ctrl;
};
