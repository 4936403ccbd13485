#include "screens/tasks/OvBaseTaskMgrForm.h"

#include "framework/BaseMessageDialog.h"
#include "framework/RequestFailureText.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/tasks/OvSsTaskManage.h"
#include "protocol/RequestResult.h"
#include "screens/tasks/TaskCells.h"
#include "screens/tasks/TaskResultText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace taskcells;

namespace {

// Marked for the translation tools, translated where shown.
constexpr const char *kRunning =
    QT_TRANSLATE_NOOP("OvBaseTaskMgrForm", "Task is runnig, it is not editable!");
constexpr const char *kMicTask = QT_TRANSLATE_NOOP("OvBaseTaskMgrForm", "Mic broadcast it is not editable!");

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

OvBaseTaskMgrForm::OvBaseTaskMgrForm(OvSsTaskDataMgr &tasks, int category, QWidget *parent)
    : QWidget(parent), m_tasks(tasks), m_category(category)
{
    auto *title = new QLabel(category == 1 ? QStringLiteral("预案列表") : tr("Task List"), this);
    title->setObjectName(QStringLiteral("screenTitle"));
    m_schemeTitle = new QLabel(QStringLiteral("当前方案："), this);
    m_schemeName = new QLabel(this);
    m_schemeName->setObjectName(QStringLiteral("schemeNameLabel"));
    m_add = button(tr("New"), "addBtn", this);
    m_edit = button(tr("Edit"), "editBtn", this);
    m_delete = button(tr("Delete"), "deleteBtn", this);
    m_start = button(QStringLiteral("执行任务"), "startBtn", this);
    m_stop = button(QStringLiteral("停止任务"), "stopBtn", this);

    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("taskTable"));
    tablehelp::setupTable(m_table);
    m_table->setColumnCount(ColumnCount);
    m_table->setHorizontalHeaderLabels(headers());
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Wide enough for the longest texts ("File Play Broadcast", "Illegality").
    const int widths[ColumnCount] = {150, 90, 90, 150, 80, 100, 90, 80};
    for (int c = 0; c < ColumnCount; ++c)
        m_table->setColumnWidth(c, widths[c]);
    m_table->verticalHeader()->setDefaultSectionSize(28);
    m_ctrl = std::make_unique<OvTerBaseCtr>(m_table);

    // Columns and buttons each category leaves out. Integration tasks are
    // started and stopped from here but edited only by the system that
    // created them.
    QList<int> hidden;
    switch (category) {
    case 1:
        hidden = {IdColumn, StartColumn};
        m_start->hide();
        break;
    case 2:
        hidden = {StartColumn};
        break;
    case 3:
        hidden = {IdColumn};
        break;
    default:
        hidden = {IdColumn, StartColumn, VolumeColumn, PlayColumn, ContentColumn};
        m_add->hide();
        m_edit->hide();
        m_delete->hide();
        break;
    }
    for (const int c : hidden)
        m_table->setColumnHidden(c, true);

    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addSpacing(24);
    top->addWidget(m_schemeTitle);
    top->addWidget(m_schemeName);
    top->addStretch(1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_add, m_edit, m_delete, m_start, m_stop})
        buttons->addWidget(b);
    buttons->addStretch(1);
    m_body = new QHBoxLayout;
    m_body->addWidget(m_table, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addLayout(buttons);
    layout->addLayout(m_body, 1);
    TableComfort::attach(m_table, this, {taskcells::NameColumn, taskcells::IdColumn})
        ->setKeyButtons(m_delete, m_edit);
    showSchemeLabels(false);

    connect(&m_tasks, &OvSsTaskDataMgr::gotTaskList, this, [this] { slot_showTaskList(); });
    connect(&m_tasks, &OvSsTaskDataMgr::taskChanged, this, &OvBaseTaskMgrForm::slot_updateTaskRow);
    connect(&m_tasks, &OvSsTaskDataMgr::taskDeleted, this, &OvBaseTaskMgrForm::slot_delTaskRow);
    connect(&m_tasks, &OvSsTaskDataMgr::taskDeleteFailed, this, &OvBaseTaskMgrForm::slot_delTaskFailed);
    connect(m_add, &QPushButton::clicked, this, &OvBaseTaskMgrForm::slot_addClicked);
    connect(m_edit, &QPushButton::clicked, this, &OvBaseTaskMgrForm::slot_editClicked);
    connect(m_delete, &QPushButton::clicked, this, &OvBaseTaskMgrForm::slot_deleteClicked);
    connect(m_start, &QPushButton::clicked, this, &OvBaseTaskMgrForm::slot_startTaskClicked);
    connect(m_stop, &QPushButton::clicked, this, &OvBaseTaskMgrForm::slot_stopTaskClicked);
    connect(m_table, &QTableWidget::itemClicked, this, &OvBaseTaskMgrForm::slot_widgetItemClicked);
    if (category != 4)
        connect(m_table, &QTableWidget::itemDoubleClicked, this, &OvBaseTaskMgrForm::slot_editClicked);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_acting)
            return;
        // At once what needs only the selection; the chosen task's kind once
        // the task cache's lock is given back (the list is redrawn under it).
        const bool chosen = m_table->selectionModel()->hasSelection();
        for (QPushButton *b : {m_edit, m_delete, m_start, m_stop})
            b->setEnabled(chosen);
        QMetaObject::invokeMethod(
            this, [this] { updateButtons(m_table->currentRow()); }, Qt::QueuedConnection);
    });
    updateButtons(-1);
}

