/*
 * Shows the microphone groups held by the list manager in one table, newest of the cache on top,
 * and the member microphones of the chosen group in a second table. The manager's list, change and
 * delete signals rebuild, rewrite or drop rows by group id, and a click or keyboard move onto a
 * row refills the members. New, edit and delete each check permission through m_ctrl, run an
 * OvMicGroupEditDialog or a confirmation, and send the group to the manager; any result other than
 * Done brings up two messages. Member names come from the m_mics source, asked afresh on each use.
 */
#include "screens/groups/OvMicGroupInfoForm.h"

#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "protocol/RequestResult.h"
#include "screens/groups/OvMicGroupEditDialog.h"
#include "screens/groups/RingRules.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

OvMicGroupInfoForm::OvMicGroupInfoForm(OvMicGroupListMgr &list, GroupMicSource mics, QWidget *parent)
    : QWidget(parent), m_list(list), m_mics(std::move(mics))
{
    setObjectName(QStringLiteral("OvMicGroupInfoForm"));
    auto *title = new QLabel(tr("Servet Group List"), this);
    title->setObjectName(QStringLiteral("screenTitle"));
    auto *add = new QPushButton(tr("New"), this);
    add->setObjectName(QStringLiteral("addBtn"));
    auto *edit = new QPushButton(tr("Edit"), this);
    edit->setObjectName(QStringLiteral("editBtn"));
    auto *remove = new QPushButton(tr("Delete"), this);
    remove->setObjectName(QStringLiteral("deleteBtn"));

    m_groups = new QTableWidget(this);
    m_groups->setObjectName(QStringLiteral("groupTable"));
    tablehelp::setupTable(m_groups);
    m_groups->setColumnCount(ColumnCount);
    m_groups->setHorizontalHeaderLabels({tr("Name"), tr("ID"), tr("Rule"), tr("Ring Time")});
    m_groups->setColumnWidth(NameColumn, 240);
    m_groups->setColumnWidth(RuleColumn, 160);
    m_members = new QTableWidget(this);
    m_members->setObjectName(QStringLiteral("memberTable"));
    tablehelp::setupTable(m_members);
    m_members->setColumnCount(1);
    m_members->setHorizontalHeaderLabels({tr("Server Mic")});
    // m_ctrl works on the group table: later code asks it for permission and maps between rows and
    // group ids.
    m_ctrl = std::make_unique<OvTerBaseCtr>(m_groups);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto *tables = new QHBoxLayout;
    tables->addWidget(m_groups, 3);
    tables->addWidget(m_members, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(title);
    layout->addLayout(buttons);
    layout->addLayout(tables, 1);
    TableComfort::attach(m_groups, this, {NameColumn, IdColumn})->setKeyButtons(remove, edit);
    // The members of the selected entry can be many: they have a filter of
    // their own; the status line keeps counting the main list.
    TableComfort::attach(m_members, this, {}, false)->setSecondary();

    connect(&m_list, &OvMicGroupListMgr::gotGroupList, this, &OvMicGroupInfoForm::slot_showMicGroupList);
    connect(&m_list, &OvMicGroupListMgr::groupChanged, this, &OvMicGroupInfoForm::slot_updateMicGroupRow);
    connect(&m_list, &OvMicGroupListMgr::groupDeleted, this, &OvMicGroupInfoForm::slot_delMicGroupRow);
    connect(add, &QPushButton::clicked, this, &OvMicGroupInfoForm::slot_add_clicked);
    connect(edit, &QPushButton::clicked, this, &OvMicGroupInfoForm::slot_edit_clicked);
    connect(remove, &QPushButton::clicked, this, &OvMicGroupInfoForm::slot_delete_clicked);
    connect(m_groups, &QTableWidget::itemDoubleClicked, this, &OvMicGroupInfoForm::slot_edit_clicked);
    connect(m_groups, &QTableWidget::itemClicked, this, &OvMicGroupInfoForm::widget_item_clicked);
    // The arrow keys move the current row without a click: the members
    // follow it all the same.
    connect(m_groups, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        // The focus test limits this path to moves made while the group table has focus; a row
        // change caused while it lacks focus leaves the member table alone, and clicks reach the
        // members through itemClicked instead.
        if (row >= 0 && row != previousRow && m_groups->hasFocus())
            widget_item_clicked(m_groups->item(row, NameColumn));
    });
    // Fills the table from whatever the manager already holds, before any new list arrives.
    slot_showMicGroupList();
}

OvMicGroupInfoForm::~OvMicGroupInfoForm() = default;

void OvMicGroupInfoForm::writeRow(int row, const MicGroup &group)
{
    // Every cell carries the group id along with its text; an unknown ring rule shows as its
    // number through ringrules::name.
    tablehelp::setCell(m_groups, QString::fromUtf8(group.name), row, NameColumn, group.id);
    tablehelp::setCell(m_groups, QString::number(group.id), row, IdColumn, group.id);
    tablehelp::setCell(m_groups, ringrules::name(group.ringRule), row, RuleColumn, group.id);
    tablehelp::setCell(m_groups, QStringLiteral("%1 s").arg(group.ringTime), row, RingTimeColumn, group.id);
}

