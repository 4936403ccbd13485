/*
 * Edits a timer task, or a manual task (category 2), in a dialog that joins the shared basic and
 * source fields with a schedule (week days, pre-power seconds, start and end dates, execution
 * times) and two target tabs. The terminal and region tables are built lazily, either the first
 * time one of those tabs is shown or when a table accessor is called. m_terminalRow is filled up
 * front and maps terminal ids to rows for both the region click handler and OK. OK works on a copy
 * and checks the basics, schedule, terminals and source in that order, stopping at the first
 * problem with a tip; only then does it write the copy back into the caller's task.
 */
#include "screens/tasks/OvTimerTaskEditDialog.h"

#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "framework/OkCancelRow.h"
#include "framework/OvSelectTableCtrl.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"
#include "managers/common/MemberIds.h"
#include "screens/tasks/OvExecTimeDialog.h"
#include "screens/tasks/OvExecTimeViewCtrl.h"
#include "screens/tasks/OvTaskMediaListViewCtrl.h"
#include "screens/tasks/TaskCommonFields.h"
#include "screens/tasks/TaskSourceCheck.h"
#include "screens/tasks/TaskSourcePages.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <unordered_set>

namespace {

// Indexed by bit position in the week mask: bit 0 is the first name and bit 6 the last.
const char *const kDays[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};

QDate dateOf(qint64 seconds)
{
    // This and the conversion below both use local time, so a day stored by secondsOf reads back
    // as the same date.
    return QDateTime::fromSecsSinceEpoch(seconds).date();
}

// The date edit's day as seconds since 1970; the task's own value when the
// operator left its day alone, so a time of day the server keeps survives.
qint64 secondsOf(const QDate &date, qint64 original, bool hadOriginal)
{
    if (hadOriginal && dateOf(original) == date)
        return original;
    // A task starting at 09:00 keeps that exact value if its date is untouched, while picking
    // another day stores that day's local midnight.
    return QDateTime(date, QTime(0, 0)).toSecsSinceEpoch();
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

}  // namespace

OvTimerTaskEditDialog::OvTimerTaskEditDialog(SoundSourceTask &task, const TaskTargets &targets,
                                             OvFtpClientMgr *media, QWidget *parent)
    : OvBaseDialog(parent), m_task(task), m_targets(targets)
{
    // An id of 0 marks a task not yet saved.
    const bool isNew = task.id == 0;
    setWindowTitle(isNew ? QStringLiteral("新建") : QStringLiteral("编辑"));
    setTitle(windowTitle());
    auto *heading = new QLabel(isNew ? QStringLiteral("新建任务") : QStringLiteral("任务编辑"), content());
    heading->setObjectName(QStringLiteral("dialogHeading"));
    m_fields = new TaskCommonFields(task, isNew, QStringLiteral("新建任务"), media, targets.captures, true,
                                    content());

    auto *left = new QVBoxLayout;
    left->addWidget(m_fields->basicsWidget());
    left->addWidget(buildSchedule(task, isNew));
    auto *tabs = new QTabWidget(content());
    tabs->setObjectName(QStringLiteral("taskTabs"));
    tabs->addTab(m_fields->sourcePages(), QStringLiteral("音源"));
    m_terminalTab = new QWidget(tabs);
    m_terminalTab->setObjectName(QStringLiteral("terminalTab"));
    m_regionTab = new QWidget(tabs);
    m_regionTab->setObjectName(QStringLiteral("regionTab"));
    tabs->addTab(m_terminalTab, QStringLiteral("播放终端"));
    tabs->addTab(m_regionTab, QStringLiteral("广播分区"));
    // Which terminals the console knows, for OK while the tabs are unbuilt.
    m_terminalRow.reserve(targets.terminals.size());
    int row = 0;
    for (const OvBaseTerminal &t : targets.terminals)
        m_terminalRow.emplace(t.id, row++);
    // The tables are built the first time either target tab is shown; later switches find them
    // built and return at once.
    connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
        if (tabs->widget(index) == m_terminalTab || tabs->widget(index) == m_regionTab)
            buildTargets();
    });
    // Its basics widget and source pages are placed in this dialog's own layouts, so the container
    // itself is kept out of view.
    m_fields->hide();

    auto *body = new QHBoxLayout;
    body->addLayout(left, 2);
    body->addWidget(tabs, 3);
    auto *layout = new QVBoxLayout(content());
    layout->addWidget(heading);
    layout->addLayout(body, 1);
    layout->addLayout(
        okCancelRow(this, content(), &OvTimerTaskEditDialog::slot_okClicked, tr("OK"), tr("Cancel")));
    // Starts the media listing now, so it can arrive while the operator fills in the other fields.
    m_fields->sourcePages()->mediaView()->showRoot();
    if (isNew)
        m_fields->nameEdit()->setFocus();
    resize(1100, 640);
}

