/*
 * Keeps a widget-free summary of the installation in step with the list managers. Family feeds
 * deliver whole lists, single changes and deletions into one FamilyState per family, and
 * handleChange turns each change into events, desktop-alert signals and alarm updates. Task lists
 * and timer schemes fill m_tasks, m_runningSince and m_schemes, from which refreshSchedule
 * recomputes the next executions, also every 30 s. Each update only ORs Part flags into m_dirty
 * through mark; a zero-interval single-shot timer then emits changed once with every flag gathered
 * in that pass of the event loop. All times come from m_clock, which setClock can replace.
 */
#include "overview/OverviewModel.h"

#include "managers/tasks/OvSsTaskDataMgr.h"
#include "view/OvQtViewSignal.h"
#include "view/OvSchemeStore.h"

#include <QTimer>

namespace {
constexpr int kTimerSchemeFamily = 0;
constexpr int kScheduleTickMs = 30000;
}  // namespace

OverviewModel &OverviewModel::instance()
{
    // Built on the first call from the process-wide sources; the static holds a raw pointer, so
    // the model is never destroyed at exit.
    static OverviewModel *const model = new OverviewModel(OverviewSources::processWide());
    return *model;
}

OverviewModel::OverviewModel(const OverviewSources &sources, QObject *parent)
    : QObject(parent),
      m_sources(sources),
      // In UTC: a local time looks up the time zone (a stat of its file)
      // each time, and a list of 100,000 devices asks the time once per
      // device. Days and times of day are local where they are shown.
      m_clock([] { return QDateTime::currentDateTimeUtc(); }),
      m_flush(new QTimer(this)),
      m_scheduleTimer(new QTimer(this))
{
    // Single-shot with interval 0: it fires on the next pass of the event loop, so every mark made
    // in the same pass shares one changed emission.
    m_flush->setSingleShot(true);
    m_flush->setInterval(0);
    connect(m_flush, &QTimer::timeout, this, &OverviewModel::flush);
    // The next executions move on with the clock, not only with the lists.
    m_scheduleTimer->setInterval(kScheduleTickMs);
    connect(m_scheduleTimer, &QTimer::timeout, this, &OverviewModel::refreshSchedule);
    // Ticks from construction on, whether or not anything is listed yet.
    m_scheduleTimer->start();

    FamilySignals handlers;
    handlers.listed = [this](DeviceFamily f) { onListed(f); };
    handlers.changed = [this](DeviceFamily f, int id) { onChanged(f, id); };
    handlers.deleted = [this](DeviceFamily f, int id) { onDeleted(f, id); };
    // One feed per family is returned; the handlers pass each feed's signals, with its family,
    // into onListed, onChanged and onDeleted.
    m_feeds = familyfeed::connect(sources, this, handlers);
    // The task manager is optional: without it no task signal is connected and onTaskList, which
    // reads it unchecked, is never called.
    if (OvSsTaskDataMgr *tasks = m_sources.tasks) {
        connect(tasks, &OvSsTaskDataMgr::gotTaskList, this, &OverviewModel::onTaskList);
        connect(tasks, &OvSsTaskDataMgr::taskChanged, this, &OverviewModel::onTaskChanged);
        connect(tasks, &OvSsTaskDataMgr::taskDeleted, this, &OverviewModel::onTaskDeleted);
    }
    if (OvSchemeStore *schemes = m_sources.schemes) {
        // All four terminal signals of this view lead to onSchemes, which rereads the whole scheme
        // list rather than applying the single change.
        if (OvQtViewSignal *view = schemes->view(kTimerSchemeFamily)) {
            connect(view, &OvQtViewSignal::haveTerminals, this, &OverviewModel::onSchemes);
            connect(view, &OvQtViewSignal::addTerminal, this, &OverviewModel::onSchemes);
            connect(view, &OvQtViewSignal::updateTerminal, this, &OverviewModel::onSchemes);
            connect(view, &OvQtViewSignal::delTerminal, this, &OverviewModel::onSchemes);
        }
    }
    // What the caches hold already (pages built before the overview).
    for (DeviceFamily f : kDeviceFamilies) {
        // Adopts lists already cached; the state is not listed yet, so onListed takes them without
        // Added events.
        if (feed(f).present())
            onListed(f);
    }
    // With m_tasksListed still false, the first list is taken without TaskStarted events.
    if (m_sources.tasks)
        onTaskList();
}

