/*
 * Shows the M26 call stations from the M26 list manager in a six-column table and lets the
 * operator edit or remove them. The table is filled from a copy of the cache when the page is
 * built and on each gotM26List. A single row is redrawn on m26Changed and dropped on m26Deleted.
 * Editing reads the station and its own button bindings and runs the settings dialog modally. It
 * then saves the settings, and the button calls only if the settings were saved.
 */
#include "screens/callstations/OvM26InfoForm.h"

#include "framework/ModalRunner.h"
#include "framework/RequestFailureText.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "screens/callstations/CallStationCells.h"
#include "screens/callstations/OvM26SettingDialog.h"
#include "screens/callstations/OwnButtonCalls.h"

#include <QPushButton>
#include <QTableWidget>

OvM26InfoForm::OvM26InfoForm(OvM26ListMgr &list, ChoiceSource choices, QWidget *parent)
    : CallStationPage(tr("Call Mic"),
                      {tr("Name"), tr("Code"), tr("Is AEC"), tr("Is PPT"), tr("Status"), tr("IP")},
                      std::move(choices), parent),
      m_list(list)
{
    setObjectName(QStringLiteral("OvM26InfoForm"));
    table()->setObjectName(QStringLiteral("fM26TableWidget"));
    TableComfort::attach(table(), this, {NameColumn, CodeColumn, IpColumn})
        ->setKeyButtons(removeButton(), editButton());
    // Wide enough for "Sound Source Broadcast" and "EmergencyBroadcast".
    table()->setColumnWidth(NameColumn, 200);
    table()->setColumnWidth(StatusColumn, 200);

    connect(&m_list, &OvM26ListMgr::gotM26List, this, &OvM26InfoForm::slot_showM26List);
    connect(&m_list, &OvM26ListMgr::m26Changed, this, &OvM26InfoForm::slot_updateM26Row);
    connect(&m_list, &OvM26ListMgr::m26Deleted, this, &OvM26InfoForm::slot_delM26Row);
    connect(editButton(), &QPushButton::clicked, this, &OvM26InfoForm::slot_edit_clicked);
    connect(table(), &QTableWidget::itemDoubleClicked, this, &OvM26InfoForm::widget_item_double_clicked);
    connect(table(), &QTableWidget::itemClicked, this, &OvM26InfoForm::widget_item_clicked);
    connect(removeButton(), &QPushButton::clicked, this, &OvM26InfoForm::slot_delete_clicked);
    // Fills the table once from what is cached now, since gotM26List may have fired before this
    // page connected to it.
    slot_showM26List();
}

OvM26InfoForm::~OvM26InfoForm() = default;

void OvM26InfoForm::writeRow(int row, const OvMic &station)
{
    QTableWidget *t = table();
    // Only the name cell carries the station id as its data; every other cell carries 0.
    tablehelp::setCell(t, station.name, row, NameColumn, station.id);
    tablehelp::setCell(t, QString::number(station.id), row, CodeColumn, 0);
    tablehelp::setCell(t, callstationcells::yesNo(station.aec), row, AecColumn, 0);
    tablehelp::setCell(t, callstationcells::yesNo(station.ppt), row, PptColumn, 0);
    writeStatusCell(row, StatusColumn, station.status);
    tablehelp::setCell(t, station.ip, row, IpColumn, 0);
}

void OvM26InfoForm::slot_showM26List()
{
    fillFrom(m_list);
}

void OvM26InfoForm::slot_updateM26Row(int id)
{
    updateFrom(m_list, id);
}

void OvM26InfoForm::slot_delM26Row(int id)
{
    stations().removeId(id);
}

void OvM26InfoForm::widget_item_double_clicked(QTableWidgetItem *)
{
    slot_edit_clicked();
}

void OvM26InfoForm::widget_item_clicked(QTableWidgetItem *)
{
    // A click enables Attribute only while the current row has an id.
    editButton()->setEnabled(stations().ctrl().rows().currentId() >= 0);
}

void OvM26InfoForm::slot_edit_clicked()
{
    // Empty when no row is current, permission is refused, the station has left the cache, or its
    // bindings could not be read; only the last case shows a tip.
    auto edit = stationToEdit(m_list);
    if (!edit)
        return;
    // The id is kept apart because the bindings are moved into the dialog on the next line.
    const int id = edit->first.id;
    OvM26SettingDialog dialog(edit->first, choices(), std::move(edit->second.calls), this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    // The row follows m26Changed, which comes only when the server agreed.
    // A refusal names the server's reason; a late answer reads the list
    // again and is told as outcome unknown; either ends the edit there.
    const auto reread = [this] { m_list.fetchList(); };
    // A non-zero report means the settings did not go through, so the button calls are not sent
    // either.
    if (requestfailure::reportEdit(m_list.saveSettings(dialog.station()), tr("Setting Error!"), this, reread)
        != 0)
        return;
    // The button calls go in a second request under the id kept above, and their failure gets its
    // own title.
    if (dialog.buttonCalls())
        requestfailure::reportEdit(m_list.commitButtonCalls(id, *dialog.buttonCalls()),
                                   tr("Button Call Config Setting Error!"), this, reread);
}

void OvM26InfoForm::slot_delete_clicked()
{
    // Removal goes through the manager, and the helper's last callback fetches the list again.
    removeSelectedFrom(m_list);
}