OvTimerTaskEditDialog::~OvTimerTaskEditDialog() = default;

QWidget *OvTimerTaskEditDialog::buildSchedule(const SoundSourceTask &task, bool isNew)
{
    auto *box = new QWidget(content());
    m_schedule = new QWidget(box);  // what a manual task does not carry
    m_openAmp = new QSpinBox(m_schedule);
    m_openAmp->setObjectName(QStringLiteral("openAmpBox"));
    m_openAmp->setRange(0, 3600);
    // A new task starts at 3 seconds, within the 0 to 3600 range.
    m_openAmp->setValue(isNew ? 3 : task.openAmp);
    m_execTable = new QTableWidget(m_schedule);
    m_execTable->setObjectName(QStringLiteral("execTimeTable"));
    m_exec = new OvExecTimeViewCtrl(m_execTable);
    // A new task starts with an empty time table, even if the task passed in carries times.
    if (!isNew) {
        for (const ExecTime &e : task.execTimes)
            m_exec->addRow(e);
    }
    auto *add = button(QStringLiteral("添加"), "addExecBtn", m_schedule);
    auto *edit = button(QStringLiteral("编辑"), "editExecBtn", m_schedule);
    auto *remove = button(QStringLiteral("删除"), "delExecBtn", m_schedule);
    m_start = new QDateEdit(m_schedule);
    m_start->setObjectName(QStringLiteral("startDateEdit"));
    m_start->setCalendarPopup(true);
    m_start->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // A negative stored start counts as none and shows today.
    m_start->setDate(!isNew && task.startDate >= 0 ? dateOf(task.startDate) : QDate::currentDate());
    m_endBox = new QCheckBox(QStringLiteral("结束日期："), m_schedule);
    m_endBox->setObjectName(QStringLiteral("endDateBox"));
    m_end = new QDateEdit(m_schedule);
    m_end->setObjectName(QStringLiteral("endDateEdit"));
    m_end->setCalendarPopup(true);
    m_end->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // An end date of 0 or less means no end, so the box starts unchecked and the date field
    // disabled, showing today.
    const bool hasEnd = !isNew && task.endDate > 0;
    m_endBox->setChecked(hasEnd);
    m_end->setEnabled(hasEnd);
    m_end->setDate(hasEnd ? dateOf(task.endDate) : QDate::currentDate());
    // The date is editable only while the box is checked, and OK ignores it when the box is
    // unchecked.
    connect(m_endBox, &QCheckBox::toggled, m_end, &QDateEdit::setEnabled);

    auto *grid = new QGridLayout(m_schedule);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("预开电源(秒)："), m_schedule), 0, 0);
    grid->addWidget(m_openAmp, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("起始日期："), m_schedule), 1, 0);
    grid->addWidget(m_start, 1, 1);
    grid->addWidget(m_endBox, 2, 0);
    grid->addWidget(m_end, 2, 1);
    auto *execButtons = new QHBoxLayout;
    execButtons->addWidget(add);
    execButtons->addWidget(edit);
    execButtons->addWidget(remove);
    execButtons->addStretch(1);
    grid->addLayout(execButtons, 3, 0, 1, 2);
    grid->addWidget(m_execTable, 4, 0, 1, 2);
    m_execTable->setMinimumHeight(120);

    auto *weekRow = new QGridLayout;
    for (int day = 0; day < 7; ++day) {
        auto *check = new QCheckBox(QString::fromUtf8(kDays[day]), box);
        check->setObjectName(QStringLiteral("weekBox%1").arg(day));
        // A new task has all seven boxes checked; otherwise box i follows bit i of task.week, so
        // week 5 (binary 101) checks boxes 0 and 2.
        check->setChecked(isNew || (task.week & (1 << day)) != 0);
        m_week.push_back(check);
        // Four boxes per row: days 0 to 3 go on the first row and days 4 to 6 on the second.
        weekRow->addWidget(check, day / 4, day % 4);
    }
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(weekRow);
    layout->addWidget(m_schedule, 1);
    // For category 2 the week boxes stay visible; only the pre-power time, dates and execution
    // times are hidden.
    m_schedule->setVisible(task.category != 2);

    connect(add, &QPushButton::clicked, this, &OvTimerTaskEditDialog::slot_addExecTime);
    connect(edit, &QPushButton::clicked, this, &OvTimerTaskEditDialog::slot_editExecTime);
    connect(remove, &QPushButton::clicked, this, &OvTimerTaskEditDialog::slot_delExecTime);
    // A double click edits whichever row is current, as the edit button does.
    connect(m_execTable, &QTableWidget::itemDoubleClicked, this, &OvTimerTaskEditDialog::slot_editExecTime);
    return box;
}

