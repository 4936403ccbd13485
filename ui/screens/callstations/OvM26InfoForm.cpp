#include "screens/callstations/OvM26InfoForm.h"

#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "framework/TableHelpers.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "screens/callstations/CallStationCells.h"
#include "screens/callstations/OvM26SettingDialog.h"
#include "screens/callstations/OwnButtonCalls.h"
#include "screens/callstations/StationTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

OvM26InfoForm::OvM26InfoForm(OvM26ListMgr &list, ChoiceSource choices, QWidget *parent)
    : QWidget(parent), m_list(list), m_choices(std::move(choices))
{
    setObjectName(QStringLiteral("OvM26InfoForm"));
    auto *title = new QLabel(tr("Call Mic"), this);
    title->setObjectName(QStringLiteral("screenTitle"));
    auto *table = new QTableWidget(this);
    table->setObjectName(QStringLiteral("fM26TableWidget"));
    m_table = std::make_unique<StationTable>(table, [this](int row, const OvMic &m) { writeRow(row, m); });
    tablehelp::setupTable(table);
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels(
        {tr("Name"), tr("Code"), tr("Is AEC"), tr("Is PPT"), tr("Status"), tr("IP")});
    table->verticalHeader()->hide();
    // Wide enough for "Sound Source Broadcast" and "EmergencyBroadcast".
    table->setColumnWidth(NameColumn, 200);
    table->setColumnWidth(StatusColumn, 200);

    m_edit = new QPushButton(tr("Attribute"), this);
    m_edit->setObjectName(QStringLiteral("fAttributeBtn"));
    auto *remove = new QPushButton(QStringLiteral("删除"), this);
    remove->setObjectName(QStringLiteral("fDeleteBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(title);
    layout->addLayout(buttons);
    layout->addWidget(table, 1);

    connect(&m_list, &OvM26ListMgr::gotM26List, this, &OvM26InfoForm::slot_showM26List);
    connect(&m_list, &OvM26ListMgr::m26Changed, this, &OvM26InfoForm::slot_updateM26Row);
    connect(&m_list, &OvM26ListMgr::m26Deleted, this, &OvM26InfoForm::slot_delM26Row);
    connect(m_edit, &QPushButton::clicked, this, &OvM26InfoForm::slot_edit_clicked);
    connect(table, &QTableWidget::itemDoubleClicked, this, &OvM26InfoForm::widget_item_double_clicked);
    connect(table, &QTableWidget::itemClicked, this, &OvM26InfoForm::widget_item_clicked);
    connect(remove, &QPushButton::clicked, this, &OvM26InfoForm::slot_delete_clicked);
    slot_showM26List();
}

OvM26InfoForm::~OvM26InfoForm() = default;

QTableWidget *OvM26InfoForm::table() const
{
    return m_table->table();
}

int OvM26InfoForm::rowOf(int id) const
{
    return m_table->rowOf(id);
}

void OvM26InfoForm::tip(const QString &text)
{
    showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
}

void OvM26InfoForm::writeRow(int row, const OvMic &station)
{
    QTableWidget *t = table();
    tablehelp::setCell(t, station.name, row, NameColumn, station.id);
    tablehelp::setCell(t, QString::number(station.id), row, CodeColumn, 0);
    tablehelp::setCell(t, callstationcells::yesNo(station.aec), row, AecColumn, 0);
    tablehelp::setCell(t, callstationcells::yesNo(station.ppt), row, PptColumn, 0);
    tablehelp::setCell(t, callstationcells::statusText(station.status), row, StatusColumn, 0);
    if (callstationcells::statusIsAlarm(station.status))
        t->item(row, StatusColumn)->setForeground(callstationcells::kRed);
    tablehelp::setCell(t, station.ip, row, IpColumn, 0);
}

void OvM26InfoForm::slot_showM26List()
{
    // A copy, so the receive thread never waits on the cache while the
    // table is built.
    std::vector<OvMic> stations;
    {
        auto locked = m_list.lockList();
        if (locked.exists())
            stations = locked.records();
    }
    m_table->fill(std::move(stations));
}

void OvM26InfoForm::slot_updateM26Row(int id)
{
    if (const std::optional<OvMic> station = m_list.findCopy(id))
        m_table->update(*station);
}

void OvM26InfoForm::slot_delM26Row(int id)
{
    m_table->removeId(id);
}

void OvM26InfoForm::widget_item_double_clicked(QTableWidgetItem *)
{
    slot_edit_clicked();
}

void OvM26InfoForm::widget_item_clicked(QTableWidgetItem *)
{
    m_edit->setEnabled(m_table->ctrl().rows().currentId() >= 0);
}

void OvM26InfoForm::slot_edit_clicked()
{
    const int id = m_table->ctrl().rows().currentId();
    if (id < 0 || !m_table->ctrl().checkPermission())
        return;
    const std::optional<OvMic> station = m_list.findCopy(id);
    if (!station)
        return;
    OvM26SettingDialog dialog(*station, m_choices(), fetchOwnButtonCalls(m_list, id), this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    // The row follows m26Changed, which comes only when the server agreed.
    if (m_list.saveSettings(dialog.station()) != 0) {
        tip(tr("Setting Error!"));
        return;
    }
    if (dialog.buttonCalls() && m_list.commitButtonCalls(id, *dialog.buttonCalls()) != 0)
        tip(tr("Button Call Config Setting Error!"));
}

void OvM26InfoForm::slot_delete_clicked()
{
    m_table->removeSelected(
        this, [this](int id) { return m_list.findCopy(id); },
        [this](const OvMic &m) { return m_list.removeStation(m); });
}
