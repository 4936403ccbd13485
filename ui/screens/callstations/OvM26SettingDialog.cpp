/*
 * Builds the settings dialog of an M26 call station and turns the user's choices into records for
 * the page to send. The constructor lays out the shared name-and-volume group, three ButtonCallRow
 * rows inside a checkable call box, and a pair of backup radios. presetBindings then fills the
 * rows and radios from the fetched bindings. slot_ok_clicked fills m_result and, when the buttons
 * or the backup choice are to change, m_calls. The remaining slots only enable or disable a row's
 * combo boxes as its check boxes change.
 */
#include "screens/callstations/OvM26SettingDialog.h"

#include "framework/BaseMessageDialog.h"
#include "framework/OkCancelRow.h"
#include "managers/callstations/ButtonCallRecords.h"
#include "screens/callstations/ButtonCallRow.h"
#include "screens/callstations/StationBasics.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The start action of each button row, "左键：", "中键：", "右键：" in this order.
const char *const kStartActions[] = {"ButtonPopUp", "AlarmShortPress", "Alarm2ShortPress"};
// A binding with this start action marks backup as on; it has no button row of its own.
const char kBackupStart[] = "BackupShortPress";

}  // namespace

OvM26SettingDialog::OvM26SettingDialog(const OvMic &station, const CalleeChoices &choices,
                                       std::vector<OvMicBtnCall> bindings, QWidget *parent)
    : OvBaseDialog(parent),
      m_station(station),
      m_bindings(std::move(bindings)),
      m_basics(new StationBasics(content())),
      m_callBox(new QGroupBox(QStringLiteral("呼叫配置："), content())),
      m_backupOn(new QRadioButton(QStringLiteral("开启"), content())),
      m_backupOff(new QRadioButton(QStringLiteral("关闭"), content()))
{
    setObjectName(QStringLiteral("OvM26SettingDialog"));
    setWindowTitle(tr("Mic Setting"));
    setTitle(tr("Mic Setting"));
    m_basics->load(m_station);

    m_callBox->setObjectName(QStringLiteral("callBox"));
    m_callBox->setCheckable(true);
    // Unchecked on open, so OK leaves the button calls alone unless the user ticks the box or
    // changes the backup choice.
    m_callBox->setChecked(false);
    auto *grid = new QGridLayout(m_callBox);
    const char *const labels[] = {"左键：", "中键：", "右键："};
    const char *const prefixes[] = {"left", "middle", "right"};
    // Row i edits the binding whose start action is kStartActions[i], so this order must match
    // that array.
    for (int i = 0; i < 3; ++i)
        m_rows[static_cast<size_t>(i)] = new ButtonCallRow(QString::fromUtf8(labels[i]), choices, grid, i,
                                                           QString::fromLatin1(prefixes[i]), m_callBox);
    // The slot names pair Blue with row 0, RedLeft with row 1 and RedRight with row 2; each check
    // box enables only its own combo.
    connect(m_rows[0]->groupBox(), &QCheckBox::stateChanged, this,
            &OvM26SettingDialog::slot_setBlueGroupStateChanged);
    connect(m_rows[0]->micBox(), &QCheckBox::stateChanged, this,
            &OvM26SettingDialog::slot_setBlueMicStateChanged);
    connect(m_rows[1]->groupBox(), &QCheckBox::stateChanged, this,
            &OvM26SettingDialog::slot_setRedLeftGroupStateChanged);
    connect(m_rows[1]->micBox(), &QCheckBox::stateChanged, this,
            &OvM26SettingDialog::slot_setRedLeftMicStateChanged);
    connect(m_rows[2]->groupBox(), &QCheckBox::stateChanged, this,
            &OvM26SettingDialog::slot_setRedRightGroupStateChanged);
    connect(m_rows[2]->micBox(), &QCheckBox::stateChanged, this,
            &OvM26SettingDialog::slot_setRedRightMicStateChanged);

    auto *alarmBox = new QGroupBox(QStringLiteral("报警配置"), content());
    alarmBox->setObjectName(QStringLiteral("alarmBox"));
    m_backupOn->setObjectName(QStringLiteral("backupOn"));
    m_backupOff->setObjectName(QStringLiteral("backupOff"));
    auto *backup = new QButtonGroup(this);
    backup->addButton(m_backupOn);
    backup->addButton(m_backupOff);
    auto *alarmRow = new QHBoxLayout(alarmBox);
    alarmRow->addWidget(m_backupOn);
    alarmRow->addWidget(m_backupOff);
    alarmRow->addStretch(1);

    auto *layout = new QVBoxLayout(content());
    layout->addWidget(m_basics);
    layout->addWidget(m_callBox);
    layout->addWidget(alarmBox);
    layout->addLayout(okCancelRow(this, content(), &OvM26SettingDialog::slot_ok_clicked));

    // Runs last, after the rows and radios it writes into exist.
    presetBindings();
}

