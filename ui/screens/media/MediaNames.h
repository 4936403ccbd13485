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

// Title and text of a command that got no answer (ftpError); false for a
// code that shows nothing. A listing failed; an edit's outcome is unknown.
bool errorMessage(int code, const QString &path, int status, QString *title, QString *text);
// Title and text of a command answered but not done, or never sent
// (ftpRefused; kind a mediafailure::Kind, detail the server's text).
bool refusalMessage(int code, const QString &path, int status, int kind, const QString &detail,
                    QString *title, QString *text);
// The failed row's text of a transfer (transferFailed), on one line.
QString transferFailure(bool upload, int kind, const QString &detail);
// The note for a download whose FileLen differs from the listed size.
QString sizeDiffersMessage(const QString &name, qint64 listed, qint64 announced);

}  // namespace medianames
