#pragma once

#include <QString>

// The pinyin initials of a Chinese name ("教学楼" gives "jxl"), so that an
// operator can find a row by typing them. Taken from the GB2312 code of
// each character: its first level, the 3,755 common characters, is in
// pinyin order, so the code alone tells the initial. A rarer character
// (second level, or outside GB2312) gives no letter; ASCII letters and
// digits are kept as they are, in lower case. Empty for a text without any
// Chinese character.
namespace pinyin {

QString initials(const QString &text);

}  // namespace pinyin
