/*
 * Edits one fire-alarm interface. Its name and trigger type are saved together on "确定", while each
 * channel is configured or cleared at once by a request of its own. The channel table is parsed
 * once from the record's broadcast text; after that, each successful request rewrites only its own
 * row. Every request's answer passes through told, which reports failures and, on a timeout,
 * rereads the list and closes the dialog. changed() tells the page whether anything reached the
 * server, whether or not "确定" closed the dialog.
 */
#include "screens/firealarm/OvFAlarmSettingDialog.h"

#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "framework/RequestFailureText.h"
#include "framework/TableHelpers.h"
#include "managers/firealarm/FAlarmChannels.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "protocol/RequestResult.h"
#include "screens/firealarm/FAlarmCells.h"
#include "screens/firealarm/OvFAlarmChannelDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Only tasks of this category may be bound to a channel.
constexpr int kFireAlarmCategory = 2;

int normalisedType(int triggerType)
{
    // Any type other than regular counts as fire, so the saved type is always one of the two check
    // boxes; for example, 0 and 5 both become FireTrigger.
    return triggerType == OvFAlarm::RegularTrigger ? OvFAlarm::RegularTrigger : OvFAlarm::FireTrigger;
}

}  // namespace

std::vector<SoundSourceTask> OvFAlarmSettingDialog::fireTaskChoices(const OvSsTaskDataMgr &tasks)
{
    std::vector<SoundSourceTask> choices;
    for (SoundSourceTask &task : tasks.copyList()) {
        // Only fire-alarm tasks are kept, in the order copyList gives.
        if (task.category == kFireAlarmCategory)
            choices.push_back(std::move(task));
    }
    return choices;
}

OvFAlarmSettingDialog::OvFAlarmSettingDialog(OvFAlarm &record, OvFAlarmListMgr &list,
                                             const OvSsTaskDataMgr &tasks, QWidget *parent)
    : FramedDialog(QStringLiteral(":/images/edit20x20.png"), QStringLiteral("消防设置"), FrameTitleBar::Close,
                   parent),
      m_record(record),
      m_savedName(record.name),
      m_savedType(normalisedType(record.triggerType)),
      m_list(list),
      m_taskChoices(fireTaskChoices(tasks)),
      m_name(new QLineEdit(this)),
      m_regular(new QCheckBox(QStringLiteral("常规触发"), this)),
      m_fire(new QCheckBox(QStringLiteral("消防触发"), this)),
      m_table(new QTableWidget(this)),
      m_configure(new QPushButton(QStringLiteral("配置"), this)),
      m_clear(new QPushButton(QStringLiteral("删除"), this)),
      m_confirm(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("fFAlarmSettingForm"));

    auto *attributes = new QGroupBox(QStringLiteral("属性："), this);
    m_name->setObjectName(QStringLiteral("fAlarmNameEdit"));
    m_name->setMaxLength(kMaxNameLength);
    m_name->setText(QString::fromLocal8Bit(record.name));
    auto *nameRow = new QHBoxLayout(attributes);
    nameRow->addWidget(new QLabel(QStringLiteral("名称："), attributes));
    nameRow->addWidget(m_name, 1);

    auto *kinds = new QGroupBox(QStringLiteral("类型"), this);
    auto *trigger = new QButtonGroup(this);
    // Made exclusive, the two check boxes act like radio buttons, and exactly one starts checked
    // because the saved type is already normalised.
    trigger->setExclusive(true);
    trigger->addButton(m_regular);
    trigger->addButton(m_fire);
    m_regular->setChecked(m_savedType == OvFAlarm::RegularTrigger);
    m_fire->setChecked(m_savedType != OvFAlarm::RegularTrigger);
    auto *kindRow = new QHBoxLayout(kinds);
    kindRow->addWidget(m_regular);
    kindRow->addWidget(m_fire);
    kindRow->addStretch(1);

    auto *channels = new QGroupBox(QStringLiteral("配置："), this);
    m_table->setObjectName(QStringLiteral("channelTable"));
    tablehelp::setupTable(m_table);
    // One channel at a time: "配置" and "删除" act on the current row.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setColumnCount(ColumnCount);
    m_table->setHorizontalHeaderLabels({QStringLiteral("通道序号"), QStringLiteral("通道名称"),
                                        QStringLiteral("当前状态"), QStringLiteral("任务名称")});
    m_table->verticalHeader()->hide();
    m_configure->setObjectName(QStringLiteral("configureChannelBtn"));
    m_clear->setObjectName(QStringLiteral("clearChannelBtn"));
    auto *channelButtons = new QHBoxLayout;
    channelButtons->addStretch(1);
    channelButtons->addWidget(m_configure);
    channelButtons->addWidget(m_clear);
    auto *channelLayout = new QVBoxLayout(channels);
    channelLayout->addWidget(m_table, 1);
    channelLayout->addLayout(channelButtons);

    // Leaving by the title bar is the way out; "取消" is not offered.
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelBtn"));
    cancel->hide();
    m_confirm->setObjectName(QStringLiteral("confirmBtn"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_confirm);
    row->addWidget(cancel);

    body()->addWidget(attributes);
    body()->addWidget(kinds);
    body()->addWidget(channels, 1);
    body()->addLayout(row);

    connect(m_confirm, &QPushButton::clicked, this, &OvFAlarmSettingDialog::slot_ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &OvFAlarmSettingDialog::slot_editChannelClicked);
    connect(m_configure, &QPushButton::clicked, this, &OvFAlarmSettingDialog::slot_editChannelClicked);
    connect(m_clear, &QPushButton::clicked, this, &OvFAlarmSettingDialog::slot_delChannelClicked);
    fillChannels();
    resize(620, 560);
}

