// Decodes an audio file (MP3 or WAV) with the encoder the console already
// depends on, `lame --decode`, on a thread of its own, and hands the
// envelope over in batches as it grows, so a view draws the waveform while
// the file is still being decoded and the GUI thread never waits.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>
#include <memory>

// The worker, on WaveformDecoder's thread.
class WaveformWorker : public QObject
{
    Q_OBJECT
public:
    explicit WaveformWorker(std::atomic<quint64> &current) : m_current(current) { }

public slots:
    void decode(const QString &path, quint64 token, int sliceMs);

signals:
    void slices(quint64 token, QVector<float> peaks);
    void finished(quint64 token, qint64 durationMs, bool ok);

private:
    std::atomic<quint64> &m_current;
};

class WaveformDecoder : public QObject
{
    Q_OBJECT
public:
    explicit WaveformDecoder(QObject *parent = nullptr);
    ~WaveformDecoder() override;

    // Starts on path, giving up whatever decode ran before (its results are
    // not reported any more). sliceMs: the time one envelope value covers.
    void start(const QString &path, int sliceMs = 10);
    void cancel();

    // The program and its arguments (TALKBACK_LAME overrides the program,
    // as for uploads).
    static QStringList decoderArguments(const QString &path);

signals:
    // New envelope values, in order, each covering sliceMs.
    void peaksAdded(QVector<float> peaks);
    // The decode ended: the file's length, or ok false when it was not audio.
    void finished(qint64 durationMs, bool ok);
    // To the worker's thread.
    void decodeWanted(const QString &path, quint64 token, int sliceMs, QPrivateSignal);

private:
    void onSlices(quint64 token, const QVector<float> &peaks);
    void onFinished(quint64 token, qint64 durationMs, bool ok);

    std::atomic<quint64> m_current{0};
    std::atomic<bool> m_finished{false};
    QThread m_thread;
    WaveformWorker *m_worker;
};
