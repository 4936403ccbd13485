/*
 * Turns a SoundSourceTask into the texts of a task table row and decides which tasks a page lists.
 * writeRow fills all eight columns through put, which rewrites existing items in place and creates
 * missing ones, except in hidden columns. Times are shown as hours, minutes and seconds counted
 * from seconds. Type and status names are looked up in the translations under the base task form's
 * context.
 */
#include "screens/tasks/TaskCells.h"

#include "framework/TableHelpers.h"

#include <QCoreApplication>
#include <QTableWidget>

namespace taskcells {

namespace {

QString clock(qint64 seconds)
{
    // Negative counts show as 00:00:00.
    if (seconds < 0)
        seconds = 0;
    // Hours do not wrap: 3725 gives 01:02:05 and 90000 gives 25:00:00.
    return QString::asprintf("%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                             int(seconds % 60));
}

// The task pages' texts (marked where they are written) in the operator's
// language.
QString translated(const char *text)
{
    return QCoreApplication::translate("OvBaseTaskMgrForm", text);
}

void put(QTableWidget *table, int row, int column, const QString &text, int data)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        // A column the page hides never needs an item: the rows cost less.
        if (table->isColumnHidden(column))
            return;
        tablehelp::setCell(table, text, row, column, data);
        return;
    }
    item->setText(text);
    // The item data is refreshed along with the text, so the state column keeps the task's status
    // and the others keep its id.
    item->setData(tablehelp::kIdRole, data);
}

}  // namespace

QStringList headers()
{
    return {QCoreApplication::translate("OvBaseTaskMgrForm", "Name"),
            QStringLiteral("任务编号"),
            QStringLiteral("开始时间"),
            QCoreApplication::translate("OvBaseTaskMgrForm", "Broadcast Type"),
            QCoreApplication::translate("OvBaseTaskMgrForm", "State"),
            QCoreApplication::translate("OvBaseTaskMgrForm", "Play Volume"),
            QStringLiteral("次数/时长"),
            QStringLiteral("播放内容")};
}

QString nameText(const SoundSourceTask &task)
{
    return task.shownName();
}

QString startText(const SoundSourceTask &task)
{
    // Only the first entry of execTimes is shown.
    return task.execTimes.empty() ? QStringLiteral("------") : clock(task.execTimes.front().time);
}

QString playText(const SoundSourceTask &task)
{
    // A count of 0 means the task plays by duration: duration 90 with count 0 shows 00:01:30.
    return task.playTimes != 0 ? QString::number(task.playTimes) : clock(task.duration);
}

void writeRow(QTableWidget *table, int row, const SoundSourceTask &task)
{
    put(table, row, NameColumn, nameText(task), task.id);
    put(table, row, IdColumn, QString::number(task.id), task.id);
    put(table, row, StartColumn, startText(task), task.id);
    put(table, row, TypeColumn, translated(SoundSourceTask::sourceTypeName(task.sourceType)), task.id);
    // The state column is the only one whose data is the status rather than the id.
    put(table, row, StateColumn, translated(SoundSourceTask::statusName(task.status)), task.status);
    put(table, row, VolumeColumn, QString::number(task.playVolume), task.id);
    put(table, row, PlayColumn, playText(task), task.id);
    put(table, row, ContentColumn, QStringLiteral("------"), task.id);
}

bool pageShows(int category, int scheme, const SoundSourceTask &task)
{
    if (task.category != category)
        return false;
    // Other categories ignore scheme; the timer page needs timerPlanId to equal it.
    return category != 3 || task.timerPlanId == scheme;
}

}  // namespace taskcells
