#pragma once

#include "framework/OvTermTbCtrl.h"
#include "screens/terminals/PlayerColumns.h"
#include "screens/terminals/PlayerRow.h"

#include <QHash>

#include <vector>

class OvTerminal;
class PlayerTableModel;
class QTableView;

// The table control of the player page: a view over its own model
// (PlayerTableModel, filled in one reset), the rows written from records,
// and an id -> row index so that a change finds its row without walking the
// table. The permission check and on/off texts come from the framework's
// terminal table control; the view is not a QTableWidget, so the base holds
// no table.
class OvPlayerTableCtrl : public OvTermTbCtrl, public PlayerColumns
{
public:
    explicit OvPlayerTableCtrl(QTableView *view);

    QTableView *view() const { return m_view; }
    PlayerTableModel &model() const { return *m_model; }

    // Replaces every row with the records, which are in ascending id order.
    void fill(const std::vector<OvTerminal> &records);
    void fill(std::vector<PlayerRow> &&rows);
    // Rewrites the row of the record's id; false when it has no row.
    bool update(const OvTerminal &terminal);
    // The row showing this id, -1 when none does.
    int rowOf(int id) const;
    // The id shown in a row, -1 for no row.
    int idOfRow(int row) const;
    void removeTableRow(int row);
    void setVolumeCell(int row, int volume);
    void setNameCell(int row, const QByteArray &name);

private:
    void rebuildIndex();

    QTableView *m_view;
    PlayerTableModel *m_model;  // a child of the view
    QHash<int, int> m_rowOfId;
};
