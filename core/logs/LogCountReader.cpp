#include "logs/LogCountReader.h"

#include "logs/LogCountWorker.h"

LogCountReader::LogCountReader(QObject *parent) : QObject(parent), m_worker(new LogCountWorker)
{
    m_worker->moveToThread(&m_thread);
    // Set on the worker's thread as it ends (a direct connection): the
    // destructor reads it after the wait, which orders everything the
    // thread did before the worker is deleted here. Qt's own wait is
    // invisible to ThreadSanitizer, this flag is not.
    connect(&m_thread, &QThread::finished,
            [finished = &m_finished] { finished->store(true, std::memory_order_release); });
    // Queued: the answer is handed to the requesting thread.
    connect(m_worker, &LogCountWorker::done, this, &LogCountReader::onDone, Qt::QueuedConnection);
    // A queued signal, not a closure per request: the request's arguments are
    // copied into Qt's event, so nothing this thread made is freed here after
    // the worker has read it.
    static const int registered = qRegisterMetaType<LogDbAccount>();
    Q_UNUSED(registered)
    LogCountWorker *worker = m_worker;
    connect(
        this, &LogCountReader::countWanted, worker,
        [worker](int ticket, const LogDbAccount &account, int table) {
            worker->count(ticket, account, static_cast<logdb::Table>(table));
        },
        Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("LogCountReader"));
    m_thread.start();
}

LogCountReader::~LogCountReader()
{
    // The worker, and with it the connection, goes once its thread has
    // ended: nothing of it runs on two threads at once.
    m_thread.quit();
    m_thread.wait();
    if (m_finished.load(std::memory_order_acquire))
        delete m_worker;
}

int LogCountReader::request(const LogDbAccount &account, logdb::Table table)
{
    const int ticket = ++m_ticket;
    emit countWanted(ticket, account, static_cast<int>(table));
    return ticket;
}

void LogCountReader::onDone(int ticket, int count)
{
    emit counted(ticket, count);
    // An older count answers after a newer one was asked for: it is stale.
    if (ticket != m_ticket)
        return;
    m_answered = ticket;
    if (count < 0) {
        emit latestFailed();
        return;
    }
    m_count = count;
    emit latestCounted(count);
}
