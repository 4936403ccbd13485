#pragma once

#include "protocol/LoginAttempt.h"

#include "protocol/ConnectionEnd.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class Clock;
class InfoCenterMgr;
class OvManageCenter;

// Keeps the session of the main window: after a loss it logs in again by
// itself, with the account of the session (the password it holds now),
// pausing longer between attempts, while every window stays open and the
// main window shows the banner. Logged in again, every built screen fetches
// its lists again; an edit that waited at the loss has failed and is never
// sent again. A refusal of the account stops the retries and asks for the
// login again over the main window.
class SessionKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 200;
    // Seconds before the n-th attempt (n from 1): 1, 2, 5, 10, 30, then 30.
    static int pauseBefore(int attempt);

    SessionKeeper(OvManageCenter &centre, InfoCenterMgr &window, const QString &configPath,
                  QObject *parent = nullptr);
    ~SessionKeeper() override;

    // Ends the program ("退出", or the login dialog cancelled); closes every
    // window unless set otherwise.
    void setProgramEnder(std::function<void()> ender) { m_endProgram = std::move(ender); }

    // The clock the pauses are counted on (tests); nullptr: the process's.
    void setClock(const Clock *clock) { m_clock = clock; }

    // A lost session: reconnect.
    void takeLoss(ConnectionEnd end);
    bool reconnecting() const { return m_phase != Phase::Idle; }
    // Attempts since the latest loss, and the pause chosen before each.
    int attempts() const { return m_attempts; }
    QList<int> pauses() const { return m_pauses; }
    // What the banner and the status line name as the cause.
    static QString causeText(ConnectionEnd end);

public slots:
    void quit();

signals:
    void attemptStarted(int attempt);
    void sessionResumed();

private:
    enum class Phase { Idle, Waiting, Attempting, AskingLogin };

    void tick();
    void waitForNext();
    void startAttempt();
    void finishAttempt(LoginAttempt::Result result);
    void askLogin();
    void resumed();
    qint64 now() const;

    OvManageCenter &m_centre;
    InfoCenterMgr &m_window;
    QString m_configPath;
    LoginAttempt m_attempt;
    QTimer m_timer;
    Phase m_phase = Phase::Idle;
    ConnectionEnd m_cause = ConnectionEnd::None;
    const Clock *m_clock = nullptr;
    qint64 m_due = 0;
    int m_attempts = 0;
    QList<int> m_pauses;
    std::function<void()> m_endProgram;
};
