#pragma once

#include "logs/LogDbAccount.h"
#include "logs/LogQueries.h"

#include <QObject>
#include <QThread>

class LogCountWorker;

// Counts the rows of a log on a thread and connection of its own. Counting a
// large log walks the whole table (a tenth of a second and more at a million
// rows), so a page reads and shows its rows on its own connection meanwhile
// and completes its page label when the count arrives.
class LogCountReader : public QObject
{
    Q_OBJECT
public:
    explicit LogCountReader(QObject *parent = nullptr);
    ~LogCountReader() override;
    LogCountReader(const LogCountReader &) = delete;
    LogCountReader &operator=(const LogCountReader &) = delete;

    // Starts a count; its answer is counted() with the returned ticket. An
    // earlier count still under way is answered too: compare the tickets.
    int request(const LogDbAccount &account, logdb::Table table);
    int lastTicket() const { return m_ticket; }

signals:
    // On the requesting thread; count -1 when it could not be read.
    void counted(int ticket, int count);
    // To the worker's thread; the table travels as its number.
    void countWanted(int ticket, const LogDbAccount &account, int table);

private:
    QThread m_thread;
    LogCountWorker *m_worker = nullptr;
    int m_ticket = 0;
};
