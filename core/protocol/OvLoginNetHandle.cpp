/*
 * Login state machine, stepped once per receive-loop turn. It connects, resends the signed login
 * every kKeepAliveSeconds until answered, then sends ONLINE on the same period. It stops the
 * connection when no answer has come within lossLimit. An accepted login goes through the centre's
 * onLoginResult back to onLoginAccepted, which sets LoggedIn and restarts the timestamps.
 */
#include "protocol/OvLoginNetHandle.h"

#include "protocol/LoginDigest.h"
#include "protocol/OvManageCenter.h"
#include "util/Clock.h"

#include <QDateTime>

OvLoginNetHandle::OvLoginNetHandle(OvManageCenter *centre)
    : OvNetState(centre), OvBaseMgr({kLoginCode, kKeepAliveCode})
{ }

double OvLoginNetHandle::now() const
{
    return static_cast<double>(Clock::instance().nowSeconds());
}

void OvLoginNetHandle::startConnection()
{
    m_loginState.store(NotConnected);
    m_loginOutcome.store(OutcomeReset);
    resetTimestamps(now());
}

int OvLoginNetHandle::sendLogin()
{
    OvManageCenter *c = centre();
    const UserRecord record = c->loginRecord();
    // The time text comes from the current clock in local time, and the same text is both signed
    // and sent.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(Clock::instance().nowSeconds());
    const QByteArray body =
        logindigest::loginBody(record.name, record.password, logindigest::timeText(local));
    return c->sendAndRegister(m_builder.buildLogin(c->nextCSeq(), "TalkManagerLogin", body), kLoginCode);
}

int OvLoginNetHandle::loginStep()
{
    OvManageCenter *c = centre();
    const double t = now();
    switch (m_loginState.load()) {
    case NotConnected:
        if (c->connectToServer() != 0) {
            c->stop();
            return -1;
        }
        // onConnected sets ConnectedNotLoggedIn, so later turns take the login branch.
        c->onConnected();
        return 0;
    case ConnectedNotLoggedIn:
        if (t - lastAnswer() > lossLimit()) {
            c->noteEnd(ConnectionEnd::LoginUnanswered);
            c->stop();
            return 0;
        }
        if (t > deadline()) {
            // The deadline moves before the send, so a failed login send still waits a full period
            // before the next try.
            setDeadline(t + kKeepAliveSeconds);
            return sendLogin();
        }
        return 0;
    case LoggedIn:
    default:
        if (t - lastAnswer() > lossLimit()) {
            c->noteEnd(ConnectionEnd::KeepAliveTimedOut);
            c->stop();
            return 0;
        }
        if (t > deadline()) {
            const int sent = c->sendAndRegisterIfOpen(m_builder.buildOnline(c->nextCSeq()), kKeepAliveCode);
            if (sent != 0)
                return sent;  // the deadline stays, so the next turn tries again
            setDeadline(t + kKeepAliveSeconds);
        }
        return 0;
    }
}

void OvLoginNetHandle::onLoginAccepted()
{
    m_loginState.store(LoggedIn);
    resetTimestamps(now());
}

void OvLoginNetHandle::onOk(int requestCode, const QByteArray &)
{
    if (ownsCode(requestCode) != 0)
        return;
    const int state = m_loginState.load();
    // The outcome is stored only after onLoginResult has switched the state to LoggedIn, so a
    // dialog polling the outcome never sees Accepted alongside the old state.
    if (state == ConnectedNotLoggedIn && requestCode == kLoginCode) {
        setLastAnswer(now());
        centre()->onLoginResult(true);
        m_loginOutcome.store(OutcomeAccepted);
    } else if (state == LoggedIn) {
        setLastAnswer(now());
    }
}

void OvLoginNetHandle::onRefused(int requestCode)
{
    if (ownsCode(requestCode) != 0)
        return;
    // Only a refused login before acceptance ends the connection; a refused keep-alive changes
    // nothing here.
    if (m_loginState.load() == ConnectedNotLoggedIn && requestCode == kLoginCode) {
        centre()->onLoginResult(false);
        centre()->noteEnd(ConnectionEnd::LoginRefused);
        centre()->stop();
        m_loginOutcome.store(OutcomeRefused);
    }
}
