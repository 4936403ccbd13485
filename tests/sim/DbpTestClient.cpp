/*
 * Drives a QTcpSocket against the simulator with blocking calls. Received bytes collect in
 * m_buffer and are cut into messages at the blank line plus the Content-Length bytes. next and
 * nextStartingWith wait under one deadline each, and login builds the HMAC-signed request that
 * logInAsAdmin relies on. post, list and body are static text builders that need no connection.
 */
#include "DbpTestClient.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QMessageAuthenticationCode>

bool DbpTestClient::connectTo(quint16 port)
{
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    return m_socket.waitForConnected(10000);
}

void DbpTestClient::send(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.waitForBytesWritten(10000);
}

// Returns empty and leaves the buffer untouched until the terminator and the whole body are
// present. For example, with the terminator at offset 40 and length 5, it needs 49 bytes (40 + 4 +
// 5).
QByteArray DbpTestClient::takeMessage()
{
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return QByteArray();
    qsizetype length = 0;
    // The length is searched only before the terminator. 15 is the length of the header name with
    // its colon, and the value ends at the next CR. A missing or unparsable value reads as 0.
    const qsizetype at = m_buffer.left(end).indexOf("Content-Length:");
    if (at >= 0)
        length = m_buffer.mid(at + 15, end - at - 15).split('\r').first().trimmed().toLongLong();
    if (m_buffer.size() < end + 4 + length)
        return QByteArray();
    const QByteArray m = m_buffer.left(end + 4 + length);
    m_buffer.remove(0, m.size());
    return m;
}

QByteArray DbpTestClient::next(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QByteArray m = takeMessage();
        if (!m.isEmpty())
            return m;
        // Buffered bytes are tried before a closed socket ends the wait.
        if (deadline.hasExpired() || m_socket.state() != QAbstractSocket::ConnectedState)
            return QByteArray();
        // The wait is clamped to at least 1 ms, so a nearly expired deadline never becomes a zero
        // or negative wait.
        if (m_socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            m_buffer += m_socket.readAll();
    }
}

QByteArray DbpTestClient::nextStartingWith(const QByteArray &prefix, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Each inner wait gets only the remaining time, so skipped messages all count against one
        // timeout. An empty result ends the search.
        const QByteArray m = next(int(qMax<qint64>(1, deadline.remainingTime())));
        if (m.isEmpty() || m.startsWith(prefix))
            return m;
    }
}

bool DbpTestClient::waitClosed(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (m_socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        // Bytes that arrive before the close are still kept in the buffer.
        if (m_socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            m_buffer += m_socket.readAll();
    }
    return m_socket.state() != QAbstractSocket::ConnectedState;
}

bool DbpTestClient::logInAsAdmin(quint16 port, Levels levels)
{
    // Login uses CSeq 1 and needs a 200 answer. With ReadLevels, the next message must also
    // contain a LevelList.
    if (!connectTo(port) || !login(1, "admin", "admin").startsWith("DBP/1.0 200 OK"))
        return false;
    return levels == LeaveLevels || next().contains("<LevelList>");
}

QByteArray DbpTestClient::login(int cseq, const QByteArray &user, const QByteArray &password)
{
    // The HMAC-SHA1 key is the password. The signed text joins name, password and local time with
    // $ markers, and the same time string is sent in the body.
    const QByteArray time = QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss").toUtf8();
    const QByteArray digest =
        QMessageAuthenticationCode::hash("Name$" + user + "$PassWord$" + password + "$Time$" + time, password,
                                         QCryptographicHash::Sha1)
            .toHex();
    const QByteArray b =
        "{\"Name\":\"" + user + "\",\"PassWord\":\"" + digest + "\",\"Time\":\"" + time + "\"}\n";
    // Content-Length counts the body together with its trailing newline.
    send("LOGIN DBP/1.0\r\nCSeq: " + QByteArray::number(cseq)
         + "\r\nPacket-Type:TalkManagerLogin\r\nContent-Length:" + QByteArray::number(b.size()) + "\r\n\r\n"
         + b);
    return next();
}

QByteArray DbpTestClient::post(int cseq, const QByteArray &type, const QByteArray &b)
{
    return "POST DBP/1.0\r\nCSeq: " + QByteArray::number(cseq) + "\r\nPacket-Type:" + type
        + "\r\nContent-Length:" + QByteArray::number(b.size()) + "\r\n\r\n" + b;
}

QByteArray DbpTestClient::list(int cseq, const QByteArray &name, const QByteArray &sql)
{
    return "GET DBP/1.0\r\nCSeq: " + QByteArray::number(cseq)
        + "\r\nPacket-Type:SqlConfig\r\nPacket-Subtype: " + name
        + "\r\nContent-Length:" + QByteArray::number(sql.size()) + "\r\n\r\n" + sql;
}

QByteArray DbpTestClient::body(const QByteArray &message)
{
    const qsizetype end = message.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : message.mid(end + 4);
}
