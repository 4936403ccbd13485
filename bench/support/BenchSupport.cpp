/*
 * Gives the list benchmarks their shared tools: a child simulator process whose standard output is
 * read line by line, an admin login for a centre, memory figures taken from getrusage and /proc,
 * thread and process CPU clocks, and a loopback throughput baseline. The Simulator constructor
 * starts the process and reads its first line to learn the port; later lines are counted by
 * readReplies; the destructor kills the process. For a stage's own peak memory, call
 * restartPeakRss before the stage and stagePeakRssMb after it, while peakRssMb still reports the
 * highest figure seen across resets.
 */
#include "BenchSupport.h"

#include "protocol/OvManageCenter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace bench {

// Ids step by 7 and volumes cycle through 0..99; changes = 3 gives "set 1 broVol 0", "set 8 broVol
// 1" and "set 15 broVol 2", matching lastChangedId and lastChangedVolume.
QByteArray volumeChangeLines(int changes)
{
    QByteArray lines;
    for (int i = 0; i < changes; ++i)
        lines += "set " + QByteArray::number(1 + i * 7) + " broVol " + QByteArray::number(i % 100) + "\n";
    return lines;
}

qint64 pumpUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer wall;
    wall.start();
    qint64 guiNs = 0;
    // done() is checked before each pass, so an already-true condition returns 0 without
    // processing any events.
    while (!done() && wall.elapsed() < timeoutMs) {
        QElapsedTimer g;
        g.start();
        QCoreApplication::processEvents();
        // Only time inside processEvents is summed; the 200 µs sleeps between passes are left out
        // of the returned figure.
        guiNs += g.nsecsElapsed();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return guiNs;
}

namespace {
// The kernel's peak is reset with the stage peak: the peak before the last
// reset is kept here.
long g_peakBeforeRestartMb = 0;
}  // namespace

long peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kilobytes on Linux; taking the maximum with the saved figure keeps the
    // result from dropping below a peak reached before restartPeakRss.
    return std::max(usage.ru_maxrss / 1024, g_peakBeforeRestartMb);
}

long currentRssMb()
{
    long pages = 0;
    long resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    // The second statm field is resident pages; for example 25,600 pages of 4 KB are 102,400 KB,
    // or 100 MB. An unreadable file gives 0.
    return resident * (sysconf(_SC_PAGESIZE) / 1024) / 1024;
}

long trimmedRssMb()
{
    // malloc_trim(0) asks glibc to return free heap memory to the kernel before the resident size
    // is read.
    malloc_trim(0);
    return currentRssMb();
}

void restartPeakRss()
{
    // The overall peak is saved first, because the write below lowers the kernel's high-water
    // figure.
    g_peakBeforeRestartMb = peakRssMb();
    if (FILE *f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Scans /proc/self/status for the VmHWM line and converts kB to MB; -1 when no such line is found.
long stagePeakRssMb()
{
    long kb = -1;
    if (FILE *f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
                break;
        }
        std::fclose(f);
    }
    return kb < 0 ? -1 : kb / 1024;
}

namespace {
qint64 cpuNs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    // Seconds and nanoseconds are combined into one nanosecond count.
    return qint64(t.tv_sec) * 1000000000LL + t.tv_nsec;
}
}  // namespace

qint64 threadCpuNs()
{
    return cpuNs(CLOCK_THREAD_CPUTIME_ID);
}

qint64 processCpuNs()
{
    return cpuNs(CLOCK_PROCESS_CPUTIME_ID);
}