OvBaseTaskMgrForm::~OvBaseTaskMgrForm() = default;

void OvBaseTaskMgrForm::showSchemeLabels(bool on)
{
    m_schemeTitle->setVisible(on);
    m_schemeName->setVisible(on);
}

void OvBaseTaskMgrForm::tips(const QString &text)
{
    showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
}

void OvBaseTaskMgrForm::rebuildIndex()
{
    m_rowOfId.clear();
    m_rowOfId.reserve(static_cast<size_t>(m_table->rowCount()));
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_rowOfId[m_ctrl->rows().idAtRow(row)] = row;
}

int OvBaseTaskMgrForm::rowOf(int id)
{
    const auto found = m_rowOfId.find(id);
    if (found != m_rowOfId.end() && m_ctrl->rows().idAtRow(found->second) == id)
        return found->second;
    return -1;
}

int OvBaseTaskMgrForm::sortedRowFor(const QString &startText) const
{
    // The timer page keeps its rows ordered by the start column's text
    // ("------" before any time); a task goes before those of the same time,
    // as if it had been put on top and the table sorted stably.
    if (m_category != 3)
        return 0;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *item = m_table->item(row, StartColumn);
        if (item && !(item->text() < startText))
            return row;
    }
    return m_table->rowCount();
}

void OvBaseTaskMgrForm::slot_showTaskList()
{
    if (m_category == 3 && m_currentScheme == -1)
        return;
    // Each task goes in on top of those before it, so the table shows the
    // cache reversed; filled top-down in one pass.
    std::vector<const SoundSourceTask *> shown;
    const auto locked = m_tasks.lockList();
    if (locked.exists()) {
        for (auto it = locked.records().crbegin(); it != locked.records().crend(); ++it) {
            if (pageShows(m_category, m_currentScheme, *it))
                shown.push_back(&*it);
        }
    }
    // The timer page orders by the first execution time ("------" first);
    // sorting the tasks before the rows exist is much cheaper than sorting
    // the table, and stable like it.
    if (m_category == 3) {
        auto key = [](const SoundSourceTask *t) {
            return t->execTimes.empty() ? qint64(-1) : t->execTimes.front().time;
        };
        std::stable_sort(shown.begin(), shown.end(),
                         [&key](const SoundSourceTask *a, const SoundSourceTask *b) {
                             return key(a) < key(b);
                         });
    }
    // The rows that stay are rewritten in place: their items are reused
    // rather than freed and made again. A selection would now point at
    // other tasks, so it goes.
    m_table->setUpdatesEnabled(false);
    m_table->clearSelection();
    m_table->setCurrentItem(nullptr);
    m_table->setRowCount(static_cast<int>(shown.size()));
    {
        // Nothing is painted until updates are back on (then the whole
        // viewport is): one change notice per cell would only cost time.
        const QSignalBlocker quiet(m_table->model());
        int row = 0;
        for (const SoundSourceTask *t : shown)
            writeRow(m_table, row++, *t);
    }
    m_table->setUpdatesEnabled(true);
    m_table->viewport()->update();
    rebuildIndex();
    updateButtons(-1);
}

void OvBaseTaskMgrForm::insertRow(const SoundSourceTask &task)
{
    const int row = sortedRowFor(startText(task));
    m_table->insertRow(row);
    writeRow(m_table, row, task);
    rebuildIndex();
}

