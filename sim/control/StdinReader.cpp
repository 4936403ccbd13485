/*
 * Reads standard input without blocking the event loop, splitting it into lines at '\n' and
 * emitting one line signal per line with a trailing '\r' removed. When input ends or a read fails,
 * it emits any unterminated remainder as a final line, stops watching the descriptor and emits
 * endOfInput.
 */
#include "control/StdinReader.h"

#include <QString>

#include <unistd.h>

StdinReader::StdinReader(QObject *parent) : QObject(parent), m_notifier(STDIN_FILENO, QSocketNotifier::Read)
{
    connect(&m_notifier, &QSocketNotifier::activated, this, &StdinReader::onReadable);
}

void StdinReader::onReadable()
{
    char chunk[4096];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    // A read of 0 means end of input and a negative value means an error; both are handled the
    // same way.
    if (n <= 0) {
        m_notifier.setEnabled(false);
        if (!m_buffer.isEmpty())
            emit line(QString::fromUtf8(m_buffer));
        m_buffer.clear();
        emit endOfInput();
        return;
    }
    // A partial line stays in m_buffer until a later read brings its '\n'.
    m_buffer.append(chunk, int(n));
    qsizetype nl;
    while ((nl = m_buffer.indexOf('\n')) >= 0) {
        QByteArray text = m_buffer.left(nl);
        m_buffer.remove(0, nl + 1);
        if (text.endsWith('\r'))
            text.chop(1);
        emit line(QString::fromUtf8(text));
    }
}
