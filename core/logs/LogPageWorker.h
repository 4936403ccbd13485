#pragma once

#include "logs/LogPageRead.h"

#include <QObject>

#include <atomic>
#include <memory>

class OvMySqlConn;

// The working half of LogPageReader: lives on the reader's thread with the
// connection it reads through (opened on first use, again when the account
// changes or the connection was lost).
class LogPageWorker : public QObject
{
    Q_OBJECT
public:
    LogPageWorker();
    ~LogPageWorker() override;

    void read(const LogPageAsk &ask);
    // Any thread: asks older than this ticket are skipped unread when their
    // turn comes (several clicks on "下一页" cost one read, not many).
    void supersede(int ticket) { m_latest.store(ticket); }
    // Any thread: no more reads.
    void stop() { m_stopped.store(true); }

signals:
    void done(const LogPageAnswer &answer);

private:
    std::unique_ptr<OvMySqlConn> m_conn;
    std::atomic<int> m_latest{0};
    std::atomic<bool> m_stopped{false};
};
