#include "media/WaveformDecoder.h"

#include "media/OvTranscodeProcess.h"
#include "media/WaveEnvelope.h"

#include <QElapsedTimer>
#include <QProcess>

namespace {

// Batches leave at most this often, so a long file does not flood the GUI
// thread's queue with thousands of tiny hand-overs.
constexpr int kBatchMs = 40;
// How long the decoder may stay silent before it is taken for stuck.
constexpr int kQuietLimitMs = 15000;

}  // namespace

QStringList WaveformDecoder::decoderArguments(const QString &path)
{
    return {QStringLiteral("--quiet"), QStringLiteral("--decode"), path, QStringLiteral("-")};
}

void WaveformWorker::decode(const QString &path, quint64 token, int sliceMs)
{
    if (m_current.load() != token)
        return;
    // This thread is the decoder's own: waiting on the process here keeps
    // the GUI thread free.
    QProcess lame;
    lame.setProcessChannelMode(QProcess::SeparateChannels);
    lame.setStandardErrorFile(QProcess::nullDevice());
    lame.start(OvTranscodeProcess::encoderProgram(), WaveformDecoder::decoderArguments(path),
               QIODevice::ReadOnly);
    if (!lame.waitForStarted(5000)) {
        emit finished(token, 0, false);
        return;
    }
    WaveEnvelope envelope(sliceMs);
    int sent = 0;
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    QElapsedTimer quiet;
    quiet.start();
    auto sendNew = [&] {
        const QVector<float> &all = envelope.peaks();
        if (all.size() > sent) {
            emit slices(token, all.mid(sent));
            sent = all.size();
        }
        sinceBatch.restart();
    };
    bool gaveUp = false;
    for (;;) {
        if (m_current.load() != token || quiet.elapsed() > kQuietLimitMs) {
            gaveUp = true;
            break;
        }
        const bool more = lame.waitForReadyRead(100);
        const QByteArray bytes = lame.readAllStandardOutput();
        if (!bytes.isEmpty()) {
            quiet.restart();
            if (envelope.feed(bytes) == WaveEnvelope::State::Bad) {
                gaveUp = true;
                break;
            }
            if (sinceBatch.elapsed() >= kBatchMs)
                sendNew();
        }
        if (!more && lame.state() == QProcess::NotRunning)
            break;
    }
    if (gaveUp) {
        lame.kill();
        lame.waitForFinished(2000);
        if (m_current.load() == token)
            emit finished(token, 0, false);
        return;
    }
    envelope.feed(lame.readAllStandardOutput());
    envelope.finish();
    sendNew();
    const bool ok = lame.exitStatus() == QProcess::NormalExit && lame.exitCode() == 0
        && envelope.state() == WaveEnvelope::State::Samples && envelope.frames() > 0;
    emit finished(token, envelope.durationMs(), ok);
}

WaveformDecoder::WaveformDecoder(QObject *parent) : QObject(parent), m_worker(new WaveformWorker(m_current))
{
    m_worker->moveToThread(&m_thread);
    // Set on the worker's thread as it ends and read after the wait: the
    // hand-over of the worker a race checker can see (Qt's own wait is
    // invisible to it), as the log readers do.
    connect(&m_thread, &QThread::finished,
            [finished = &m_finished] { finished->store(true, std::memory_order_release); });
    connect(m_worker, &WaveformWorker::slices, this, &WaveformDecoder::onSlices, Qt::QueuedConnection);
    connect(m_worker, &WaveformWorker::finished, this, &WaveformDecoder::onFinished, Qt::QueuedConnection);
    WaveformWorker *worker = m_worker;
    // A queued signal: the path is copied into Qt's event.
    connect(
        this, &WaveformDecoder::decodeWanted, worker,
        [worker](const QString &path, quint64 token, int sliceMs) { worker->decode(path, token, sliceMs); },
        Qt::QueuedConnection);
    m_thread.start();
}

WaveformDecoder::~WaveformDecoder()
{
    cancel();
    m_thread.quit();
    m_thread.wait();
    if (m_finished.load(std::memory_order_acquire))
        delete m_worker;
}

void WaveformDecoder::start(const QString &path, int sliceMs)
{
    emit decodeWanted(path, ++m_current, sliceMs, QPrivateSignal());
}

void WaveformDecoder::cancel()
{
    ++m_current;
}

void WaveformDecoder::onSlices(quint64 token, const QVector<float> &peaks)
{
    if (token == m_current.load())
        emit peaksAdded(peaks);
}

void WaveformDecoder::onFinished(quint64 token, qint64 durationMs, bool ok)
{
    if (token == m_current.load())
        emit finished(durationMs, ok);
}
