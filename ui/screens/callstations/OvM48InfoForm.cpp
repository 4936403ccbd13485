/*
 * Shows the M48 stations of an OvM48ListMgr in a table and edits them through OvM48SettingDialog
 * and a loudspeaker volume control. The list manager's gotM48List, m48Changed and m48Deleted
 * signals refill, rewrite or drop rows, and writeRow is where a station becomes cells. Editing
 * takes the station and its own button calls from stationToEdit, then sends the dialog's records
 * in a fixed order, stopping at the first refusal. The slider and its plus and minus buttons feed
 * VolumeRepeat, whose apply signal writes the volume to every selected station.
 */
#include "screens/callstations/OvM48InfoForm.h"

#include "framework/ChosenRowButtons.h"

#include "framework/ModalRunner.h"
#include "framework/RequestFailureText.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "screens/callstations/CallStationCells.h"
#include "screens/callstations/OvM48SettingDialog.h"
#include "screens/callstations/OwnButtonCalls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>

// Uses a default VolumeRepeat::Timing; the second constructor lets a caller pass its own.
OvM48InfoForm::OvM48InfoForm(OvM48ListMgr &list, ChoiceSource choices, QWidget *parent)
    : OvM48InfoForm(list, std::move(choices), VolumeRepeat::Timing(), parent)
{ }

OvM48InfoForm::OvM48InfoForm(OvM48ListMgr &list, ChoiceSource choices, VolumeRepeat::Timing timing,
                             QWidget *parent)
    : CallStationPage(tr("Emergency Phone"),
                      {tr("Name"), tr("Code"), tr("Status"), QStringLiteral("广播音量"), tr("IP"),
                       tr("Move Mode"), tr("Color"), tr("Text Content")},
                      std::move(choices), parent),
      m_list(list)
{
    setObjectName(QStringLiteral("OvM48InfoForm"));
    table()->setObjectName(QStringLiteral("fM48TableWidget"));
    // Column indexes here and in writeRow come from the Column enum, whose order must match the
    // header list given to the base class.
    TableComfort::attach(table(), this, {NameColumn, CodeColumn, IpColumn})
        ->setKeyButtons(removeButton(), editButton());
    table()->setColumnWidth(NameColumn, 160);
    table()->setColumnWidth(StatusColumn, 180);
    table()->setColumnWidth(IpColumn, 130);

    auto *dec = new QPushButton(QStringLiteral("-"), this);
    dec->setObjectName(QStringLiteral("fDecVolumnBtn"));
    auto *inc = new QPushButton(QStringLiteral("+"), this);
    inc->setObjectName(QStringLiteral("fAddVolumnBtn"));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("fVolumeSlider"));
    m_slider->setRange(0, 100);
    // Set before m_value exists, so the label starts with the same number, 75.
    m_slider->setValue(75);
    m_slider->setMinimumWidth(160);
    m_value = new QLabel(QString::number(m_slider->value()), this);
    m_value->setObjectName(QStringLiteral("fVolumeValue"));
    m_value->setMinimumWidth(24);
    buttonRow()->addWidget(new QLabel(QStringLiteral("外接喇叭音量："), this));
    buttonRow()->addWidget(dec);
    buttonRow()->addWidget(m_slider);
    buttonRow()->addWidget(inc);
    buttonRow()->addWidget(m_value);

    m_volume = new VolumeRepeat(m_slider, timing, this);
    // The loudspeaker volume is the chosen station's.
    new ChosenRowButtons(table(), {dec, inc, m_slider});
    connect(&m_list, &OvM48ListMgr::gotM48List, this, &OvM48InfoForm::slot_showM48List);
    connect(&m_list, &OvM48ListMgr::m48Changed, this, &OvM48InfoForm::slot_updateM48Row);
    connect(&m_list, &OvM48ListMgr::m48Deleted, this, &OvM48InfoForm::slot_delM48Row);
    connect(editButton(), &QPushButton::clicked, this, &OvM48InfoForm::slot_edit_clicked);
    connect(table(), &QTableWidget::itemDoubleClicked, this, &OvM48InfoForm::widget_item_double_clicked);
    connect(table(), &QTableWidget::itemClicked, this, &OvM48InfoForm::widget_item_clicked);
    connect(removeButton(), &QPushButton::clicked, this, &OvM48InfoForm::slot_delete_clicked);
    connect(inc, &QPushButton::pressed, this, &OvM48InfoForm::addVolumnPressed);
    connect(inc, &QPushButton::released, this, &OvM48InfoForm::addVolumnReleased);
    connect(dec, &QPushButton::pressed, this, &OvM48InfoForm::decVolumnPressed);
    connect(dec, &QPushButton::released, this, &OvM48InfoForm::decVolumnReleased);
    connect(m_slider, &QSlider::valueChanged, this, &OvM48InfoForm::slot_sliderChanged);
    connect(m_volume, &VolumeRepeat::apply, this, &OvM48InfoForm::applyVolume);
    // Fills the table at once from the list as it stands, without waiting for gotM48List.
    slot_showM48List();
}

