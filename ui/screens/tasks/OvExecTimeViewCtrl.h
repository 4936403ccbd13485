#pragma once

#include "framework/OvDataViewCtrl.h"
#include "managers/tasks/SoundSourceTask.h"

#include <vector>

// The execution-time table of the timer dialog: "Name" and "执行时间"
// ("%02d:%02d:%02d", the seconds after midnight as item data).
class OvExecTimeViewCtrl : public OvDataViewCtrl
{
public:
    explicit OvExecTimeViewCtrl(QTableWidget *table);

    void setRow(int row, const ExecTime &entry);
    // 0 and the entry, or -1 when the row has no entry.
    int getRow(int row, ExecTime &entry) const;
    void addRow(const ExecTime &entry);
    // Every entry in row order.
    std::vector<ExecTime> entries() const;
};
