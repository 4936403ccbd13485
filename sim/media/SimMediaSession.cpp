/*
 * Serves one client connection of the file service. It reads one JSON request ended by a blank
 * line, dispatches it to a handler by its Command field, and streams back a JSON header followed
 * optionally by a file body. The fault settings are copied once per request, and every sending
 * step consults that copy. Output goes through pump, which is driven by direct calls, single-shot
 * timers and the socket's bytesWritten signal. Two flags keep these from racing: m_pumpScheduled
 * marks a pending timer and m_stalled marks the end of sending.
 */
#include "SimMediaSession.h"

#include "SimMediaStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTcpSocket>
#include <QTimer>

namespace {

// The same four bytes end the client's request and the service's answer header.
const QByteArray kTerminator("\r\n\r\n");
// kPiece bounds one body read from the file. kBacklog bounds how much may sit unsent in the socket
// before pump waits for bytesWritten.
constexpr qint64 kPiece = 256 * 1024;
constexpr qint64 kBacklog = 1024 * 1024;

QString field(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toString();
}

}  // namespace

SimMediaSession::SimMediaSession(QTcpSocket *socket, const SimMediaStore &store,
                                 std::function<SimMediaFaults()> faults, QObject *parent)
    : QObject(parent), m_socket(socket), m_store(store), m_faults(std::move(faults))
{
    // Parenting the socket to the session means the socket is destroyed together with its session.
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &SimMediaSession::onReadyRead);
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        // Pending output is resumed as the socket drains. It is skipped while a timer already owns
        // the next pump, so pieces keep their set spacing, and after sending has ended.
        if (!m_pumpScheduled && !m_stalled)
            pump();
    });
    connect(m_socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

void SimMediaSession::onReadyRead()
{
    if (m_uploadStalled)
        return;  // left unread: the client's bytes pile up until it gives up
    if (m_upload) {
        onUploadBytes();
        return;
    }
    if (m_haveRequest) {
        m_socket->readAll();  // one exchange per connection: anything more is ignored
        return;
    }
    // Only enough is read to reach the cap plus a terminator. With an empty buffer that is 65540
    // bytes, so a request of exactly the cap can still be found.
    m_in += m_socket->read(kRequestCap + kTerminator.size() - m_in.size());
    const int end = m_in.indexOf(kTerminator);
    if (end < 0) {
        if (m_in.size() >= kRequestCap)
            m_socket->abort();  // no request is this large; stop buffering
        return;
    }
    const QByteArray json = m_in.left(end);
    // Bytes after the terminator stay buffered in m_in.
    m_in.remove(0, end + kTerminator.size());
    // Set before parsing, so even a request that fails to parse ends reading requests on this
    // connection.
    m_haveRequest = true;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Malformed or non-object JSON gets no answer; the connection is just dropped.
        m_socket->abort();
        return;
    }
    onRequest(doc.object());
}

void SimMediaSession::onRequest(const QJsonObject &req)
{
    // The table is built once and shared by all sessions. Command names must match exactly,
    // including their spelling.
    static const QHash<QString, Handler> table = {
        {QStringLiteral("GetFileRoot"), &SimMediaSession::getFileRoot},
        {QStringLiteral("GetFileList"), &SimMediaSession::getFileList},
        {QStringLiteral("GetFile"), &SimMediaSession::getFile},
        {QStringLiteral("PostFile"), &SimMediaSession::postFile},
        {QStringLiteral("DelFile"), &SimMediaSession::delFile},
        {QStringLiteral("DeleteDIR"), &SimMediaSession::deleteDir},
        {QStringLiteral("CreatDIR"), &SimMediaSession::creatDir},
        {QStringLiteral("RenameFile"), &SimMediaSession::renameFile},
        {QStringLiteral("RenameDIR"), &SimMediaSession::renameDir},
    };
    // From here on this request sees these faults, even if they are changed while it is still
    // being answered.
    m_active = m_faults();
    m_command = field(req, "Command");
    const QJsonValue cseq = req.value(QLatin1String("CSeq"));
    // A string CSeq is echoed as is. A number is converted to text, and a missing or other value
    // becomes "0".
    m_cseq = cseq.isString() ? cseq.toString() : QString::number(cseq.toInt());
    emit requestReceived(m_command);
    // Unknown commands map to a null handler and are answered with an error rather than ignored.
    const Handler handler = table.value(m_command, nullptr);
    // A refused upload is read to its end first, as a server that checks
    // the file it received; every other command is refused at once.
    if (refused() && m_command != QLatin1String("PostFile"))
        answer(reply(m_command.toUtf8().constData()), QStringLiteral("refused by fault injection"));
    else if (handler)
        (this->*handler)(req);
    else
        answer(reply(m_command.toUtf8().constData()), QStringLiteral("unknown command"));
}

bool SimMediaSession::refused() const
{
    // "*" matches every command. An empty setting matches none, because the command is compared
    // only when the setting is non-empty.
    return m_active.refuse == QLatin1String("*")
        || (!m_active.refuse.isEmpty() && m_active.refuse == m_command);
}

