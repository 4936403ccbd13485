/*
 * Serves each LogPageAsk on the reader's thread. A stopped worker drops the ask with no answer. A
 * superseded ask is answered QueryFailed without any read. Otherwise the cached connection is
 * reused or replaced, and the page is read through logdb::readPageAt.
 */
#include "logs/LogPageWorker.h"

#include "logs/OvMySqlConn.h"

namespace {

bool sameAccount(const LogDbAccount &a, const LogDbAccount &b)
{
    return a.host == b.host && a.port == b.port && a.user == b.user && a.password == b.password
        && a.database == b.database;
}

}  // namespace

LogPageWorker::LogPageWorker() = default;
LogPageWorker::~LogPageWorker() = default;

void LogPageWorker::read(const LogPageAsk &ask)
{
    LogPageAnswer answer;
    answer.ticket = ask.ticket;
    answer.target = ask.target;
    if (m_stopped.load())
        return;
    if (ask.ticket < m_latest.load()) {
        // Superseded before its turn: answered as failed, never shown.
        answer.outcome = LogPageAnswer::QueryFailed;
        emit done(answer);
        return;
    }
    // A connection is kept only while all five account fields match; any change opens a new one
    // and drops the old.
    if (!m_conn || !sameAccount(m_conn->account(), ask.account)) {
        m_conn = std::make_unique<OvMySqlConn>();
        m_conn->connect(ask.account);
    } else {
        m_conn->ensureConnected();
    }
    if (!m_conn->isConnected()) {
        answer.outcome = LogPageAnswer::ConnectFailed;
        answer.failure = m_conn->failureText();
        emit done(answer);
        return;
    }
    const int rc =
        logdb::readPageAt(*m_conn, ask.table, ask.target, ask.count, ask.shownPage, ask.shown, answer.rows);
    answer.outcome = rc == 0 ? LogPageAnswer::Read : LogPageAnswer::QueryFailed;
    if (rc != 0) {
        answer.rows.clear();
        answer.failure = m_conn->failureText();
    }
    emit done(answer);
}
