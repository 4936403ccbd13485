/*
 * Edits one channel of a fire-alarm interface: a checkable table of the fire tasks, run by
 * OvSelectTableCtrl, and a name field. The caller reads name() and taskId() only after acceptance.
 * No request is sent from here; the caller sends it.
 */
#include "screens/firealarm/OvFAlarmChannelDialog.h"

#include "framework/BaseMessageDialog.h"
#include "framework/OvSelectTableCtrl.h"
#include "framework/TableComfort.h"
#include "screens/firealarm/FAlarmCells.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

OvFAlarmChannelDialog::OvFAlarmChannelDialog(const std::vector<SoundSourceTask> &taskChoices,
                                             int currentTaskId, const QString &channelName,
                                             const QString &label, QWidget *parent)
    : FramedDialog(QStringLiteral(":/images/edit20x20.png"), QStringLiteral("通道配置"), FrameTitleBar::Close,
                   parent),
      m_label(label),
      m_table(new QTableWidget(this)),
      m_picker(new OvSelectTableCtrl(2, this)),
      m_name(new QLineEdit(this)),
      m_confirm(new QPushButton(QStringLiteral("确定"), this))
{
    setObjectName(QStringLiteral("fAlarmChannelDialog"));

    auto *tasks = new QGroupBox(QStringLiteral("任务选择："), this);
    m_table->setObjectName(QStringLiteral("channelTaskTable"));
    // Without a select-all box the picker lets at most one task be checked.
    m_picker->bind(m_table);
    // listed starts true for task 0, because "no task" needs no row of its own.
    bool listed = currentTaskId == 0;
    for (const SoundSourceTask &task : taskChoices) {
        // Only the row of the currently bound task starts checked.
        m_picker->addRow(QString::fromLocal8Bit(task.displayName()), task.id, QString(),
                         task.id == currentTaskId);
        listed = listed || task.id == currentTaskId;
    }
    // A bound task the console does not know stays visible and checked, so
    // that renaming the channel does not unbind it unasked.
    if (!listed)
        m_picker->addRow(falarmcells::taskName(currentTaskId, taskChoices) + QLatin1Char(' ')
                             + QString::number(currentTaskId),
                         currentTaskId, QString(), true);
    auto *tasksLayout = new QVBoxLayout(tasks);
    tasksLayout->addWidget(m_table);
    // The tasks by name and ID, found by the list pages' filter among many.
    TableComfort::attach(m_table, tasks, {0, 1}, false);

    auto *naming = new QGroupBox(QStringLiteral("通道名称："), this);
    m_name->setObjectName(QStringLiteral("channelNameEdit"));
    m_name->setMaxLength(kMaxNameLength);
    m_name->setText(channelName);
    auto *namingLayout = new QVBoxLayout(naming);
    namingLayout->addWidget(m_name);

    m_confirm->setObjectName(QStringLiteral("confirmBtn"));
    m_confirm->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancelBtn"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(m_confirm);
    row->addWidget(cancel);

    body()->addWidget(tasks, 1);
    body()->addWidget(naming);
    body()->addLayout(row);
    connect(m_confirm, &QPushButton::clicked, this, &OvFAlarmChannelDialog::slot_ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 460);
}

void OvFAlarmChannelDialog::slot_ok_clicked()
{
    const QString name = m_name->text();
    // Only the separator strings are refused; an empty name passes and becomes the label below.
    const QString problem = falarmcells::channelNameProblem(name);
    if (!problem.isEmpty()) {
        showMessageDialog(tr("Tips"), problem, BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    // An unnamed channel keeps its label, as the server's table would show it.
    m_result = name.isEmpty() ? m_label : name;
    const QVector<int> chosen = m_picker->selectedIds();
    // With no row checked, the channel is unbound (0); otherwise the first checked id is taken, so
    // checking task 9 gives 9.
    m_taskId = chosen.isEmpty() ? 0 : chosen.first();
    accept();
}
