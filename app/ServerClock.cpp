/*
 * Keeps the shown date and time: the server's seconds once a non-empty answer has been read, moved
 * on by the monotonic milliseconds elapsed since that read, and the local time until then. start
 * resets the state and arms one shared one-second timer, whose events call tick, which formats
 * through show and emits displayChanged.
 */
#include "ServerClock.h"

#include <QTimerEvent>

ServerClock::ServerClock(TimeSource source, QObject *parent)
    : QObject(parent), m_source(std::move(source)), m_now([] { return QDateTime::currentDateTime(); })
{
    m_monotonic.start();
    m_elapsed = [this] { return m_monotonic.elapsed(); };
}

qint64 ServerClock::secondsOf(const QByteArray &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;  // "----" (no time in the answer) counts as 0
}

bool ServerClock::takeServerTime()
{
    // With no source set the text is empty, so the clock keeps showing local time and retries on
    // every tick.
    const QByteArray text = m_source ? m_source() : QByteArray();
    if (text.isEmpty())
        return false;
    m_haveServer = true;
    m_serverBase = secondsOf(text);
    m_elapsedBase = m_elapsed();
    return true;
}

void ServerClock::start()
{
    m_haveServer = false;
    m_shownSeconds = 0;
    if (takeServerTime())
        m_shownSeconds = m_serverBase;
    if (m_timerId == 0)
        m_timerId = startTimer(1000, Qt::CoarseTimer);
}

void ServerClock::tick()
{
    if (!m_haveServer && !takeServerTime()) {
        show(m_now());
        return;
    }
    // Example: base 1000 read at elapsed 5000; at elapsed 7999 the integer division gives 2, so
    // 1002 is shown.
    m_shownSeconds = m_serverBase + (m_elapsed() - m_elapsedBase) / 1000;
    show(QDateTime::fromSecsSinceEpoch(m_shownSeconds).toLocalTime());
}

void ServerClock::show(const QDateTime &local)
{
    m_date = local.toString(QStringLiteral("yyyy-MM-dd"));
    m_time = local.toString(QStringLiteral("hh:mm:ss"));
    emit displayChanged(m_date, m_time);
}

void ServerClock::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId)
        tick();
}