OvM48InfoForm::~OvM48InfoForm() = default;

void OvM48InfoForm::writeRow(int row, const OvMic &station)
{
    QTableWidget *t = table();
    // The name cell carries the station id and the volume cell its broVol; the other cells carry
    // 0. widget_item_clicked reads the volume cell's data back into the slider.
    tablehelp::setCell(t, station.name, row, NameColumn, station.id);
    tablehelp::setCell(t, QString::number(station.id), row, CodeColumn, 0);
    writeStatusCell(row, StatusColumn, station.status);
    tablehelp::setCell(t, QString::number(station.broVol), row, VolumeColumn, station.broVol);
    tablehelp::setCell(t, station.ip, row, IpColumn, 0);
    tablehelp::setCell(t, callstationcells::moveModeText(station.switchMode), row, MoveModeColumn, 0);
    tablehelp::setCell(t, callstationcells::colourText(station.ledColor), row, ColourColumn, 0);
    tablehelp::setCell(t, station.ledTxt, row, TextColumn, 0);
}

void OvM48InfoForm::slot_showM48List()
{
    fillFrom(m_list);
}

void OvM48InfoForm::slot_updateM48Row(int id)
{
    updateFrom(m_list, id);
}

void OvM48InfoForm::slot_delM48Row(int id)
{
    // Removes the row by id through the page's station table; nothing is sent.
    stations().removeId(id);
}

void OvM48InfoForm::widget_item_double_clicked(QTableWidgetItem *)
{
    slot_edit_clicked();
}

void OvM48InfoForm::widget_item_clicked(QTableWidgetItem *item)
{
    // Enabled only while the current row has an id of 0 or more.
    editButton()->setEnabled(stations().ctrl().rows().currentId() >= 0);
    if (!item)
        return;
    // Moves the slider to the clicked row's stored volume, so a following plus or minus starts
    // from that station's value.
    if (const QTableWidgetItem *volume = table()->item(item->row(), VolumeColumn))
        m_slider->setValue(volume->data(tablehelp::kIdRole).toInt());
}

void OvM48InfoForm::slot_edit_clicked()
{
    auto edit = stationToEdit(m_list);
    if (!edit)
        return;
    // Kept for commitButtonCall below.
    const int id = edit->first.id;
    OvM48SettingDialog dialog(edit->first, choices(), std::move(edit->second.calls), this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    // Each step only when the one before was taken; the row follows
    // m48Changed, which comes only when the server agreed. A refusal names
    // the server's reason; a late answer reads the list again and is told
    // as outcome unknown.
    const auto reread = [this] { m_list.fetchList(); };
    if (requestfailure::reportEdit(m_list.saveSettings(dialog.settingsRecord()), tr("Setting Error!"), this,
                                   reread)
        != 0)
        return;
    // Sent only when the dialog's call box was ticked; otherwise the button binding stays as the
    // server has it.
    if (dialog.buttonCall()
        && requestfailure::reportEdit(m_list.commitButtonCall(id, *dialog.buttonCall()),
                                      tr("Button Call Config Setting Error!"), this, reread)
            != 0)
        return;
    // The LED record goes out only when text, display time, move mode or colour differs from the
    // opened station.
    if (dialog.ledChanged())
        requestfailure::reportEdit(m_list.setLed(dialog.ledRecord()), tr("Led Config Setting Error!"), this,
                                   reread);
}

void OvM48InfoForm::slot_delete_clicked()
{
    // The list manager leaves its cache to the server's DELETE message; the
    // row goes at once on the server's yes.
    removeSelectedFrom(m_list);
}

void OvM48InfoForm::addVolumnPressed()
{
    // +1 and -1 give VolumeRepeat the direction; the released slots end the press.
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
    // Works on every selected station, not only the current one; with nothing selected or no
    // permission nothing is sent.
    const QVector<int> ids = stations().selectedIds();
    if (ids.isEmpty() || !stations().ctrl().checkPermission())
        return;
    for (const int id : ids) {
        // A station no longer in the list is skipped.
        std::optional<OvMic> station = m_list.findCopy(id);
        if (!station)
            continue;
        // Only broVol changes; name and the other volumes go out as the cached copy holds them.
        station->broVol = volume;
        // A refused station is reported, keeps its old cell, and the loop goes on to the next id.
        if (requestfailure::reportEdit(m_list.setNameAndVolume(*station), tr("Setting Error!"), this,
                                       [this] { m_list.fetchList(); })
            != 0)
            continue;
        const int row = rowOf(id);
        if (row >= 0)
            tablehelp::setCell(table(), QString::number(volume), row, VolumeColumn, volume);
        // Keeps the slider on the value just written; when that differs from its current value,
        // the label follows through slot_sliderChanged.
        m_slider->setValue(volume);
    }
}
