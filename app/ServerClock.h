#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>

#include <functional>

// The main window's clock: the server's time once the answer to
// GetSystemTime has arrived, the computer's own time until then. The server
// time is carried on by the real time elapsed since it was read (a monotonic
// clock), not by counting timer ticks: a tick that comes late, or not at
// all while the GUI was busy, never leaves the clock behind.
class ServerClock : public QObject
{
    Q_OBJECT
public:
    using TimeSource = std::function<QByteArray()>;
    using LocalNow = std::function<QDateTime()>;
    // Milliseconds from any fixed start, never going back.
    using Elapsed = std::function<qint64()>;

    explicit ServerClock(TimeSource source, QObject *parent = nullptr);

    void setLocalNow(LocalNow now) { m_now = std::move(now); }
    void setElapsed(Elapsed elapsed) { m_elapsed = std::move(elapsed); }
    // Reads the server time once and starts the one-second timer.
    void start();
    // Shows the time now (the timer calls it every second).
    void tick();

    // The server time shown by the last tick (0 before the server's answer).
    qint64 serverSeconds() const { return m_shownSeconds; }
    QString dateText() const { return m_date; }
    QString timeText() const { return m_time; }

signals:
    void displayChanged(const QString &date, const QString &time);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    static qint64 secondsOf(const QByteArray &text);
    // Takes the server's answer, if there is one now; true when taken.
    bool takeServerTime();
    void show(const QDateTime &local);

    TimeSource m_source;
    LocalNow m_now;
    Elapsed m_elapsed;
    QElapsedTimer m_monotonic;
    bool m_haveServer = false;
    qint64 m_serverBase = 0;  // the server's seconds when read
    qint64 m_elapsedBase = 0;  // m_elapsed() when read
    qint64 m_shownSeconds = 0;
    int m_timerId = 0;
    QString m_date = QStringLiteral("--------");
    QString m_time = QStringLiteral("--------");
};
