/*
 * Keeps the player table's model and an id-to-row hash in step. fill replaces every row in one
 * model reset and builds the hash from the new rows, and update rewrites the single row the hash
 * finds for an id. Removing a row rebuilds the whole hash, since every later row moves up by one.
 * The cell setters write through to the model by row and leave the hash alone, as they change no
 * id.
 */
#include "screens/terminals/OvPlayerTableCtrl.h"

#include "framework/TableHelpers.h"
#include "managers/terminals/OvTerminal.h"
#include "screens/terminals/PlayerTableModel.h"

#include <QHeaderView>
#include <QTableView>

OvPlayerTableCtrl::OvPlayerTableCtrl(QTableView *view)
    : m_view(view), m_model(new PlayerTableModel(texts(), view))
{
    view->setModel(m_model);
    tablehelp::setupTable(view);
    view->setSortingEnabled(false);
    view->verticalHeader()->hide();
    // Rows keep the default height: measuring 100,000 rows for word wrap
    // would cost more than the whole fill.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void OvPlayerTableCtrl::fill(const std::vector<OvTerminal> &records)
{
    fill(PlayerRow::of(records));
}

void OvPlayerTableCtrl::fill(std::vector<PlayerRow> &&rows)
{
    QHash<int, int> index;
    index.reserve(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        index.insert(rows[static_cast<size_t>(row)].id,
                     row);  // a duplicate id keeps its last row, as a change rewrites one row
    // The hash is built in a local and swapped in, so the member never holds a half-built index.
    m_rowOfId.swap(index);
    m_model->setRows(std::move(rows));
    // Only the name column is sized to its contents; the other columns keep their widths.
    m_view->resizeColumnToContents(NameColumn);
}

bool OvPlayerTableCtrl::update(const OvTerminal &terminal)
{
    // An id with no row, for example one removed or never filled, gives -1, and the record is
    // dropped with false.
    const int row = rowOf(terminal.id);
    if (row < 0)
        return false;
    m_model->setRow(row, PlayerRow::of(terminal));
    return true;
}

int OvPlayerTableCtrl::rowOf(int id) const
{
    const auto it = m_rowOfId.constFind(id);
    return it == m_rowOfId.constEnd() ? -1 : it.value();
}

int OvPlayerTableCtrl::idOfRow(int row) const
{
    // The bounds check turns a stale or -1 row from the view into -1 before it reaches the model.
    return row >= 0 && row < m_model->rowCount() ? m_model->row(row).id : -1;
}

void OvPlayerTableCtrl::removeTableRow(int row)
{
    m_model->removeRowAt(row);
    // Removing row 2 of 5 moves rows 3 and 4 to 2 and 3, so entries past the removed row are
    // stale; the rebuild walks all rows again, and as in fill a duplicate id ends on its last row.
    rebuildIndex();
}

void OvPlayerTableCtrl::setVolumeCell(int row, int volume)
{
    m_model->setVolume(row, volume);
}

void OvPlayerTableCtrl::setNameCell(int row, const QByteArray &name)
{
    m_model->setName(row, name);
}

void OvPlayerTableCtrl::rebuildIndex()
{
    m_rowOfId.clear();
    for (int row = 0; row < m_model->rowCount(); ++row)
        m_rowOfId.insert(m_model->row(row).id, row);
}
