/*
 * Wraps one MySQL client connection to the log database: connect stores an account and opens it,
 * execute runs one statement and hands its rows to an OvMySqlResult, and failureText turns the
 * last recorded error number into an operator's message. open is the only place a handle is
 * created and connected; execute and ensureConnected call it again whenever m_connected is false.
 * Every failure path records m_lastError and m_lastErrno before anything reads them.
 */
#include "logs/OvMySqlConn.h"

#include "logs/OvMySqlResult.h"

#include <QDebug>

#include <mysql.h>

#include <cstdio>
#include <mutex>

namespace {

// The client library is set up once, before the first connection of any
// thread; it is never shut down while other connections may exist.
void initLibrary()
{
    // std::call_once runs the initialisation exactly once, even when the pages' thread and an
    // export's thread connect at the same time.
    static std::once_flag once;
    std::call_once(once, [] { mysql_library_init(0, nullptr, nullptr); });
}

}  // namespace

OvMySqlConn::OvMySqlConn() = default;

OvMySqlConn::~OvMySqlConn()
{
    close();
}

OvMySqlConn *OvMySqlConn::instance()
{
    static OvMySqlConn *conn = new OvMySqlConn();
    return conn;
}

int OvMySqlConn::connect(const QString &host)
{
    // Every other account field comes from the configuration; only the host is the caller's.
    LogDbAccount account = LogDbAccount::fromConfig();
    account.host = host;
    return connect(account);
}

int OvMySqlConn::connect(const LogDbAccount &account)
{
    // Any open handle is closed first, so a connect to another account never keeps the old
    // session.
    close();
    m_account = account;
    return open();
}

bool OvMySqlConn::ensureConnected()
{
    // open's return value is not needed; m_connected tells the outcome.
    if (!m_connected)
        open();
    return m_connected;
}

void OvMySqlConn::close()
{
    if (m_handle)
        mysql_close(m_handle);
    m_handle = nullptr;
    m_connected = false;
}

int OvMySqlConn::open()
{
    initLibrary();
    if (!m_handle) {
        m_handle = mysql_init(nullptr);
        if (!m_handle) {
            std::printf("init mysql failed\n");
            return -1;
        }
    }
    // All three timeouts are in seconds.
    const unsigned int connectTimeout = 1;
    // A server that stops answering in the middle of a page must not hold
    // the page (or an export) for ever.
    const unsigned int ioTimeout = 10;
    const my_bool reconnect = 1;
    mysql_options(m_handle, MYSQL_OPT_CONNECT_TIMEOUT, &connectTimeout);
    mysql_options(m_handle, MYSQL_OPT_READ_TIMEOUT, &ioTimeout);
    mysql_options(m_handle, MYSQL_OPT_WRITE_TIMEOUT, &ioTimeout);
    mysql_options(m_handle, MYSQL_OPT_RECONNECT, &reconnect);
    // utf8mb4: names with characters outside the basic plane come back whole
    // ("utf8" is the three-byte form and turns them into "?").
    mysql_options(m_handle, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const QByteArray host = m_account.host.toUtf8();
    const QByteArray user = m_account.user.toUtf8();
    const QByteArray password = m_account.password.toUtf8();
    const QByteArray database = m_account.database.toUtf8();
    if (mysql_real_connect(m_handle, host.constData(), user.constData(), password.constData(),
                           database.constData(), static_cast<unsigned int>(m_account.port), nullptr, 0)) {
        m_connected = true;
        return 0;
    }
    // The error text and number are copied before mysql_close, which frees the handle they are
    // read from.
    m_lastError = QString::fromUtf8(mysql_error(m_handle));
    m_lastErrno = mysql_errno(m_handle);
    std::printf("connect mysql failed: %s\n", mysql_error(m_handle));
    qDebug().noquote() << "log database: connect failed:" << m_lastError;
    mysql_close(m_handle);
    m_handle = nullptr;
    m_connected = false;
    return -1;
}

int OvMySqlConn::execute(const QByteArray &sql, OvMySqlResult &result)
{
    // Cleared first, so a failed call never leaves the rows of an earlier statement in result.
    result.clear();
    if (!m_connected && open() != 0) {
        result.setError(m_lastError);
        return -1;
    }
    if (mysql_real_query(m_handle, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) {
        m_lastError = QString::fromUtf8(mysql_error(m_handle));
        m_lastErrno = mysql_errno(m_handle);
        std::printf("%s failed. error string:%s\n", sql.constData(), mysql_error(m_handle));
        qDebug().noquote() << "log database:" << sql << "failed:" << m_lastError;
        result.setError(m_lastError);
        return -1;
    }
    // The stored result set is freed right after fill, so result must not keep pointers into it;
    // it may be null, and fill gets the handle as well.
    MYSQL_RES *stored = mysql_store_result(m_handle);
    const int status = result.fill(m_handle, stored);
    if (stored)
        mysql_free_result(stored);
    if (status < 0) {
        m_lastError = result.error();
        m_lastErrno = mysql_errno(m_handle);
        std::printf("%s failed. error string:%s\n", sql.constData(), mysql_error(m_handle));
    }
    return status;
}

QString OvMySqlConn::failureText() const
{
    if (m_lastError.isEmpty() && m_lastErrno == 0)
        return QString();
    QString what;
    switch (m_lastErrno) {
    case 1045:  // ER_ACCESS_DENIED_ERROR
    case 1044:  // ER_DBACCESS_DENIED_ERROR
        what = QStringLiteral("日志数据库拒绝登录（用户名或密码错误）");
        break;
    case 1049:  // ER_BAD_DB_ERROR
        what = QStringLiteral("日志数据库中没有日志库");
        break;
    case 2002:  // CR_CONNECTION_ERROR
    case 2003:  // CR_CONN_HOST_ERROR
    case 2005:  // CR_UNKNOWN_HOST
        what = QStringLiteral("无法连接日志数据库");
        break;
    case 2006:  // CR_SERVER_GONE_ERROR
    case 2013:  // CR_SERVER_LOST
        what = QStringLiteral("与日志数据库的连接中断");
        break;
    default:
        what = QStringLiteral("日志数据库出错");
        break;
    }
    // For errno 2013 with library text T the answer is the lost-connection message, a newline,
    // then T; with no library text it is the message alone.
    return m_lastError.isEmpty() ? what : what + QLatin1Char('\n') + m_lastError;
}
