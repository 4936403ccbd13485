/*
 * Turns a QTableWidget into a record picker. bind lays out the columns for the mode and connects
 * either the multi-select slots (when there is a select-all box) or the single-select slot.
 * addRows fills rows whose column-0 item holds the id and whose column-1 item holds the selected
 * flag as 1 or 0. Every click goes through markRow, which keeps the check state, flag and colour
 * in step and sets m_changed. isRowSelected and selectedIds read that flag, not the table's own
 * selection.
 */
#include "framework/OvSelectTableCtrl.h"

#include "framework/TableHelpers.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableWidget>

// The table arrives later through bind; until then addRows and the slots do nothing.
OvSelectTableCtrl::OvSelectTableCtrl(int mode, QObject *parent) : QObject(parent), m_mode(mode) { }

// Mode 4 has the same headers as mode 2; bind hides its column 1 instead.
QStringList OvSelectTableCtrl::headersForMode(int mode)
{
    switch (mode) {
    case 1:
        return {QStringLiteral("名称"), QStringLiteral("类型")};
    case 2:
    case 4:
        return {QStringLiteral("名称"), QStringLiteral("ID")};
    case 5:
        return {QStringLiteral("名称"), QStringLiteral("ID"), QStringLiteral("IP")};
    default:
        return {QStringLiteral("名称"), QStringLiteral("ID"), QStringLiteral("类型")};
    }
}

// Function-local statics: built on first use and shared by every instance.
const QColor &OvSelectTableCtrl::selectedColour()
{
    static const QColor colour(254, 230, 192);
    return colour;
}

const QColor &OvSelectTableCtrl::unselectedColour()
{
    static const QColor colour(255, 255, 255);
    return colour;
}

// The same header list sizes the table, so mode 5 gives 3 columns and mode 1 gives 2.
int OvSelectTableCtrl::columnCount() const
{
    return headersForMode(m_mode).size();
}

void OvSelectTableCtrl::bind(QTableWidget *table, QCheckBox *selectAll)
{
    m_table = table;
    m_selectAll = selectAll;
    if (!table)
        return;
    table->setWordWrap(true);
    table->setFocusPolicy(Qt::NoFocus);
    table->horizontalHeader()->setHighlightSections(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Emptied first, so binding a table that already has rows starts it afresh under the new
    // headers.
    table->setRowCount(0);
    const QStringList headers = headersForMode(m_mode);
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    // Hiding column 1 in mode 4 leaves its item in place, and the selected flag in its role still
    // works.
    table->setColumnHidden(1, m_mode == 4);
    // The presence of the box decides between many rows and at most one.
    if (selectAll) {
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        connect(table, &QTableWidget::itemClicked, this, &OvSelectTableCtrl::slot_tableItemClicked);
        connect(selectAll, &QCheckBox::stateChanged, this, &OvSelectTableCtrl::slot_checkBoxStateChanged);
    } else {
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        connect(table, &QTableWidget::itemClicked, this, &OvSelectTableCtrl::slot_singleTableItemClicked);
    }
}

void OvSelectTableCtrl::addRow(const QString &name, int id, const QString &type, bool checked)
{
    addRows({Row{name, id, type, checked}});
}

void OvSelectTableCtrl::addRows(const std::vector<Row> &rows)
{
    if (!m_table || rows.empty())
        return;
    // New rows go below the existing ones; the row count is set once for the whole batch.
    const int first = m_table->rowCount();
    m_table->setRowCount(first + static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        const int row = first + static_cast<int>(i);
        const QColor &colour = r.checked ? selectedColour() : unselectedColour();
        const auto cell = [&colour](const QString &text, int value) {
            auto *item = new QTableWidgetItem(text);
            item->setData(tablehelp::kIdRole, value);
            item->setBackground(colour);
            return item;
        };
        QTableWidgetItem *name = cell(r.name, r.id);
        // The helper toggles the box itself; a user-checkable item would toggle twice.
        name->setFlags(name->flags() & ~Qt::ItemIsUserCheckable);
        name->setCheckState(r.checked ? Qt::Checked : Qt::Unchecked);
        // Column 1 keeps the selected flag as its id.
        QTableWidgetItem *second = cell(m_mode == 1 ? r.type : QString::number(r.id), r.checked ? 1 : 0);
        m_table->setItem(row, 0, name);
        m_table->setItem(row, 1, second);
        // Only the three-column modes get a third cell; in mode 5 its text is the IP passed as
        // type.
        if (m_mode != 1 && m_mode != 2 && m_mode != 4)
            m_table->setItem(row, 2, cell(r.type, r.id));
    }
}

void OvSelectTableCtrl::markRow(int row, bool selected)
{
    // Callers have already checked m_table; it is used here without a test.
    if (QTableWidgetItem *name = m_table->item(row, 0))
        name->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    if (QTableWidgetItem *flag = m_table->item(row, 1))
        flag->setData(tablehelp::kIdRole, selected ? 1 : 0);
    const QColor &colour = selected ? selectedColour() : unselectedColour();
    for (int c = 0; c < m_table->columnCount(); ++c) {
        if (QTableWidgetItem *item = m_table->item(row, c))
            item->setBackground(colour);
    }
}

bool OvSelectTableCtrl::isRowSelected(int row) const
{
    return tablehelp::idAt(m_table, row, 1) == 1;
}

// Hidden rows count too: a row selected before a filter hid it is still returned.
QVector<int> OvSelectTableCtrl::selectedIds() const
{
    QVector<int> ids;
    if (!m_table)
        return ids;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (isRowSelected(row))
            ids.push_back(tablehelp::idAt(m_table, row, 0));
    }
    return ids;
}

