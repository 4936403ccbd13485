/*
 * Holds the media page's name checks and the texts of its failure messages. The entry and upload
 * checks differ: rename and new directory go through textutil::isValidName and refuse names made
 * only of dots, while uploads refuse any of the ten characters in kUploadForbidden. renamedName
 * and newDirName strip the typed extension. actionLine builds the first line shared by
 * errorMessage and refusalMessage, and serverText words a server refusal with or without its
 * detail.
 */
#include "screens/media/MediaNames.h"

#include "framework/RequestFailureText.h"
#include "framework/TextUtils.h"
#include "media/MediaFailure.h"

#include <QStringList>

namespace medianames {

namespace {
// uploadNameMessage lists the same characters, so the check and the message cannot disagree.
const QString kUploadForbidden = QStringLiteral("/\\:*?\"<>|'");
}

// An empty name returns false, so isValidEntryName leaves empty names to textutil::isValidName.
// "..." returns true and ".a" returns false.
bool isDotsOnly(const QString &name)
{
    for (const QChar c : name) {
        if (c != QLatin1Char('.'))
            return false;
    }
    return !name.isEmpty();
}

bool isValidEntryName(const QString &name)
{
    return textutil::isValidName(name) && !isDotsOnly(name);
}

bool isValidUploadName(const QString &name)
{
    // An empty name passes this check.
    for (const QChar c : name) {
        if (kUploadForbidden.contains(c))
            return false;
    }
    return true;
}

QString uploadNameMessage()
{
    QStringList chars;
    // Each character becomes its own string so the message shows them separated by spaces.
    for (const QChar c : kUploadForbidden)
        chars << QString(c);
    return QStringLiteral("媒体文件名不能包含下列任何字符：\r\n\r\n           ")
        + chars.join(QLatin1Char(' '));
}

QString newDirName(const QString &typed)
{
    // lastIndexOf means only the last extension goes. For example, "a.b.mp3" becomes "a.b", ".x"
    // becomes an empty string, and "abc" is unchanged.
    const int dot = typed.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? typed : typed.left(dot);
}

// Worked example: "a.mp3x.wav" loses ".wav" and becomes "a.mp3x". ".mp3" is then found at index 1,
// so the name is cut to "a" and returned as "a.mp3". A directory, such as "old.music", only
// becomes "old".
QString renamedName(const QString &typed, bool isDir)
{
    QString name = newDirName(typed);
    if (isDir)
        return name;
    const int mp3 = name.indexOf(QLatin1String(".mp3"));
    if (mp3 >= 0)
        name.truncate(mp3);
    return name + QLatin1String(".mp3");
}

namespace {

// The first line of a failure message: the action and the entry's name.
bool actionLine(int code, const QString &path, int status, QString *text)
{
    switch (code) {
    case 1:
        *text = QStringLiteral("获取目录媒体：\n    ") + path;
        return true;
    case 2:
        *text = QStringLiteral("删除文件：\n    ") + path;
        return true;
    case 3:
        *text = QStringLiteral("删除目录：\n    ") + path;
        return true;
    case 6:
        *text = QStringLiteral("创建文件夹：\n    ") + path;
        return true;
    case 7:
        *text = (status == 1 ? QStringLiteral("重命名文件夹：\n    ") : QStringLiteral("重命名文件：\n    "))
            + path;
        return true;
    // Any other code returns false and leaves *text untouched, so the caller shows nothing.
    default:
        return false;
    }
}

QString serverText(const QString &detail)
{
    return detail.isEmpty() ? QStringLiteral("服务器拒绝了此操作") : QStringLiteral("服务器：") + detail;
}

}  // namespace

bool errorMessage(int code, const QString &path, int status, QString *title, QString *text)
{
    *title = QStringLiteral("错误");
    // Deleting a directory that still holds directories gets its own prompt; it is checked before
    // actionLine so the generic text never applies.
    if (code == 3 && status == 1) {
        *title = QStringLiteral("提示");
        *text =
            QStringLiteral("当前目录：\n    ") + path + QStringLiteral("\n    下面还有目录，请依次删除。");
        return true;
    }
    if (!actionLine(code, path, status, text))
        return false;
    // A listing that got no answer changed nothing; an edit that went out
    // and got none may have been done.
    if (code == 1) {
        *text += QStringLiteral("\n    失败。网络错误。请重试。");
    } else {
        *title = QStringLiteral("提示");
        *text += QStringLiteral("\n    ") + requestfailure::outcomeUnknown();
    }
    return true;
}

bool refusalMessage(int code, const QString &path, int status, int kind, const QString &detail,
                    QString *title, QString *text)
{
    *title = QStringLiteral("错误");
    if (!actionLine(code, path, status, text))
        return false;
    switch (kind) {
    case mediafailure::NotSent:
        *text += QStringLiteral("\n    失败。网络错误。请重试。");
        break;
    case mediafailure::Unreadable:
        *text += QStringLiteral("\n    失败。") + requestfailure::unreadable();
        break;
    default:
        *text += QStringLiteral("\n    失败。") + serverText(detail);
        break;
    }
    return true;
}

QString transferFailure(bool upload, int kind, const QString &detail)
{
    const QString head = upload ? QStringLiteral("上传失败") : QStringLiteral("下载失败");
    switch (kind) {
    case mediafailure::Refused:
        return head + QStringLiteral("：") + serverText(detail);
    case mediafailure::Unreadable:
        return head + QStringLiteral("：") + requestfailure::unreadable();
    case mediafailure::Unknown:
        // Here the outcome text stands alone, without the upload or download head.
        return requestfailure::outcomeUnknown();
    case mediafailure::LocalFile:
        // One line in the table's cell.
        return QString(detail).replace(QLatin1Char('\n'), QStringLiteral("："));
    default:
        // NotSent and any unlisted kind end here with the same texts slot_progressIndicator uses
        // for status -1.
        return upload ? QStringLiteral("上传失败") : QStringLiteral("网络传输错误！");
    }
}

QString sizeDiffersMessage(const QString &name, qint64 listed, qint64 announced)
{
    // %2 appears twice and both take the announced size. With listed 100 and announced 120, the
    // text reads 120, then 100, then 120 bytes saved.
    return QStringLiteral(
               "%1\n服务器发来的文件大小（%2 字节）与列表中的（%3 字节）不同，已按服务器发来的 %2 字节保存。")
        .arg(name)
        .arg(announced)
        .arg(listed);
}

}  // namespace medianames
