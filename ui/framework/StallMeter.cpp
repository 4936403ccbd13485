/*
 * Measures GUI-thread stalls with a precise 20 ms timer: each check compares the time since the
 * previous turn with the interval and reports lateness over the limit. Action scopes push and pop
 * labels on the current meter through begin and end; check reads them to name the stall and then
 * resets its record. A single global pointer, set by start and cleared by stop or destruction, is
 * what Action objects attach to.
 */
#include "framework/StallMeter.h"

#include <algorithm>

Q_LOGGING_CATEGORY(lcStall, "talkback.stall", QtWarningMsg)

namespace {
StallMeter *g_current = nullptr;  // GUI thread only
}

StallMeter::StallMeter(QObject *parent) : QObject(parent)
{
    m_monotonic.start();
    // The default clock reads a monotonic timer; setClock replaces it and resets the last turn, so
    // the first lateness after the swap is measured from the new clock.
    m_clock = [this] { return m_monotonic.elapsed(); };
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &StallMeter::check);
}

StallMeter::~StallMeter()
{
    if (g_current == this)
        g_current = nullptr;
}

StallMeter *StallMeter::startIfEnabled()
{
    if (!lcStall().isInfoEnabled())
        return nullptr;
    if (!g_current) {
        static StallMeter meter;
        // The static meter lives for the process; once stopped, a later call starts it again
        // instead of making a second one.
        meter.start();
    }
    return g_current;
}

StallMeter *StallMeter::current()
{
    return g_current;
}

void StallMeter::setClock(Clock clock)
{
    m_clock = std::move(clock);
    m_last = m_clock();
}

void StallMeter::start()
{
    g_current = this;
    m_last = m_clock();
    m_during.clear();
    m_timer.start();
}

void StallMeter::stop()
{
    m_timer.stop();
    if (g_current == this)
        g_current = nullptr;
}

QString StallMeter::actionNow() const
{
    if (!m_during.isEmpty())
        return m_during;
    if (!m_open.isEmpty())
        return m_open.join(QStringLiteral(" / "));
    return m_context ? m_context() : QString();
}

void StallMeter::check()
{
    const qint64 now = m_clock();
    // Lateness beyond the interval: turns at 1000 and 1150 give 150 - 20 = 130 ms, over the 100 ms
    // limit, so it is reported.
    const qint64 late = now - m_last - kIntervalMs;
    m_longest = std::max(m_longest, late);
    if (late > kReportMs) {
        QString action = actionNow();
        if (action.isEmpty())
            action = QStringLiteral("-");
        qCInfo(lcStall).noquote()
            << QStringLiteral("GUI thread stalled %1 ms during: %2").arg(late).arg(action);
        emit stalled(late, action);
    }
    m_last = now;
    // The next stall is named at least by whatever is still open now, even if no new Action begins
    // before the next turn.
    m_during = m_open.isEmpty() ? QString() : m_open.join(QStringLiteral(" / "));
}

void StallMeter::begin(const QString &label)
{
    m_open.append(label);
    // The deepest action seen since the last turn names the stall best.
    const QString path = m_open.join(QStringLiteral(" / "));
    // A shorter path only replaces an empty record, so a nested action that ended before the turn
    // still names the stall.
    if (m_during.isEmpty() || path.size() >= m_during.size())
        m_during = path;
}

void StallMeter::end()
{
    if (!m_open.isEmpty())
        m_open.removeLast();
}

StallMeter::Action::Action(const QString &where, const QString &what) : m_meter(g_current)
{
    if (m_meter)
        m_meter->begin(what.isEmpty() ? where : where + QStringLiteral("：") + what);
}

StallMeter::Action::~Action()
{
    // An Action made while no meter ran, or whose meter is no longer current, leaves the label
    // stack alone.
    if (m_meter && g_current == m_meter)
        m_meter->end();
}
