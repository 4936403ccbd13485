#include "logs/LogExportThread.h"

#include "logs/LogCsv.h"
#include "logs/OvMySqlConn.h"
#include "logs/OvMySqlResult.h"
#include "util/LocalFileError.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <climits>

LogExportThread::LogExportThread(const QString &target, const QStringList &header, int kind,
                                 const LogDbAccount &account, QObject *parent)
    : QThread(parent),
      m_target(target),
      m_header(header),
      m_table(kind == logdb::Talk       ? logdb::Talk
                  : kind == logdb::Term ? logdb::Term
                                        : logdb::User),
      m_account(account)
{ }

void LogExportThread::run()
{
    if (m_target.isEmpty())
        return;
    emit finish_signal(exportAll());
}

int LogExportThread::exportAll()
{
    QSaveFile file(m_target);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        const int error = errno;
        m_failure = localfile::openFailure(m_target, localfile::reason(file, error));
        return FileFailed;
    }
    // The file's failures name the file and the system's reason, the
    // database's the database.
    const auto fileFailed = [this, &file] {
        const int error = errno;
        m_failure = localfile::writeFailure(m_target, localfile::reason(file, error));
        return int(FileFailed);
    };
    // The last rows reach the disk at the flush: a full disk shows at the
    // latest then. Flushed before the commit, which would otherwise put a
    // cut file in place of the earlier export.
    const auto finish = [&file, &fileFailed] {
        errno = 0;
        if (!file.flush()) {
            const int failed = fileFailed();
            file.cancelWriting();
            return failed;
        }
        errno = 0;
        return file.commit() ? int(Done) : fileFailed();
    };
    OvMySqlConn conn;
    const auto databaseFailed = [this, &conn] {
        m_failure = conn.failureText();
        return int(DatabaseFailed);
    };
    if (conn.connect(m_account) != 0)
        return databaseFailed();
    OvMySqlResult ignored;
    // One snapshot for the count and every page.
    if (conn.execute("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY", ignored) < 0)
        return databaseFailed();
    const int count = logdb::readCount(conn, m_table, m_range);
    if (count < 0)
        return databaseFailed();
    if (count == 0 && !m_writeEmpty)
        return Empty;

    LogCsv csv(m_codec.constData());
    errno = 0;
    if (file.write(csv.headerLine(m_header)) < 0)
        return fileFailed();
    if (count == 0) {
        // An empty range still leaves a file with the header line.
        emit update_signal(100);
        return finish();
    }
    int lastId = INT_MAX;
    long written = 0;
    long percent = 0;
    const long pages = (count + logdb::kPageRows - 1) / logdb::kPageRows;
    long pagesDone = 0;
    std::vector<OvLogRow> rows;
    QByteArray block;
    for (;;) {
        if (m_cancel.load())
            return Cancelled;
        // Each statement has a round trip and a plan of its own: a read of
        // many pages at once keeps the million-row export within seconds,
        // and its rows (a few hundred kilobytes) bound the memory.
        if (logdb::readRows(conn, m_table, logdb::olderSql(m_table, lastId, kReadRows, m_range), rows) != 0)
            return databaseFailed();
        if (rows.empty())
            break;
        // Written, reported and cancellable page by page as before.
        for (size_t at = 0; at < rows.size(); at += logdb::kPageRows) {
            if (at > 0 && m_cancel.load())
                return Cancelled;
            const size_t end = std::min(rows.size(), at + logdb::kPageRows);
            block.clear();
            for (size_t i = at; i < end; ++i)
                csv.appendRow(block, m_table, static_cast<int>(++written), rows[i]);
            errno = 0;
            if (file.write(block) != block.size())
                return fileFailed();
            ++pagesDone;
            const long now = pagesDone >= pages ? 100 : pagesDone * 100 / pages;
            if (now != percent) {
                percent = now;
                emit update_signal(percent);
            }
        }
        lastId = rows.back().id;
    }
    if (percent != 100)
        emit update_signal(100);
    m_rows = written;
    m_replaced = csv.replaced();
    return finish();
}
