/*
 * Text helpers for the screens: name checks, a length count in which non-ASCII characters weigh
 * two, display formats for times, sizes and durations, and UTF-8/GBK conversion through iconv.
 * Both conversion directions share one routine that opens a converter per call, writes into the
 * caller's buffer and closes it again; the QByteArray forms size a buffer from the input and copy
 * out what was written.
 */
#include "framework/TextUtils.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

namespace textutil {

bool isValidName(const QString &name)
{
    // An empty name holds no forbidden character and so passes.
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|'&");
    for (const QChar c : name) {
        if (forbidden.contains(c))
            return false;
    }
    return true;
}

int nameUnits(const QString &name)
{
    int units = 0;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isLowSurrogate())
            continue;  // the pair counted at its first half
        // A high surrogate counts two for the whole pair; "ab中" is 1 + 1 + 2 = 4 units.
        units += c.unicode() < 0x80 ? 1 : 2;
    }
    return units;
}

QString cutToUnits(const QString &text, int units)
{
    int used = 0;
    int i = 0;
    while (i < text.size()) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        // The cost is judged on the first unit, so a surrogate pair costs two like any other
        // non-ASCII character. With "ab中" and 3 units, a brings used to 1, b to 2, and 中 would
        // make 4, so "ab" is returned.
        const int cost = text.at(i).unicode() < 0x80 ? 1 : 2;
        if (used + cost > units)
            break;
        used += cost;
        i += pair ? 2 : 1;
    }
    return text.left(i);
}

QString formatDateTime(qint64 secondsSince1970)
{
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm local{};
    // The round trip through time_t catches a value it cannot hold, and localtime_r fails for a
    // time the C library cannot break down.
    if (static_cast<qint64>(t) != secondsSince1970 || !localtime_r(&t, &local))
        return QStringLiteral("1900-01-01 00:00:00");
    // Month, day and hour are not zero-padded; only minutes and seconds are.
    return QString::asprintf("%d/%d/%d %d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                             local.tm_hour, local.tm_min, local.tm_sec);
}

QString formatSizeMB(qint64 bytes)
{
    // 1572864 bytes divide to 1.5, printed as "1.50MB".
    const float mb = static_cast<float>(bytes) / 1048576.0f;
    return QString::asprintf("%0.2fMB", static_cast<double>(mb));
}

QString formatDuration(int seconds)
{
    // 3725 seconds give 1 hour, 62 minutes taken modulo 60 as 2, and 5 seconds: "01:02:05".
    const int hours = (seconds / 3600) % 256;
    const int minutes = (seconds / 60) % 60;
    return QString::asprintf("%02d:%02d:%02d", hours, minutes, seconds % 60);
}

namespace {

int convert(const char *to, const char *from, const char *in, std::size_t inLength, char *out,
            std::size_t outSize)
{
    if (!out || outSize == 0)
        return -1;
    // The buffer is zeroed before anything can fail, so even an early -1 leaves an empty string
    // behind.
    std::memset(out, 0, outSize);
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return -1;
    char *inPtr = const_cast<char *>(in);
    // A null input converts nothing and yields 0.
    std::size_t inLeft = in ? inLength : 0;
    char *outPtr = out;
    std::size_t outLeft = outSize - 1;  // room for the terminating zero
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // A failed iconv, from invalid or incomplete input or output that does not fit, may have
    // written part of a result; it is wiped so the caller never sees half a conversion.
    if (rc == static_cast<std::size_t>(-1)) {
        std::memset(out, 0, outSize);
        return -1;
    }
    return static_cast<int>(outPtr - out);
}

QByteArray convertAll(const char *to, const char *from, const QByteArray &text)
{
    // Neither direction writes more than three bytes per input byte: GBK's
    // single byte 0x80 is the euro sign, three bytes in UTF-8.
    std::vector<char> buffer(static_cast<std::size_t>(text.size()) * 3 + 1);
    const int n = convert(to, from, text.constData(), static_cast<std::size_t>(text.size()), buffer.data(),
                          buffer.size());
    // An empty input also yields an empty array, the same as a failure.
    return n < 0 ? QByteArray() : QByteArray(buffer.data(), n);
}

}  // namespace

int utf8ToGbk(const char *in, std::size_t inLength, char *out, std::size_t outSize)
{
    return convert("GBK", "UTF-8", in, inLength, out, outSize);
}

int gbkToUtf8(const char *in, std::size_t inLength, char *out, std::size_t outSize)
{
    return convert("UTF-8", "GBK", in, inLength, out, outSize);
}

QByteArray utf8ToGbk(const QByteArray &utf8)
{
    return convertAll("GBK", "UTF-8", utf8);
}

QByteArray gbkToUtf8(const QByteArray &gbk)
{
    return convertAll("UTF-8", "GBK", gbk);
}

}  // namespace textutil
