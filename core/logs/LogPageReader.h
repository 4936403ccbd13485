#pragma once

#include "logs/LogPageRead.h"

#include <QObject>
#include <QThread>

#include <atomic>

class LogPageWorker;

// Reads the pages of a log on a thread and connection of its own, so a log
// server that is slow, gone or black-holing connections never holds the
// GUI: a page asks and goes on; its rows arrive as latestRead(). Asks are
// answered in order, and an answer to anything but the latest ask is
// dropped, so a page that was asked for later is never overwritten by an
// older one that happens to arrive after it.
class LogPageReader : public QObject
{
    Q_OBJECT
public:
    explicit LogPageReader(QObject *parent = nullptr);
    ~LogPageReader() override;
    LogPageReader(const LogPageReader &) = delete;
    LogPageReader &operator=(const LogPageReader &) = delete;

    // Starts a read (the ask's ticket is set here and returned).
    int request(LogPageAsk ask);
    // The latest ask is not answered yet.
    bool pending() const { return m_answered != m_ticket; }

signals:
    // Every answer, on the asking thread (superseded ones included).
    void answered(const LogPageAnswer &answer);
    // The answer to the latest ask.
    void latestRead(const LogPageAnswer &answer);
    // To the worker's thread.
    void readWanted(const LogPageAsk &ask);

private:
    void onDone(const LogPageAnswer &answer);

    QThread m_thread;
    std::atomic<bool> m_finished{false};
    LogPageWorker *m_worker = nullptr;
    int m_ticket = 0;
    int m_answered = 0;
};
