/*
 * Runs a row count on the worker's own connection, reusing that connection while the account stays
 * the same.
 */
#include "logs/LogCountWorker.h"

#include "logs/OvMySqlConn.h"

namespace {

bool sameAccount(const LogDbAccount &a, const LogDbAccount &b)
{
    return a.host == b.host && a.port == b.port && a.user == b.user && a.password == b.password
        && a.database == b.database;
}

}  // namespace

LogCountWorker::LogCountWorker() = default;
LogCountWorker::~LogCountWorker() = default;

void LogCountWorker::count(int ticket, const LogDbAccount &account, logdb::Table table)
{
    // A change in any of the five compared fields opens a fresh connection; assigning it destroys
    // the old one.
    if (!m_conn || !sameAccount(m_conn->account(), account)) {
        m_conn = std::make_unique<OvMySqlConn>();
        m_conn->connect(account);
    }
    emit done(ticket, logdb::readCount(*m_conn, table));
}
