#include "screens/media/ConversionQueue.h"

#include "media/OvTranscodeProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>

ConversionQueue::ConversionQueue(const QString &tempDir, Begin begin, QObject *parent)
    : QObject(parent), m_tempDir(tempDir), m_begin(std::move(begin))
{ }

ConversionQueue::~ConversionQueue() = default;

void ConversionQueue::startNext()
{
    while (!m_transcoder && !m_queue.isEmpty()) {
        const int id = m_queue.first();
        QString source;
        if (!m_begin(id, &source)) {
            m_queue.removeFirst();
            continue;
        }
        const QString target = OvTranscodeProcess::targetFor(source, id, m_tempDir);
        m_convertingId = id;
        m_transcoder = std::make_unique<OvTranscodeProcess>();
        m_transcoder->setTimeLimit(m_limitMs);
        // Handled after the transcoder has left its own signal, and for the
        // conversion it was started for: a deleted one is not mistaken for
        // the next.
        connect(m_transcoder.get(), &OvTranscodeProcess::transcode_finished, this,
                [this, id](bool ok, const QString &fname) {
                    QMetaObject::invokeMethod(
                        this, [this, id, ok, fname] { finish(id, ok, fname); }, Qt::QueuedConnection);
                });
        if (!QDir().mkpath(QFileInfo(target).path()) || !m_transcoder->start(source, target)) {
            m_transcoder.reset();
            m_queue.removeFirst();
            emit startFailed(id);
        }
    }
}

void ConversionQueue::finish(int id, bool ok, const QString &fname)
{
    if (id == 0 || id != m_convertingId) {
        QFile::remove(fname);  // a conversion whose transfer was deleted
        return;
    }
    m_transcoder.reset();
    m_convertingId = 0;
    if (!m_queue.isEmpty() && m_queue.first() == id)
        m_queue.removeFirst();
    emit ended(id, ok, fname);
    startNext();
}

void ConversionQueue::remove(int id, bool converting)
{
    if (converting && id == m_convertingId) {
        m_transcoder.reset();  // kills the encoder; its end is not reported
        m_convertingId = 0;
    }
    m_queue.removeAll(id);
}