void OvMicGroupInfoForm::slot_showMicGroupList()
{
    // Each group goes in on top of the ones before it: the cache reversed.
    const std::vector<MicGroup> groups = m_list.groupList();
    m_groups->setUpdatesEnabled(false);
    m_groups->clearContents();
    m_groups->setRowCount(static_cast<int>(groups.size()));
    // Rows are filled from the bottom: with three cached groups, the first goes to row 2 and the
    // last to row 0.
    int row = static_cast<int>(groups.size());
    for (const MicGroup &g : groups)
        writeRow(--row, g);
    m_groups->setUpdatesEnabled(true);
    // The rows are all new, so the previous group's members are cleared.
    tablehelp::clearTable(m_members);
}

void OvMicGroupInfoForm::slot_updateMicGroupRow(int id)
{
    MicGroup group;
    // A change for an id the cache does not hold is dropped.
    if (!m_list.findGroup(id, group))
        return;
    const int row = m_ctrl->rows().findRow(id);
    // A group not yet in the table is new: it goes on row 0, in keeping with the newest-on-top
    // order.
    if (row < 0) {
        m_groups->insertRow(0);
        writeRow(0, group);
        return;
    }
    writeRow(row, group);
    // Only the shown group's members are redrawn.
    if (row == m_groups->currentRow())
        showMembers(id);
}

void OvMicGroupInfoForm::slot_delMicGroupRow(int id)
{
    const int row = m_ctrl->rows().findRow(id);
    if (row < 0)
        return;
    // Read before the removal, which shifts the current row.
    const bool current = row == m_groups->currentRow();
    m_groups->removeRow(row);
    if (current)
        tablehelp::clearTable(m_members);
}

void OvMicGroupInfoForm::widget_item_clicked(QTableWidgetItem *item)
{
    // The id is read from the Name cell of the clicked item's row, whichever column was clicked.
    if (item)
        showMembers(tablehelp::idAt(m_groups, item->row(), NameColumn));
}

void OvMicGroupInfoForm::showMembers(int groupId)
{
    // Cleared first, so an id no longer in the cache leaves the member table empty.
    tablehelp::clearTable(m_members);
    MicGroup group;
    if (!m_list.findGroup(groupId, group))
        return;
    // The known microphones among the members, in ring order.
    const std::vector<OvBaseTerminal> mics = m_mics ? m_mics() : std::vector<OvBaseTerminal>();
    // emplace keeps the first terminal of a duplicated id; the pointers stay valid while the local
    // mics vector lives.
    std::unordered_map<int, const OvBaseTerminal *> byId;
    for (const OvBaseTerminal &m : mics)
        byId.emplace(m.id, &m);
    for (const int id : group.members) {
        const auto found = byId.find(id);
        // A member id with no known microphone, or an empty m_mics source, adds no row.
        if (found == byId.end())
            continue;
        const int row = m_members->rowCount();
        m_members->insertRow(row);
        tablehelp::setCell(m_members, found->second->name, row, 0, id);
    }
}

void OvMicGroupInfoForm::failed(const QString &actionMessage)
{
    // Two message boxes in turn: the general error, then which action failed.
    showMessageDialog(tr("Tips"), tr("Setting Error!"), BaseMessageDialog::ConfirmOnly, this);
    showMessageDialog(tr("Tips"), actionMessage, BaseMessageDialog::ConfirmOnly, this);
}

void OvMicGroupInfoForm::slot_add_clicked()
{
    if (!m_ctrl->checkPermission())
        return;
    MicGroup group;
    // A default group with isNew true; the dialog then starts the ring time at 60 s.
    OvMicGroupEditDialog dialog(group, true, m_mics ? m_mics() : std::vector<OvBaseTerminal>(), this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    group = dialog.group();
    // 1 to 10 above the largest known id.
    const int draw = QRandomGenerator::global()->bounded(11);
    // bounded(11) draws 0 to 10 and 0 becomes 1, so a step of 1 has two draws out of eleven: with
    // a largest id of 40, draws 0 and 1 both give 41, and a draw of 7 gives 47.
    group.id = m_list.maxGroupId() + (draw == 0 ? 1 : draw);
    if (m_list.send(group, EditAction::Add) != Done)
        failed(tr("Add Error!"));
}

void OvMicGroupInfoForm::slot_edit_clicked()
{
    const int row = m_groups->currentRow();
    if (row < 0 || !m_ctrl->checkPermission())
        return;
    MicGroup group;
    // A row whose group left the cache meanwhile opens no dialog.
    if (!m_list.findGroup(m_ctrl->rows().idAtRow(row), group))
        return;
    OvMicGroupEditDialog dialog(group, false, m_mics ? m_mics() : std::vector<OvBaseTerminal>(), this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    // The dialog's group keeps the id it was built with, so Mod names the same group.
    if (m_list.send(dialog.group(), EditAction::Mod) != Done)
        failed(tr("Edit Error!"));
}

void OvMicGroupInfoForm::slot_delete_clicked()
{
    const QVector<int> rows = tablehelp::selectedVisibleRows(m_groups);
    if (rows.isEmpty() || !m_ctrl->checkPermission())
        return;
    if (askBeforeDestroying(tr("Tips"), tr("Delete current record?"), this) != QDialog::Accepted)
        return;
    // The ids are read first: every request pumps events, and a list or a
    // removal arriving meanwhile renumbers the rows.
    QList<int> ids;
    // The ids are gathered from the last selected row up, and the requests go out in that order.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        ids.append(m_ctrl->rows().idAtRow(*it));
    for (const int id : ids) {
        MicGroup group;
        // A group already gone from the cache, for instance through an earlier request's events,
        // is skipped.
        if (!m_list.findGroup(id, group))
            continue;
        if (m_list.send(group, EditAction::Del) != Done)
            failed(tr("Delete Error!"));
    }
}
