#include "screens/callstations/OvM48InfoForm.h"

#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "framework/TableHelpers.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "screens/callstations/CallStationCells.h"
#include "screens/callstations/OvM48SettingDialog.h"
#include "screens/callstations/OwnButtonCalls.h"
#include "screens/callstations/StationTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

OvM48InfoForm::OvM48InfoForm(OvM48ListMgr &list, ChoiceSource choices, QWidget *parent)
    : OvM48InfoForm(list, std::move(choices), VolumeRepeat::Timing(), parent)
{
}

OvM48InfoForm::OvM48InfoForm(OvM48ListMgr &list, ChoiceSource choices, VolumeRepeat::Timing timing,
                             QWidget *parent)
    : QWidget(parent), m_list(list), m_choices(std::move(choices))
{
    setObjectName(QStringLiteral("OvM48InfoForm"));
    auto *title = new QLabel(tr("Emergency Phone"), this);
    title->setObjectName(QStringLiteral("screenTitle"));
    auto *table = new QTableWidget(this);
    table->setObjectName(QStringLiteral("fM48TableWidget"));
    m_table = std::make_unique<StationTable>(table, [this](int row, const OvMic &m) { writeRow(row, m); });
    tablehelp::setupTable(table);
    table->setColumnCount(ColumnCount);
    table->setHorizontalHeaderLabels({tr("Name"), tr("Code"), tr("Status"), QStringLiteral("广播音量"), tr("IP"),
                                      tr("Move Mode"), tr("Color"), tr("Text Content")});
    table->verticalHeader()->hide();
    table->setColumnWidth(NameColumn, 160);
    table->setColumnWidth(StatusColumn, 180);
    table->setColumnWidth(IpColumn, 130);

    m_edit = new QPushButton(tr("Attribute"), this);
    m_edit->setObjectName(QStringLiteral("fAttributeBtn"));
    auto *remove = new QPushButton(QStringLiteral("删除"), this);
    remove->setObjectName(QStringLiteral("fDeleteBtn"));
    auto *dec = new QPushButton(QStringLiteral("-"), this);
    dec->setObjectName(QStringLiteral("fDecVolumnBtn"));
    auto *inc = new QPushButton(QStringLiteral("+"), this);
    inc->setObjectName(QStringLiteral("fAddVolumnBtn"));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("fVolumeSlider"));
    m_slider->setRange(0, 100);
    m_slider->setValue(75);
    m_slider->setMinimumWidth(160);
    m_value = new QLabel(QString::number(m_slider->value()), this);
    m_value->setObjectName(QStringLiteral("fVolumeValue"));
    m_value->setMinimumWidth(24);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_edit);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(new QLabel(QStringLiteral("外接喇叭音量："), this));
    buttons->addWidget(dec);
    buttons->addWidget(m_slider);
    buttons->addWidget(inc);
    buttons->addWidget(m_value);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(title);
    layout->addLayout(buttons);
    layout->addWidget(table, 1);

    m_volume = new VolumeRepeat(m_slider, timing, this);
    connect(&m_list, &OvM48ListMgr::gotM48List, this, &OvM48InfoForm::slot_showM48List);
    connect(&m_list, &OvM48ListMgr::m48Changed, this, &OvM48InfoForm::slot_updateM48Row);
    connect(&m_list, &OvM48ListMgr::m48Deleted, this, &OvM48InfoForm::slot_delM48Row);
    connect(m_edit, &QPushButton::clicked, this, &OvM48InfoForm::slot_edit_clicked);
    connect(table, &QTableWidget::itemDoubleClicked, this, &OvM48InfoForm::widget_item_double_clicked);
    connect(table, &QTableWidget::itemClicked, this, &OvM48InfoForm::widget_item_clicked);
    connect(remove, &QPushButton::clicked, this, &OvM48InfoForm::slot_delete_clicked);
    connect(inc, &QPushButton::pressed, this, &OvM48InfoForm::addVolumnPressed);
    connect(inc, &QPushButton::released, this, &OvM48InfoForm::addVolumnReleased);
    connect(dec, &QPushButton::pressed, this, &OvM48InfoForm::decVolumnPressed);
    connect(dec, &QPushButton::released, this, &OvM48InfoForm::decVolumnReleased);
    connect(m_slider, &QSlider::valueChanged, this, &OvM48InfoForm::slot_sliderChanged);
    connect(m_volume, &VolumeRepeat::apply, this, &OvM48InfoForm::applyVolume);
    slot_showM48List();
}

OvM48InfoForm::~OvM48InfoForm() = default;

QTableWidget *OvM48InfoForm::table() const
{
    return m_table->table();
}

int OvM48InfoForm::rowOf(int id) const
{
    return m_table->rowOf(id);
}

