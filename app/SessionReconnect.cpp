/*
 * Runs one login attempt to its result with the session's current account and server, and shows
 * each outcome on the status line: Reconnecting during the attempt, then Connected with a refetch
 * of the open screens on acceptance, or Lost otherwise.
 */
#include "SessionReconnect.h"

#include "ConsoleStatusLine.h"
#include "InfoCenterMgr.h"
#include "protocol/LoginAttempt.h"

#include "framework/BaseMessageDialog.h"
#include "protocol/OvManageCenter.h"

void SessionReconnect::markLost()
{
    m_window.statusLine()->setConnection(ConsoleStatusLine::Connection::Lost);
}

bool SessionReconnect::run()
{
    m_window.statusLine()->setConnection(ConsoleStatusLine::Connection::Reconnecting);
    const UserRecord account = m_centre.loginRecord();
    LoginAttempt attempt(m_centre);
    const LoginAttempt::Result result =
        attempt.run(m_centre.serverIpText(), m_centre.serverPort(), account.name, account.password);
    if (result == LoginAttempt::Result::Accepted) {
        m_window.statusLine()->setConnection(ConsoleStatusLine::Connection::Connected);
        m_window.refetchOpenScreens();
        return true;
    }
    m_window.statusLine()->setConnection(ConsoleStatusLine::Connection::Lost);
    // Only a refusal gets a message here; any other failure just returns false to the caller.
    if (result == LoginAttempt::Result::Refused) {
        showMessageDialog(QStringLiteral("提示"), QStringLiteral("用户名或者密码错误，请重新输入!"),
                          BaseMessageDialog::ConfirmOnly, &m_window);
    }
    return false;
}
