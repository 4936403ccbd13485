/*
 * Shows the list manager's cached microphones in a four-column table and keeps it current:
 * gotMicList rebuilds the whole table, micChanged rewrites one row and micDeleted drops one.
 * Selecting a row enables the settings button and asks for that microphone's details, whose answer
 * comes back as micChanged. The settings button and a double-click both reach setMicClicked, which
 * reads the books for the selected id before opening the modal settings dialog. The constructor
 * asks for the list last, so the first table arrives through gotMicList.
 */
#include "screens/mic/OvMicInfoForm.h"

#include "framework/BaseMessageDialog.h"
#include "framework/DevicePage.h"
#include "framework/ModalRunner.h"
#include "framework/OfflineRemoval.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "managers/mic/OvMicListMgr.h"
#include "screens/mic/MicCells.h"
#include "screens/mic/MicFetchedBook.h"
#include "screens/mic/OvM35SettingDialog.h"

#include <QPushButton>
#include <QTableWidget>

#include <algorithm>

OvMicInfoForm::OvMicInfoForm(OvMicListMgr &list, MicBookChoiceSource choices, QWidget *parent)
    : QWidget(parent), m_list(list), m_choices(std::move(choices))
{
    setObjectName(QStringLiteral("OvMicInfoForm"));
    m_settings = new QPushButton(QStringLiteral("属性"), this);
    m_settings->setObjectName(QStringLiteral("fSetMicBtn"));
    m_settings->setEnabled(false);
    m_remove = new QPushButton(QStringLiteral("删除"), this);
    m_remove->setObjectName(QStringLiteral("fDelMicBtn"));
    // The controller m_ctrl is bound to the table here; the slots below use it for the selected
    // id, row lookup by id and the permission check.
    m_table = devicepage::build(this, tr("Server Mic"), {tr("Name"), tr("Code"), tr("Status"), tr("IP")},
                                {m_settings, m_remove}, m_ctrl);
    m_table->setObjectName(QStringLiteral("fMicTableWidget"));
    TableComfort::attach(m_table, this, {NameColumn, CodeColumn, IpColumn})
        ->setKeyButtons(m_remove, m_settings);

    connect(&m_list, &OvMicListMgr::gotMicList, this, &OvMicInfoForm::slot_showM35List);
    connect(&m_list, &OvMicListMgr::micChanged, this, &OvMicInfoForm::slot_updateM35Row);
    connect(&m_list, &OvMicListMgr::micDeleted, this, &OvMicInfoForm::slot_delM35Row);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &OvMicInfoForm::micTableSelected);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &OvMicInfoForm::slot_editClicked);
    connect(m_settings, &QPushButton::clicked, this, &OvMicInfoForm::slot_editClicked);
    connect(m_remove, &QPushButton::clicked, this, &OvMicInfoForm::slot_delMicClicked);
    // Requested only after the signals are connected, so the answer cannot arrive before
    // slot_showM35List is listening.
    m_list.fetchList();
}

OvMicInfoForm::~OvMicInfoForm() = default;

int OvMicInfoForm::rowOf(int id) const
{
    return m_ctrl.rows().findRow(id);
}

void OvMicInfoForm::writeRow(int row, const OvMic &mic)
{
    // Only the name cell carries the microphone's id; the other cells carry 0.
    tablehelp::setCell(m_table, mic.name, row, NameColumn, mic.id);
    tablehelp::setCell(m_table, QString::number(mic.id), row, CodeColumn, 0);
    tablehelp::setCell(m_table, miccells::statusText(mic.status), row, StatusColumn, 0);
    tablehelp::setCell(m_table, mic.ip, row, IpColumn, 0);
}

void OvMicInfoForm::slot_showM35List()
{
    // A copy, so the receive thread never waits on the cache while the
    // table is built; the cache is in descending id order.
    std::vector<OvMic> mics;
    {
        OvMicListMgr::LockedList locked = m_list.lockList();
        if (locked.exists())
            mics = locked.records();
    }
    // Turns the cache's descending order into ascending rows: cached ids 9, 5, 2 become rows for
    // 2, 5, 9.
    std::reverse(mics.begin(), mics.end());
    // Painting is held off while every row is cleared and rewritten, so the table repaints once at
    // the end.
    m_table->setUpdatesEnabled(false);
    tablehelp::clearTable(m_table);
    // The row count is set before writing, so writeRow fills rows that already exist.
    m_table->setRowCount(static_cast<int>(mics.size()));
    for (int row = 0; row < static_cast<int>(mics.size()); ++row)
        writeRow(row, mics[static_cast<size_t>(row)]);
    // Status texts are long ("Mic to Broadcast"); Qt measures at most 1000 rows.
    m_table->resizeColumnsToContents();
    m_table->setUpdatesEnabled(true);
}

void OvMicInfoForm::slot_delM35Row(int id)
{
    devicepage::removeRowOf(m_ctrl, id);
}

void OvMicInfoForm::slot_updateM35Row(int id)
{
    // findCopy gives the cached record as an optional copy; updateRow receives it together with
    // writeRow to fill the row.
    devicepage::updateRow<OvMic>(m_ctrl, id, m_list.findCopy(id),
                                 [this](int row, const OvMic &mic) { writeRow(row, mic); });
}

void OvMicInfoForm::micTableSelected()
{
    // A negative id means no row is selected: the button is disabled and nothing is fetched.
    const int id = m_ctrl.rows().currentId();
    m_settings->setEnabled(id >= 0);
    if (id < 0)
        return;
    // The details answer replaces the cached record (micChanged), so the
    // row shows what the microphone itself reported.
    m_list.fetchDetails(id);
}

void OvMicInfoForm::slot_delMicClicked()
{
    // The removal gets four callbacks: a cached copy by id, the removal request, dropping the row
    // by id, and fetching the list again.
    removal::removeSelectedOffline<OvMic>(
        this, m_ctrl, [this](int id) { return m_list.findCopy(id); },
        [this](const OvMic &mic) { return m_list.removeMic(mic); }, [this](int id) { slot_delM35Row(id); },
        [this] { m_list.fetchList(); });
}

void OvMicInfoForm::slot_editClicked()
{
    setMicClicked();
}

void OvMicInfoForm::setMicClicked()
{
    const int id = m_ctrl.rows().currentId();
    // The permission is checked only once a row is selected.
    if (id < 0 || !m_ctrl.checkPermission())
        return;
    const std::optional<OvMic> mic = m_list.findCopy(id);
    // The record can have left the cache between selecting and clicking; nothing opens then.
    if (!mic)
        return;
    // The books are read for this microphone alone. The dialog opens only
    // when some were and none came back as another microphone's; it shows
    // the books that could not be read disabled, with a note.
    const MicFetchedBooks books = MicFetchedBooks::fetch(m_list, id);
    if (!books.opensDialog()) {
        showMessageDialog(tr("Tips"), books.failure(), BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    // Without a choice source the dialog gets default-constructed choices.
    MicBookChoices choices = m_choices ? m_choices() : MicBookChoices();
    {
        OvMicListMgr::LockedList locked = m_list.lockList();
        if (locked.exists())
            choices.m35.assign(locked.records().rbegin(), locked.records().rend());
    }
    OvM35SettingDialog dialog(*mic, books, choices, m_list, this);
    modal::run(dialog);
}
