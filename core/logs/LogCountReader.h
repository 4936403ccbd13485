#pragma once

#include "logs/LogDbAccount.h"
#include "logs/LogQueries.h"

#include <QObject>
#include <QThread>

#include <atomic>

class LogCountWorker;

// Counts the rows of a log on a thread and connection of its own. Counting a
// large log walks the whole table (a tenth of a second and more at a million
// rows), so a page reads and shows its rows on its own connection meanwhile
// and completes its page label when the count arrives. Only the answer to
// the latest request counts, and a count that fails keeps the one before.
class LogCountReader : public QObject
{
    Q_OBJECT
public:
    explicit LogCountReader(QObject *parent = nullptr);
    ~LogCountReader() override;
    LogCountReader(const LogCountReader &) = delete;
    LogCountReader &operator=(const LogCountReader &) = delete;

    // Starts a count; its answer is counted() with the returned ticket. An
    // earlier count still under way is answered too, but only as counted().
    int request(const LogDbAccount &account, logdb::Table table);
    int lastTicket() const { return m_ticket; }
    // The latest request is not answered yet.
    bool pending() const { return m_answered != m_ticket; }
    // The latest count read; -1 before the first. A failed count keeps it.
    int count() const { return m_count; }

signals:
    // Every answer, on the requesting thread; count -1 when it could not be
    // read.
    void counted(int ticket, int count);
    // The answer to the latest request: its count, or that it failed.
    void latestCounted(int count);
    void latestFailed();
    // To the worker's thread; the table travels as its number.
    void countWanted(int ticket, const LogDbAccount &account, int table);

private:
    void onDone(int ticket, int count);

    QThread m_thread;
    std::atomic<bool> m_finished{false};
    LogCountWorker *m_worker = nullptr;
    int m_ticket = 0;
    int m_answered = 0;
    int m_count = -1;
};
