/*
 * Starts, queries and stops a throw-away log database by running scripts/logdb.sh under bash with
 * a subcommand (start, stop, sql) and a data directory. The constructor picks a port and starts
 * the server in a fresh subdirectory of a temporary directory. It records the port and directory
 * only once the script reports readiness. Later calls use that directory, and a zero port means
 * the server is not running.
 */
#include "LogDbProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>

namespace {

// Listens on port 0 so the system picks a free loopback port. The probe closes when it goes out of
// scope, so the port is free again but not reserved. Returns 0 when listening fails.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

}  // namespace

LogDbProcess::LogDbProcess(const QStringList &extraArguments)
{
    const QString source = qEnvironmentVariable("TALKBACK_SOURCE_DIR");
    if (source.isEmpty()) {
        m_error = QStringLiteral("TALKBACK_SOURCE_DIR is not set");
        return;
    }
    m_script = source + QStringLiteral("/scripts/logdb.sh");
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary directory");
        return;
    }
    // The port is free when probed; another program may take it before the
    // server binds it, so a failed start is tried again on a new port.
    for (int attempt = 0; attempt < 3 && m_port == 0; ++attempt) {
        const quint16 port = freePort();
        // Each attempt gets its own directory (db0, db1, db2), so a failed start's leftovers
        // cannot reach the next try.
        const QString dir = m_dir.path() + QStringLiteral("/db%1").arg(attempt);
        QString out;
        const QStringList args = QStringList{"start", dir, QString::number(port), "--owner",
                                             QString::number(QCoreApplication::applicationPid())}
            + extraArguments;
        // A start needs both a zero exit and the readiness line. 600000 ms allows ten minutes for
        // setup.
        if (port && run(args, &out, 600000) && out.contains(QStringLiteral("logdb ready port=")))
            m_port = port;
        else
            m_error = QStringLiteral("log database did not start: %1").arg(out);
        if (m_port == 0) {
            // A failed attempt is also stopped, in case the script left a server behind.
            run({"stop", dir}, &out, 60000);
        } else {
            m_dbDir = dir;
            m_error.clear();
        }
    }
}

LogDbProcess::~LogDbProcess()
{
    stop();
}

void LogDbProcess::stop()
{
    if (m_dbDir.isEmpty())
        return;
    QString out;
    run({"stop", m_dbDir}, &out, 60000);
    m_port = 0;
}

qint64 LogDbProcess::serverPid() const
{
    if (m_port == 0)
        return 0;
    QFile f(m_dbDir + QStringLiteral("/mysqld.pid"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Reads the pid from the data directory. An unreadable file or text that is not a number gives
    // 0.
    return f.readAll().trimmed().toLongLong();
}

QString LogDbProcess::sql(const QString &statements)
{
    QString out;
    if (m_port == 0 || !run({"sql", m_dbDir, statements}, &out, 600000))
        return QString();
    // A successful run with no output still returns a non-null empty string, which keeps it apart
    // from the null string that means failure.
    return out.isNull() ? QStringLiteral("") : out;
}

bool LogDbProcess::run(const QStringList &arguments, QString *output, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{m_script} + arguments);
    // On timeout the script is killed and its output becomes "timed out", which the constructor
    // puts into its error text.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        *output = QStringLiteral("timed out");
        return false;
    }
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