void OvSelectTableCtrl::slot_tableItemClicked(QTableWidgetItem *item)
{
    if (!item || !m_table)
        return;
    m_changed = true;
    const int row = item->row();
    // A click toggles the row: clicking a selected row deselects it.
    const bool nowSelected = !isRowSelected(row);
    markRow(row, nowSelected);
    if (!nowSelected) {
        // Unchecking the box must not clear the other rows: they were not
        // all selected by it any more.
        m_allSelected = false;
        // The flag is cleared before setChecked, so the stateChanged this emits finds
        // m_allSelected false and leaves the other rows marked.
        if (m_selectAll && m_selectAll->isChecked())
            m_selectAll->setChecked(false);
        // The table's own highlight is dropped; the flag and the colour carry the selection.
        m_table->clearSelection();
    }
}

void OvSelectTableCtrl::slot_checkBoxStateChanged(int state)
{
    if (!m_table)
        return;
    m_changed = true;
    // The box acts on the rows shown: with a filter typed it takes what the
    // operator sees, not the rows the filter hides.
    if (state == Qt::Checked) {
        for (int row = 0; row < m_table->rowCount(); ++row) {
            if (!m_table->isRowHidden(row))
                markRow(row, true);
        }
        m_allSelected = true;
        return;
    }
    // Only an unchecking that follows a select-all clears rows. When a row click unchecked the
    // box, the flag is already false and the remaining rows stay selected.
    if (m_allSelected) {
        for (int row = 0; row < m_table->rowCount(); ++row) {
            if (!m_table->isRowHidden(row))
                markRow(row, false);
        }
        m_table->clearSelection();
    }
    m_allSelected = false;
}

void OvSelectTableCtrl::slot_singleTableItemClicked(QTableWidgetItem *item)
{
    if (!item || !m_table)
        return;
    m_changed = true;
    const int row = item->row();
    if (isRowSelected(row)) {
        markRow(row, false);
        m_table->clearSelection();
        return;
    }
    // Every other flagged row, hidden or not, is cleared first, so at most one row keeps flag 1.
    for (int other = 0; other < m_table->rowCount(); ++other) {
        if (other != row && isRowSelected(other))
            markRow(other, false);
    }
    markRow(row, true);
}
