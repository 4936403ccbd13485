/*
 * Works out when timer tasks run next. runsOn checks one task against one day by week mask and
 * optional start and end dates; nextExecutions walks today and the seven days after it, gathers
 * each day's future execution times of tasks whose scheme is enabled, sorts them within the day
 * and stops once count are found.
 */
#include "overview/TaskSchedule.h"

#include <algorithm>
#include <unordered_map>

namespace taskschedule {

namespace {
constexpr int kTimerCategory = 3;
constexpr int kDaysAhead = 8;  // today and a whole week after it
}  // namespace

bool runsOn(const SoundSourceTask &task, const QDate &day)
{
    // dayOfWeek gives 1 for Monday to 7 for Sunday, hence bits 0 to 6: a Wednesday tests bit 2
    // (mask 4).
    if ((task.week & (1 << (day.dayOfWeek() - 1))) == 0)
        return false;
    // Dates of 0 or less count as unset; set ones are seconds since the epoch compared as local
    // dates.
    if (task.startDate > 0 && day < QDateTime::fromSecsSinceEpoch(task.startDate).date())
        return false;
    if (task.endDate > 0 && day > QDateTime::fromSecsSinceEpoch(task.endDate).date())
        return false;
    return true;
}

std::vector<UpcomingExecution> nextExecutions(const std::vector<SoundSourceTask> &tasks,
                                              const std::vector<OvScheme> &schemes, const QDateTime &now,
                                              int count)
{
    // Maps each enabled scheme's id to its entry; the pointers only live for this call.
    std::unordered_map<int, const OvScheme *> enabled;
    for (const OvScheme &scheme : schemes) {
        if (scheme.isEnabled())
            enabled.emplace(scheme.id, &scheme);
    }
    std::vector<UpcomingExecution> found;
    if (count <= 0)
        return found;
    const QDate today = now.date();
    // Days are visited in order, so sorting within a day keeps the whole result in time order.
    for (int ahead = 0; ahead < kDaysAhead && static_cast<int>(found.size()) < count; ++ahead) {
        const QDate day = today.addDays(ahead);
        std::vector<UpcomingExecution> ofDay;
        for (const SoundSourceTask &task : tasks) {
            if (task.category != kTimerCategory)
                continue;
            const auto scheme = enabled.find(task.timerPlanId);
            if (scheme == enabled.end() || !runsOn(task, day))
                continue;
            for (const ExecTime &exec : task.execTimes) {
                // time is seconds into the day; values outside 0 to 86399 are skipped, while 30600
                // gives 08:30.
                if (exec.time < 0 || exec.time >= 86400)
                    continue;
                const QDateTime when(day, QTime(0, 0).addSecs(static_cast<int>(exec.time)));
                // Strictly after now, so an execution at now itself is not listed.
                if (when <= now)
                    continue;
                ofDay.push_back({when, task.id, task.shownName().toUtf8(), exec.name, scheme->first,
                                 scheme->second->name});
            }
        }
        std::sort(ofDay.begin(), ofDay.end(), [](const UpcomingExecution &a, const UpcomingExecution &b) {
            return a.when != b.when ? a.when < b.when : a.taskId < b.taskId;
        });
        for (UpcomingExecution &e : ofDay) {
            if (static_cast<int>(found.size()) == count)
                break;
            found.push_back(std::move(e));
        }
    }
    return found;
}

}  // namespace taskschedule
