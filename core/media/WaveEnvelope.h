// The envelope of decoded audio: the loudest sample of each slice of fixed
// length, 0..1, read from a WAV byte stream as it arrives (the decoder
// writes its header first, with an unknown length, then the samples).
// Pure: no file, no process.
#pragma once

#include <QByteArray>
#include <QVector>

class WaveEnvelope
{
public:
    enum class State { Header, Samples, Bad };

    // sliceMs: the time one envelope value covers.
    explicit WaveEnvelope(int sliceMs = 10);

    // Takes the next bytes of the stream; new complete slices are appended
    // to peaks(). A stream that is not 16-bit PCM WAV turns Bad.
    State feed(const QByteArray &bytes);
    // Closes the last, partial slice.
    void finish();

    State state() const { return m_state; }
    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    qint64 frames() const { return m_frames; }
    qint64 durationMs() const { return m_rate > 0 ? m_frames * 1000 / m_rate : 0; }
    const QVector<float> &peaks() const { return m_peaks; }
    int sliceMs() const { return m_sliceMs; }

private:
    bool parseHeader();
    void takeSamples();

    int m_sliceMs;
    State m_state = State::Header;
    QByteArray m_buffer;
    int m_rate = 0;
    int m_channels = 0;
    qint64 m_frames = 0;
    int m_inSlice = 0;
    int m_slicePeak = 0;
    QVector<float> m_peaks;
};