void OvBaseTaskMgrForm::slot_updateTaskRow(int id)
{
    const std::optional<SoundSourceTask> task = m_tasks.findCopy(id);
    const int row = rowOf(id);
    const bool shows = task && pageShows(m_category, m_currentScheme, *task);
    if (row < 0) {
        if (shows && !(m_category == 3 && m_currentScheme == -1))
            insertRow(*task);
        return;
    }
    if (!shows) {
        // Its category or scheme changed elsewhere: it belongs to another page now.
        slot_delTaskRow(id);
        return;
    }
    const QString oldStart =
        m_table->item(row, StartColumn) ? m_table->item(row, StartColumn)->text() : QString();
    if (m_category == 3 && startText(*task) != oldStart) {
        // Its place in the order changed: out and in again where it belongs.
        m_table->removeRow(row);
        insertRow(*task);
        return;
    }
    writeRow(m_table, row, *task);
    if (row == m_table->currentRow())
        updateButtons(row);
}

void OvBaseTaskMgrForm::slot_delTaskRow(int id)
{
    const int row = rowOf(id);
    if (row < 0)
        return;
    m_table->removeRow(row);
    rebuildIndex();
    updateButtons(m_table->currentRow());
}

void OvBaseTaskMgrForm::slot_delTaskFailed(QString res)
{
    // The page that asked has shown the refusal with its result already;
    // another page's refusal is shown once, by the page in view.
    if (m_deleting) {
        ++m_earlyRefusals;  // arrived while our own request still waited
        return;
    }
    if (m_ownDeleteRefusals > 0) {
        --m_ownDeleteRefusals;
        return;
    }
    if (isVisible())
        tips(res);
}

void OvBaseTaskMgrForm::updateButtons(int row)
{
    if (m_acting)
        return;
    bool micTask = false;
    if (row >= 0) {
        const std::optional<SoundSourceTask> task = m_tasks.findCopy(m_ctrl->rows().idAtRow(row));
        micTask = task && task->sourceType == 4;
    }
    // Editing, deleting, starting and stopping act on the chosen tasks.
    const bool chosen = m_table->selectionModel() && m_table->selectionModel()->hasSelection();
    m_edit->setEnabled(chosen && !micTask);
    m_delete->setEnabled(chosen && !(micTask && m_category == 1));
    m_start->setEnabled(chosen);
    m_stop->setEnabled(chosen);
}

void OvBaseTaskMgrForm::slot_widgetItemClicked(QTableWidgetItem *item)
{
    if (item)
        updateButtons(item->row());
}

QString OvBaseTaskMgrForm::taskLabel(int id) const
{
    const std::optional<SoundSourceTask> task = m_tasks.findCopy(id);
    const QString name = task ? taskcells::nameText(*task) : QString();
    return name.isEmpty() ? QString::number(id) : QStringLiteral("%1 (%2)").arg(name).arg(id);
}

void OvBaseTaskMgrForm::slot_addClicked()
{
    if (m_category == 4 || !m_ctrl->checkPermission())
        return;
    SoundSourceTask task;
    task.id = 0;
    task.status = SoundSourceTask::Idle;
    task.category = m_category;
    if (m_category == 3)
        task.timerPlanId = m_currentScheme;
    if (!runEditDialog(task, true))
        return;
    const int result = m_tasks.send(task, OvSsTaskManage::Add);
    readAgainIfUnknown(result);
    if (result != Done)
        tips(taskresult::message(tr("Add Error!"), result, m_tasks.lastRefusal()));
}

void OvBaseTaskMgrForm::slot_editClicked()
{
    const int row = m_table->currentRow();
    if (m_category == 4 || row < 0 || m_acting || !m_ctrl->checkPermission())
        return;
    std::optional<SoundSourceTask> task = m_tasks.findCopy(m_ctrl->rows().idAtRow(row));
    if (!task)
        return;
    // A microphone source (or one this console does not know) has no place
    // in the dialogs: saving would rewrite it as a file, capture or text source.
    if (task->sourceType == 4) {
        tips(tr(kMicTask));
        return;
    }
    if (task->sourceType < 1 || task->sourceType > 4) {
        tips(QStringLiteral("不支持的音源类型，不可编辑!"));
        return;
    }
    if (task->status == SoundSourceTask::Running) {
        tips(tr(kRunning));
        return;
    }
    if (!runEditDialog(*task, false))
        return;
    const int result = m_tasks.send(*task, OvSsTaskManage::Mod);
    readAgainIfUnknown(result);
    if (result != Done)
        tips(taskresult::message(tr("Edit Error!"), result, m_tasks.lastRefusal()));
}

void OvBaseTaskMgrForm::readAgainIfUnknown(int result)
{
    // A late answer may come from a server that made the change: the rows
    // show what it holds, not what this page assumed.
    if (result == TimedOut)
        m_tasks.fetchList();
}

