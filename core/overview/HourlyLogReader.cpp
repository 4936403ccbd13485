/*
 * Reads the hourly log counts on a thread of its own. The reader's requests are queued to a worker
 * living on that thread, which keeps one database connection. Each request carries a ticket, and
 * answers come back queued with it. Only the answer to the latest ticket is passed on as counted
 * or failed.
 */
#include "overview/HourlyLogReader.h"

#include "logs/OvMySqlConn.h"

namespace {
bool sameAccount(const LogDbAccount &a, const LogDbAccount &b)
{
    return a.host == b.host && a.port == b.port && a.user == b.user && a.password == b.password
        && a.database == b.database;
}
}  // namespace

HourlyLogWorker::HourlyLogWorker() = default;
HourlyLogWorker::~HourlyLogWorker() = default;

// The connection is reused across requests and replaced when the account differs or the link is
// down.
void HourlyLogWorker::read(int ticket, const LogDbAccount &account, qint64 from)
{
    if (!m_conn || !sameAccount(m_conn->account(), account) || !m_conn->isConnected()) {
        m_conn = std::make_unique<OvMySqlConn>();
        m_conn->connect(account);
    }
    HourlyLogCounts counts;
    // A failed connect answers ok=false instead of running the statements.
    const bool ok = m_conn->isConnected() && hourlylog::read(*m_conn, from, &counts);
    emit done(ticket, ok, counts);
}

HourlyLogReader::HourlyLogReader(QObject *parent) : QObject(parent), m_worker(new HourlyLogWorker)
{
    // Registered once per process so that both types can be carried by the queued connections
    // below.
    static const int registered = qRegisterMetaType<LogDbAccount>() + qRegisterMetaType<HourlyLogCounts>();
    Q_UNUSED(registered)
    m_worker->moveToThread(&m_thread);
    // Set on the worker's thread as it ends: the destructor reads it after
    // the wait, which orders everything the thread did before the worker is
    // deleted here (visible to ThreadSanitizer, unlike Qt's own wait).
    connect(&m_thread, &QThread::finished,
            [finished = &m_finished] { finished->store(true, std::memory_order_release); });
    connect(m_worker, &HourlyLogWorker::done, this, &HourlyLogReader::onDone, Qt::QueuedConnection);
    HourlyLogWorker *worker = m_worker;
    connect(
        this, &HourlyLogReader::readWanted, worker,
        [worker](int ticket, const LogDbAccount &account, qint64 from) {
            worker->read(ticket, account, from);
        },
        Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("HourlyLogReader"));
    m_thread.start();
}

HourlyLogReader::~HourlyLogReader()
{
    // The thread must have stopped before its worker is deleted, because the worker runs its reads
    // there.
    m_thread.quit();
    m_thread.wait();
    if (m_finished.load(std::memory_order_acquire))
        delete m_worker;
}

int HourlyLogReader::request(const LogDbAccount &account, qint64 from)
{
    // Every request gets a new ticket, which makes any earlier request stale.
    const int ticket = ++m_ticket;
    emit readWanted(ticket, account, from);
    return ticket;
}

void HourlyLogReader::onDone(int ticket, bool ok, const HourlyLogCounts &counts)
{
    // An older answer after a newer request is stale.
    if (ticket != m_ticket)
        return;
    m_answered = ticket;
    if (ok)
        emit counted(counts);
    else
        emit failed();
}