OverviewModel::~OverviewModel() = default;

void OverviewModel::setClock(std::function<QDateTime()> clock)
{
    // The schedule is recomputed at once, so upcoming() follows the new clock without waiting for
    // the next tick.
    m_clock = std::move(clock);
    refreshSchedule();
}

void OverviewModel::fetchMissing()
{
    for (DeviceFamily f : kDeviceFamilies) {
        // A family whose cache starts empty cannot tell "not asked yet" from
        // "no devices": an empty one is asked, as its page would.
        if (feed(f).present() && (!state(f).listed() || state(f).devices().empty()))
            feed(f).fetch();
    }
    // An empty task map is asked for again on every call, since it cannot tell "no tasks" from
    // "not fetched".
    if (m_sources.tasks && m_tasks.empty())
        m_sources.tasks->fetchList();
    if (m_sources.schemes && m_schemes.empty()) {
        // When the store already holds a list it is adopted here directly; otherwise nothing is
        // read now.
        if (const auto list = m_sources.schemes->schemeList(kTimerSchemeFamily)) {
            m_schemes = *list;
            refreshSchedule();
        }
    }
}

void OverviewModel::fetchAll()
{
    // Unlike fetchMissing, every present family is asked, listed or not; the scheme list is only
    // requested here, not read.
    for (DeviceFamily f : kDeviceFamilies) {
        if (feed(f).present())
            feed(f).fetch();
    }
    if (m_sources.tasks)
        m_sources.tasks->fetchList();
    if (m_sources.schemes)
        m_sources.schemes->fetchList(kTimerSchemeFamily);
}

int OverviewModel::offlineTotal() const
{
    int offline = 0;
    // Sums the offline count of every family state.
    for (const FamilyState &s : m_states)
        offline += s.counts().offline;
    return offline;
}

void OverviewModel::mark(int parts)
{
    // Flags accumulate; the timer is started only when idle, so a pending flush is not pushed
    // back. mark(Counts) then mark(Alarms) in one pass gives one changed(3).
    m_dirty |= parts;
    if (!m_flush->isActive())
        m_flush->start();
}

void OverviewModel::flush()
{
    const int parts = m_dirty;
    // Cleared before emitting, so a slot that calls mark from changed sets fresh flags and
    // restarts the now idle timer instead of losing them.
    m_dirty = 0;
    if (parts != 0)
        emit changed(parts);
}

void OverviewModel::addEvent(OverviewEvent::Kind kind, int family, int id, const QByteArray &name,
                             quint32 channels)
{
    OverviewEvent event;
    // Stamped from m_clock, which is UTC unless a test sets another clock.
    event.msecs = m_clock().toMSecsSinceEpoch();  // shown in local time
    event.kind = kind;
    event.family = family;
    event.id = id;
    event.name = name;
    event.channels = channels;
    m_events.append(std::move(event));
    mark(Events);
}

bool OverviewModel::setAlarms(DeviceFamily family, const DeviceState &device, const QDateTime &now)
{
    bool changed = m_alarms.set(Alarm::Offline, device, family, device.offline(), now);
    // The call comes before "|| changed", so all three alarm kinds are set even when an earlier
    // one already reported a change.
    changed = m_alarms.set(Alarm::FireTrigger, device, family, device.triggered != 0, now) || changed;
    changed = m_alarms.set(Alarm::ShortCircuit, device, family, device.shortCircuit, now) || changed;
    return changed;
}

