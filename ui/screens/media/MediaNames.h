// The name rules and the messages of the media page.
#pragma once

#include <QString>

namespace medianames {

constexpr int kMaxNameLength = 257;  // this many characters or more: refused
constexpr qint64 kMaxUploadBytes = 1073741824;  // 1,024 MB passes, one byte more is refused

// Rename and new directory: none of " / \ : * ? < > | ' &, and not a name
// made only of dots ("." and ".." name the directory itself or its parent).
bool isValidEntryName(const QString &name);
bool isDotsOnly(const QString &name);
// Upload: none of the ten characters / \ : * ? " < > | ' (an ampersand is
// allowed in the name of a file the operator picks).
bool isValidUploadName(const QString &name);
// "媒体文件名不能包含下列任何字符：..." with the ten characters.
QString uploadNameMessage();

// A renamed entry's name: everything from the last "." on removed; a file
// then ends in ".mp3" (a name still holding ".mp3" is cut before it first).
QString renamedName(const QString &typed, bool isDir);
// A new directory's name: everything from the last "." on removed.
QString newDirName(const QString &typed);

// Title and text of a failure the file channel reported; false for a code
// that shows nothing.
bool errorMessage(int code, const QString &path, int status, QString *title, QString *text);

}  // namespace medianames
