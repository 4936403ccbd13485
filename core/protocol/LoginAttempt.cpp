/*
 * Drives one login through the centre and turns its connection state into a Result. start resets
 * the attempt and launches the receive thread; poll asks decide until a final Result comes, then
 * clears m_running. giveUp stops the centre and keeps its Result until the state reaches Closed.
 * run combines start with a 100 ms timer inside a local event loop.
 */
#include "protocol/LoginAttempt.h"

#include "protocol/OvLoginNetHandle.h"
#include "protocol/OvManageCenter.h"
#include "util/Clock.h"

#include <QEventLoop>
#include <QTimer>

void LoginAttempt::start(const QString &serverIp, int serverPort, const QByteArray &user,
                         const QByteArray &password)
{
    // Reset so a reused attempt carries nothing of the previous one.
    m_givenUp = Result::Pending;
    m_end = ConnectionEnd::None;
    m_centre.setServerAddress(serverIp, serverPort);
    m_centre.setCredentials(user, password);
    // Start time in seconds, against which decide measures the answer limit.
    m_startedAt = Clock::instance().nowSeconds();
    m_running = true;
    m_centre.startReceiveThread();
}

LoginAttempt::Result LoginAttempt::run(const QString &serverIp, int serverPort, const QByteArray &user,
                                       const QByteArray &password)
{
    start(serverIp, serverPort, user, password);
    // Polled once first, so an outcome known at once returns without running the event loop.
    Result result = poll();
    if (result != Result::Pending)
        return result;
    QEventLoop loop;
    QTimer timer;
    timer.setInterval(kPollMs);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        result = poll();
        if (result != Result::Pending)
            loop.quit();
    });
    timer.start();
    loop.exec();
    return result;
}

void LoginAttempt::giveUp(Result result)
{
    // Only the first give-up of a running attempt counts.
    if (!m_running || m_givenUp != Result::Pending)
        return;
    m_givenUp = result;
    // The receive loop sees the flag within a turn (or when its connect
    // ends); poll() reports the result once the connection is closed.
    m_centre.stop();
}

LoginAttempt::Result LoginAttempt::poll()
{
    // After a final answer, later polls return the given-up Result, or Failed when none was given.
    if (!m_running)
        return m_givenUp == Result::Pending ? Result::Failed : m_givenUp;
    const Result result = decide();
    if (result != Result::Pending)
        m_running = false;
    return result;
}

LoginAttempt::Result LoginAttempt::decide()
{
    const ConnectionState state = m_centre.state();
    // A given-up attempt stays Pending until the connection is Closed, then records why it ended.
    if (m_givenUp != Result::Pending) {
        if (state != ConnectionState::Closed)
            return Result::Pending;
        m_end = m_centre.connectionEnd();
        return m_givenUp;
    }
    if (state == ConnectionState::LoggedIn)
        return Result::Accepted;
    // Checked before Closed: a refusal also ends the connection.
    if (m_centre.loginOutcome() == OvLoginNetHandle::OutcomeRefused)
        return Result::Refused;
    if (state == ConnectionState::Closed) {
        m_end = m_centre.connectionEnd();
        return m_end == ConnectionEnd::LoginRefused ? Result::Refused : Result::Failed;
    }
    // With the limit 10, started at 100, at 111 the difference 11 exceeds it: giveUp(Unanswered)
    // is called, this turn stays Pending and Unanswered comes once closed. A limit of 0 never
    // gives up.
    if (m_answerLimit > 0 && Clock::instance().nowSeconds() - m_startedAt > m_answerLimit)
        giveUp(Result::Unanswered);
    return Result::Pending;
}

QString LoginAttempt::failureText(Result result, ConnectionEnd end, const QString &serverIp, int serverPort)
{
    QString cause;
    // Unanswered picks its text whatever the end; every other result is worded by the connection
    // end, with a general text for the remaining ends.
    if (result == Result::Unanswered) {
        cause = QStringLiteral("服务器没有应答");
    } else {
        switch (end) {
        case ConnectionEnd::Refused:
            cause = QStringLiteral("连接被拒绝");
            break;
        case ConnectionEnd::ConnectTimedOut:
            cause = QStringLiteral("连接超时");
            break;
        case ConnectionEnd::Unreachable:
            cause = QStringLiteral("网络不可达");
            break;
        case ConnectionEnd::BadAddress:
            cause = QStringLiteral("地址或端口无效");
            break;
        case ConnectionEnd::LoginUnanswered:
            cause = QStringLiteral("服务器没有应答");
            break;
        case ConnectionEnd::ServerClosed:
        case ConnectionEnd::ServerRestarting:
            cause = QStringLiteral("服务器断开了连接");
            break;
        default:
            cause = QStringLiteral("连接失败");
            break;
        }
    }
    // The text names the address and port, then the cause.
    return QStringLiteral("无法连接服务器 %1:%2：%3").arg(serverIp).arg(serverPort).arg(cause);
}
