/*
 * Shows the fire-alarm interfaces from OvFAlarmListMgr in a four-column table driven by the
 * manager's signals. gotFAlarmList rebuilds all rows, fAlarmChanged rewrites one, and m37Deleted
 * drops one. The constructor only asks for the list, so the table stays empty until the first
 * gotFAlarmList arrives. Editing goes through OvFAlarmSettingDialog on a copy and ends in a fresh
 * fetch; deletion goes through the shared offline-removal routine.
 */
#include "screens/firealarm/OvFAlarmInfoForm.h"

#include "framework/DevicePage.h"
#include "framework/ModalRunner.h"
#include "framework/OfflineRemoval.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "screens/firealarm/FAlarmCells.h"
#include "screens/firealarm/OvFAlarmSettingDialog.h"

#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

OvFAlarmInfoForm::OvFAlarmInfoForm(OvFAlarmListMgr &list, const OvSsTaskDataMgr &tasks, QWidget *parent)
    : QWidget(parent), m_list(list), m_tasks(tasks)
{
    setObjectName(QStringLiteral("OvFAlarmInfoForm"));
    auto *configure = new QPushButton(QStringLiteral("配置"), this);
    configure->setObjectName(QStringLiteral("fEditBtn"));
    auto *remove = new QPushButton(tr("Delete"), this);
    remove->setObjectName(QStringLiteral("fDeleteBtn"));
    m_table =
        devicepage::build(this, QStringLiteral("消防联动"), {tr("Name"), tr("Code"), tr("Status"), tr("IP")},
                          {configure, remove}, m_ctrl);
    TableComfort::attach(m_table, this, {NameColumn, CodeColumn, IpColumn})->setKeyButtons(remove, configure);

    connect(&m_list, &OvFAlarmListMgr::gotFAlarmList, this, &OvFAlarmInfoForm::slot_showFAlarmList);
    connect(&m_list, &OvFAlarmListMgr::fAlarmChanged, this, &OvFAlarmInfoForm::slot_updateFAlarmRow);
    connect(&m_list, &OvFAlarmListMgr::m37Deleted, this, &OvFAlarmInfoForm::slot_delFAlarmRow);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &OvFAlarmInfoForm::slot_editClicked);
    connect(configure, &QPushButton::clicked, this, &OvFAlarmInfoForm::slot_editClicked);
    connect(remove, &QPushButton::clicked, this, &OvFAlarmInfoForm::slot_delMicClicked);
    // The table is filled when the list arrives.
    m_list.fetchList();
}

OvFAlarmInfoForm::~OvFAlarmInfoForm() = default;

int OvFAlarmInfoForm::rowOf(int id) const
{
    return m_ctrl.rows().findRow(id);
}

void OvFAlarmInfoForm::writeRow(int row, const OvFAlarm &alarm)
{
    // The id is stored with the name cell in column 0, where the lookups by id find it; the code
    // column shows the same id as text.
    tablehelp::setCell(m_table, alarm.name, row, NameColumn, alarm.id);
    tablehelp::setCell(m_table, QString::number(alarm.id), row, CodeColumn, 0);
    const falarmcells::State state = falarmcells::stateOf(alarm);
    tablehelp::setCell(m_table, state.text, row, StatusColumn, 0);
    // The colour is set after setCell, because the item must exist first; only a fire alarm is
    // red.
    m_table->item(row, StatusColumn)->setForeground(state.colour);
    tablehelp::setCell(m_table, alarm.ip, row, IpColumn, 0);
}

void OvFAlarmInfoForm::slot_showFAlarmList()
{
    std::vector<OvFAlarm> alarms;
    {
        const OvFAlarmListMgr::Cache::LockedList locked = m_list.lockList();
        // With no list cached, alarms stays empty and the table is cleared to zero rows.
        if (locked.exists())
            alarms = locked.records();
    }
    // Each interface goes in as the new top row, so the cache's descending
    // order shows as ascending ids.
    std::reverse(alarms.begin(), alarms.end());
    tablehelp::clearTable(m_table);
    m_table->setRowCount(static_cast<int>(alarms.size()));
    for (int row = 0; row < static_cast<int>(alarms.size()); ++row)
        writeRow(row, alarms[static_cast<size_t>(row)]);
    // Names are up to 32 characters; the columns follow them.
    m_table->resizeColumnsToContents();
}

void OvFAlarmInfoForm::slot_delFAlarmRow(int id)
{
    devicepage::removeRowOf(m_ctrl, id);
}

void OvFAlarmInfoForm::slot_updateFAlarmRow(int id)
{
    devicepage::updateRow<OvFAlarm>(m_ctrl, id, m_list.findCopy(id),
                                    [this](int row, const OvFAlarm &alarm) { writeRow(row, alarm); });
    m_table->resizeColumnToContents(NameColumn);
}

void OvFAlarmInfoForm::slot_editClicked()
{
    const int id = m_ctrl.rows().currentId();
    // A negative id means no row is current; a refused permission ends the edit before the dialog
    // opens.
    if (id < 0 || !m_ctrl.checkPermission())
        return;
    // The dialog works on this copy; the cache is never changed by it directly.
    OvFAlarm copy;
    if (!m_list.copyById(id, copy))
        return;
    OvFAlarmSettingDialog dialog(copy, m_list, m_tasks, this);
    // changed() covers channel edits and clears that were sent before the dialog closed without
    // "确定", for example by the title bar.
    const int answer = modal::run(dialog);
    // Channel bindings reach the cache only through the server's rows.
    if (answer == QDialog::Accepted || dialog.changed())
        m_list.fetchList();
}

void OvFAlarmInfoForm::slot_delMicClicked()
{
    // This uses the same routine as the other device pages: find copies by id, removeDevice sends
    // the request, slot_delFAlarmRow drops the row of an accepted removal, and fetchList rereads
    // after a late answer.
    removal::removeSelectedOffline<OvFAlarm>(
        this, m_ctrl, [this](int id) { return m_list.findCopy(id); },
        [this](const OvFAlarm &alarm) { return m_list.removeDevice(alarm); },
        [this](int id) { slot_delFAlarmRow(id); }, [this] { m_list.fetchList(); });
}
