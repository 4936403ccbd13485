/*
 * Shows the list manager's TTS boxes in a four-column table and sends edit and delete requests
 * back through the manager. The table comes from devicepage::build together with m_ctrl, which
 * finds rows by record id and reports the current id. The manager's signals make the table
 * changes: gotTTsList rebuilds the whole table, TTsChanged rewrites one row and TTsDeleted drops
 * one. The buttons and the double-click only send requests.
 */
#include "screens/tts/OvTtsInfoForm.h"

#include "framework/BaseMessageDialog.h"
#include "framework/BaseSetNameDialog.h"
#include "framework/DevicePage.h"
#include "framework/ModalRunner.h"
#include "framework/OfflineRemoval.h"
#include "framework/RequestFailureText.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "managers/tts/OvTtsListMgr.h"
#include "screens/tts/TtsCells.h"

#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

OvTtsInfoForm::OvTtsInfoForm(OvTtsListMgr &list, QWidget *parent) : QWidget(parent), m_list(list)
{
    setObjectName(QStringLiteral("OvTtsInfoForm"));
    m_edit = new QPushButton(tr("Edit"), this);
    m_edit->setObjectName(QStringLiteral("fEditBtn"));
    // Edit stays disabled until a row with a record id is selected.
    m_edit->setEnabled(false);
    auto *remove = new QPushButton(tr("Delete"), this);
    remove->setObjectName(QStringLiteral("fDeleteBtn"));
    m_table = devicepage::build(this, tr("TTS List"), {tr("ID"), tr("Name"), tr("Status"), tr("IP")},
                                {m_edit, remove}, m_ctrl);
    TableComfort::attach(m_table, this, {IdColumn, NameColumn, IpColumn})->setKeyButtons(remove, m_edit);

    connect(&m_list, &OvTtsListMgr::gotTTsList, this, &OvTtsInfoForm::showTtsList);
    connect(&m_list, &OvTtsListMgr::TTsChanged, this, &OvTtsInfoForm::updateTTs);
    connect(&m_list, &OvTtsListMgr::TTsDeleted, this, &OvTtsInfoForm::slot_delTts);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &OvTtsInfoForm::ttsTableSelected);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &OvTtsInfoForm::slot_editTtsClicked);
    connect(m_edit, &QPushButton::clicked, this, &OvTtsInfoForm::slot_editTtsClicked);
    connect(remove, &QPushButton::clicked, this, &OvTtsInfoForm::delTtsClicked);
    // Fills the table from the list as it is now, without waiting for gotTTsList.
    showTtsList();
}

OvTtsInfoForm::~OvTtsInfoForm() = default;

void OvTtsInfoForm::tip(const QString &text)
{
    showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
}

int OvTtsInfoForm::rowOf(int id) const
{
    return m_ctrl.rows().findRow(id);
}

void OvTtsInfoForm::writeRow(int row, const OvTts &tts)
{
    // Only the ID cell carries the record id as its item id; the other cells carry 0.
    tablehelp::setCell(m_table, QString::number(tts.id), row, IdColumn, tts.id);
    tablehelp::setCell(m_table, tts.name, row, NameColumn, 0);
    tablehelp::setCell(m_table, ttscells::statusText(tts.status), row, StatusColumn, 0);
    tablehelp::setCell(m_table, tts.ip, row, IpColumn, 0);
}

void OvTtsInfoForm::showTtsList()
{
    // Each box goes in as the new top row, so the table shows the list
    // reversed.
    std::vector<OvTts> boxes = m_list.copyList();
    std::reverse(boxes.begin(), boxes.end());
    tablehelp::clearTable(m_table);
    // For a list A, B, C, rows 0 to 2 are filled with C, B, A.
    m_table->setRowCount(static_cast<int>(boxes.size()));
    for (int row = 0; row < static_cast<int>(boxes.size()); ++row)
        writeRow(row, boxes[static_cast<size_t>(row)]);
}

void OvTtsInfoForm::slot_delTts(int id)
{
    devicepage::removeRowOf(m_ctrl, id);
}

void OvTtsInfoForm::updateTTs(int id)
{
    // Uses the copy found when the signal arrives and the same writeRow as a full rebuild, so an
    // updated row matches a rebuilt one.
    devicepage::updateRow<OvTts>(m_ctrl, id, m_list.findCopy(id),
                                 [this](int row, const OvTts &tts) { writeRow(row, tts); });
}

void OvTtsInfoForm::ttsTableSelected()
{
    if (m_ctrl.rows().currentId() >= 0)
        m_edit->setEnabled(true);
}

void OvTtsInfoForm::slot_editTtsClicked()
{
    const int id = m_ctrl.rows().currentId();
    // A negative id means no row is current, and permission is checked before the dialog opens, so
    // a refused user never sees it.
    if (id < 0 || !m_ctrl.checkPermission())
        return;
    // Works on a copy: the list and the row stay as they are until the server's answer arrives.
    std::optional<OvTts> tts = m_list.findCopy(id);
    if (!tts)
        return;
    BaseSetNameDialog dialog(this);
    dialog.setName(tts->name);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    // Only the copy is renamed; the rename request below sends it.
    tts->name = dialog.name();
    // The row follows TTsChanged, which comes only when the server agreed;
    // a refusal keeps the old name and is told with the server's reason, a
    // late answer reads the list again (the server may have renamed it).
    requestfailure::reportEdit(m_list.rename(*tts), tr("Setting Error!"), this,
                               [this] { m_list.fetchList(); });
}

// The per-id callback does nothing, because the row waits for TTsDeleted; the last callback reads
// the list again from the manager.
void OvTtsInfoForm::delTtsClicked()
{
    // The row goes with TTsDeleted, which the list manager sends when the
    // server agreed.
    removal::removeSelectedOffline<OvTts>(
        this, m_ctrl, [this](int id) { return m_list.findCopy(id); },
        [this](const OvTts &tts) { return m_list.remove(tts); }, [](int) {}, [this] { m_list.fetchList(); });
}