QList<int> OvBaseTaskMgrForm::selectedIds() const
{
    const QVector<int> rows = tablehelp::selectedVisibleRows(m_table);
    // Last to first, as ids: every request pumps events, and a list or a
    // removal arriving meanwhile renumbers the rows.
    QList<int> ids;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        ids.append(m_ctrl->rows().idAtRow(*it));
    return ids;
}

void OvBaseTaskMgrForm::slot_deleteClicked()
{
    if (m_category == 4 || m_acting)
        return;
    const QList<int> ids = selectedIds();
    if (ids.isEmpty() || !m_ctrl->checkPermission())
        return;
    if (askBeforeDestroying(tr("Tips"), tr("Delete current record?"), this) != QDialog::Accepted)
        return;
    m_acting = true;
    m_deleting = true;
    m_earlyRefusals = 0;
    int refused = 0;
    QStringList failures;
    QStringList unknown;  // answered too late: the server may have deleted them
    for (const int id : ids) {
        const std::optional<SoundSourceTask> task = m_tasks.findCopy(id);
        if (!task)
            continue;
        if (task->status == SoundSourceTask::Running) {
            failures << taskLabel(id) + QStringLiteral("：") + tr(kRunning);
            continue;
        }
        const int result = m_tasks.send(*task, OvSsTaskManage::Del);
        readAgainIfUnknown(result);
        if (result == Refused)
            ++refused;
        if (result == TimedOut)
            unknown << taskLabel(id);
        else if (result != Done)
            failures << taskLabel(id) + QStringLiteral("：") + taskresult::why(result, m_tasks.lastRefusal());
    }
    m_acting = false;
    m_deleting = false;
    m_ownDeleteRefusals += std::max(0, refused - m_earlyRefusals);
    tellOutcomes(tr("Delete Error!"), failures, unknown);
}

void OvBaseTaskMgrForm::tellOutcomes(const QString &failedHead, const QStringList &failures,
                                     const QStringList &unknown)
{
    // Failures under the action's error; tasks whose answer came too late on
    // their own, as neither failed nor done.
    QStringList parts;
    if (!failures.isEmpty())
        parts << failedHead + QLatin1Char('\n') + failures.join(QLatin1Char('\n'));
    if (!unknown.isEmpty())
        parts << requestfailure::outcomeUnknown() + QStringLiteral("：\n") + unknown.join(QLatin1Char('\n'));
    if (!parts.isEmpty())
        tips(parts.join(QStringLiteral("\n\n")));
}

void OvBaseTaskMgrForm::slot_startTaskClicked()
{
    if (m_category == 1 || m_acting)
        return;
    switchSelected(OvSsTaskManage::Start);
}

void OvBaseTaskMgrForm::slot_stopTaskClicked()
{
    if (m_acting)
        return;
    switchSelected(OvSsTaskManage::Stop);
}

void OvBaseTaskMgrForm::switchSelected(int action)
{
    const bool start = action == OvSsTaskManage::Start;
    // Ids and the status each row shows, read before the first request.
    QList<QPair<int, int>> rows;
    for (const int id : selectedIds()) {
        const int row = rowOf(id);
        rows.append({id, row < 0 ? SoundSourceTask::Unknown : tablehelp::idAt(m_table, row, StateColumn)});
    }
    if (rows.isEmpty() || !m_ctrl->checkPermission())
        return;
    if (!start
        && showMessageDialog(tr("Tips"), QStringLiteral("停止选择任务？"), BaseMessageDialog::ConfirmCancel,
                             this)
            != QDialog::Accepted)
        return;
    if (start && !startAllowed())
        return;
    m_acting = true;
    for (QPushButton *b : {m_start, m_stop, m_delete, m_edit, m_add})
        b->setEnabled(false);
    QStringList failures;
    QStringList unknown;  // answered too late: the server may have switched them
    for (const auto &entry : rows) {
        // A running task is only stopped, an idle one only started.
        if ((start && entry.second == SoundSourceTask::Running)
            || (!start && entry.second == SoundSourceTask::Idle))
            continue;
        SoundSourceTask task;
        task.id = entry.first;
        const int result = m_tasks.send(task, action);
        readAgainIfUnknown(result);
        if (result == TimedOut)
            unknown << taskLabel(entry.first);
        else if (result != Done)
            failures << taskLabel(entry.first) + QStringLiteral("：")
                    + taskresult::why(result, m_tasks.lastRefusal());
    }
    m_acting = false;
    for (QPushButton *b : {m_start, m_stop, m_delete, m_edit, m_add})
        b->setEnabled(true);
    updateButtons(m_table->currentRow());
    tellOutcomes(start ? QStringLiteral("执行任务失败：") : QStringLiteral("停止任务失败："), failures,
                 unknown);
}
