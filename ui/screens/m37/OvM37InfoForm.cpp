/*
 * Lists the M37 mobile devices held by OvM37ListMgr in a table built by devicepage::build. A
 * hidden first column carries each device id for the row helpers of m_ctrl. The constructor
 * connects the manager's list, change and delete signals before it fetches the list: gotM37List
 * rebuilds every row, m37Changed passes one device's fresh copy to devicepage::updateRow, and
 * m37Deleted drops the row of an id. The delete button runs removal::removeSelectedOffline, which
 * is given the lookup, the removal request, the row drop and a refetch as callbacks.
 */
#include "screens/m37/OvM37InfoForm.h"

#include "framework/DevicePage.h"
#include "framework/OfflineRemoval.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "managers/m37/OvM37ListMgr.h"

#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

OvM37InfoForm::OvM37InfoForm(OvM37ListMgr &list, QWidget *parent) : QWidget(parent), m_list(list)
{
    setObjectName(QStringLiteral("OvM37InfoForm"));
    auto *remove = new QPushButton(tr("Delete"), this);
    remove->setObjectName(QStringLiteral("fDeleteBtn"));
    m_table = devicepage::build(this, QStringLiteral("移动设备"),
                                {tr("Name"), tr("Code"), tr("Status"), tr("IP")}, {remove}, m_ctrl);
    // The hidden column still carries the id in its data, and rowOf finds rows through that id.
    m_table->setColumnHidden(NameColumn, true);
    TableComfort::attach(m_table, this, {CodeColumn, IpColumn})->setKeyButtons(remove, nullptr);

    connect(&m_list, &OvM37ListMgr::gotM37List, this, &OvM37InfoForm::slot_showM37List);
    connect(&m_list, &OvM37ListMgr::m37Changed, this, &OvM37InfoForm::slot_updateM37Row);
    connect(&m_list, &OvM37ListMgr::m37Deleted, this, &OvM37InfoForm::slot_delM37Row);
    connect(remove, &QPushButton::clicked, this, &OvM37InfoForm::slot_delMicClicked);
    // The fetch comes after the connects, so the list it produces reaches slot_showM37List.
    m_list.fetchList();
}

OvM37InfoForm::~OvM37InfoForm() = default;

QString OvM37InfoForm::statusText(int status)
{
    // Any status other than 0 reads as idle; for example, status 2 shows "空闲".
    return status == 0 ? QStringLiteral("断线") : QStringLiteral("空闲");
}

int OvM37InfoForm::rowOf(int id) const
{
    return m_ctrl.rows().findRow(id);
}

void OvM37InfoForm::writeRow(int row, const OvM37 &device)
{
    // Only this cell gets the id as data; the code column shows the same number with 0 as its
    // data.
    tablehelp::setCell(m_table, QString::number(device.id), row, NameColumn, device.id);
    tablehelp::setCell(m_table, QString::number(device.id), row, CodeColumn, 0);
    tablehelp::setCell(m_table, statusText(device.status), row, StatusColumn, 0);
    tablehelp::setCell(m_table, device.ip, row, IpColumn, 0);
}

void OvM37InfoForm::slot_showM37List()
{
    std::vector<OvM37> devices;
    {
        // The records are copied inside this scope, so the list lock is released before any table
        // work. A list that does not exist leaves the table empty.
        OvM37ListMgr::Cache::LockedList locked = m_list.lockList();
        if (locked.exists())
            devices = locked.records();
    }
    // For example, cached ids 9, 5, 2 become rows 2, 5, 9.
    std::reverse(devices.begin(), devices.end());  // the cache is in descending id order
    tablehelp::clearTable(m_table);
    m_table->setRowCount(static_cast<int>(devices.size()));
    for (int row = 0; row < static_cast<int>(devices.size()); ++row)
        writeRow(row, devices[static_cast<size_t>(row)]);
}

void OvM37InfoForm::slot_delM37Row(int id)
{
    devicepage::removeRowOf(m_ctrl, id);
}

void OvM37InfoForm::slot_updateM37Row(int id)
{
    devicepage::updateRow<OvM37>(m_ctrl, id, m_list.findCopy(id),
                                 [this](int row, const OvM37 &device) { writeRow(row, device); });
}

void OvM37InfoForm::slot_delMicClicked()
{
    removal::removeSelectedOffline<OvM37>(
        this, m_ctrl, [this](int id) { return m_list.findCopy(id); },
        [this](const OvM37 &device) { return m_list.removeDevice(device); },
        [this](int id) { slot_delM37Row(id); }, [this] { m_list.fetchList(); });
}
