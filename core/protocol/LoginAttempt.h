#pragma once

#include "protocol/ConnectionEnd.h"

#include <QByteArray>
#include <QString>

class OvManageCenter;

// One login: hands address and credentials to the centre, starts a new
// receive thread and follows the outcome. run() waits for it, checking every
// 100 ms while events keep being processed, so the window stays usable; the
// reconnection drives start() and poll() from its own timer instead.
class LoginAttempt
{
public:
    enum class Result { Pending, Accepted, Refused, Failed, Unanswered, Abandoned };
    static constexpr int kPollMs = 100;
    // How long an interactive login waits for the server's answer, connect
    // included: a server that takes the connection but never answers must
    // not hold the operator for the session's 300 s.
    static constexpr int kAnswerLimitSeconds = 10;

    explicit LoginAttempt(OvManageCenter &centre) : m_centre(centre) { }

    // 0: no limit of its own (the automatic login keeps the session's).
    void setAnswerLimit(int seconds) { m_answerLimit = seconds; }

    void start(const QString &serverIp, int serverPort, const QByteArray &user, const QByteArray &password);
    // The outcome so far; Pending while the attempt runs.
    Result poll();
    Result run(const QString &serverIp, int serverPort, const QByteArray &user, const QByteArray &password);
    // Gives the attempt up: its connection is ended and, once it has, the
    // attempt returns Abandoned. Nothing waits on the receive thread here.
    void abandon() { giveUp(Result::Abandoned); }
    bool running() const { return m_running; }

    // Why a failed attempt's connection ended.
    ConnectionEnd end() const { return m_end; }
    // What the operator is told about a failed attempt: the server and why.
    static QString failureText(Result result, ConnectionEnd end, const QString &serverIp, int serverPort);

private:
    Result decide();
    void giveUp(Result result);

    OvManageCenter &m_centre;
    int m_answerLimit = kAnswerLimitSeconds;
    qint64 m_startedAt = 0;
    bool m_running = false;
    // Set once the attempt is given up: returned when its connection has ended.
    Result m_givenUp = Result::Pending;
    ConnectionEnd m_end = ConnectionEnd::None;
};
