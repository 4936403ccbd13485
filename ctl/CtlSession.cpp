/*
 * Opens one talkback-ctl connection to the server. readSettings() starts from config.ini and lets
 * --server, --user and --media-port override it, then checks that host, port and user are set.
 * open() runs that check, finds the password, resolves an IPv4 address and runs the console's
 * LoginAttempt on the session's centre, mapping each outcome to a ctlexit code and a message in
 * m_error. Helpers handed to own() stay in m_owned until the destructor has stopped the receive
 * thread, which may still call into them.
 */
#include "CtlSession.h"

#include "CtlExit.h"
#include "CtlPassword.h"

#include "config/ConfigLocation.h"
#include "config/LoginConfig.h"
#include "config/StartupSettings.h"
#include "protocol/LoginAttempt.h"

#include <QHostAddress>
#include <QHostInfo>

namespace {

// An IPv4 address for the connection, which takes no host name.
QString resolveIpv4(const QString &host)
{
    // A literal address is never looked up: an IPv6 literal such as "::1" gives an empty result
    // rather than a name lookup.
    QHostAddress address;
    if (address.setAddress(host))
        return address.protocol() == QAbstractSocket::IPv4Protocol ? address.toString() : QString();
    // A blocking lookup; the first IPv4 address among the results is used and any IPv6 ones are
    // skipped.
    const QHostInfo info = QHostInfo::fromName(host);
    for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    }
    // Empty means no usable address; open() turns it into a NoLogin exit.
    return QString();
}

}  // namespace

// The config path is fixed once here, so readSettings() and every error message name the same
// file.
CtlSession::CtlSession(const CtlOptions &options)
    : m_options(options), m_configPath(configlocation::configPath())
{ }

CtlSession::~CtlSession()
{
    // The receive thread stops before the owned helpers are freed, since it may still call them;
    // clearing first could leave it calling freed objects.
    m_centre.stopReceiveThread();
    m_owned.clear();
}

// Config values come first and options override them; every check runs after the overrides, so a
// complete command line works even without a config file.
int CtlSession::readSettings()
{
    LoginConfig config;
    config.load(m_configPath);
    m_host = QString::fromUtf8(config.serverIp);
    m_port = config.serverPort;
    m_user = config.user;
    if (m_options.has(QStringLiteral("--server"))) {
        const QString server = m_options.value(QStringLiteral("--server"));
        const int colon = server.lastIndexOf(QLatin1Char(':'));
        m_host = colon >= 0 ? server.left(colon) : server;
        if (colon >= 0) {
            bool ok = false;
            m_port = server.mid(colon + 1).toInt(&ok);
            if (!ok || m_port < 1 || m_port > 65535) {
                m_error = QStringLiteral("--server %1: the port is not a number from 1 to 65535").arg(server);
                return ctlexit::Usage;
            }
        }
    }
    if (m_options.has(QStringLiteral("--user")))
        m_user = m_options.value(QStringLiteral("--user")).toUtf8();
    // The file-channel port comes from the startup settings of the same config file unless
    // --media-port is given.
    int mediaPort = StartupSettings::read(m_configPath).recordDownPort;
    if (m_options.has(QStringLiteral("--media-port"))) {
        bool ok = false;
        mediaPort = m_options.value(QStringLiteral("--media-port")).toInt(&ok);
        if (!ok || mediaPort < 1 || mediaPort > 65535) {
            m_error = QStringLiteral("--media-port: a port from 1 to 65535");
            return ctlexit::Usage;
        }
    }
    // The narrowing cast follows the range check, so only 1 to 65535 from the option is stored.
    m_mediaPort = quint16(mediaPort);
    // Exit code Usage rather than NoLogin: a missing host, port or user is a setup error, not a
    // server fault.
    if (m_host.isEmpty()) {
        m_error =
            QStringLiteral("no server: give --server HOST:PORT or set ServerIp in %1").arg(m_configPath);
        return ctlexit::Usage;
    }
    if (m_port < 1 || m_port > 65535) {
        m_error = QStringLiteral("no server port: give --server HOST:PORT or set ServerPort in %1")
                      .arg(m_configPath);
        return ctlexit::Usage;
    }
    if (m_user.isEmpty()) {
        m_error = QStringLiteral("no user: give --user NAME or set User in %1").arg(m_configPath);
        return ctlexit::Usage;
    }
    return ctlexit::Ok;
}

int CtlSession::open()
{
    const int settings = readSettings();
    if (settings != ctlexit::Ok)
        return settings;
    // An absent --password-file gives an empty value, which makes find() use TALKBACK_PASSWORD
    // instead.
    const CtlPassword password = CtlPassword::find(m_options.value(QStringLiteral("--password-file")));
    if (!password.error.isEmpty()) {
        m_error = password.error;
        return ctlexit::Usage;
    }
    // Resolved only after the settings and the password are valid, so a usage error never waits on
    // a name lookup.
    m_ip = resolveIpv4(m_host);
    if (m_ip.isEmpty()) {
        m_error =
            QStringLiteral("cannot connect to %1:%2: no IPv4 address for the name").arg(m_host).arg(m_port);
        return ctlexit::NoLogin;
    }
    // The login runs on the session's own centre, which is the one every later manager and list
    // request uses.
    LoginAttempt login(m_centre);
    // A job run by a timer must not wait the session's 300 s for a server
    // that took the connection and never answers.
    login.setAnswerLimit(LoginAttempt::kAnswerLimitSeconds);
    // Refused and Unanswered get their own messages; the remaining outcomes share the generic
    // "cannot connect" one below.
    switch (login.run(m_ip, m_port, m_user, password.password)) {
    case LoginAttempt::Result::Accepted:
        return ctlexit::Ok;
    case LoginAttempt::Result::Refused:
        m_error =
            QStringLiteral("login refused by %1:%2: wrong user name or password").arg(m_host).arg(m_port);
        return ctlexit::NoLogin;
    case LoginAttempt::Result::Unanswered:
        m_error = QStringLiteral("no answer to the login from %1:%2 within %3 s")
                      .arg(m_host)
                      .arg(m_port)
                      .arg(LoginAttempt::kAnswerLimitSeconds);
        return ctlexit::NoLogin;
    // These outcomes leave the switch and reach the generic message and the NoLogin code after it.
    case LoginAttempt::Result::Pending:
    case LoginAttempt::Result::Failed:
    case LoginAttempt::Result::Abandoned:
        break;
    }
    m_error = QStringLiteral("cannot connect to %1:%2").arg(m_host).arg(m_port);
    return ctlexit::NoLogin;
}