QJsonObject SimMediaSession::reply(const char *command) const
{
    QJsonObject o;
    // Each answer echoes the command name and the request's CSeq so the client can match it.
    o.insert(QStringLiteral("Command"), QString::fromUtf8(command));
    o.insert(QStringLiteral("CSeq"), m_cseq);
    return o;
}

void SimMediaSession::answer(QJsonObject obj, const QString &error)
{
    if (!error.isEmpty())
        obj.insert(QStringLiteral("Error"), error);
    // With no file, the answer is the header alone.
    sendDownload(obj, QString(), 0);
}

void SimMediaSession::sendDownload(const QJsonObject &header, const QString &absFile, qint64 size)
{
    // No-answer is checked before every other fault, so it overrides close, garbled and delay for
    // the commands it names.
    if (m_active.noAnswer == QLatin1String("*") || m_active.noAnswer == m_command)
        return;  // keep the connection open and silent until the client gives up
    // For downloads the close fault cuts the body in pump instead. Any other command is dropped
    // here without a header.
    if (m_active.closeAt >= 0 && m_command != QLatin1String("GetFile")) {
        m_socket->abort();
        return;
    }
    if (m_active.garbled == QLatin1String("*") || m_active.garbled == m_command) {
        // The header stops after the CSeq key, so the client receives a terminator-ended text that
        // cannot parse as JSON.
        m_out = QByteArray("{\"Command\":\"") + m_command.toUtf8() + "\",\"CSeq\":" + kTerminator;
        pump();
        return;
    }
    m_out = QJsonDocument(header).toJson(QJsonDocument::Compact) + kTerminator;
    if (!absFile.isEmpty()) {
        m_body = std::make_unique<QFile>(absFile);
        // An unreadable file drops the connection with no header, because the header has not been
        // written yet.
        if (!m_body->open(QIODevice::ReadOnly)) {
            m_socket->abort();
            return;
        }
        m_bodyLeft = size;
    }
    if (m_active.delayMs > 0 && (m_active.delayed == QLatin1String("*") || m_active.delayed == m_command)) {
        // A slow store: the whole answer waits, the connection stays open.
        m_pumpScheduled = true;
        QTimer::singleShot(m_active.delayMs, this, &SimMediaSession::pump);
        return;
    }
    pump();
}

void SimMediaSession::pump()
{
    // Cleared first, so signals during this pass may pump again once it returns.
    m_pumpScheduled = false;
    const int split = m_active.splitSize;
    // Writing pauses once 1 MiB waits in the socket. bytesWritten calls pump again as the socket
    // drains.
    while (m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesToWrite() < kBacklog) {
        QByteArray piece;
        if (!m_out.isEmpty()) {
            // The header goes out before any body bytes, split like the body when a split size is
            // set.
            piece = m_out.left(split > 0 ? split : m_out.size());
            m_out.remove(0, piece.size());
        } else if (m_body && m_bodyLeft > 0) {
            // Each body piece is the smallest of 256 KiB, the bytes still owed and the split size.
            qint64 n = qMin(kPiece, m_bodyLeft);
            if (split > 0)
                n = qMin<qint64>(n, split);
            // A piece is trimmed to end exactly at the stall point. With stallAt 1000 and 900
            // bytes sent, the next piece is 100 bytes, and the round after that stops.
            if (m_active.stallAt >= 0 && m_bodySent + n > m_active.stallAt) {
                n = m_active.stallAt - m_bodySent;
                if (n <= 0) {
                    m_stalled = true;  // silent from here on, connection kept open
                    return;
                }
            }
            // Same trimming as the stall, but reaching the point closes the connection. When both
            // are set, the smaller point takes effect first.
            if (m_active.closeAt >= 0 && m_bodySent + n > m_active.closeAt) {
                n = m_active.closeAt - m_bodySent;
                if (n <= 0) {
                    finish();
                    return;
                }
            }
            piece = m_body->read(n);
            // With a positive skew the announced length exceeds the file, so the missing bytes are
            // sent as zeros.
            if (piece.size() < n && m_active.lengthSkew > 0)
                piece +=
                    QByteArray(static_cast<int>(n - piece.size()), '\0');  // announced longer than the file
            if (piece.isEmpty()) {
                m_socket->abort();  // the file shrank under us
                return;
            }
            // Counts use the bytes actually taken, padding included.
            m_bodySent += piece.size();
            m_bodyLeft -= piece.size();
        } else {
            finish();
            return;
        }
        m_socket->write(piece);
        // With splitting, exactly one piece goes out per timer tick, at least 1 ms apart. A
        // 5000-byte header in 100-byte pieces 20 ms apart takes about one second.
        if (split > 0) {
            m_pumpScheduled = true;
            QTimer::singleShot(qMax(1, m_active.splitDelayMs), this, &SimMediaSession::pump);
            return;
        }
    }
}

void SimMediaSession::finish()
{
    // Marking the session stalled stops bytesWritten from pumping again. disconnectFromHost lets
    // queued bytes go out before closing.
    m_stalled = true;  // nothing more to send
    m_socket->disconnectFromHost();
}
