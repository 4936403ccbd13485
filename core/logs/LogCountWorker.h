#pragma once

#include "logs/LogDbAccount.h"
#include "logs/LogQueries.h"

#include <QObject>

#include <memory>

class OvMySqlConn;

// The working half of LogCountReader: lives on the reader's thread with the
// connection it counts through (opened on first use, again when the account
// changes).
class LogCountWorker : public QObject
{
    Q_OBJECT
public:
    LogCountWorker();
    ~LogCountWorker() override;

    void count(int ticket, const LogDbAccount &account, logdb::Table table);

signals:
    void done(int ticket, int count);

private:
    std::unique_ptr<OvMySqlConn> m_conn;
};
