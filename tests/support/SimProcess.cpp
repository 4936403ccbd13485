/*
 * Launches the simulator named by TALKBACK_SIM, reads its first line of standard output to learn
 * the ports it bound, and then talks to it one line at a time over standard input and output. The
 * constructor passes port 0 so the simulator picks free ports, while restart() passes the ports it
 * had before. readLine() keeps unread output in m_pending, so a reply split across reads, or
 * several lines arriving together, comes back one line per call. stop() zeroes m_dbpPort, which is
 * what isRunning() reads.
 */
#include "SimProcess.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

SimProcess::SimProcess(const QStringList &extraArguments, int startTimeoutMs)
    : m_extraArguments(extraArguments)
{
    start(extraArguments + QStringList{"--port", "0", "--media-port", "0"}, startTimeoutMs);
}

bool SimProcess::restart(int startTimeoutMs)
{
    // stop() zeroes m_dbpPort, so after a stop the port comes from m_lastDbpPort. For example, a
    // process started on 40123 and then stopped restarts on 40123.
    const quint16 dbp = m_dbpPort ? m_dbpPort : m_lastDbpPort;
    const quint16 media = m_mediaPort;
    stop();
    // Output left over from the old process must not be read as the new process's start-up line.
    m_pending.clear();
    if (dbp == 0) {
        m_error = QStringLiteral("never started: no port to restart on");
        return false;
    }
    return start(m_extraArguments
                     + QStringList{"--port", QString::number(dbp), "--media-port", QString::number(media)},
                 startTimeoutMs);
}

bool SimProcess::start(const QStringList &arguments, int startTimeoutMs)
{
    const QString program = qEnvironmentVariable("TALKBACK_SIM");
    if (program.isEmpty()) {
        m_error = QStringLiteral("TALKBACK_SIM is not set");
        return false;
    }
    // Standard error goes straight to the test's own; only standard output is parsed for the
    // start-up line and replies.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, arguments);
    if (!m_process.waitForStarted(startTimeoutMs)) {
        m_error = QStringLiteral("cannot start %1: %2").arg(program, m_process.errorString());
        return false;
    }
    // An empty line, from a timeout or an early exit, fails the match below and the process is
    // killed.
    const QString line = readLine(startTimeoutMs);
    static const QRegularExpression startup(
        QStringLiteral("^talkback-sim listening dbp=(\\d+) media=(\\d+)$"));
    const auto match = startup.match(line);
    if (!match.hasMatch()) {
        m_error = QStringLiteral("unexpected start-up line \"%1\"").arg(line);
        stop();
        return false;
    }
    m_dbpPort = quint16(match.captured(1).toUInt());
    m_mediaPort = quint16(match.captured(2).toUInt());
    m_lastDbpPort = m_dbpPort;
    m_error.clear();
    return true;
}

SimProcess::~SimProcess()
{
    stop();
}

void SimProcess::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    m_dbpPort = 0;
}

QString SimProcess::readLine(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qsizetype nl = m_pending.indexOf('\n');
        if (nl >= 0) {
            const QByteArray line = m_pending.left(nl);
            m_pending.remove(0, nl + 1);
            return QString::fromUtf8(line).trimmed();
        }
        if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
            return QString();
        // The wait is at least 1 ms, so a deadline that is nearly spent still gets one short wait
        // instead of a zero timeout.
        if (m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            m_pending += m_process.readAllStandardOutput();
    }
}

QString SimProcess::command(const QString &line, int timeoutMs)
{
    // A process that is not running answers with an empty string, the same as a timeout.
    if (m_process.state() != QProcess::Running)
        return QString();
    m_process.write(line.toUtf8() + '\n');
    m_process.waitForBytesWritten(timeoutMs);
    return readLine(timeoutMs);
}

QByteArray SimProcess::receivedLog()
{
    const QString reply = command(QStringLiteral("log"));
    if (!reply.startsWith(QLatin1String("ok")))
        return QByteArray();
    // A reply has the form "ok <base64>": mid(2) drops "ok" and trimmed() drops the space. Any
    // other reply, including an empty one, gives an empty array.
    return QByteArray::fromBase64(reply.mid(2).trimmed().toLatin1());
}
