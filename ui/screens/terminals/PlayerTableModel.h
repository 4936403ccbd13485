#pragma once

#include "screens/terminals/PlayerColumns.h"
#include "screens/terminals/PlayerRow.h"

#include <QAbstractTableModel>

#include <vector>

class OvTerTableWidgetStr;

// The rows of the player table for a QTableView: one compact PlayerRow per
// terminal, the cells' texts, colours and ids made when the view asks.
// Each cell answers as a table item of the page always did: its text (display
// and edit role), the record id in the user role of the type, name and id
// cells, the on/off value in the power cell's, 0 in the others', and a
// foreground colour in the computed cells only.
class PlayerTableModel : public QAbstractTableModel, public PlayerColumns
{
    Q_OBJECT
public:
    // `onOff` gives the power column's texts and outlives the model.
    explicit PlayerTableModel(const OvTerTableWidgetStr &onOff, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Replaces every row in one reset; the old rows are freed after the
    // view has let go of them.
    void setRows(std::vector<PlayerRow> &&rows);
    // Only for 0 <= row < rowCount().
    const PlayerRow &row(int row) const { return m_rows[static_cast<size_t>(row)]; }
    void setRow(int row, PlayerRow &&value);
    void setName(int row, const QByteArray &name);
    void setVolume(int row, int volume);
    void removeRowAt(int row);

private:
    QString text(const PlayerRow &r, int column) const;
    void cellChanged(int row, int column);

    const OvTerTableWidgetStr &m_onOff;
    std::vector<PlayerRow> m_rows;
};
