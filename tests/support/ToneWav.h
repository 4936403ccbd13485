// Generated sound of known shape for the player and waveform tests: a sine
// at a known level for a known time, then silence, as a 16-bit PCM WAV.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cmath>

namespace tonewav {

inline void put32(QByteArray &b, quint32 v)
{
    char w[4];
    qToLittleEndian<quint32>(v, w);
    b.append(w, 4);
}

inline void put16(QByteArray &b, quint16 v)
{
    char w[2];
    qToLittleEndian<quint16>(v, w);
    b.append(w, 2);
}

// The 44-byte header of a 16-bit PCM WAV whose samples take dataSize bytes.
inline QByteArray header(int rate, int channels, int dataSize)
{
    QByteArray h("RIFF");
    put32(h, quint32(36 + dataSize));
    h.append("WAVEfmt ");
    put32(h, 16);
    put16(h, 1);
    put16(h, quint16(channels));
    put32(h, quint32(rate));
    put32(h, quint32(rate * channels * 2));
    put16(h, quint16(channels * 2));
    put16(h, 16);
    h.append("data");
    put32(h, quint32(dataSize));
    return h;
}

// toneMs of a 440 Hz sine at amplitude (0..1 of full scale), then
// silenceMs of silence.
inline QByteArray make(int rate, int channels, int toneMs, double amplitude, int silenceMs)
{
    const qint64 toneFrames = qint64(rate) * toneMs / 1000;
    const qint64 frames = toneFrames + qint64(rate) * silenceMs / 1000;
    QByteArray data(int(frames * channels * 2), '\0');
    char *p = data.data();
    for (qint64 i = 0; i < frames; ++i) {
        const double v = i < toneFrames ? amplitude * std::sin(2 * M_PI * 440.0 * double(i) / rate) : 0.0;
        const qint16 s = static_cast<qint16>(std::lround(v * 32767));
        for (int c = 0; c < channels; ++c, p += 2)
            qToLittleEndian<qint16>(s, p);
    }
    return header(rate, channels, data.size()) + data;
}

}  // namespace tonewav
