/*
 * Cuts one complete request from the front of a receive buffer, reporting leading noise and
 * message size, or why the stream cannot be framed. Stray CRLF pairs are skipped first. The header
 * block is then found and bounded, and the body is sized by its Content-Length.
 */
#include "wire/DbpFramer.h"

#include "wire/DbpMessage.h"

namespace {

// Only plain digits after trimming are accepted, so signs and spaces inside fail. The 18-digit cap
// keeps v * 10 within qint64.
bool parseLength(const QByteArray &text, qint64 *value)
{
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || t.size() > 18)
        return false;
    qint64 v = 0;
    for (char c : t) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

}  // namespace

FrameResult frameRequest(const QByteArray &buffer, const FrameLimits &limits)
{
    FrameResult r;
    qsizetype start = 0;
    // For example, "\r\n\r\nGET ..." gives a skip of 4.
    while (buffer.size() - start >= 2 && buffer.at(start) == '\r' && buffer.at(start + 1) == '\n')
        start += 2;
    r.skip = start;

    const qsizetype end = buffer.indexOf("\r\n\r\n", start);
    if (end < 0) {
        // With no terminator yet, the frame is Bad only once the unterminated bytes exceed the
        // header limit; otherwise it waits for more bytes.
        if (buffer.size() - start > limits.maxHeaderBytes) {
            r.status = FrameResult::Bad;
            r.error = QStringLiteral("header block longer than %1 bytes").arg(limits.maxHeaderBytes);
        }
        return r;
    }
    const qsizetype headerSize = end + 4 - start;
    // The + 4 lets the blank-line terminator fall outside the limit.
    if (headerSize > limits.maxHeaderBytes + 4) {
        r.status = FrameResult::Bad;
        r.error = QStringLiteral("header block longer than %1 bytes").arg(limits.maxHeaderBytes);
        return r;
    }

    qint64 length = 0;
    const QByteArray header = buffer.mid(start, headerSize);
    const QByteArray value = DbpMessage::headerValue(header, "Content-Length");
    // A missing Content-Length means an empty body.
    if (!value.isNull() && !parseLength(value, &length)) {
        r.status = FrameResult::Bad;
        r.error = QStringLiteral("Content-Length is not a number: %1").arg(QString::fromLatin1(value));
        return r;
    }
    if (length > limits.maxBodyBytes) {
        r.status = FrameResult::Bad;
        r.error = QStringLiteral("Content-Length %1 exceeds %2 bytes").arg(length).arg(limits.maxBodyBytes);
        return r;
    }
    // The frame stays Incomplete until the whole body has arrived. A 20-byte header with
    // "Content-Length:5" needs 25 bytes after skip.
    if (buffer.size() - start < headerSize + length)
        return r;
    r.status = FrameResult::Complete;
    r.size = headerSize + qsizetype(length);
    return r;
}
