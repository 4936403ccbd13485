#pragma once

#include "logs/LogDbAccount.h"
#include "overview/HourlyLogCounts.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <memory>

class OvMySqlConn;

// The working half of HourlyLogReader: lives on the reader's thread with its
// own connection (opened on first use, again when the account changes), as
// the log pages' counts do.
class HourlyLogWorker : public QObject
{
    Q_OBJECT
public:
    HourlyLogWorker();
    ~HourlyLogWorker() override;

    void read(int ticket, const LogDbAccount &account, qint64 from);

signals:
    void done(int ticket, bool ok, const HourlyLogCounts &counts);

private:
    std::unique_ptr<OvMySqlConn> m_conn;
};

// Reads the hourly counts of the log database on a thread and connection of
// its own: a count walks the day's rows, which the GUI thread never waits
// for. Only the answer to the latest request is delivered.
class HourlyLogReader : public QObject
{
    Q_OBJECT
public:
    explicit HourlyLogReader(QObject *parent = nullptr);
    ~HourlyLogReader() override;
    HourlyLogReader(const HourlyLogReader &) = delete;
    HourlyLogReader &operator=(const HourlyLogReader &) = delete;

    int request(const LogDbAccount &account, qint64 from);
    bool pending() const { return m_answered != m_ticket; }

signals:
    void counted(const HourlyLogCounts &counts);
    void failed();
    // To the worker's thread.
    void readWanted(int ticket, const LogDbAccount &account, qint64 from);

private:
    void onDone(int ticket, bool ok, const HourlyLogCounts &counts);

    QThread m_thread;
    std::atomic<bool> m_finished{false};
    HourlyLogWorker *m_worker = nullptr;
    int m_ticket = 0;
    int m_answered = 0;
};