QTableWidget *OvTimerTaskEditDialog::terminalTable()
{
    // Each accessor builds the tables first, so the pointer it returns is set.
    buildTargets();
    return m_terminals;
}

QTableWidget *OvTimerTaskEditDialog::regionTable()
{
    buildTargets();
    return m_regions;
}

OvSelectTableCtrl *OvTimerTaskEditDialog::terminalSelect()
{
    buildTargets();
    return m_terminalSelect;
}

void OvTimerTaskEditDialog::buildTargets()
{
    // Both at once: checking a region checks its members in the terminal table.
    if (m_terminals)
        return;
    const TaskTargets &targets = m_targets;
    QWidget *terminalTab = m_terminalTab;
    m_terminals = new QTableWidget(terminalTab);
    m_terminals->setObjectName(QStringLiteral("terminalTable"));
    auto *allTerminals = new QCheckBox(QStringLiteral("全选"), terminalTab);
    allTerminals->setObjectName(QStringLiteral("selectAllTerminals"));
    m_terminalSelect = new OvSelectTableCtrl(5, this);
    m_terminalSelect->bind(m_terminals, allTerminals);
    // A set keeps the membership test cheap when thousands of terminals are listed.
    const std::unordered_set<int> members(m_task.terminals.begin(), m_task.terminals.end());
    m_terminals->setUpdatesEnabled(false);
    // Sorting is off while rows go in, so rows are not reordered as they are inserted.
    m_terminals->setSortingEnabled(false);
    std::vector<OvSelectTableCtrl::Row> rows;
    rows.reserve(targets.terminals.size());
    for (const OvBaseTerminal &t : targets.terminals)
        rows.push_back({QString::fromUtf8(t.name), t.id, QString::fromUtf8(t.ip), members.count(t.id) != 0});
    m_terminalSelect->addRows(rows);
    m_terminals->setUpdatesEnabled(true);
    auto *terminalLayout = new QVBoxLayout(terminalTab);
    terminalLayout->addWidget(allTerminals);
    terminalLayout->addWidget(m_terminals, 1);
    // Installations list thousands of terminals: the list pages' filter
    // (name, id, IP) hides rows rather than rebuilding the table.
    TableComfort::attach(m_terminals, terminalTab, {0, 1, 2}, false);

    QWidget *regionTab = m_regionTab;
    m_regions = new QTableWidget(regionTab);
    m_regions->setObjectName(QStringLiteral("regionTable"));
    auto *allRegions = new QCheckBox(QStringLiteral("全选"), regionTab);
    // Regions have no address: their name and ID, as the region page lists them.
    m_regionSelect = new OvSelectTableCtrl(2, this);
    m_regionSelect->bind(m_regions, allRegions);
    m_regions->setUpdatesEnabled(false);
    for (const OvRegion &r : targets.regions)
        m_regionSelect->addRow(QString::fromUtf8(r.name), r.id, QString(), false);
    m_regions->setUpdatesEnabled(true);
    // After the helper's own toggle (connected first).
    connect(m_regions, &QTableWidget::itemClicked, this, &OvTimerTaskEditDialog::slot_regionTableItemClicked);
    auto *regionLayout = new QVBoxLayout(regionTab);
    regionLayout->addWidget(allRegions);
    regionLayout->addWidget(m_regions, 1);
    TableComfort::attach(m_regions, regionTab, {0, 1}, false);
}

void OvTimerTaskEditDialog::slot_regionTableItemClicked(QTableWidgetItem *item)
{
    // Only a click that leaves the region checked adds its members; unchecking a region removes
    // nothing from the terminal table.
    if (!item || !m_regionSelect->isRowSelected(item->row()))
        return;
    const int regionId = tablehelp::idAt(m_regions, item->row(), 0);
    for (const OvRegion &r : m_targets.regions) {
        if (r.id != regionId)
            continue;
        for (const OvBaseTerminal &member : r.members) {
            const auto found = m_terminalRow.find(member.id);
            // Members this console does not list, or ones already checked, are skipped, so the
            // click below only ever checks a row.
            if (found == m_terminalRow.end() || m_terminalSelect->isRowSelected(found->second))
                continue;
            // Goes through the terminal helper's own click slot on the row's first item, so its
            // state is kept as if the operator had clicked it.
            m_terminalSelect->slot_tableItemClicked(m_terminals->item(found->second, 0));
        }
        // The first region with the id ends the search.
        break;
    }
}

