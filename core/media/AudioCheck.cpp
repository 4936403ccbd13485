#include "media/AudioCheck.h"

#include <QFile>

namespace {

quint32 le32(const QByteArray &b, int at)
{
    return static_cast<quint32>(static_cast<uchar>(b[at]))
        | static_cast<quint32>(static_cast<uchar>(b[at + 1])) << 8
        | static_cast<quint32>(static_cast<uchar>(b[at + 2])) << 16
        | static_cast<quint32>(static_cast<uchar>(b[at + 3])) << 24;
}

// Length of the MPEG audio frame whose header starts at `at`; 0 when there
// is no valid header there.
int frameLength(const QByteArray &b, int at)
{
    if (at + 4 > b.size())
        return 0;
    const auto u = [&](int i) { return static_cast<uchar>(b[at + i]); };
    if (u(0) != 0xFF || (u(1) & 0xE0) != 0xE0)
        return 0;
    const int version = (u(1) >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (u(1) >> 1) & 3;  // 1 layer III
    const int bitrateIndex = u(2) >> 4;
    const int rateIndex = (u(2) >> 2) & 3;
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    static const int kBitrates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    static const int kBitrates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
    static const int kRates[] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    int rate = kRates[rateIndex];
    if (version == 2)
        rate /= 2;
    else if (version == 0)
        rate /= 4;
    const int bitrate = (mpeg1 ? kBitrates1 : kBitrates2)[bitrateIndex] * 1000;
    const int padding = (u(2) >> 1) & 1;
    return (mpeg1 ? 144 : 72) * bitrate / rate + padding;
}

bool isTagFrame(const QByteArray &b, int at, int length)
{
    const QByteArray frame = b.mid(at, length);
    return frame.contains("Xing") || frame.contains("Info");
}

}  // namespace

namespace AudioCheck {

bool isAudioSource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = f.size();
    const QByteArray head = f.read(12);
    if (head.startsWith("ID3") || frameLength(head, 0) > 0)
        return true;
    if (head.size() == 12 && head.startsWith("FORM")
        && (head.mid(8, 4) == "AIFF" || head.mid(8, 4) == "AIFC"))
        return true;
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return false;
    // Walk the chunks: a "fmt " chunk and a "data" chunk that the file holds
    // to its announced end.
    qint64 at = 12;
    bool haveFormat = false;
    while (at + 8 <= size) {
        f.seek(at);
        const QByteArray chunk = f.read(8);
        if (chunk.size() < 8)
            return false;
        const qint64 length = le32(chunk, 4);
        if (chunk.startsWith("fmt "))
            haveFormat = true;
        if (chunk.startsWith("data"))
            return haveFormat && length > 0 && at + 8 + length <= size;
        at += 8 + length + (length & 1);
    }
    return false;
}

bool hasAudioFrame(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The first frames tell: enough to pass an ID3 tag and the Info frame.
    QByteArray b = f.read(256 * 1024);
    int at = 0;
    if (b.startsWith("ID3") && b.size() >= 10)
        at = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    for (; at + 4 <= b.size(); ++at) {
        const int length = frameLength(b, at);
        if (length <= 4)
            continue;
        // A header only counts where the next frame follows it (or the file
        // ends), so a stray 0xFF byte in a tag is not taken for audio.
        const int next = at + length;
        if (next < b.size() && frameLength(b, next) == 0)
            continue;
        if (!isTagFrame(b, at, length))
            return true;
        at = next - 1;
    }
    return false;
}

}  // namespace AudioCheck
