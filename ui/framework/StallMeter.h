#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// GUI-thread stalls as the operator would feel them, in the logging
// category "talkback.stall" (off unless QT_LOGGING_RULES turns it on, say
// "talkback.stall.info=true"). A timer on the GUI thread asks to run every
// kIntervalMs; when a turn comes more than kReportMs late, something held
// the thread that long, and the meter writes one line with the length and
// the action in progress: the innermost Action scope that was open during
// the stall, else the page the window shows. An operator can send that log
// instead of describing a freeze.
Q_DECLARE_LOGGING_CATEGORY(lcStall)

class StallMeter : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 20;
    static constexpr int kReportMs = 100;

    // Milliseconds from any fixed start, never going back (tests drive it).
    using Clock = std::function<qint64()>;
    // What the window shows when no action is open ("播放终端页").
    using Context = std::function<QString()>;

    explicit StallMeter(QObject *parent = nullptr);
    ~StallMeter() override;

    // The meter of the process, started when the category is on; nullptr
    // when it is off (then Action costs a pointer test).
    static StallMeter *startIfEnabled();
    static StallMeter *current();

    void setClock(Clock clock);
    void setContext(Context context) { m_context = std::move(context); }
    // Starts the timer (the meter becomes current()).
    void start();
    void stop();
    // One timer turn: measures the lateness since the turn before.
    void check();

    QString actionNow() const;
    // The longest lateness since resetLongest(), told or not (benchmarks).
    qint64 longest() const { return m_longest; }
    void resetLongest() { m_longest = 0; }

    // Names what the GUI thread is doing for as long as it lives (GUI thread
    // only): `where` is the page or dialog, `what` the operation. Scopes nest.
    class Action
    {
    public:
        Action(const QString &where, const QString &what);
        ~Action();
        Action(const Action &) = delete;
        Action &operator=(const Action &) = delete;

    private:
        StallMeter *m_meter;
    };

signals:
    // Every stall over kReportMs, also written to the category.
    void stalled(qint64 ms, const QString &action);

private:
    void begin(const QString &label);
    void end();

    QTimer m_timer;
    QElapsedTimer m_monotonic;
    Clock m_clock;
    Context m_context;
    qint64 m_last = -1;
    qint64 m_longest = 0;
    QStringList m_open;  // open Action labels, outermost first
    // The innermost action that was open at any time since the last turn.
    QString m_during;
};