void OvFAlarmSettingDialog::tip(const QString &text)
{
    showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
}

void OvFAlarmSettingDialog::fillChannels()
{
    // Row r is labelled and sent as channel r+1, while the trigger state is looked up by the
    // parsed channel number.
    const QVector<FAlarmChannel> channels = parseFAlarmChannels(m_record.broadcast);
    m_table->setRowCount(channels.size());
    for (int row = 0; row < channels.size(); ++row) {
        const FAlarmChannel &channel = channels[row];
        const bool triggered = m_record.channelTriggered(channel.number);
        tablehelp::setCell(m_table, triggered ? QStringLiteral("报警") : QStringLiteral("空闲"), row,
                           StateColumn, triggered ? 1 : 0);
        if (triggered)
            m_table->item(row, StateColumn)->setForeground(falarmcells::alarmColour());
        writeChannel(row, channel.taskId, channel.name);
    }
    m_table->resizeColumnsToContents();
    // The name column is kept at least 160 pixels wide, even when every name is short.
    m_table->setColumnWidth(NameColumn, std::max(m_table->columnWidth(NameColumn), 160));
}

void OvFAlarmSettingDialog::writeChannel(int row, int taskId, const QString &name)
{
    // The bound task id is stored with the channel-number cell, where slot_editChannelClicked
    // reads it as the current binding.
    tablehelp::setCell(m_table, QString::number(row + 1), row, ChannelColumn, taskId);
    tablehelp::setCell(m_table, name, row, NameColumn, 0);
    tablehelp::setCell(m_table, falarmcells::taskName(taskId, m_taskChoices), row, TaskColumn, 0);
    // Bound rows get the light background and unbound rows plain white; cells that have no item
    // are skipped.
    const QColor background = taskId != 0 ? falarmcells::boundColour() : QColor(255, 255, 255);
    for (int column = 0; column < ColumnCount; ++column) {
        if (QTableWidgetItem *item = m_table->item(row, column))
            item->setBackground(background);
    }
    m_table->resizeColumnToContents(NameColumn);
}

