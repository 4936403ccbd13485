#include "framework/PinyinInitials.h"

#include <QTextCodec>

#include <iterator>

namespace pinyin {

namespace {

// The first GB2312 code of each initial's characters in the first level,
// which ends at 0xD7F9; no common character is read with i, u or v first.
struct Start
{
    int code;
    char letter;
};
constexpr Start kStarts[] = {
    {0xB0A1, 'a'}, {0xB0C5, 'b'}, {0xB2C1, 'c'}, {0xB4EE, 'd'}, {0xB6EA, 'e'}, {0xB7A2, 'f'},
    {0xB8C1, 'g'}, {0xB9FE, 'h'}, {0xBBF7, 'j'}, {0xBFA6, 'k'}, {0xC0AC, 'l'}, {0xC2E8, 'm'},
    {0xC4C3, 'n'}, {0xC5B6, 'o'}, {0xC5BE, 'p'}, {0xC6DA, 'q'}, {0xC8BB, 'r'}, {0xC8F6, 's'},
    {0xCBFA, 't'}, {0xCDDA, 'w'}, {0xCEF4, 'x'}, {0xD1B9, 'y'}, {0xD4D1, 'z'},
};
constexpr int kFirstLevelEnd = 0xD7F9;

char letterOf(int code)
{
    if (code < kStarts[0].code || code > kFirstLevelEnd)
        return 0;
    char letter = 0;
    for (const Start &s : kStarts) {
        if (code < s.code)
            break;
        letter = s.letter;
    }
    return letter;
}

bool hasChinese(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

}  // namespace

QString initials(const QString &text)
{
    if (!hasChinese(text))
        return QString();
    static QTextCodec *const gb = QTextCodec::codecForName("GB18030");
    if (!gb)
        return QString();
    const QByteArray bytes = gb->fromUnicode(text);
    QString out;
    for (int i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<uchar>(bytes[i]);
        if (lead < 0x80) {
            const QChar c = QLatin1Char(static_cast<char>(lead));
            if (c.isLetterOrNumber())
                out += c.toLower();
            continue;
        }
        if (i + 1 >= bytes.size())
            break;
        const auto trail = static_cast<uchar>(bytes[++i]);
        // Four-byte GB18030 sequences carry a digit as their second byte.
        if (trail >= 0x30 && trail <= 0x39) {
            i += 2;
            continue;
        }
        if (const char letter = letterOf((lead << 8) | trail))
            out += QLatin1Char(letter);
    }
    return out;
}

}  // namespace pinyin
