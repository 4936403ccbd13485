#pragma once

#include "managers/schemes/OvScheme.h"
#include "managers/tasks/SoundSourceTask.h"

#include <QDate>
#include <QDateTime>

#include <vector>

// One coming execution of a timer task.
struct UpcomingExecution
{
    QDateTime when;
    int taskId = 0;
    QByteArray taskName;  // as the pages show it (shownName)
    QByteArray execName;
    int schemeId = 0;
    QByteArray schemeName;
};

// When timer tasks run: a timer task (category 3) runs at each of its
// execution times on the days its week mask names (Monday bit 0 to Sunday
// bit 6), from its start date (when set) to its end date (when set), both
// local days, and only while its scheme is enabled: the server switches a
// scheme's tasks on and off together.
namespace taskschedule {

bool runsOn(const SoundSourceTask &task, const QDate &day);

// The next `count` executions after `now` (an execution at `now` itself has
// begun), in time order (ties by task id), looking a week ahead: after the
// day's last execution the next morning's come, and a week-end pause is
// crossed. Tasks of a disabled scheme, or of a scheme not in `schemes`, never
// run.
std::vector<UpcomingExecution> nextExecutions(const std::vector<SoundSourceTask> &tasks,
                                              const std::vector<OvScheme> &schemes, const QDateTime &now,
                                              int count = 10);

}  // namespace taskschedule