bool OvFAlarmSettingDialog::channelIdle(int row)
{
    // The state read here is the one fillChannels wrote when the dialog opened.
    if (tablehelp::idAt(m_table, row, StateColumn) == 0)
        return true;
    tip(falarmcells::channelLabel(row + 1) + QStringLiteral("触发状态，请空闲再配置！"));
    return false;
}

int OvFAlarmSettingDialog::sendChannel(int row, const QString &name, int taskId)
{
    FAlarmTrigger trigger;
    trigger.id = m_record.id;
    trigger.channelName = name.toLocal8Bit();
    // Channels are numbered from 1, so row 0 is channel 1.
    trigger.channel = row + 1;
    trigger.sourceId = taskId;
    // Configuring and clearing both send triggerSwitch 1 and stopPlay 0.
    trigger.triggerSwitch = 1;
    trigger.stopPlay = 0;
    return told(m_list.setTrigger(trigger),
                falarmcells::channelLabel(row + 1) + QStringLiteral("设置错误！"));
}

int OvFAlarmSettingDialog::told(int result, const QString &error)
{
    // A late answer may have been taken: the list is read again and the
    // dialog closes, so the page shows what the server holds.
    requestfailure::reportEdit(result, error, this, [this] { m_list.fetchList(); });
    // Other failures leave the dialog open for another try; only a timeout closes it.
    if (result == TimedOut)
        reject();
    // Callers treat any non-zero result as failure and stop there.
    return result;
}

void OvFAlarmSettingDialog::slot_ok_clicked()
{
    if (m_name->text().isEmpty()) {
        tip(QStringLiteral("名称不能为空！"));
        return;
    }
    const QByteArray name = m_name->text().toLocal8Bit();
    const int type = m_regular->isChecked() ? OvFAlarm::RegularTrigger : OvFAlarm::FireTrigger;
    // When neither field changed, nothing is sent and "确定" only closes the dialog, still marking
    // it changed.
    if (name != m_savedName || type != m_savedType) {
        // The edit goes out on a copy; m_record and the saved values take it only after the answer
        // is 0, so a failed save can be retried from the same state.
        OvFAlarm edited = m_record;
        edited.name = name;
        edited.triggerType = type;
        if (told(m_list.setName(edited), QStringLiteral("设置错误！")) != 0)
            return;
        m_record = edited;
        m_savedName = name;
        m_savedType = type;
    }
    // Set on every acceptance, so the page always fetches again after "确定".
    m_changed = true;
    accept();
}

void OvFAlarmSettingDialog::slot_editChannelClicked()
{
    const int row = m_table->currentRow();
    if (row < 0 || !channelIdle(row))
        return;
    const QTableWidgetItem *nameItem = m_table->item(row, NameColumn);
    // The current binding comes from the channel cell's id and the current name from the name
    // cell; the label is the name kept if the field is left empty.
    OvFAlarmChannelDialog dialog(m_taskChoices, tablehelp::idAt(m_table, row, ChannelColumn),
                                 nameItem ? nameItem->text() : QString(), falarmcells::channelLabel(row + 1),
                                 this);
    if (modal::run(dialog) != QDialog::Accepted)
        return;
    // The row is rewritten only after the server accepted, so a failure leaves the old binding
    // shown.
    if (sendChannel(row, dialog.name(), dialog.taskId()) != 0)
        return;
    m_changed = true;
    writeChannel(row, dialog.taskId(), dialog.name());
}

void OvFAlarmSettingDialog::slot_delChannelClicked()
{
    const int row = m_table->currentRow();
    if (row < 0 || !channelIdle(row))
        return;
    const QString label = falarmcells::channelLabel(row + 1);
    // Clearing sends the channel back to its label with task 0, the same request as a binding.
    if (sendChannel(row, label, 0) != 0)
        return;
    // Stored on the server like a binding: the page must fetch the list again.
    m_changed = true;
    writeChannel(row, 0, label);
}
