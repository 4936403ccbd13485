#pragma once

#include "logs/LogDbAccount.h"
#include "logs/LogQueries.h"

#include <QStringList>
#include <QThread>

#include <atomic>

// Writes one whole log into a CSV file on its own thread, through its own
// connection to the log database. The rows are read in one ordered pass
// (reads of kReadRows older than the last id written, written and reported
// in pages of 100) inside one consistent
// snapshot, so exactly the rows that existed when the export began are
// written, once each, however the log grows meanwhile. The file is written
// beside the target and replaces it only when complete: a failed or
// cancelled export leaves an earlier file untouched.
class LogExportThread : public QThread
{
    Q_OBJECT
public:
    enum Finish : int { Done = 1, Empty = 0, FileFailed = -1, DatabaseFailed = -2, Cancelled = -3 };
    static constexpr int kReadRows = 2000;

    LogExportThread(const QString &target, const QStringList &header, int kind, const LogDbAccount &account,
                    QObject *parent = nullptr);

    // Stops before the next page of 100; the export then finishes Cancelled.
    void cancel() { m_cancel.store(true); }

    // Before start(): only the rows of this span of time (the whole log
    // when it does not limit).
    void setRange(const logdb::TimeRange &range) { m_range = range; }
    // Before start(): the code page of the file, "GBK" unless told.
    void setCodec(const QByteArray &codecName) { m_codec = codecName; }
    // Before start(): an empty log (or range) still writes the file, with
    // its header line only, and finishes Done; a scheduled export leaves a
    // file for every period, also for a quiet one.
    void setWriteEmpty(bool writeEmpty) { m_writeEmpty = writeEmpty; }

    // Valid after finish_signal.
    long rowsWritten() const { return m_rows; }
    long replacedChars() const { return m_replaced; }
    // Why it finished FileFailed or DatabaseFailed: the file and the
    // system's reason, or the database's; valid after finish_signal.
    QString failureText() const { return m_failure; }

signals:
    // Percentage of the rows written so far.
    void update_signal(long num);
    void finish_signal(int value);

protected:
    void run() override;

private:
    int exportAll();

    QString m_target;
    QStringList m_header;
    logdb::Table m_table;
    LogDbAccount m_account;
    logdb::TimeRange m_range;
    QByteArray m_codec = "GBK";
    bool m_writeEmpty = false;
    std::atomic<bool> m_cancel{false};
    long m_rows = 0;
    long m_replaced = 0;
    QString m_failure;
};