void OverviewModel::onListed(DeviceFamily family)
{
    auto list = feed(family).snapshot();
    if (!list)
        return;
    FamilyState &s = state(family);
    // A list after an empty one is where the overview starts: the families
    // whose cache exists empty from the start would otherwise report every
    // device of their first list as new.
    const bool news = s.listed() && !s.devices().empty();
    // The state is replaced either way; only the events depend on news.
    const std::vector<DeviceChange> changes = s.replaceAll(std::move(*list));
    if (news) {
        for (const DeviceChange &change : changes)
            handleChange(family, change);
    }
    // The standing alarms follow the whole list.
    m_alarms.clearFamilyExcept(family, [&s](const Alarm &a) { return s.find(a.id) != nullptr; });
    const QDateTime now = m_clock();
    for (const auto &entry : s.devices())
        setAlarms(family, entry.second, now);
    // Events, when any were added, were already marked by addEvent.
    mark(Counts | Alarms);
}

void OverviewModel::onChanged(DeviceFamily family, int id)
{
    // A device the feed no longer holds is ignored.
    const std::optional<DeviceState> device = feed(family).find(id);
    if (!device)
        return;
    // apply yields a change only when the device differs, so an identical push marks nothing.
    if (const std::optional<DeviceChange> change = state(family).apply(*device)) {
        handleChange(family, *change);
        mark(Counts);
    }
}

void OverviewModel::onDeleted(DeviceFamily family, int id)
{
    if (const std::optional<DeviceState> gone = state(family).remove(id))
        handleChange(family, DeviceChange{*gone, std::nullopt});
    // Counts are marked even when the id was unknown and nothing was removed.
    mark(Counts);
}

void OverviewModel::handleChange(DeviceFamily family, const DeviceChange &change)
{
    const int f = static_cast<int>(family);
    // A change without after is a removal, and before is then the removed device.
    if (!change.after) {
        addEvent(OverviewEvent::Removed, f, change.before->id, change.before->name);
        if (m_alarms.clearDevice(family, change.before->id))
            mark(Alarms);
        return;
    }
    const DeviceState &after = *change.after;
    if (!change.before) {
        addEvent(OverviewEvent::Added, f, after.id, after.name);
    } else {
        const DeviceState &before = *change.before;
        if (before.offline() != after.offline()) {
            addEvent(after.offline() ? OverviewEvent::Offline : OverviewEvent::Online, f, after.id,
                     after.name);
            if (after.offline())
                emit deviceWentOffline(f, after.id, after.name);
            else
                emit deviceCameOnline(f, after.id);
        }
        // Only channels set now and not before: before 0b0011, after 0b0110 gives 0b0100. A
        // partial drop such as 0b0011 to 0b0001 yields no event; FireCleared needs all channels to
        // reach 0.
        const quint32 newChannels = after.triggered & ~before.triggered;
        if (newChannels != 0) {
            addEvent(OverviewEvent::FireTriggered, f, after.id, after.name, newChannels);
            emit fireAlarmTriggered(after.id, after.name, newChannels);
        } else if (before.triggered != 0 && after.triggered == 0) {
            addEvent(OverviewEvent::FireCleared, f, after.id, after.name);
        }
        if (before.shortCircuit != after.shortCircuit)
            addEvent(after.shortCircuit ? OverviewEvent::ShortCircuit : OverviewEvent::ShortCleared, f,
                     after.id, after.name);
    }
    // Reached for added and changed devices; removals returned above.
    if (setAlarms(family, after, m_clock()))
        mark(Alarms);
}

void OverviewModel::setConnected(bool connected)
{
    // A repeated state adds no event; m_connected starts true, so a first setConnected(true) does
    // nothing.
    if (connected == m_connected)
        return;
    m_connected = connected;
    addEvent(connected ? OverviewEvent::ConnectionRestored : OverviewEvent::ConnectionLost, -1, 0, {});
    emit connectionChanged(connected);
}

std::vector<RunningTask> OverviewModel::runningTasks() const
{
    std::vector<RunningTask> running;
    for (const auto &entry : m_runningSince) {
        // A running entry whose task is no longer in m_tasks is skipped.
        const auto task = m_tasks.find(entry.first);
        if (task == m_tasks.end())
            continue;
        RunningTask r;
        r.id = task->second.id;
        r.name = task->second.shownName().toUtf8();
        r.category = task->second.category;
        r.since = entry.second;
        // Category 3 marks a timer task; its scheme name is found by a linear scan and stays empty
        // when the scheme is unknown.
        if (r.category == 3) {
            r.schemeId = task->second.timerPlanId;
            for (const OvScheme &scheme : m_schemes) {
                if (scheme.id == r.schemeId)
                    r.schemeName = scheme.name;
            }
        }
        running.push_back(std::move(r));
    }
    // Longest running first.
    std::stable_sort(running.begin(), running.end(),
                     [](const RunningTask &a, const RunningTask &b) { return a.since < b.since; });
    return running;
}

