/*
 * Gives the media file channel a blocking TCP connection that a worker thread can stop early.
 * Connecting, writing and reading each wait in slices of at most kSliceMs, and between slices they
 * check the stop flag and the deadline. open must succeed before write or the reads are used;
 * readHeader builds on readSome and MediaAnswer::findHeader to return one answer header and any
 * body bytes that came after it.
 */
#include "media/MediaConnection.h"

#include "media/MediaAnswer.h"

#include <QDeadlineTimer>
#include <QHostInfo>

#include <cerrno>
#include <cstring>

#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long one wait may run before the stop flag is looked at again.
constexpr int kSliceMs = 50;

int sliceOf(const QDeadlineTimer &deadline)
{
    // Clamps what is left of the deadline to 0 to 50 ms: 120 ms left gives 50, and 30 ms left
    // gives 30.
    return static_cast<int>(qBound<qint64>(0, deadline.remainingTime(), kSliceMs));
}

// A non-blocking connect, so that the wait for it can be cut into slices:
// the socket class's own connect wait gives up on the first time-out.
// Returns the connected descriptor, or -1.
int connectOne(const QHostAddress &address, quint16 port, const QDeadlineTimer &deadline,
               const std::atomic<bool> *stop)
{
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (address.protocol() == QAbstractSocket::IPv4Protocol) {
        auto *in = reinterpret_cast<sockaddr_in *>(&storage);
        in->sin_family = AF_INET;
        in->sin_port = htons(port);
        in->sin_addr.s_addr = htonl(address.toIPv4Address());
        length = sizeof(sockaddr_in);
    } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        auto *in6 = reinterpret_cast<sockaddr_in6 *>(&storage);
        in6->sin6_family = AF_INET6;
        in6->sin6_port = htons(port);
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&in6->sin6_addr, bytes.c, sizeof(bytes.c));
        // A link-local address names its interface by number or by name.
        const QString scopeId = address.scopeId();
        bool numeric = false;
        // A numeric scope such as "2" is used as the interface index directly; a name is looked up
        // as an interface name.
        const uint scope = scopeId.toUInt(&numeric);
        if (numeric)
            in6->sin6_scope_id = scope;
        else if (!scopeId.isEmpty())
            in6->sin6_scope_id = ::if_nametoindex(scopeId.toLatin1().constData());
        length = sizeof(sockaddr_in6);
    } else {
        // Addresses that are neither IPv4 nor IPv6 cannot be connected.
        return -1;
    }
    // Non-blocking, so connect returns at once and the wait can be polled in slices.
    const int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // A connect that finishes at once needs no wait.
    if (::connect(fd, reinterpret_cast<sockaddr *>(&storage), length) == 0)
        return fd;
    if (errno != EINPROGRESS) {
        ::close(fd);
        return -1;
    }
    for (;;) {
        if ((stop && stop->load()) || deadline.hasExpired())
            break;
        pollfd p{fd, POLLOUT, 0};
        const int ready = ::poll(&p, 1, sliceOf(deadline));
        // An interrupted poll is simply tried again.
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            int error = 0;
            socklen_t size = sizeof(error);
            // A writable socket only means the attempt has ended; SO_ERROR tells whether it
            // succeeded.
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                break;
            return fd;
        }
    }
    ::close(fd);
    return -1;
}

}  // namespace

bool MediaConnection::open(const QString &host, quint16 port, int connectMs)
{
    QHostAddress literal;
    // A literal address skips the name lookup.
    if (literal.setAddress(host))
        return connectTo({literal}, port, connectMs);
    // A name is looked up first; the lookup itself cannot be cut short, but
    // the console is given addresses, and local names resolve at once.
    return connectTo(QHostInfo::fromName(host).addresses(), port, connectMs);
}

bool MediaConnection::connectTo(const QList<QHostAddress> &addresses, quint16 port, int connectMs)
{
    // One deadline covers every address, so a slow first address shortens the time left for the
    // next.
    const QDeadlineTimer deadline(qMax(0, connectMs));
    for (const QHostAddress &address : addresses) {
        if (stopped() || deadline.hasExpired())
            return false;
        const int fd = connectOne(address, port, deadline, m_stop);
        // An address that fails is skipped and the next one is tried.
        if (fd < 0)
            continue;
        // If the socket refuses the descriptor, the descriptor is closed and no further address is
        // tried.
        if (m_socket.setSocketDescriptor(fd, QAbstractSocket::ConnectedState, QIODevice::ReadWrite))
            return true;
        ::close(fd);
        return false;
    }
    return false;
}

bool MediaConnection::write(const QByteArray &bytes, int waitMs)
{
    if (stopped() || m_socket.state() != QAbstractSocket::ConnectedState)
        return false;
    // A short write counts as failure.
    if (m_socket.write(bytes) != bytes.size())
        return false;
    const QDeadlineTimer deadline(qMax(0, waitMs));
    // With waitMs 0 the bytes are queued and not waited for.
    while (waitMs > 0 && m_socket.bytesToWrite() > 0) {
        if (stopped() || deadline.hasExpired())
            return false;
        // A wait that times out while still connected loops on; qMax keeps the wait at least 1 ms.
        if (!m_socket.waitForBytesWritten(qMax(1, sliceOf(deadline)))
            && m_socket.state() != QAbstractSocket::ConnectedState)
            return false;
    }
    return true;
}

MediaConnection::Read MediaConnection::readSome(qint64 max, int waitMs, QByteArray *out)
{
    const QDeadlineTimer deadline(qMax(0, waitMs));
    // Data already buffered returns at once, even after a stop; otherwise stop, a closed socket
    // and the deadline are checked in that order before each slice.
    while (m_socket.bytesAvailable() == 0) {
        if (stopped())
            return Read::Stopped;
        if (m_socket.state() != QAbstractSocket::ConnectedState)
            return Read::Closed;
        if (deadline.hasExpired())
            return Read::TimedOut;
        // The wait's result is not used; the loop's checks decide what happens next.
        m_socket.waitForReadyRead(qMax(1, sliceOf(deadline)));
    }
    *out = m_socket.read(max);
    return Read::Data;
}

QByteArray MediaConnection::readOnce(int waitMs)
{
    QByteArray data;
    // Anything but data leaves the result empty, so an empty result cannot tell a time-out from a
    // closed socket.
    readSome(MediaAnswer::kHeaderCap, waitMs, &data);
    return data;
}

bool MediaConnection::readHeader(int waitMs, int cap, QByteArray *header, QByteArray *rest)
{
    QByteArray buf;
    for (;;) {
        int size = 0;
        // The buffer is checked before each read, so the first pass finds it empty and reads.
        switch (MediaAnswer::findHeader(buf, cap, &size)) {
        case MediaAnswer::Frame::Complete:
            *header = buf.left(size - MediaAnswer::terminator().size());
            *rest = buf.mid(size);
            return true;
        case MediaAnswer::Frame::TooLarge:
            return false;
        case MediaAnswer::Frame::Incomplete:
            break;
        }
        QByteArray piece;
        // Reading at most cap minus what is held keeps the buffer within cap, so findHeader
        // reports TooLarge instead of the buffer growing. Each read gets the full waitMs again.
        if (readSome(cap - buf.size(), waitMs, &piece) != Read::Data)
            return false;
        buf += piece;
    }
}

void MediaConnection::close()
{
    // abort drops any unsent bytes and closes at once.
    m_socket.abort();
}
