/*
 * Turns a WAV byte stream that arrives in pieces into a peak envelope. feed appends each piece to
 * m_buffer. While the state is Header, parseHeader walks the RIFF chunks up to "data", takes
 * channels and rate from "fmt ", and drops the header bytes. takeSamples then consumes whole
 * frames, keeping the loudest absolute sample of each slice. finish must come after the last feed
 * to close a trailing partial slice. Once Bad, the state never changes and later bytes are
 * ignored.
 */
#include "media/WaveEnvelope.h"

#include <QtEndian>

#include <cstdlib>

namespace {

// A header larger than this is not the decoder's: its chunks before "data"
// are a few dozen bytes.
constexpr int kHeaderCap = 64 * 1024;

quint32 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}
quint16 u16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

}  // namespace

// A slice length of zero or below falls back to 10 ms.
WaveEnvelope::WaveEnvelope(int sliceMs) : m_sliceMs(sliceMs > 0 ? sliceMs : 10) { }

WaveEnvelope::State WaveEnvelope::feed(const QByteArray &bytes)
{
    if (m_state == State::Bad)
        return m_state;
    m_buffer += bytes;
    // When parseHeader returns false and the state is still Header, more bytes are needed; they
    // stay buffered for the next feed.
    if (m_state == State::Header && !parseHeader())
        return m_state;
    takeSamples();
    return m_state;
}

bool WaveEnvelope::parseHeader()
{
    if (m_buffer.size() < 12)
        return false;
    if (!m_buffer.startsWith("RIFF") || m_buffer.mid(8, 4) != "WAVE") {
        m_state = State::Bad;
        return false;
    }
    int at = 12;
    bool haveFormat = false;
    for (;;) {
        // Waits for more bytes while the chunk header is incomplete, unless the buffer already
        // exceeds the cap.
        if (at + 8 > m_buffer.size()) {
            if (m_buffer.size() > kHeaderCap)
                m_state = State::Bad;
            return false;
        }
        const QByteArray id = m_buffer.mid(at, 4);
        const quint32 size = u32(m_buffer, at + 4);
        if (id == "data") {
            if (!haveFormat) {
                m_state = State::Bad;
                return false;
            }
            // The decoder writing to a pipe cannot know the data length; the
            // samples run to the end of the stream.
            m_buffer.remove(0, at + 8);
            m_state = State::Samples;
            return true;
        }
        // Checked before the int conversion below, so next cannot overflow.
        if (size > quint32(kHeaderCap)) {
            m_state = State::Bad;
            return false;
        }
        // Chunks are padded to even length: a 17-byte chunk at 12 gives next = 12 + 8 + 17 + 1 =
        // 38.
        const int next = at + 8 + int(size) + int(size & 1);
        if (next > m_buffer.size())
            return false;
        if (id == "fmt ") {
            // Format tag 1 (PCM) at offset 8 and 16 bits per sample at offset 22; channels sit at
            // 10 and the rate at 12.
            if (size < 16 || u16(m_buffer, at + 8) != 1 || u16(m_buffer, at + 22) != 16) {
                m_state = State::Bad;
                return false;
            }
            m_channels = u16(m_buffer, at + 10);
            m_rate = int(u32(m_buffer, at + 12));
            if (m_channels < 1 || m_channels > 8 || m_rate < 1000 || m_rate > 384000) {
                m_state = State::Bad;
                return false;
            }
            haveFormat = true;
        }
        at = next;
    }
}

void WaveEnvelope::takeSamples()
{
    // Bytes of a partial frame stay in m_buffer until the next feed completes them.
    const int frameBytes = 2 * m_channels;
    const int whole = m_buffer.size() / frameBytes;
    const char *p = m_buffer.constData();
    for (int f = 0; f < whole; ++f) {
        for (int c = 0; c < m_channels; ++c) {
            const int v = std::abs(int(qFromLittleEndian<qint16>(p)));
            p += 2;
            if (v > m_slicePeak)
                m_slicePeak = v;
        }
        ++m_inSlice;
        // Slice k ends at the frame of time (k + 1) * sliceMs, exactly, so
        // a rate that is no multiple of 100 does not drift the envelope.
        if (m_frames + f + 1 == qint64(m_peaks.size() + 1) * m_rate * m_sliceMs / 1000) {
            // Clamped because abs(-32768) / 32767 exceeds 1.
            m_peaks.append(qMin(1.0f, m_slicePeak / 32767.0f));
            m_inSlice = 0;
            m_slicePeak = 0;
        }
    }
    m_frames += whole;
    m_buffer.remove(0, whole * frameBytes);
}

void WaveEnvelope::finish()
{
    // A stream that never reached its samples gets no slice.
    if (m_state == State::Samples && m_inSlice > 0) {
        m_peaks.append(qMin(1.0f, m_slicePeak / 32767.0f));
        m_inSlice = 0;
        m_slicePeak = 0;
    }
}
