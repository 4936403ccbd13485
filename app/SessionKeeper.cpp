#include "SessionKeeper.h"

#include "ConsoleStatusLine.h"
#include "InfoCenterMgr.h"
#include "LoginDialog.h"
#include "ReconnectBanner.h"

#include "framework/ModalRunner.h"
#include "protocol/OvManageCenter.h"
#include "protocol/OvNetLosssHandle.h"
#include "util/Clock.h"

#include <QApplication>
#include <QLabel>

#include <array>

namespace {
// A server restarting comes back within seconds; one that is gone for long
// is asked every 30 s, which costs it nothing.
constexpr std::array<int, 5> kPauses{1, 2, 5, 10, 30};
}  // namespace

int SessionKeeper::pauseBefore(int attempt)
{
    if (attempt < 1)
        return kPauses.front();
    return attempt <= int(kPauses.size()) ? kPauses[size_t(attempt - 1)] : kPauses.back();
}

SessionKeeper::SessionKeeper(OvManageCenter &centre, InfoCenterMgr &window, const QString &configPath,
                             QObject *parent)
    : QObject(parent),
      m_centre(centre),
      m_window(window),
      m_configPath(configPath),
      m_attempt(centre),
      m_endProgram([] { QApplication::closeAllWindows(); })
{
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &SessionKeeper::tick);
    connect(m_window.reconnectBanner(), &ReconnectBanner::quitClicked, this, &SessionKeeper::quit);
}

SessionKeeper::~SessionKeeper()
{
    m_attempt.abandon();
}

QString SessionKeeper::causeText(ConnectionEnd end)
{
    // The keep-alive time-out's message asks to log in again; here the
    // console does that itself, so the banner says only what happened.
    if (end == ConnectionEnd::KeepAliveTimedOut)
        return QStringLiteral("服务器长时间无应答，连接超时");
    return OvNetLosssHandle::lossText(end);
}

qint64 SessionKeeper::now() const
{
    return (m_clock ? *m_clock : Clock::instance()).nowSeconds();
}

void SessionKeeper::takeLoss(ConnectionEnd end)
{
    if (m_phase != Phase::Idle)
        return;
    m_cause = end;
    m_attempts = 0;
    m_pauses.clear();
    waitForNext();
    m_timer.start();
}

void SessionKeeper::waitForNext()
{
    m_phase = Phase::Waiting;
    const int pause = pauseBefore(m_attempts + 1);
    m_pauses << pause;
    m_due = now() + pause;
    m_window.reconnectBanner()->showAttempt(causeText(m_cause), m_attempts + 1);
    m_window.statusLine()->setReconnecting(m_attempts + 1);
}

void SessionKeeper::tick()
{
    switch (m_phase) {
    case Phase::Waiting:
        if (now() >= m_due)
            startAttempt();
        break;
    case Phase::Attempting: {
        const LoginAttempt::Result result = m_attempt.poll();
        if (result != LoginAttempt::Result::Pending)
            finishAttempt(result);
        break;
    }
    case Phase::Idle:
    case Phase::AskingLogin:
        break;
    }
}

void SessionKeeper::startAttempt()
{
    m_phase = Phase::Attempting;
    ++m_attempts;
    emit attemptStarted(m_attempts);
    // The account as it is now: a password changed on the settings page
    // during the session has replaced the one typed at the login.
    const UserRecord account = m_centre.loginRecord();
    m_attempt.start(m_centre.serverIpText(), m_centre.serverPort(), account.name, account.password);
}

void SessionKeeper::finishAttempt(LoginAttempt::Result result)
{
    switch (result) {
    case LoginAttempt::Result::Accepted:
        resumed();
        break;
    case LoginAttempt::Result::Refused:
        askLogin();
        break;
    default:
        waitForNext();
        break;
    }
}

void SessionKeeper::resumed()
{
    m_timer.stop();
    m_phase = Phase::Idle;
    m_window.reconnectBanner()->hide();
    m_window.statusLine()
        ->setSession(QStringLiteral("%1:%2").arg(m_centre.serverIpText()).arg(m_centre.serverPort()),
                     QString::fromLocal8Bit(m_centre.loginRecord().name));
    m_window.statusLine()->setConnection(ConsoleStatusLine::Connection::Connected);
    m_window.refetchOpenScreens();
    emit sessionResumed();
}

void SessionKeeper::askLogin()
{
    // Retrying an account the server refuses only repeats the refusal: the
    // operator types the password (changed elsewhere, say) once more.
    m_timer.stop();
    m_phase = Phase::AskingLogin;
    m_window.reconnectBanner()->hide();
    m_window.statusLine()->setConnection(ConsoleStatusLine::Connection::Lost);
    LoginOptions options;
    options.serverIp = m_centre.serverIpText();
    options.user = QString::fromLocal8Bit(m_centre.loginRecord().name);
    options.serverPort = m_centre.serverPort();
    LoginDialog dialog(m_centre, m_configPath, options, &m_window);
    dialog.statusLabel()->setText(QStringLiteral("用户名或者密码错误，请重新输入!"));
    modal::run(dialog);
    if (dialog.succeeded()) {
        resumed();
        return;
    }
    m_phase = Phase::Idle;
    m_endProgram();
}

void SessionKeeper::quit()
{
    m_timer.stop();
    m_attempt.abandon();
    m_phase = Phase::Idle;
    m_endProgram();
}
