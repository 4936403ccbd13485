/*
 * Shows the capture holder's boxes in a six-column table and keeps it current from the holder's
 * view events. A full list redraws every row through showCaps; an update or a deletion touches one
 * row found by id. All rows are written by writeRow, so the column layout lives in one place.
 * Attributes edits a main unit through OvSetCapDialog and saves through the holder. Delete goes
 * through the shared offline-removal routine, which calls delCap for each accepted removal and
 * fetchAgain when an answer came too late.
 */
#include "screens/capture/OvCapInfoForm.h"

#include "framework/BaseMessageDialog.h"
#include "framework/ChosenRowButtons.h"
#include "framework/DevicePage.h"
#include "framework/ModalRunner.h"
#include "framework/OfflineRemoval.h"
#include "framework/RequestFailureText.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "managers/common/TerminalUnits.h"
#include "screens/capture/CaptureCells.h"
#include "screens/capture/OvSetCapDialog.h"
#include "view/CaptureHolder.h"
#include "view/ViewBinder.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

OvCapInfoForm::OvCapInfoForm(CaptureHolder &holder, QWidget *parent) : QWidget(parent), m_holder(holder)
{
    setObjectName(QStringLiteral("OvCapInfoForm"));
    m_attributes = new QPushButton(tr("Attributes"), this);
    m_attributes->setObjectName(QStringLiteral("fEditBtn"));
    // Stays disabled until capTableSelected finds a chosen main-unit row.
    m_attributes->setEnabled(false);
    auto *remove = new QPushButton(tr("Delete"), this);
    remove->setObjectName(QStringLiteral("fDeleteBtn"));
    m_table =
        devicepage::build(this, tr("CaptureList"),
                          {tr("ID"), tr("Name"), tr("CapVol"), tr("Samplerate"), tr("Status"), tr("IP")},
                          {m_attributes, remove}, m_ctrl);
    TableComfort::attach(m_table, this, {IdColumn, NameColumn, IpColumn})
        ->setKeyButtons(remove, m_attributes);

    // The binder ties events to slots by their SLOT signatures, a string match made at run time,
    // so these slot names and argument types must stay exactly as written.
    const ViewBinder binder(&m_holder);
    binder.bindView(ViewBinder::HaveTerminals, this, SLOT(showCaps()));
    binder.bindView(ViewBinder::DelTerminal, this, SLOT(delCap(int)));
    binder.bindView(ViewBinder::UpdateTerminal, this, SLOT(updateCap(int)));
    // The attributes are a main unit's only: applied after the page's
    // buttons follow the chosen row.
    if (auto *chosen = m_table->findChild<ChosenRowButtons *>())
        connect(chosen, &ChosenRowButtons::updated, this, &OvCapInfoForm::capTableSelected);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &OvCapInfoForm::slot_setNameClicked);
    connect(m_attributes, &QPushButton::clicked, this, &OvCapInfoForm::slot_setNameClicked);
    connect(remove, &QPushButton::clicked, this, &OvCapInfoForm::delClicked);
    // The holder's callbacks are bound at start-up; the list may already be
    // there (another page asked for it) or not yet.
    if (!m_holder.hasList())
        m_holder.fetchAgain();
    showCaps();
}

OvCapInfoForm::~OvCapInfoForm() = default;

void OvCapInfoForm::tip(const QString &text)
{
    showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
}

int OvCapInfoForm::rowOf(int id) const
{
    return m_ctrl.rows().findRow(id);
}

void OvCapInfoForm::writeRow(int row, const OvCap &cap)
{
    // The record id is stored with the cell in the id column, where the lookups by id find it;
    // every other cell stores 0.
    tablehelp::setCell(m_table, QString::number(cap.id), row, IdColumn, cap.id);
    tablehelp::setCell(m_table, cap.name, row, NameColumn, 0);
    tablehelp::setCell(m_table, QString::number(cap.capVol), row, CapVolColumn, 0);
    tablehelp::setCell(m_table, capturecells::sampleRateName(cap.capSamplerate), row, SamplerateColumn, 0);
    tablehelp::setCell(m_table, capturecells::statusText(cap.status), row, StatusColumn, 0);
    tablehelp::setCell(m_table, cap.ip, row, IpColumn, 0);
}

void OvCapInfoForm::showCaps()
{
    std::vector<OvCap> boxes;
    {
        // The records are copied under the lock, and the lock is dropped at the end of the block,
        // so the table is built without holding it; with no list yet, the table is left as it is.
        const CaptureHolder::LockedList locked = m_holder.lockList();
        if (!locked.exists())
            return;
        boxes = locked.records();
    }
    // Each box goes in as the new top row, so the holder's descending order
    // shows as ascending ids.
    std::reverse(boxes.begin(), boxes.end());
    tablehelp::clearTable(m_table);
    m_table->setRowCount(static_cast<int>(boxes.size()));
    for (int row = 0; row < static_cast<int>(boxes.size()); ++row)
        writeRow(row, boxes[static_cast<size_t>(row)]);
    // Names are up to 32 characters; the columns follow them.
    m_table->resizeColumnsToContents();
    // Attributes is judged again against the rebuilt table.
    capTableSelected();
}

void OvCapInfoForm::delCap(int id)
{
    devicepage::removeRowOf(m_ctrl, id);
}

void OvCapInfoForm::updateCap(int id)
{
    // The row is written from the holder's current copy of the record, not from anything the event
    // carries.
    devicepage::updateRow<OvCap>(m_ctrl, id, m_holder.findCopy(id),
                                 [this](int row, const OvCap &cap) { writeRow(row, cap); });
    // A rename can widen or narrow the name column, so only that column is refitted.
    m_table->resizeColumnToContents(NameColumn);
}

void OvCapInfoForm::capTableSelected()
{
    const int id = m_ctrl.rows().currentId();
    // A current row can outlive a cleared selection, so the selection model is checked as well as
    // the current id.
    const bool chosen = m_table->selectionModel() && m_table->selectionModel()->hasSelection();
    m_attributes->setEnabled(chosen && id >= 0 && terminalunits::isMainUnit(id));
}

void OvCapInfoForm::slot_setNameClicked()
{
    const int id = m_ctrl.rows().currentId();
    // A negative id means no row is current; a refused permission ends the edit before any dialog
    // opens.
    if (id < 0 || !m_ctrl.checkPermission())
        return;
    // The dialog edits this copy; the holder changes only through saveSettings.
    std::optional<OvCap> cap = m_holder.findCopy(id);
    if (!cap)
        return;
    OvSetCapDialog dialog(*cap, this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    // The holder takes the new values only when the server agreed; the row
    // is then rewritten from it.
    if (requestfailure::reportEdit(m_holder.saveSettings(*cap), tr("Setting Error!"), this,
                                   [this] { m_holder.fetchAgain(); })
        != 0)
        return;
    // The row is rewritten from the holder, not from the dialog's copy, so it shows what the
    // holder kept.
    updateCap(id);
}

void OvCapInfoForm::delClicked()
{
    // The lambdas adapt the holder to the shared routine: find gives a copy by id, remove sends
    // the request and returns its answer (0 accepted), delCap drops the row, and fetchAgain
    // rereads after a late answer.
    removal::removeSelectedOffline<OvCap>(
        this, m_ctrl, [this](int id) { return m_holder.findCopy(id); },
        [this](const OvCap &cap) { return m_holder.remove(cap); }, [this](int id) { delCap(id); },
        [this] { m_holder.fetchAgain(); });
}
