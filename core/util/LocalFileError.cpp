/*
 * Maps system error numbers to fixed texts for the operator. When no number was kept, it falls
 * back on a QFileDevice's recorded error. It tests whether a folder is writable by creating and
 * deleting a uniquely named probe file. It also builds the write, open and read failure messages
 * as a prefix, the native path, a newline and the reason.
 */
#include "util/LocalFileError.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>

#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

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
        // Any other number is shown as a raw number inside a generic text.
        return QStringLiteral("系统错误 %1").arg(errorNumber);
    }
}

QString reason(const QFileDevice &file, int errorNumber)
{
    // A kept errno is used first because it is more specific than Qt's error categories.
    if (errorNumber != 0)
        return reason(errorNumber);
    // Qt records a full disk as a resource error; the rest carry only the
    // system's own text.
    if (file.error() == QFileDevice::ResourceError)
        return reason(ENOSPC);
    if (file.error() == QFileDevice::PermissionsError)
        return reason(EACCES);
    // Other Qt errors fall back on Qt's own error text after a prefix.
    return QStringLiteral("系统错误：") + file.errorString();
}

QString whyNotWritable(const QString &dir)
{
    if (dir.isEmpty())
        return reason(ENOENT);
    // A name of its own per try: another probe, or a file of that name, is
    // passed by.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The name combines the process id with a counter shared by all calls, so each attempt
        // tries a different name.
        const QString name = QStringLiteral(".probe-%1-%2").arg(::getpid()).arg(counter.fetch_add(1));
        const QByteArray path = QFile::encodeName(QDir(dir).filePath(name));
        // O_EXCL means an existing file is never opened or removed; a taken name fails with EEXIST
        // and the loop tries the next one.
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.constData());
            return QString();
        }
        if (errno != EEXIST)
            return reason(errno);
    }
    // After 16 taken names, reason(EEXIST) falls through to the generic text that carries the
    // number.
    return reason(EEXIST);
}

QString writeFailure(const QString &path, const QString &why)
{
    // The path is shown with the platform's native separators.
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
