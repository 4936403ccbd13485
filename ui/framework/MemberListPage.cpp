/*
 * Builds a page with the entry table on the left and the member table on the right, taking three
 * and two parts of the width. It keeps both tables in step with a MemberListFamily that the
 * family's page installs through setFamily. showList, updateRow and deleteRow rewrite the entry
 * table from the family's cache, and they clear or refresh the member table when the current entry
 * is touched. New, Edit and Delete check the permission through m_ctrl, leave the dialog and the
 * request to the family, and pass the result to report. Every one of these uses m_family, so
 * setFamily must run before the list is shown or a button is pressed.
 */
#include "framework/MemberListPage.h"

#include "framework/ChosenRowButtons.h"

#include "framework/BaseMessageDialog.h"
#include "framework/RequestFailureText.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

MemberListPage::MemberListPage(const Look &look, QWidget *parent) : QWidget(parent)
{
    setObjectName(look.pageName);
    auto *title = new QLabel(look.title, this);
    title->setObjectName(QStringLiteral("screenTitle"));
    auto *add = new QPushButton(tr("New"), this);
    add->setObjectName(QStringLiteral("addBtn"));
    auto *edit = new QPushButton(tr("Edit"), this);
    edit->setObjectName(QStringLiteral("editBtn"));
    auto *remove = new QPushButton(tr("Delete"), this);
    remove->setObjectName(QStringLiteral("deleteBtn"));

    m_entries = new QTableWidget(this);
    m_entries->setObjectName(look.tableName);
    tablehelp::setupTable(m_entries);
    // Name and ID come first so that their positions match NameColumn (0) and IdColumn (1); the
    // family's own columns start at 2.
    const QStringList headers = QStringList{tr("Name"), tr("ID")} + look.familyHeaders;
    m_entries->setColumnCount(headers.size());
    m_entries->setHorizontalHeaderLabels(headers);
    // Each pair is a column and a width, so {2, 120} makes the third column 120 pixels wide.
    for (const auto &width : look.columnWidths)
        m_entries->setColumnWidth(width.first, width.second);
    m_members = new QTableWidget(this);
    m_members->setObjectName(QStringLiteral("memberTable"));
    tablehelp::setupTable(m_members);
    m_members->setColumnCount(1);
    m_members->setHorizontalHeaderLabels({look.memberHeader});
    // The row lookups (findRow, idAtRow) and the permission check used by the slots come from this
    // controller over the entry table.
    m_ctrl = std::make_unique<OvTerBaseCtr>(m_entries);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto *tables = new QHBoxLayout;
    tables->addWidget(m_entries, 3);
    tables->addWidget(m_members, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(title);
    layout->addLayout(buttons);
    layout->addLayout(tables, 1);
    // The entry table gets the filter over its name and id columns.
    TableComfort::attach(m_entries, this, {NameColumn, IdColumn})->setKeyButtons(remove, edit);
    // Editing and deleting act on the chosen entry.
    new ChosenRowButtons(m_entries, {edit, remove});
    // The members of the selected entry can be many: they have a filter of
    // their own; the status line keeps counting the main list.
    TableComfort::attach(m_members, this, {}, false)->setSecondary();

    connect(add, &QPushButton::clicked, this, &MemberListPage::slot_add_clicked);
    connect(edit, &QPushButton::clicked, this, &MemberListPage::slot_edit_clicked);
    connect(remove, &QPushButton::clicked, this, &MemberListPage::slot_delete_clicked);
    connect(m_entries, &QTableWidget::itemDoubleClicked, this, &MemberListPage::slot_edit_clicked);
    connect(m_entries, &QTableWidget::itemClicked, this, &MemberListPage::widget_item_clicked);
    // The arrow keys move the current row without a click: the members
    // follow it all the same.
    connect(m_entries, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // row is -1 when the table has no current row, and a move inside the same row needs no
        // reload of the members.
        if (row >= 0 && row != previousRow && m_entries->hasFocus())
            widget_item_clicked(m_entries->item(row, NameColumn));
    });
}

MemberListPage::~MemberListPage() = default;

void MemberListPage::setFamily(std::unique_ptr<MemberListFamily> family)
{
    m_family = std::move(family);
}

void MemberListPage::showList()
{
    // Painting is off while the family writes every row. clearContents keeps the row count, and
    // writeAll sets it itself.
    m_entries->setUpdatesEnabled(false);
    m_entries->clearContents();
    m_family->writeAll(m_entries);
    m_entries->setUpdatesEnabled(true);
    tablehelp::clearTable(m_members);
}

void MemberListPage::updateRow(int id)
{
    // findRow gives -1 for an id that is not in the table. writeRow then puts the entry in a new
    // row on top, and the member check below does not run.
    const int row = m_ctrl->rows().findRow(id);
    // When the id is not cached, writeRow returns false and nothing in either table changes.
    if (!m_family->writeRow(m_entries, row, id))
        return;
    if (row >= 0 && row == m_entries->currentRow())
        showMembers(id);
}

void MemberListPage::deleteRow(int id)
{
    const int row = m_ctrl->rows().findRow(id);
    if (row < 0)
        return;
    // This is taken before removeRow, because the removal shifts the rows below it and moves the
    // current row.
    const bool current = row == m_entries->currentRow();
    m_entries->removeRow(row);
    if (current)
        tablehelp::clearTable(m_members);
}

void MemberListPage::widget_item_clicked(QTableWidgetItem *item)
{
    // The id is read from the item data of the name cell in the clicked row, not from the text of
    // the id column.
    if (item)
        showMembers(tablehelp::idAt(m_entries, item->row(), NameColumn));
}

void MemberListPage::showMembers(int id)
{
    // writeMembers expects an empty table, so the rows of the previous entry go first.
    tablehelp::clearTable(m_members);
    m_family->writeMembers(m_members, id);
}

void MemberListPage::report(const std::optional<int> &result, const QString &actionError)
{
    // No reread here: after a late answer the family's list manager has
    // already read the list again, and its signals rewrite the table.
    if (result)
        requestfailure::reportEdit(*result, actionError, this, {});
}

void MemberListPage::slot_add_clicked()
{
    // The permission is checked before the dialog opens, so a refused operator never fills it in.
    if (!m_ctrl->checkPermission())
        return;
    report(m_family->add(this), tr("Add Error!"));
}

void MemberListPage::slot_edit_clicked()
{
    // currentRow is -1 when no row is current; Edit then does nothing.
    const int row = m_entries->currentRow();
    if (row < 0 || !m_ctrl->checkPermission())
        return;
    report(m_family->edit(m_ctrl->rows().idAtRow(row), this), tr("Edit Error!"));
}

void MemberListPage::slot_delete_clicked()
{
    // Nothing is asked when no row is selected.
    const QVector<int> rows = tablehelp::selectedVisibleRows(m_entries);
    if (rows.isEmpty() || !m_ctrl->checkPermission())
        return;
    if (askBeforeDestroying(tr("Tips"), tr("Delete current record?"), this) != QDialog::Accepted)
        return;
    // The ids are read first: every request pumps events, and a list or a
    // removal arriving meanwhile renumbers the rows.
    QList<int> ids;
    // The selected rows are walked from the back, so the id of the last row comes first.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        ids.append(m_ctrl->rows().idAtRow(*it));
    // Each removal is reported on its own, and a refused one does not stop the ones after it.
    for (const int id : ids)
        report(m_family->remove(id), tr("Delete Error!"));
}