void OvTimerTaskEditDialog::slot_addExecTime()
{
    // The new time defaults to three minutes from now, with seconds 0.
    OvExecTimeDialog dialog(QTime::currentTime(), this);
    if (modal::run(dialog) == QDialog::Accepted)
        m_exec->addRow(dialog.entry());
}

void OvTimerTaskEditDialog::slot_editExecTime()
{
    const int row = m_execTable->currentRow();
    ExecTime entry;
    // With no current row, or a row without both items, the table is left as it is.
    if (row < 0 || m_exec->getRow(row, entry) != 0)
        return;
    OvExecTimeDialog dialog(entry, this);
    if (modal::run(dialog) == QDialog::Accepted)
        m_exec->setRow(row, dialog.entry());
}

void OvTimerTaskEditDialog::slot_delExecTime()
{
    const int row = m_execTable->currentRow();
    // Removes only the current row, and does not ask first.
    if (row >= 0)
        m_execTable->removeRow(row);
}

void OvTimerTaskEditDialog::slot_okClicked()
{
    // Works on a copy, so a refused OK leaves the caller's task unchanged.
    SoundSourceTask edited = m_task;
    // refuse returns void, so each "return refuse(...)" shows the tip and leaves the slot.
    auto refuse = [this](const QString &text) {
        showMessageDialog(tr("Tips"), text, BaseMessageDialog::ConfirmOnly, this);
    };
    QString problem =
        m_fields->storeBasics(edited,
                              {QStringLiteral("任务名称不能为空!"), QStringLiteral("播放时长不能为0!"),
                               QStringLiteral("播放次数不能为0!")});
    if (!problem.isEmpty())
        return refuse(problem);

    int week = 0;
    for (int day = 0; day < 7; ++day) {
        // Box i sets bit i, so checking the first and third boxes gives 1 | 4 = 5.
        if (m_week[static_cast<size_t>(day)]->isChecked())
            week |= 1 << day;
    }
    edited.week = week;
    // The week mask is stored for every category, manual tasks included.
    if (edited.category == 2) {
        // A manual task has no schedule of its own.
        edited.startDate = 0;
        edited.endDate = 0;
        edited.openAmp = 0;
        edited.setExecTimes({});
    } else {
        edited.openAmp = m_openAmp->value();
        const bool isNew = m_task.id == 0;
        // A start date left unchanged keeps its stored value; a changed one becomes that day's
        // local midnight.
        edited.startDate = secondsOf(m_start->date(), m_task.startDate, !isNew && m_task.startDate >= 0);
        edited.endDate = m_endBox->isChecked()
            ? secondsOf(m_end->date(), m_task.endDate, !isNew && m_task.endDate > 0)
            : 0;
        std::vector<ExecTime> times = m_exec->entries();
        // A scheduled task needs at least one execution time.
        if (times.empty())
            return refuse(QStringLiteral("请添加执行时间！"));
        edited.setExecTimes(std::move(times));
    }

    // Terminals the tab does not list (not known to this console) stay.
    std::vector<int> checked;
    // m_terminalSelect exists only once buildTargets has run.
    if (m_terminalSelect) {
        for (const int id : m_terminalSelect->selectedIds())
            checked.push_back(id);
    } else {
        // The tab was never shown: the task's terminals as they were.
        for (const int id : m_task.terminals) {
            if (m_terminalRow.count(id))
                checked.push_back(id);
        }
    }
    // mergeEdited gets the old list, a test for the ids this console lists, and the checked ids;
    // an empty result means no terminal is left, and OK is refused.
    const std::vector<int> ids = members::mergeEdited(
        m_task.terminals, [this](int id) { return m_terminalRow.count(id) != 0; }, checked);
    if (ids.empty())
        return refuse(QStringLiteral("请选择播放终端!"));
    edited.setTerminals(ids);

    // The source is checked last, after the terminals are set on the copy, using this dialog's own
    // wording for the capture and TTS messages.
    problem = tasksource::store(edited, *m_fields,
                                {tr("Please select play file!"), QStringLiteral("请选择采集终端!"),
                                 QStringLiteral("请输入TTS内容!")});
    if (!problem.isEmpty())
        return refuse(problem);
    // Only a copy that passed every check reaches the caller's task.
    m_task = edited;
    accept();
}
