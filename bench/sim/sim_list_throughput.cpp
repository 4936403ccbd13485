// Times the simulator serving "select * from ipamp" for a 100,000-terminal
// installation over loopback, and, for comparison, plain loopback throughput
// of the same number of bytes between two sockets of this process.
//
//   sim_list_throughput [--terminals N] [--rounds R] [--sim PATH]
#include "db/InstallationGenerator.h"
#include "db/JsonRows.h"
#include "db/SimDatabase.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QElapsedTimer>
#include <QMessageAuthenticationCode>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include <sqlite3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int connectLoopback(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    // TCP_NODELAY sends the small request messages at once instead of holding them back to
    // coalesce with later bytes, which would add delay to the timed round trip.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

// Loops because send may accept only part of the buffer; returns false on the first error or
// zero-byte send, leaving the rest unsent.
bool sendAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), 0);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads one DBP message (header block + Content-Length body). The body is
// counted, not kept, as a console's receive loop would consume it; the last
// body bytes are returned after the header so the caller can check the end.
QByteArray readMessage(int fd, QByteArray &pending)
{
    // One 1 MiB receive buffer serves both the header search and the body loop.
    std::vector<char> chunk(1 << 20);
    qsizetype end = -1;
    // Reads until the blank line that ends the header is buffered; bytes after it may be body or
    // even the next message, so they stay in pending.
    while ((end = pending.indexOf("\r\n\r\n")) < 0) {
        const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (n <= 0)
            return QByteArray();
        pending.append(chunk.data(), int(n));
    }
    const qsizetype at = pending.left(end).indexOf("Content-Length:");
    // Takes up to 20 bytes after the 15-character "Content-Length:" and cuts them at the first CR;
    // "Content-Length: 1234\r\n" yields " 1234", trimmed to 1234. With no such field the body
    // length is 0.
    const qint64 length = at < 0 ? 0 : pending.mid(at + 15, 20).split('\r').first().trimmed().toLongLong();
    QByteArray header = pending.left(end + 4);
    pending.remove(0, end + 4);
    qint64 left = length;
    QByteArray tail;
    auto consume = [&](const char *data, qint64 n) {
        const qint64 take = std::min(n, left);
        // Keeps the last min(take, 16) bytes of the piece just consumed, so after the loop tail
        // holds the end of the body as far as the final piece reaches.
        tail = QByteArray(data + take - std::min<qint64>(take, 16), int(std::min<qint64>(take, 16)));
        left -= take;
        return take;
    };
    // Body bytes already buffered with the header are consumed first; anything in pending beyond
    // the body stays there for the next call.
    const qint64 fromPending = consume(pending.constData(), pending.size());
    pending.remove(0, int(fromPending));
    while (left > 0) {
        const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (n <= 0)
            return QByteArray();
        const qint64 used = consume(chunk.data(), n);
        // A recv can run past the body into the next message; that surplus goes back into pending
        // instead of being dropped.
        if (used < n)
            pending.append(chunk.data() + used, int(n - used));
    }
    // Returns an empty array when the connection closes early; otherwise callers can test the
    // status line with startsWith and the body's last bytes with endsWith.
    return header + "..." + tail;
}

// Measures the same byte count between two sockets of this process: a writer thread accepts and
// sends 64 KiB blocks, while this thread receives in 1 MiB reads; MB here is 1e6 bytes.
double loopbackMBps(qint64 bytes)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname then reads
    // back into a.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::listen(listener, 1);
    ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &len);
    const quint16 port = ntohs(a.sin_port);
    // The writer thread blocks in accept until connectLoopback below connects; it closes its end
    // after sending everything.
    std::thread writer([listener, bytes]() {
        const int fd = ::accept(listener, nullptr, nullptr);
        std::vector<char> block(1 << 16, 'x');
        qint64 left = bytes;
        while (left > 0) {
            const ssize_t n =
                ::send(fd, block.data(), size_t(std::min<qint64>(left, qint64(block.size()))), 0);
            if (n <= 0)
                break;
            left -= n;
        }
        ::close(fd);
    });
    const int fd = connectLoopback(port);
    // The clock starts after the connection exists, so only the transfer is timed, ending when got
    // reaches bytes or the writer closes.
    QElapsedTimer clock;
    clock.start();
    std::vector<char> chunk(1 << 20);
    qint64 got = 0;
    while (got < bytes) {
        const ssize_t n = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (n <= 0)
            break;
        got += n;
    }
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    writer.join();
    ::close(fd);
    ::close(listener);
    return double(got) / 1e6 / seconds;
}

}  // namespace

