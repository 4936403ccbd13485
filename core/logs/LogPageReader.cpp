#include "logs/LogPageReader.h"

#include "logs/LogPageWorker.h"

LogPageReader::LogPageReader(QObject *parent) : QObject(parent), m_worker(new LogPageWorker)
{
    static const int registered = (qRegisterMetaType<LogPageAsk>(), qRegisterMetaType<LogPageAnswer>());
    Q_UNUSED(registered)
    m_worker->moveToThread(&m_thread);
    // Set on the worker's thread as it ends; read after the wait (see
    // LogCountReader: the hand-over a race checker can see).
    connect(&m_thread, &QThread::finished,
            [finished = &m_finished] { finished->store(true, std::memory_order_release); });
    connect(m_worker, &LogPageWorker::done, this, &LogPageReader::onDone, Qt::QueuedConnection);
    LogPageWorker *worker = m_worker;
    // A queued signal: the ask is copied into Qt's event.
    connect(
        this, &LogPageReader::readWanted, worker, [worker](const LogPageAsk &ask) { worker->read(ask); },
        Qt::QueuedConnection);
    m_thread.setObjectName(QStringLiteral("LogPageReader"));
    m_thread.start();
}

LogPageReader::~LogPageReader()
{
    m_worker->stop();
    m_thread.quit();
    m_thread.wait();
    if (m_finished.load(std::memory_order_acquire))
        delete m_worker;
}

int LogPageReader::request(LogPageAsk ask)
{
    ask.ticket = ++m_ticket;
    m_worker->supersede(ask.ticket);
    emit readWanted(ask);
    return ask.ticket;
}

void LogPageReader::onDone(const LogPageAnswer &answer)
{
    emit answered(answer);
    if (answer.ticket != m_ticket)
        return;  // a newer page was asked for meanwhile
    m_answered = answer.ticket;
    emit latestRead(answer);
}
