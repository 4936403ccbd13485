/*
 * Two tables make up the plan page: the plans on offer and the microphone's chosen plans. Each
 * plan id is stored with its cell through tablehelp::setCell and read back with idAt, so the
 * chosen table holds only a name column and still yields ids. Buttons and double-clicks add
 * offered plans to the end of the chosen list, remove the current chosen row and swap it with a
 * neighbour. Every such edit sets m_changed, which the dialog reads to decide whether to commit.
 * setOffered and setChosen load the content without marking a change.
 */
#include "screens/mic/MicPlanTab.h"

#include "framework/BaseMessageDialog.h"
#include "framework/TableHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The id column is hidden in the constructor. addPlan reads the id from IdColumn and the displayed
// name from NameColumn.
enum OfferedColumn : int { IdColumn, NameColumn };

// Shared setup for both tables. Extended selection lets several offered plans be added in one
// click; the chosen table narrows this to single selection afterwards.
void prepare(QTableWidget *table, const QStringList &headers)
{
    tablehelp::setupTable(table);
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

}  // namespace

MicPlanTab::MicPlanTab(QWidget *parent)
    : QWidget(parent), m_offered(new QTableWidget(this)), m_chosen(new QTableWidget(this))
{
    m_offered->setObjectName(QStringLiteral("offeredPlanTable"));
    m_chosen->setObjectName(QStringLiteral("chosenPlanTable"));
    prepare(m_offered, {QStringLiteral("ID"), QStringLiteral("名称")});
    m_offered->setColumnHidden(IdColumn, true);
    prepare(m_chosen, {QStringLiteral("名称")});
    // Remove and move act on the current row only, so one selected row at a time keeps what is
    // highlighted and what changes the same.
    m_chosen->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *add = new QPushButton(QStringLiteral("添加"), this);
    auto *remove = new QPushButton(QStringLiteral("删除"), this);
    auto *up = new QPushButton(QStringLiteral("上移"), this);
    auto *down = new QPushButton(QStringLiteral("下移"), this);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {add, remove, up, down})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto *offered = new QVBoxLayout;
    offered->addWidget(new QLabel(QStringLiteral("预案列表："), this));
    offered->addWidget(m_offered, 1);
    auto *chosen = new QVBoxLayout;
    chosen->addWidget(new QLabel(QStringLiteral("选择音源"), this));
    chosen->addWidget(m_chosen, 1);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(offered, 1);
    layout->addLayout(buttons);
    layout->addLayout(chosen, 1);

    connect(add, &QPushButton::clicked, this, &MicPlanTab::slot_addAllSelectedPlan);
    // qOverload picks the no-argument overload, because two slots share this name. The
    // double-click connection below picks the (row, column) one.
    connect(remove, &QPushButton::clicked, this, qOverload<>(&MicPlanTab::slot_delSelectedSsTask));
    connect(up, &QPushButton::clicked, this, &MicPlanTab::moveup_broad_file);
    connect(down, &QPushButton::clicked, this, &MicPlanTab::movedown_broad_file);
    connect(m_offered, &QTableWidget::cellDoubleClicked, this, &MicPlanTab::slot_addSsPlan);
    connect(m_chosen, &QTableWidget::cellDoubleClicked, this,
            qOverload<int, int>(&MicPlanTab::slot_delSelectedSsTask));
}

// Replaces all offered rows. Each row stores the plan id on both cells, so either column can
// answer idAt.
void MicPlanTab::setOffered(const std::vector<Plan> &plans)
{
    m_offered->setUpdatesEnabled(false);
    m_offered->setRowCount(static_cast<int>(plans.size()));
    for (int row = 0; row < static_cast<int>(plans.size()); ++row) {
        const Plan &p = plans[static_cast<size_t>(row)];
        tablehelp::setCell(m_offered, QString::number(p.id), row, IdColumn, p.id);
        tablehelp::setCell(m_offered, p.name, row, NameColumn, p.id);
    }
    m_offered->setUpdatesEnabled(true);
}

// Loads the plans as read without setting m_changed, so merely opening the dialog is not an edit.
void MicPlanTab::setChosen(const std::vector<Plan> &plans)
{
    m_chosen->setUpdatesEnabled(false);
    m_chosen->setRowCount(static_cast<int>(plans.size()));
    for (int row = 0; row < static_cast<int>(plans.size()); ++row)
        tablehelp::setCell(m_chosen, plans[static_cast<size_t>(row)].name, row, 0,
                           plans[static_cast<size_t>(row)].id);
    m_chosen->setUpdatesEnabled(true);
}

std::vector<int> MicPlanTab::chosenIds() const
{
    std::vector<int> ids;
    ids.reserve(static_cast<size_t>(m_chosen->rowCount()));
    for (int row = 0; row < m_chosen->rowCount(); ++row)
        ids.push_back(tablehelp::idAt(m_chosen, row, 0));
    return ids;
}

// A negative id from idAt is taken as no plan at that row. Duplicates are refused: with chosen ids
// [5, 9], adding 5 shows "已经选择!" and returns false. A new plan is always appended at the end.
bool MicPlanTab::addPlan(int offeredRow)
{
    const int id = tablehelp::idAt(m_offered, offeredRow, IdColumn);
    if (id < 0)
        return false;
    const std::vector<int> chosen = chosenIds();
    if (std::find(chosen.begin(), chosen.end(), id) != chosen.end()) {
        showMessageDialog(QStringLiteral("提示"), QStringLiteral("已经选择!"), BaseMessageDialog::ConfirmOnly,
                          this);
        return false;
    }
    const int row = m_chosen->rowCount();
    m_chosen->insertRow(row);
    // The offered row's name cell is the one setOffered filled for every row it created.
    tablehelp::setCell(m_chosen, m_offered->item(offeredRow, NameColumn)->text(), row, 0, id);
    m_changed = true;
    return true;
}

void MicPlanTab::slot_addSsPlan(int row, int)
{
    addPlan(row);
}

void MicPlanTab::slot_addAllSelectedPlan()
{
    QVector<int> rows;
    // selectedRows(NameColumn) gives one index per fully selected row, in selection order.
    for (const QModelIndex &index : m_offered->selectionModel()->selectedRows(NameColumn))
        rows.append(index.row());
    // Sorting adds the plans in table order, not in the order they were clicked. Plans already
    // chosen are refused one by one, each with its own message.
    std::sort(rows.begin(), rows.end());
    for (const int row : rows)
        addPlan(row);
}

void MicPlanTab::slot_delSelectedSsTask()
{
    // currentRow() is -1 when no row is current, and the range check in the other overload turns
    // that into a no-op.
    slot_delSelectedSsTask(m_chosen->currentRow(), 0);
}

void MicPlanTab::slot_delSelectedSsTask(int row, int)
{
    // Also guards against double-click rows that are no longer in range.
    if (row < 0 || row >= m_chosen->rowCount())
        return;
    m_chosen->removeRow(row);
    m_changed = true;
}

// Example: current row 2 with step -1 swaps rows 1 and 2. Row 0 with step -1 gives other = -1 and
// does nothing, as does the last row moving down.
void MicPlanTab::moveChosen(int step)
{
    const int row = m_chosen->currentRow();
    const int other = row + step;
    if (row < 0 || other < 0 || other >= m_chosen->rowCount())
        return;
    // swapRows selects its first row: the moved plan stays current.
    tablehelp::swapRows(m_chosen, other, row, 1);
    m_changed = true;
}

void MicPlanTab::moveup_broad_file()
{
    moveChosen(-1);
}

void MicPlanTab::movedown_broad_file()
{
    moveChosen(1);
}
