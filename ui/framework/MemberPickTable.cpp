/*
 * Fills the given QTableWidget with one checkable row per terminal and reads the check marks back.
 * setTerminals keeps the terminals together with a map from id to position, which listed uses.
 * checkedIds and setAllChecked read and set the check state of the name cell in column 0. The
 * layout depends on m_columns: IP sits in column 2, or in column 3 with the type in column 2 for
 * NameIdTypeIp.
 */
#include "framework/MemberPickTable.h"

#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"

#include <QHeaderView>
#include <QTableWidget>

#include <unordered_set>

MemberPickTable::MemberPickTable(QTableWidget *table, Columns columns, QObject *parent)
    : QObject(parent), m_table(table), m_columns(columns)
{
    tablehelp::setupTable(m_table);
    // Rows cannot be selected, so the check box is the only choice the table offers.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->verticalHeader()->setVisible(false);
    m_table->setWordWrap(false);
    QStringList headers{tr("Name"), tr("ID")};
    if (m_columns == NameIdTypeIp)
        headers << tr("Type");
    headers << tr("IP");
    m_table->setColumnCount(headers.size());
    m_table->setHorizontalHeaderLabels(headers);
    // Only the name column gets a fixed width; the other columns keep the widths that setupTable
    // gives them.
    m_table->setColumnWidth(0, 200);
}

int MemberPickTable::ipColumn() const
{
    // NameIdIp gives Name 0, ID 1, IP 2. NameIdTypeIp puts Type in 2 and moves IP to 3.
    return m_columns == NameIdTypeIp ? 3 : 2;
}

void MemberPickTable::attachFilter(QWidget *page)
{
    // The filter searches name, id and IP; the type column is not searched.
    TableComfort::attach(m_table, page, {0, 1, ipColumn()}, false);
}

void MemberPickTable::setTerminals(std::vector<OvBaseTerminal> terminals, const std::vector<int> &members)
{
    m_terminals = std::move(terminals);
    // The map holds positions rather than pointers, so it stays right however the vector is
    // stored. It is rebuilt on every call.
    m_index.clear();
    m_index.reserve(m_terminals.size());
    // A set makes each membership test cheap on large lists; an id repeated in `members` changes
    // nothing.
    const std::unordered_set<int> checked(members.begin(), members.end());
    // Large installations list thousands of terminals: the rows go in with
    // the view's updates off and the row count set once.
    m_table->setUpdatesEnabled(false);
    // clearContents deletes the old items, and the row count is then set to the new list's size in
    // one step.
    m_table->clearContents();
    m_table->setRowCount(static_cast<int>(m_terminals.size()));
    int row = 0;
    for (size_t i = 0; i < m_terminals.size(); ++i, ++row) {
        const OvBaseTerminal &t = m_terminals[i];
        // emplace keeps the first terminal for a repeated id, so listed returns that one, while
        // every repeat still gets its own row.
        m_index.emplace(t.id, i);
        auto *name = new QTableWidgetItem(QString::fromLocal8Bit(t.name));
        // The name cell can be enabled and checked but not selected or edited.
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        name->setCheckState(checked.count(t.id) ? Qt::Checked : Qt::Unchecked);
        name->setData(tablehelp::kIdRole, t.id);
        m_table->setItem(row, 0, name);
        tablehelp::setCell(m_table, QString::number(t.id), row, 1, t.id);
        if (m_columns == NameIdTypeIp)
            tablehelp::setCell(m_table, m_typeText ? m_typeText(t.type) : QString::fromLocal8Bit(t.type), row,
                               2, t.id);
        tablehelp::setCell(m_table, t.ip, row, ipColumn(), t.id);
    }
    m_table->setUpdatesEnabled(true);
}

const OvBaseTerminal *MemberPickTable::listed(int id) const
{
    const auto it = m_index.find(id);
    // The pointer points into m_terminals and is valid only until the next setTerminals.
    return it == m_index.end() ? nullptr : &m_terminals[it->second];
}

std::vector<int> MemberPickTable::checkedIds() const
{
    std::vector<int> ids;
    // Rows hidden by the filter are counted too, since the loop does not look at visibility.
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *name = m_table->item(row, 0);
        // A row without a name item is skipped.
        if (name && name->checkState() == Qt::Checked)
            ids.push_back(name->data(tablehelp::kIdRole).toInt());
    }
    return ids;
}

void MemberPickTable::setAllChecked(bool on)
{
    const Qt::CheckState state = on ? Qt::Checked : Qt::Unchecked;
    m_table->setUpdatesEnabled(false);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        // Hidden rows keep their state, so a filtered select-all does not touch terminals that the
        // operator cannot see.
        if (m_table->isRowHidden(row))
            continue;
        if (QTableWidgetItem *name = m_table->item(row, 0))
            name->setCheckState(state);
    }
    m_table->setUpdatesEnabled(true);
}

int MemberPickTable::rowCount() const
{
    return m_table->rowCount();
}
