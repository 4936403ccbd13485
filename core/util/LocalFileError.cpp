#include "util/LocalFileError.h"

#include <QDir>
#include <QFileDevice>

#include <cerrno>

namespace localfile {

QString reason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("磁盘空间不足");
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("超出磁盘配额");
#endif
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘只读，无法写入");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有一项不是文件夹");
    case EISDIR:
        return QStringLiteral("同名的文件夹已存在");
    case EFBIG:
        return QStringLiteral("文件超出系统允许的大小");
    case ENAMETOOLONG:
        return QStringLiteral("文件名过长");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件过多");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("文件正被其他程序使用");
    case EIO:
        return QStringLiteral("磁盘读写错误");
    default:
        return QStringLiteral("系统错误 %1").arg(errorNumber);
    }
}

QString reason(const QFileDevice &file, int errorNumber)
{
    if (errorNumber != 0)
        return reason(errorNumber);
    // Qt records a full disk as a resource error; the rest carry only the
    // system's own text.
    if (file.error() == QFileDevice::ResourceError)
        return reason(ENOSPC);
    if (file.error() == QFileDevice::PermissionsError)
        return reason(EACCES);
    return QStringLiteral("系统错误：") + file.errorString();
}

QString writeFailure(const QString &path, const QString &why)
{
    return QStringLiteral("写入文件失败：") + QDir::toNativeSeparators(path) + QLatin1Char('\n') + why;
}

QString openFailure(const QString &path, const QString &why)
{
    return QStringLiteral("打开文件失败：") + QDir::toNativeSeparators(path) + QLatin1Char('\n') + why;
}

QString readFailure(const QString &path, const QString &why)
{
    return QStringLiteral("读取文件失败：") + QDir::toNativeSeparators(path) + QLatin1Char('\n') + why;
}

}  // namespace localfile