// What bounds the first answer: the same installation generated in this
// process, its rows stepped through by SQLite alone (every column read, no
// text written), then written as the answer's JSON.
static void printFirstAnswerBound(int terminals)
{
    SimDatabase db;
    QString error;
    if (!db.open(QString(), &error) || !InstallationGenerator::generate(db, terminals, &error)) {
        std::fprintf(stderr, "cannot generate the installation: %s\n", qPrintable(error));
        return;
    }
    // Each figure is the best of five rounds; starting at 1e300 lets the first round's time
    // replace it.
    double stepMs = 1e300;
    double writeMs = 1e300;
    qint64 bytes = 0;
    for (int i = 0; i < 5; ++i) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db.handle(), "select * from ipamp", -1, &stmt, nullptr);
        const int columns = sqlite3_column_count(stmt);
        long long sum = 0;
        QElapsedTimer clock;
        clock.start();
        // Reading every column with its type-specific accessor makes SQLite produce each value;
        // the sum keeps that work observable and shows whether any row was stepped.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                sum += sqlite3_column_type(stmt, c) == SQLITE_INTEGER ? sqlite3_column_int64(stmt, c)
                                                                      : sqlite3_column_bytes(stmt, c);
        }
        stepMs = std::min(stepMs, double(clock.nsecsElapsed()) / 1e6);
        sqlite3_finalize(stmt);
        if (sum == 0)
            std::fprintf(stderr, "no rows stepped\n");
        // The statement is prepared afresh because the stepping pass finalized it; JsonRows::write
        // is handed the unstepped statement.
        sqlite3_prepare_v2(db.handle(), "select * from ipamp", -1, &stmt, nullptr);
        clock.restart();
        const JsonRows::Result r = JsonRows::write(stmt, JsonRows::Limits{});
        writeMs = std::min(writeMs, double(clock.nsecsElapsed()) / 1e6);
        // Every round writes the same rows, so the size from the last round stands for all of
        // them.
        bytes = r.size;
        sqlite3_finalize(stmt);
    }
    const double mb = double(bytes) / 1e6;
    // MB per ms times 1e3 gives MB/s; for example 50 MB stepped in 100 ms reports 500 MB/s.
    std::printf(
        "in process, %d rows (%.1f MB): SQLite stepping every column alone %.1f ms (a first answer can"
        " go no faster than %.0f MB/s); stepping and writing the JSON %.1f ms = %.0f MB/s\n",
        terminals, mb, stepMs, mb / stepMs * 1e3, writeMs, mb / writeMs * 1e3);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Returns the argument after the named flag, or the fallback when the flag is absent or is the
    // last argument.
    auto option = [&](const char *name, const QString &fallback) {
        const int i = int(args.indexOf(QLatin1String(name)));
        return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
    };
    const int terminals = option("--terminals", "100000").toInt();
    const int rounds = option("--rounds", "5").toInt();
    // The program is chosen from --sim first, then the TALKBACK_SIM environment variable, then the
    // path built into the benchmark.
    const QString program =
        option("--sim", qEnvironmentVariable("TALKBACK_SIM", QStringLiteral(TALKBACK_SIM_PATH)));

    QProcess sim;
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer startClock;
    startClock.start();
    // Port 0 for both services lets the simulator choose free ports; it reports the chosen control
    // port on its first line of output.
    sim.start(program, {"--terminals", QString::number(terminals), "--port", "0", "--media-port", "0"});
    // Up to 120 s is allowed for that first line, since the simulator generates the installation
    // before printing it.
    if (!sim.waitForStarted(10000) || !sim.waitForReadyRead(120000)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
        return 1;
    }
    const QByteArray line = sim.readLine().trimmed();
    // Takes the text between the first '=' and the next space: "talkback-sim listening dbp=41234
    // ..." yields 41234; an unparsable line yields port 0, which then fails to connect.
    const quint16 port = quint16(line.split('=').value(1).split(' ').value(0).toUInt());
    std::printf("simulator: %s (%d terminals, started in %lld ms)\n", line.constData(), terminals,
                startClock.elapsed());

    const int fd = connectLoopback(port);
    if (fd < 0) {
        std::fprintf(stderr, "cannot connect to port %u\n", port);
        return 1;
    }
    QByteArray pending;
    // The digest is an HMAC-SHA1 keyed with the password over the name, password and current local
    // time, hex-encoded; the same time string is sent in the body beside it.
    const QByteArray time = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss").toUtf8();
    const QByteArray digest = QMessageAuthenticationCode::hash("Name$admin$PassWord$admin$Time$" + time,
                                                               "admin", QCryptographicHash::Sha1)
                                  .toHex();
    const QByteArray body =
        "{\"Name\":\"admin\",\"PassWord\":\"" + digest + "\",\"Time\":\"" + time + "\"}\n";
    // The login uses CSeq 1, and the list requests continue from 2.
    sendAll(fd,
            "LOGIN DBP/1.0\r\nCSeq: 1\r\nPacket-Type:TalkManagerLogin\r\nContent-Length:"
                + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    if (!readMessage(fd, pending).startsWith("DBP/1.0 200 OK")) {
        std::fprintf(stderr, "login refused\n");
        return 1;
    }
    readMessage(fd, pending);  // the LevelList push

    const QByteArray sql = "select * from ipamp";
    std::vector<double> rates;
    qint64 answerBytes = 0;
    // Each round is timed from sending the request to receiving the last body byte.
    for (int r = 0; r < rounds; ++r) {
        const QByteArray request = "GET DBP/1.0\r\nCSeq: " + QByteArray::number(r + 2)
            + "\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: TerminalList\r\nContent-Length:"
            + QByteArray::number(sql.size()) + "\r\n\r\n" + sql;
        QElapsedTimer clock;
        clock.start();
        sendAll(fd, request);
        const QByteArray answer = readMessage(fd, pending);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!answer.startsWith("DBP/1.0 200 OK")) {
            std::fprintf(stderr, "list refused: %s\n", answer.left(200).constData());
            return 1;
        }
        // The answer's final bytes must be a closing quote, brace and bracket, showing the whole
        // JSON array arrived.
        if (!answer.endsWith("\"}]")) {
            std::fprintf(stderr, "answer does not end a JSON array\n");
            return 1;
        }
        // The message size is recomputed from the header, since readMessage keeps only the body's
        // tail: header length with its blank line plus Content-Length, for example 96 + 30,000,000
        // = 30,000,096 bytes.
        answerBytes = answer.indexOf("\r\n\r\n") + 4
            + answer.mid(answer.indexOf("Content-Length:") + 15, 20)
                  .split('\r')
                  .first()
                  .trimmed()
                  .toLongLong();
        rates.push_back(double(answerBytes) / 1e6 / seconds);
        std::printf("round %d: %lld bytes in %.1f ms = %.1f MB/s\n", r + 1, answerBytes, seconds * 1000,
                    rates.back());
    }
    ::close(fd);
    // The first answer is written from SQLite; the simulator keeps it and
    // serves the later ones again while the data has not changed.
    const double written = rates.front();
    // Only the repeated answers are sorted; the first stays at index 0 as its own figure.
    std::sort(rates.begin() + 1, rates.end());
    // With five rounds the four repeated rates sit at 1..4 and index 1 + 4/2 = 3 is taken, the
    // upper of the two middle ones; with one round the first answer stands in.
    const double median = rates.size() > 1 ? rates[1 + (rates.size() - 1) / 2] : written;
    // The loopback baseline moves exactly as many bytes as the last answer, so the two rates
    // compare directly.
    const double loopback = loopbackMBps(answerBytes);
    std::printf(
        "select * from ipamp, %d rows: first answer (written from SQLite) %.1f MB/s; repeated answers median"
        " %.1f MB/s, best %.1f MB/s (target >= 300 MB/s)\n",
        terminals, written, median, rates.back());
    std::printf("plain loopback socket pair, %lld bytes: %.1f MB/s\n", answerBytes, loopback);
    // The simulator is stopped before the in-process measurement so that its process is no longer
    // running during it.
    sim.kill();
    sim.waitForFinished(5000);
    printFirstAnswerBound(terminals);
    return 0;
}
