#pragma once

#include "managers/tasks/SoundSourceTask.h"

#include <QStringList>

class QTableWidget;

// The eight columns every task page shows, and which tasks a page lists.
namespace taskcells {

enum Column : int {
    NameColumn,  // task name, the id as item data
    IdColumn,  // "任务编号"
    StartColumn,  // first execution time or "------"
    TypeColumn,  // source type name
    StateColumn,  // status name, the status as item data
    VolumeColumn,
    PlayColumn,  // play count, or the duration when the count is 0
    ContentColumn,  // "------"
    ColumnCount
};

QStringList headers();

// "%02d:%02d:%02d" of the first execution time; "------" without one.
// The name shown: a task the server keeps without a name is named after
// its terminals in words ("未命名任务（终端 12、15）"), not with the cached
// synthetic name.
QString nameText(const SoundSourceTask &task);
QString startText(const SoundSourceTask &task);
// The play count, or the duration as "%02d:%02d:%02d" when the count is 0.
QString playText(const SoundSourceTask &task);

// Writes every column of the row, creating missing items except in hidden columns.
void writeRow(QTableWidget *table, int row, const SoundSourceTask &task);

// Whether the page of `category` lists the task; the timer page (3) lists
// only the tasks of `scheme`.
bool pageShows(int category, int scheme, const SoundSourceTask &task);

}  // namespace taskcells