void OverviewModel::takeTask(const SoundSourceTask &task, bool news)
{
    const bool running = task.status == SoundSourceTask::Running;
    const auto since = m_runningSince.find(task.id);
    const bool wasRunning = since != m_runningSince.end();
    // since is stamped when the console first sees the task running; a task still running keeps
    // its first stamp.
    if (running && !wasRunning) {
        m_runningSince.emplace(task.id, m_clock());
        if (news)
            addEvent(OverviewEvent::TaskStarted, -1, task.id, task.shownName().toUtf8());
    } else if (!running && wasRunning) {
        m_runningSince.erase(since);
        if (news)
            addEvent(OverviewEvent::TaskStopped, -1, task.id, task.shownName().toUtf8());
    }
    // Stored after the comparison, which relies on m_runningSince rather than the previous task.
    m_tasks[task.id] = task;
}

void OverviewModel::onTaskList()
{
    std::vector<SoundSourceTask> list = m_sources.tasks->copyList();
    // news is false for the first non-empty list, since m_tasks is then empty.
    const bool news = m_tasksListed && !m_tasks.empty();
    std::unordered_map<int, SoundSourceTask> old;
    // Swapping leaves m_tasks empty, so takeTask rebuilds it from the new list alone.
    old.swap(m_tasks);
    for (const SoundSourceTask &task : list)
        takeTask(task, news);
    // Tasks gone with the new list no longer run.
    for (auto it = m_runningSince.begin(); it != m_runningSince.end();)
        it = m_tasks.count(it->first) != 0 ? std::next(it) : m_runningSince.erase(it);
    // Stays false while only empty lists arrive, so the first non-empty one is still taken
    // silently.
    m_tasksListed = m_tasksListed || !list.empty();
    refreshSchedule();
    mark(Tasks);
}

void OverviewModel::onTaskChanged(int id)
{
    // Single changes always count as news.
    if (const auto task = m_sources.tasks->findCopy(id)) {
        takeTask(*task, true);
        refreshSchedule();
        mark(Tasks);
    }
}

void OverviewModel::onTaskDeleted(int id)
{
    // A deleted task leaves without a TaskStopped event, even when it was running.
    m_tasks.erase(id);
    m_runningSince.erase(id);
    refreshSchedule();
    mark(Tasks);
}

void OverviewModel::onSchemes()
{
    // Without a list the previous schemes stay, but the schedule is still recomputed and Tasks
    // marked.
    if (const auto list = m_sources.schemes->schemeList(kTimerSchemeFamily))
        m_schemes = *list;
    refreshSchedule();
    mark(Tasks);
}

void OverviewModel::refreshSchedule()
{
    std::vector<SoundSourceTask> tasks;
    tasks.reserve(m_tasks.size());
    for (const auto &entry : m_tasks) {
        // Only timer tasks (category 3) can have executions.
        if (entry.second.category == 3)
            tasks.push_back(entry.second);
    }
    // Days are the operator's local days.
    std::vector<UpcomingExecution> upcoming =
        taskschedule::nextExecutions(tasks, m_schemes, m_clock().toLocalTime(), kUpcoming);
    const auto same = [](const UpcomingExecution &a, const UpcomingExecution &b) {
        return a.when == b.when && a.taskId == b.taskId && a.execName == b.execName
            && a.taskName == b.taskName && a.schemeName == b.schemeName;
    };
    // Compared field by field (schemeId aside); Tasks is marked only when the list differs, so a
    // tick that changes nothing emits nothing.
    if (!std::equal(upcoming.begin(), upcoming.end(), m_upcoming.begin(), m_upcoming.end(), same)) {
        m_upcoming = std::move(upcoming);
        mark(Tasks);
    }
}