OvM26SettingDialog::~OvM26SettingDialog() = default;

void OvM26SettingDialog::presetBindings()
{
    // Reset so the result depends only on m_bindings: any entry with kBackupStart turns it on, and
    // none leaves backup off.
    m_fetchedBackupOn = false;
    for (const OvMicBtnCall &b : m_bindings) {
        for (int i = 0; i < 3; ++i) {
            // Every binding whose start action matches a row is handed to that row's preset;
            // bindings with other start actions touch no row.
            if (b.startCall == kStartActions[i])
                m_rows[static_cast<size_t>(i)]->preset(b);
        }
        if (b.startCall == kBackupStart)
            m_fetchedBackupOn = true;
    }
    (m_fetchedBackupOn ? m_backupOn : m_backupOff)->setChecked(true);
}

void OvM26SettingDialog::slot_ok_clicked()
{
    // An empty name shows a tip and keeps the dialog open with nothing stored.
    if (m_basics->nameEdit()->text().isEmpty()) {
        showMessageDialog(tr("Tips"), tr("The name cannot be empty!"), BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    // Starts from the record as opened, so fields the dialog does not edit are kept, then lays the
    // new name and volumes over it.
    m_result = m_station;
    m_basics->store(m_result);
    // Cleared first; it stays empty when the box is unchecked and backup is unchanged, and the
    // page then commits no button calls.
    m_calls.reset();
    const bool backupOn = m_backupOn->isChecked();
    // Value-initialised, so in the else branch a button with no fetched binding goes out as a
    // default Callee.
    std::array<callstations::Callee, 3> callees{};
    if (m_callBox->isChecked()) {
        for (size_t i = 0; i < 3; ++i)
            callees[i] = m_rows[i]->callee();
        m_calls = callstations::m26CommitRecords(m_station.id, callees, backupOn);
    } else if (backupOn != m_fetchedBackupOn) {
        // The backup choice travels in the same commit as the buttons, so a
        // changed choice alone is sent with the buttons as fetched.
        for (const OvMicBtnCall &b : m_bindings) {
            for (size_t i = 0; i < 3; ++i) {
                if (b.startCall == kStartActions[i])
                    callees[i] = callstations::Callee{b.mic35Id, b.groupId};
            }
        }
        m_calls = callstations::m26CommitRecords(m_station.id, callees, backupOn);
    }
    accept();
}

void OvM26SettingDialog::slot_setBlueGroupStateChanged(int state)
{
    m_rows[0]->groupCombo()->setEnabled(state == Qt::Checked);
}

void OvM26SettingDialog::slot_setBlueMicStateChanged(int state)
{
    m_rows[0]->micCombo()->setEnabled(state == Qt::Checked);
}

void OvM26SettingDialog::slot_setRedLeftGroupStateChanged(int state)
{
    m_rows[1]->groupCombo()->setEnabled(state == Qt::Checked);
}

void OvM26SettingDialog::slot_setRedLeftMicStateChanged(int state)
{
    m_rows[1]->micCombo()->setEnabled(state == Qt::Checked);
}

void OvM26SettingDialog::slot_setRedRightGroupStateChanged(int state)
{
    m_rows[2]->groupCombo()->setEnabled(state == Qt::Checked);
}

void OvM26SettingDialog::slot_setRedRightMicStateChanged(int state)
{
    m_rows[2]->micCombo()->setEnabled(state == Qt::Checked);
}
