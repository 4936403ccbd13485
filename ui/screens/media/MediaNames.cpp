#include "screens/media/MediaNames.h"

#include "framework/TextUtils.h"

#include <QStringList>

namespace medianames {

namespace {
const QString kUploadForbidden = QStringLiteral("/\\:*?\"<>|'");
}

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
    for (const QChar c : name) {
        if (kUploadForbidden.contains(c))
            return false;
    }
    return true;
}

QString uploadNameMessage()
{
    QStringList chars;
    for (const QChar c : kUploadForbidden)
        chars << QString(c);
    return QStringLiteral("媒体文件名不能包含下列任何字符：\r\n\r\n           ")
        + chars.join(QLatin1Char(' '));
}

QString newDirName(const QString &typed)
{
    const int dot = typed.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? typed : typed.left(dot);
}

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

bool errorMessage(int code, const QString &path, int status, QString *title, QString *text)
{
    const QString fail = QStringLiteral("\n    失败。网络错误。请重试。");
    *title = QStringLiteral("错误");
    switch (code) {
    case 1:
        *text = QStringLiteral("获取目录媒体：\n    ") + path + fail;
        return true;
    case 2:
        *text = QStringLiteral("删除文件：\n    ") + path + fail;
        return true;
    case 3:
        if (status == 1) {
            *title = QStringLiteral("提示");
            *text = QStringLiteral("当前目录：\n    ") + path
                + QStringLiteral("\n    下面还有目录，请依次删除。");
        } else {
            *text = QStringLiteral("删除目录：\n    ") + path + fail;
        }
        return true;
    case 6:
        *text = QStringLiteral("创建文件夹：\n    ") + path + fail;
        return true;
    case 7:
        *text = (status == 1 ? QStringLiteral("重命名文件夹：\n    ") : QStringLiteral("重命名文件：\n    "))
            + path + fail;
        return true;
    default:
        return false;
    }
}

}  // namespace medianames
