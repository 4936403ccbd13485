#pragma once

#include "managers/tasks/SoundSourceTask.h"
#include "overview/AlarmList.h"
#include "overview/EventLog.h"
#include "overview/FamilyFeed.h"
#include "overview/FamilyState.h"
#include "overview/OverviewSources.h"
#include "overview/TaskSchedule.h"

#include <QDateTime>
#include <QObject>

#include <array>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

class QTimer;

// A task that runs now, since the console first saw it running.
struct RunningTask
{
    int id = 0;
    QByteArray name;
    int category = 0;
    int schemeId = -1;
    QByteArray schemeName;  // timer tasks: their scheme's name when known
    QDateTime since;
};

// The installation at a glance, without widgets: counts per device family,
// the standing alarms, the running and the next timer tasks, and what
// changed since login. It only listens to the list managers' own change
// signals and reads their caches; it asks the server for nothing but the
// lists a family's page would ask for when none is cached. Lives on the
// GUI thread.
class OverviewModel : public QObject
{
    Q_OBJECT
public:
    enum Part : int { Counts = 1, Alarms = 2, Events = 4, Tasks = 8 };
    static constexpr int kUpcoming = 10;

    // The process-wide overview over every process-wide list manager.
    static OverviewModel &instance();

    explicit OverviewModel(const OverviewSources &sources, QObject *parent = nullptr);
    ~OverviewModel() override;

    // Asks for the lists no family page has fetched yet (GUI thread; waits
    // for each answer as the pages do).
    void fetchMissing();
    // Asks for every list again (after a new login).
    void fetchAll();

    bool hasFamily(DeviceFamily family) const { return feed(family).present(); }
    bool listed(DeviceFamily family) const { return state(family).listed(); }
    FamilyCounts counts(DeviceFamily family) const { return state(family).counts(); }
    const DeviceState *device(DeviceFamily family, int id) const { return state(family).find(id); }
    int offlineTotal() const;

    std::vector<Alarm> alarms() const { return m_alarms.newestFirst(); }
    int alarmCount() const { return m_alarms.size(); }
    bool hasSevereAlarm() const { return m_alarms.anySevere(); }
    const EventLog &events() const { return m_events; }
    std::vector<RunningTask> runningTasks() const;
    const std::vector<UpcomingExecution> &upcoming() const { return m_upcoming; }

    bool connected() const { return m_connected; }
    // The shell tells: the connection was lost, or logged in again.
    void setConnected(bool connected);

    // The clock of the event times, alarms and the schedule (tests set their
    // own); UTC or local, the times are shown in local time.
    void setClock(std::function<QDateTime()> clock);
    QDateTime now() const { return m_clock(); }
    // Works out the next executions again as of now.
    void refreshSchedule();

signals:
    // What changed since the last emission (Part flags), once per pass of
    // the event loop however many pushes came in it.
    void changed(int parts);
    // As they happen, for the desktop alerts.
    void deviceWentOffline(int family, int id, const QByteArray &name);
    void deviceCameOnline(int family, int id);
    void fireAlarmTriggered(int id, const QByteArray &name, quint32 channels);
    void connectionChanged(bool connected);

private:
    const FamilyFeed &feed(DeviceFamily f) const { return m_feeds[static_cast<size_t>(f)]; }
    const FamilyState &state(DeviceFamily f) const { return m_states[static_cast<size_t>(f)]; }
    FamilyState &state(DeviceFamily f) { return m_states[static_cast<size_t>(f)]; }

    void onListed(DeviceFamily family);
    void onChanged(DeviceFamily family, int id);
    void onDeleted(DeviceFamily family, int id);
    void handleChange(DeviceFamily family, const DeviceChange &change);
    bool setAlarms(DeviceFamily family, const DeviceState &device, const QDateTime &now);
    void addEvent(OverviewEvent::Kind kind, int family, int id, const QByteArray &name, quint32 channels = 0);

    void onTaskList();
    void onTaskChanged(int id);
    void onTaskDeleted(int id);
    void takeTask(const SoundSourceTask &task, bool news);
    void onSchemes();

    void mark(int parts);
    void flush();

    OverviewSources m_sources;
    std::array<FamilyFeed, kDeviceFamilyCount> m_feeds;
    std::array<FamilyState, kDeviceFamilyCount> m_states;
    AlarmList m_alarms;
    EventLog m_events;
    std::unordered_map<int, SoundSourceTask> m_tasks;
    bool m_tasksListed = false;
    std::map<int, QDateTime> m_runningSince;
    std::vector<OvScheme> m_schemes;
    std::vector<UpcomingExecution> m_upcoming;
    bool m_connected = true;
    std::function<QDateTime()> m_clock;
    int m_dirty = 0;
    QTimer *m_flush;
    QTimer *m_scheduleTimer;
};