void OvM48InfoForm::tip(const QString &text)
{
    showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
}

void OvM48InfoForm::writeRow(int row, const OvMic &station)
{
    QTableWidget *t = table();
    tablehelp::setCell(t, station.name, row, NameColumn, station.id);
    tablehelp::setCell(t, QString::number(station.id), row, CodeColumn, 0);
    tablehelp::setCell(t, callstationcells::statusText(station.status), row, StatusColumn, 0);
    if (callstationcells::statusIsAlarm(station.status))
        t->item(row, StatusColumn)->setForeground(callstationcells::kRed);
    tablehelp::setCell(t, QString::number(station.broVol), row, VolumeColumn, station.broVol);
    tablehelp::setCell(t, station.ip, row, IpColumn, 0);
    tablehelp::setCell(t, callstationcells::moveModeText(station.switchMode), row, MoveModeColumn, 0);
    tablehelp::setCell(t, callstationcells::colourText(station.ledColor), row, ColourColumn, 0);
    tablehelp::setCell(t, station.ledTxt, row, TextColumn, 0);
}

void OvM48InfoForm::slot_showM48List()
{
    std::vector<OvMic> stations;
    {
        auto locked = m_list.lockList();
        if (locked.exists())
            stations = locked.records();
    }
    m_table->fill(std::move(stations));
}

void OvM48InfoForm::slot_updateM48Row(int id)
{
    if (const std::optional<OvMic> station = m_list.findCopy(id))
        m_table->update(*station);
}

void OvM48InfoForm::slot_delM48Row(int id)
{
    m_table->removeId(id);
}

void OvM48InfoForm::widget_item_double_clicked(QTableWidgetItem *)
{
    slot_edit_clicked();
}

void OvM48InfoForm::widget_item_clicked(QTableWidgetItem *item)
{
    m_edit->setEnabled(m_table->ctrl().rows().currentId() >= 0);
    if (!item)
        return;
    if (const QTableWidgetItem *volume = table()->item(item->row(), VolumeColumn))
        m_slider->setValue(volume->data(tablehelp::kIdRole).toInt());
}

void OvM48InfoForm::slot_edit_clicked()
{
    const int id = m_table->ctrl().rows().currentId();
    if (id < 0 || !m_table->ctrl().checkPermission())
        return;
    const std::optional<OvMic> station = m_list.findCopy(id);
    if (!station)
        return;
    OvM48SettingDialog dialog(*station, m_choices(), fetchOwnButtonCalls(m_list, id), this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    // Each step only when the one before was taken; the row follows
    // m48Changed, which comes only when the server agreed.
    if (m_list.saveSettings(dialog.settingsRecord()) != 0) {
        tip(tr("Setting Error!"));
        return;
    }
    if (dialog.buttonCall() && m_list.commitButtonCall(id, *dialog.buttonCall()) != 0) {
        tip(tr("Button Call Config Setting Error!"));
        return;
    }
    if (dialog.ledChanged() && m_list.setLed(dialog.ledRecord()) != 0)
        tip(tr("Led Config Setting Error!"));
}

void OvM48InfoForm::slot_delete_clicked()
{
    // The list manager leaves its cache to the server's DELETE message; the
    // row goes at once on the server's yes.
    m_table->removeSelected(
        this, [this](int id) { return m_list.findCopy(id); },
        [this](const OvMic &m) { return m_list.removeStation(m); });
}

void OvM48InfoForm::addVolumnPressed()
{
    m_volume->pressed(+1);
}

void OvM48InfoForm::decVolumnPressed()
{
    m_volume->pressed(-1);
}

void OvM48InfoForm::addVolumnReleased()
{
    m_volume->released();
}

void OvM48InfoForm::decVolumnReleased()
{
    m_volume->released();
}

void OvM48InfoForm::doChangeVol()
{
    m_volume->applyNow();
}

void OvM48InfoForm::slot_sliderChanged(int volumn)
{
    // Shown while it moves; sent only on release (VolumeRepeat).
    m_value->setNum(volumn);
}

void OvM48InfoForm::applyVolume(int volume)
{
    const QVector<int> ids = m_table->selectedIds();
    if (ids.isEmpty() || !m_table->ctrl().checkPermission())
        return;
    for (const int id : ids) {
        std::optional<OvMic> station = m_list.findCopy(id);
        if (!station)
            continue;
        station->broVol = volume;
        if (m_list.setNameAndVolume(*station) != 0) {
            tip(tr("Setting Error!"));
            continue;
        }
        const int row = rowOf(id);
        if (row >= 0)
            tablehelp::setCell(table(), QString::number(volume), row, VolumeColumn, volume);
        m_slider->setValue(volume);
    }
}