double loopbackMBps(qint64 bytes)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // Binding port 0 lets the kernel pick a free port; any failed setup step returns 0 instead of
    // a rate.
    if (::bind(listener, reinterpret_cast<sockaddr *>(&addr), len) != 0 || ::listen(listener, 1) != 0
        || ::getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
        ::close(listener);
        return 0;
    }
    const int writer = ::socket(AF_INET, SOCK_STREAM, 0);
    // connect completes through the listen backlog before accept is called, so this thread can do
    // both without a helper.
    if (::connect(writer, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        ::close(writer);
        ::close(listener);
        return 0;
    }
    const int reader = ::accept(listener, nullptr, nullptr);
    QElapsedTimer t;
    // The clock starts once both ends exist, so setup is not counted.
    t.start();
    std::thread sender([writer, bytes] {
        std::vector<char> chunk(256 * 1024, 'x');
        qint64 left = bytes;
        while (left > 0) {
            const ssize_t n =
                ::send(writer, chunk.data(), size_t(std::min<qint64>(left, qint64(chunk.size()))), 0);
            if (n <= 0)
                break;
            left -= n;
        }
        ::shutdown(writer, SHUT_WR);
    });
    std::vector<char> buffer(256 * 1024);
    qint64 got = 0;
    for (;;) {
        const ssize_t n = ::recv(reader, buffer.data(), buffer.size(), 0);
        if (n <= 0)
            break;
        got += n;
    }
    sender.join();
    const double seconds = double(t.nsecsElapsed()) / 1e9;
    ::close(reader);
    ::close(writer);
    ::close(listener);
    // Returns 0 instead of dividing when no time was measured.
    return seconds > 0 ? double(got) / 1e6 / seconds : 0;
}

Simulator::Simulator(int terminals, const QStringList &extraArguments)
{
    QString program = qEnvironmentVariable("TALKBACK_SIM");
    if (program.isEmpty())
        program = QStringLiteral(TALKBACK_SIM_PATH);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program,
                    QStringList{"--terminals", QString::number(terminals), "--port", "0", "--media-port", "0"}
                        + extraArguments);
    // If the process does not start, or its first line does not match the pattern, m_port stays 0
    // for callers to check through port().
    if (!m_process.waitForStarted(20000))
        return;
    // The control port is the number after "dbp=" in the simulator's first output line, read
    // within 120 s.
    static const QRegularExpression startup(QStringLiteral("^talkback-sim listening dbp=(\\d+)"));
    const auto match = startup.match(readLine(120000));
    if (match.hasMatch())
        m_port = quint16(match.captured(1).toUInt());
}

Simulator::~Simulator()
{
    // Killed rather than asked to exit; up to 5 s is waited for the process to end.
    m_process.kill();
    m_process.waitForFinished(5000);
}

// Counts replies as lines, stopping early when readLine returns empty on timeout or process exit,
// so the result can be below n; a line that is blank after trimming also stops the count.
int Simulator::readReplies(int n, int timeoutMs)
{
    int got = 0;
    while (got < n) {
        const QString line = readLine(timeoutMs);
        if (line.isEmpty())
            break;
        ++got;
    }
    return got;
}

// m_pending carries a partial line between calls; the timeout applies to each call separately.
QString Simulator::readLine(int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        // The event loop may have read the pipe already.
        m_pending += m_process.readAllStandardOutput();
        const int nl = m_pending.indexOf('\n');
        if (nl >= 0) {
            const QByteArray line = m_pending.left(nl);
            m_pending.remove(0, nl + 1);
            return QString::fromUtf8(line).trimmed();
        }
        // The buffer is checked for a complete line before giving up, so lines already received
        // are returned even after the process has exited.
        if (t.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
            return QString();
        if (m_process.waitForReadyRead(100))
            m_pending += m_process.readAllStandardOutput();
    }
}

bool logIn(OvManageCenter &centre, quint16 port)
{
    centre.setServerAddress(QStringLiteral("127.0.0.1"), port);
    centre.setCredentials("admin", "admin");
    centre.startReceiveThread();
    QElapsedTimer t;
    t.start();
    // Polls the state every 5 ms, processing queued events between checks, for at most 15 s.
    while (centre.state() != ConnectionState::LoggedIn && t.elapsed() < 15000) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return centre.state() == ConnectionState::LoggedIn;
}

}  // namespace bench
