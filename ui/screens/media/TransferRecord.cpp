/*
 * Writes transfer records into the record file's fixed 688-byte little-endian layout, reads them
 * back, and names each state for the table. Texts go as UTF-8 into zero-filled fields that keep a
 * final NUL; a text too long is cut at a character boundary and its bit is set in the last field.
 */
#include "screens/media/TransferRecord.h"

#include <QtEndian>

#include <array>
#include <cstring>

// States outside the enum give an empty text.
QString transferStateText(int state)
{
    switch (state) {
    case StateDownloading:
        return QStringLiteral("正在下载");
    case StateUploading:
        return QStringLiteral("正在传输");
    case StatePaused:
        return QStringLiteral("暂停");
    case StateIdle:
        return QStringLiteral("空闲");
    case StateWaitingConversion:
        return QStringLiteral("等待转码");
    case StateConverting:
        return QStringLiteral("正在转码");
    case StateFailed:
        return QStringLiteral("下载错误");
    default:
        return QString();
    }
}

namespace {

// UTF-8 of the text in a NUL-terminated field of `size` bytes, cut at a
// character boundary when it does not fit; true when it was cut.
bool putText(char *field, int size, const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // The last byte is left for the NUL: a 128-byte field takes at most 127 bytes.
    const bool cut = bytes.size() > size - 1;
    if (cut) {
        int n = size - 1;
        // If a three-byte character fills bytes 125 to 127, n steps back from 127 to 125 and the
        // text is cut to 125 bytes, dropping the whole character.
        while (n > 0 && (static_cast<uchar>(bytes[n]) & 0xC0) == 0x80)
            --n;  // bytes[n] continues a character: cut before that character
        bytes.truncate(n);
    }
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
    return cut;
}

QString getText(const char *field, int size)
{
    // strnlen stops at the first NUL or at the field's end, so a field without a NUL reads at most
    // size bytes.
    return QString::fromUtf8(field, static_cast<int>(strnlen(field, static_cast<size_t>(size))));
}

template <typename T> void put(char *at, T v)
{
    qToLittleEndian<T>(v, at);
}
template <typename T> T get(const char *at)
{
    return qFromLittleEndian<T>(at);
}

}  // namespace

QByteArray TransferRecord::toBytes() const
{
    // Starts zeroed, so the bytes not written (4 to 7, 680 to 683) and every text's tail stay
    // zero.
    std::array<char, kRecordSize> buffer{};
    char *b = buffer.data();
    put<qint32>(b + 0, id);
    put<qint32>(b + 8, state);
    quint32 cut = 0;
    if (putText(b + 12, kNameSize, name))
        cut |= NameCut;
    put<qint32>(b + 140, errorTicks);
    put<qint64>(b + 144, total);
    put<qint64>(b + 152, done);
    put<qint64>(b + 160, shown);
    if (putText(b + 168, kPathSize, path1))
        cut |= Path1Cut;
    if (putText(b + 424, kPathSize, path2))
        cut |= Path2Cut;
    // 680: the transcoder reference means nothing in a file and stays 0.
    put<quint32>(b + 684, cut);
    return QByteArray(buffer.data(), kRecordSize);
}

TransferRecord TransferRecord::fromBytes(const QByteArray &bytes, quint32 *cutFlags)
{
    TransferRecord r;
    // Too short input gives a default record (id 0, StatePaused) and no cut flags; bytes beyond
    // 688 are ignored.
    if (bytes.size() < kRecordSize) {
        if (cutFlags)
            *cutFlags = 0;
        return r;
    }
    std::array<char, kRecordSize> buffer{};
    std::memcpy(buffer.data(), bytes.constData(), kRecordSize);
    const char *b = buffer.data();
    r.id = get<qint32>(b + 0);
    r.state = get<qint32>(b + 8);
    r.name = getText(b + 12, kNameSize);
    r.errorTicks = get<qint32>(b + 140);
    r.total = get<qint64>(b + 144);
    r.done = get<qint64>(b + 152);
    r.shown = get<qint64>(b + 160);
    r.path1 = getText(b + 168, kPathSize);
    r.path2 = getText(b + 424, kPathSize);
    if (cutFlags)
        *cutFlags = get<quint32>(b + 684);
    return r;
}
