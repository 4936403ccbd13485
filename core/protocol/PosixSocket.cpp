/*
 * Wraps one IPv4 TCP socket whose descriptor sits in an atomic int, -1 while closed. connectTo
 * opens the socket non-blocking, waits with poll for at most timeoutMs, switches it back to
 * blocking, turns on keep-alive and only then publishes the descriptor. For reading, a caller
 * waits with waitReadable and then drains with readAvailable. sendAll loops until every byte is
 * written. close swaps -1 in, so only one caller ever closes a given descriptor.
 */
#include "protocol/PosixSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Turns O_NONBLOCK on or off while keeping the other file status flags. Returns false when either
// fcntl call fails.
bool setNonBlocking(int fd, bool on)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    return ::fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
}

}  // namespace

bool PosixSocket::parseIPv4(const QByteArray &text, uint32_t &address)
{
    in_addr parsed{};
    if (::inet_pton(AF_INET, text.constData(), &parsed) != 1)
        return false;
    // inet_pton yields network byte order; it is turned into host order because connectTo takes
    // host order and applies htonl itself.
    address = ntohl(parsed.s_addr);
    return true;
}

bool PosixSocket::connectTo(uint32_t address, uint16_t port, int timeoutMs, ConnectError *why)
{
    // Any earlier connection is dropped first, so a failed connect always leaves the socket
    // closed.
    close();
    // Unreachable is the default reason; only the refused and timed-out codes below replace it.
    ConnectError error = ConnectError::Unreachable;
    const auto fail = [&error, why] {
        if (why)
            *why = error;
        return false;
    };
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail();
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(address);

    bool connected = false;
    // If non-blocking mode cannot be set, no connect is tried and the reason stays Unreachable.
    if (setNonBlocking(fd, true)) {
        int rc = ::connect(fd, reinterpret_cast<const sockaddr *>(&target), sizeof target);
        int code = rc == 0 ? 0 : errno;
        if (rc == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            do {
                rc = ::poll(&p, 1, timeoutMs);
            } while (rc < 0 && errno == EINTR);
            // A poll result of 0 counts as ETIMEDOUT, and a poll failure keeps errno. When poll
            // reports the socket writable, SO_ERROR holds the connect's real outcome; for example
            // ECONNREFUSED maps to Refused.
            code = rc == 0 ? ETIMEDOUT : errno;
            if (rc == 1) {
                socklen_t len = sizeof code;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &code, &len) != 0)
                    code = errno;
                connected = code == 0;
            }
        }
        if (code == ECONNREFUSED)
            error = ConnectError::Refused;
        else if (code == ETIMEDOUT)
            error = ConnectError::TimedOut;
    }
    // The socket goes back to blocking mode so that sendAll's send blocks instead of failing with
    // EAGAIN. If that switch fails, the connection is dropped.
    if (connected)
        connected = setNonBlocking(fd, false);
    if (!connected) {
        ::close(fd);
        return fail();
    }
    if (why)
        *why = ConnectError::None;
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    // The descriptor is stored only after it is fully set up, so other threads never see a
    // half-prepared socket.
    m_fd.store(fd);
    return true;
}

void PosixSocket::close()
{
    // exchange makes concurrent close calls close the descriptor at most once.
    const int fd = m_fd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

PosixSocket::Wait PosixSocket::waitReadable(int timeoutMs) const
{
    const int fd = m_fd.load();
    if (fd < 0)
        return Wait::Error;
    pollfd p{fd, POLLIN, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, timeoutMs);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0)
        return Wait::Error;
    // Any ready result counts as Readable, including error or hang-up events; readAvailable then
    // reports those as -1.
    return rc == 0 ? Wait::TimedOut : Wait::Readable;
}

qsizetype PosixSocket::readAvailable(char *buffer, qsizetype capacity) const
{
    const int fd = m_fd.load();
    if (fd < 0)
        return -1;
    ssize_t n;
    do {
        // MSG_DONTWAIT keeps this read non-blocking even though the socket itself is blocking. A
        // read cut short by a signal is retried.
        n = ::recv(fd, buffer, static_cast<size_t>(capacity), MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n < 0)
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    // An orderly close by the peer returns 0 bytes from recv. It is reported as -1 so that it
    // cannot be mistaken for "nothing waiting".
    if (n == 0)
        return -1;
    return n;
}

bool PosixSocket::sendAll(const char *data, qsizetype length) const
{
    const int fd = m_fd.load();
    if (fd < 0)
        return false;
    while (length > 0) {
        // send may write only part of the data, so the loop moves on by what was sent. EINTR is
        // retried. Any other error returns false, possibly after some bytes have already gone out.
        const ssize_t n = ::send(fd, data, static_cast<size_t>(length), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        length -= n;
    }
    return true;
}
