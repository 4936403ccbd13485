/*
 * Plays the server side of a DBP connection on a loopback port, on its own thread. The thread
 * polls the listening socket, a wake pipe and one client socket. It splits incoming bytes into
 * requests by header block and Content-Length, records each request, and answers it from fixed
 * replies for LOGIN and ONLINE or from a test-supplied handler. Other threads queue text with
 * send() and write to the wake pipe, so the loop sends at once instead of after its 100 ms poll
 * timeout. One mutex guards the handler, the received list and the outgoing queue, and a condition
 * variable lets tests wait for requests.
 */
#include "ScriptedPeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

ScriptedPeer::ScriptedPeer()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    ::listen(m_listenFd, 4);
    // The port was left zero, so bind let the system choose it; getsockname reads the chosen port
    // back.
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // If the pipe cannot be made, both ends are -1, and the loop notices queued work only at its
    // poll timeout.
    if (::pipe2(m_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
        m_wakePipe[0] = m_wakePipe[1] = -1;
    m_thread = std::thread([this] { run(); });
}

ScriptedPeer::~ScriptedPeer()
{
    // The stop flag is set before the wake, so the woken loop sees it and leaves. The sockets
    // close only after join, once the thread no longer uses them.
    m_stop = true;
    wake();
    m_thread.join();
    ::close(m_listenFd);
    ::close(m_wakePipe[0]);
    ::close(m_wakePipe[1]);
}

void ScriptedPeer::wake()
{
    const char c = 'w';
    if (::write(m_wakePipe[1], &c, 1) < 0) {
        // A full pipe already wakes the thread.
    }
}

void ScriptedPeer::setHandler(std::function<QByteArrayList(const QByteArray &)> handler)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_handler = std::move(handler);
}

void ScriptedPeer::send(const QByteArray &text)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_outgoing.push_back(text);
    }
    wake();
}

void ScriptedPeer::closeClient()
{
    m_closeClient = true;
    wake();
}

QByteArrayList ScriptedPeer::received() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
}

int ScriptedPeer::count(const QByteArray &firstLine) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    int n = 0;
    for (const QByteArray &r : m_received)
        n += r.startsWith(firstLine) ? 1 : 0;
    return n;
}

// Recounts requests starting with firstLine, under the lock, each time handleRequest notifies.
// Returns true once n have arrived, or false when timeoutMs passes first.
bool ScriptedPeer::waitFor(const QByteArray &firstLine, int n, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        int seen = 0;
        for (const QByteArray &r : m_received)
            seen += r.startsWith(firstLine) ? 1 : 0;
        return seen >= n;
    });
}

// Reads the digits after "CSeq:", skipping spaces. For example, "CSeq: 12\r\n" gives 12. The
// result is -1 when the header is absent and 0 when no digits follow.
int ScriptedPeer::cseqOf(const QByteArray &request)
{
    const int at = request.indexOf("CSeq:");
    if (at < 0)
        return -1;
    int p = at + 5;
    while (p < request.size() && request.at(p) == ' ')
        ++p;
    int end = p;
    while (end < request.size() && std::isdigit(static_cast<unsigned char>(request.at(end))))
        ++end;
    return request.mid(p, end - p).toInt();
}

// Content-Length is written only for a non-empty body. For example, answer(true, 3, {}) is
// "DBP/1.0 200 OK\r\nCSeq: 3\r\n\r\n".
QByteArray ScriptedPeer::answer(bool ok, int cseq, const QByteArray &body)
{
    QByteArray text = ok ? "DBP/1.0 200 OK\r\n" : "DBP/1.0 400 FAILED\r\n";
    text += "CSeq: " + QByteArray::number(cseq) + "\r\n";
    if (!body.isEmpty())
        text += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

void ScriptedPeer::handleRequest(const QByteArray &request)
{
    // The handler is copied under the lock and called without it, because the handler's replies go
    // through send(), which takes the same non-recursive mutex.
    std::function<QByteArrayList(const QByteArray &)> handler;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_received.append(request);
        handler = m_handler;
    }
    m_arrived.notify_all();

    Reply reply = m_defaultReply;
    // LOGIN and ONLINE always get their fixed replies, even when a handler is set. For any other
    // request, a handler's list replaces the default reply, and an empty list sends nothing.
    if (request.startsWith("LOGIN "))
        reply = m_loginReply;
    else if (request.startsWith("ONLINE "))
        reply = m_keepAliveReply;
    else if (handler) {
        for (const QByteArray &text : handler(request))
            send(text);
        return;
    }
    if (reply != Reply::Silent)
        send(answer(reply == Reply::Ok, cseqOf(request)));
}

void ScriptedPeer::run()
{
    int client = -1;
    QByteArray inbox;
    while (!m_stop) {
        // A requested close drops the client together with its unparsed bytes. The flag is cleared
        // even when no client is connected.
        if (m_closeClient.exchange(false) && client >= 0) {
            ::close(client);
            client = -1;
            inbox.clear();
        }
        pollfd fds[3] = {{m_listenFd, POLLIN, 0}, {m_wakePipe[0], POLLIN, 0}, {client, POLLIN, 0}};
        // The client slot goes to poll only while a client is connected. An interrupted poll just
        // starts another turn.
        if (::poll(fds, client >= 0 ? 3 : 2, 100) < 0 && errno != EINTR)
            break;
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(m_wakePipe[0], drain, sizeof drain) > 0) { }
        }
        if (fds[0].revents & POLLIN) {
            const int accepted = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted >= 0) {
                // A new connection replaces the old one, so only one client is served at a time.
                if (client >= 0)
                    ::close(client);
                client = accepted;
                inbox.clear();
            }
        }
        if (client >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR))) {
            char buf[65536];
            const ssize_t n = ::recv(client, buf, sizeof buf, 0);
            // End of stream or an error closes the client, and the framing loop below then finds
            // an empty inbox.
            if (n <= 0) {
                ::close(client);
                client = -1;
                inbox.clear();
            } else {
                inbox.append(buf, static_cast<int>(n));
            }
            // Frame: header block, then Content-Length bytes.
            for (;;) {
                const int end = inbox.indexOf("\r\n\r\n");
                if (end < 0)
                    break;
                int length = 0;
                // Content-Length is searched for in the header block only. The text after it is
                // cut at the first CR, so "Content-Length: 5\r\nX: y" gives 5. Without the header
                // the body length is 0.
                const int at = inbox.left(end).indexOf("Content-Length:");
                if (at >= 0)
                    length = inbox.mid(at + 15, end - at - 15).trimmed().split('\r').value(0).toInt();
                // An incomplete request stays in the inbox until more bytes arrive. Several
                // complete requests from one read are handled in order.
                if (inbox.size() < end + 4 + length)
                    break;
                const QByteArray request = inbox.left(end + 4 + length);
                inbox.remove(0, end + 4 + length);
                handleRequest(request);
            }
        }
        // Queued texts are swapped out under the lock and written without holding it. Text queued
        // while no client is connected is dropped.
        std::deque<QByteArray> out;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            out.swap(m_outgoing);
        }
        for (const QByteArray &text : out) {
            if (client < 0)
                continue;
            const char *p = text.constData();
            qsizetype left = text.size();
            while (left > 0) {
                // MSG_NOSIGNAL stops a closed peer from raising SIGPIPE. Any send error other than
                // EINTR abandons the rest of that text.
                const ssize_t n = ::send(client, p, static_cast<size_t>(left), MSG_NOSIGNAL);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    break;
                }
                p += n;
                left -= n;
            }
        }
    }
    if (client >= 0)
        ::close(client);
}
