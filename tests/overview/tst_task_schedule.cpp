/*
 * Tests taskschedule::nextExecutions as a pure function over hand-built timer tasks, schemes and a
 * fixed now. Helpers build tasks with names derived from their ids and exec names derived from
 * their times, and every row shares one scheme list with scheme 1 and 2 enabled and scheme 3
 * disabled. Each data row gives the expected run times; asking for exactly that many checks both
 * order and count. A separate test covers the default limit of ten and ties broken by task id.
 */
#include "overview/TaskSchedule.h"

#include <QtTest>

namespace {
// 2026-12-07 is a Monday.
const QDate kMonday(2026, 12, 7);

OvScheme scheme(int id, int enabled)
{
    OvScheme s;
    s.id = id;
    s.enabled = enabled;
    s.name = "S" + QByteArray::number(id);
    return s;
}

SoundSourceTask timerTask(int id, int schemeId, int week, std::vector<qint64> times)
{
    SoundSourceTask t;
    t.id = id;
    t.name = "T" + QByteArray::number(id);
    // Category 3 marks a timer task; the "only timer tasks" row changes it to 2 and expects no
    // runs.
    t.category = 3;
    t.timerPlanId = schemeId;
    t.week = week;
    std::vector<ExecTime> exec;
    for (qint64 time : times)
        exec.push_back({time, "E" + QByteArray::number(time)});
    t.setExecTimes(exec);
    return t;
}

qint64 dayStart(const QDate &day)
{
    return QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
}

using Tasks = std::vector<SoundSourceTask>;
using When = QVector<QDateTime>;
}  // namespace

Q_DECLARE_METATYPE(Tasks)

// When the timer tasks of the enabled schemes run next.
class TestTaskSchedule : public QObject
{
    Q_OBJECT
private slots:
    void nextExecutions_data()
    {
        QTest::addColumn<Tasks>("tasks");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<When>("expected");
        const int everyDay = 127;
        const QDateTime lateMonday(kMonday, QTime(23, 50));
        // From 23:50 the 23:55 run still comes today, then Tuesday's 07:00 and 23:55.
        QTest::newRow("after the day's last run, the next morning")
            << Tasks{timerTask(1, 1, everyDay, {7 * 3600, 23 * 3600 + 55 * 60})} << lateMonday
            << When{QDateTime(kMonday, QTime(23, 55)), QDateTime(kMonday.addDays(1), QTime(7, 0)),
                    QDateTime(kMonday.addDays(1), QTime(23, 55))};
        // A run at exactly now counts as already begun, so the next one is a day later.
        QTest::newRow("a run at this very second has begun")
            << Tasks{timerTask(1, 1, everyDay, {8 * 3600})} << QDateTime(kMonday, QTime(8, 0))
            << When{QDateTime(kMonday.addDays(1), QTime(8, 0))};
        // With week 31, from Friday 22:00 the next run is the following Monday at 08:00, skipping
        // the weekend.
        QTest::newRow("working days only: Friday night to Monday")
            << Tasks{timerTask(1, 1, 31, {8 * 3600})} << QDateTime(kMonday.addDays(4), QTime(22, 0))
            << When{QDateTime(kMonday.addDays(7), QTime(8, 0))};
        // Scheme 3 is in the list but disabled; scheme 9 is not in the list at all.
        QTest::newRow("disabled scheme never runs")
            << Tasks{timerTask(1, 3, everyDay, {8 * 3600})} << lateMonday << When{};
        QTest::newRow("scheme not listed never runs")
            << Tasks{timerTask(1, 9, everyDay, {8 * 3600})} << lateMonday << When{};
        SoundSourceTask later = timerTask(1, 1, everyDay, {8 * 3600});
        // The start date lies on Wednesday at 01:00; the first run is Wednesday at 08:00, on the
        // start day itself.
        later.startDate = dayStart(kMonday.addDays(2)) + 3600;  // a time of day on the start date
        QTest::newRow("not before its start date")
            << Tasks{later} << lateMonday << When{QDateTime(kMonday.addDays(2), QTime(8, 0))};
        SoundSourceTask ended = timerTask(1, 1, everyDay, {8 * 3600});
        // The end date is Tuesday at 00:00, yet Tuesday's 08:00 run is still expected, so the
        // whole end day counts.
        ended.endDate = dayStart(kMonday.addDays(1));
        QTest::newRow("not after its end date")
            << Tasks{ended} << QDateTime(kMonday, QTime(7, 0))
            << When{QDateTime(kMonday, QTime(8, 0)), QDateTime(kMonday.addDays(1), QTime(8, 0))};
        SoundSourceTask manual = timerTask(1, 1, everyDay, {8 * 3600});
        manual.category = 2;
        QTest::newRow("only timer tasks") << Tasks{manual} << lateMonday << When{};
        // Task 1 has week 1 and, going by the expected times, runs only on Monday, while task 2
        // runs every day; their runs are merged into one time-ordered list.
        QTest::newRow("two tasks merged in time order")
            << Tasks{timerTask(2, 2, everyDay, {9 * 3600}), timerTask(1, 1, 1, {8 * 3600, 10 * 3600})}
            << QDateTime(kMonday, QTime(0, 0))
            << When{QDateTime(kMonday, QTime(8, 0)), QDateTime(kMonday, QTime(9, 0)),
                    QDateTime(kMonday, QTime(10, 0)), QDateTime(kMonday.addDays(1), QTime(9, 0))};
    }
    void nextExecutions()
    {
        QFETCH(Tasks, tasks);
        QFETCH(QDateTime, now);
        QFETCH(When, expected);
        const std::vector<OvScheme> schemes{scheme(1, 1), scheme(2, 1), scheme(3, 0)};
        // At most as many as expected: the rows name the first ones.
        const std::vector<UpcomingExecution> next =
            taskschedule::nextExecutions(tasks, schemes, now, expected.isEmpty() ? 10 : expected.size());
        When got;
        for (const UpcomingExecution &e : next)
            got << e.when;
        QCOMPARE(got, expected);
    }

    void tenAtMostWithTiesByTaskId()
    {
        const Tasks tasks{timerTask(5, 1, 127, {8 * 3600}), timerTask(4, 1, 127, {8 * 3600})};
        const auto next =
            taskschedule::nextExecutions(tasks, {scheme(1, 1)}, QDateTime(kMonday, QTime(0, 0)));
        // Two tasks a day over five days fill the ten places, so the tenth run is Friday at 08:00.
        QCOMPARE(int(next.size()), 10);
        // Two runs at the same time are ordered by task id, 4 before 5.
        QCOMPARE(next[0].taskId, 4);
        QCOMPARE(next[1].taskId, 5);
        QCOMPARE(next[1].when, next[0].when);
        QCOMPARE(next[9].when, QDateTime(kMonday.addDays(4), QTime(8, 0)));
        QCOMPARE(next[0].schemeName, QByteArray("S1"));
        QCOMPARE(next[0].execName, QByteArray("E28800"));
    }
};

QTEST_GUILESS_MAIN(TestTaskSchedule)
#include "tst_task_schedule.moc"
