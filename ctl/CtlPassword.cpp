#include "CtlPassword.h"

#include <QFile>

#include <sys/stat.h>

CtlPassword CtlPassword::fromFile(const QString &path)
{
    CtlPassword p;
    struct stat info;
    const QByteArray native = QFile::encodeName(path);
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        p.error = QStringLiteral("password file %1 cannot be read").arg(path);
        return p;
    }
    // As ssh does with a key: a file that the group or anyone else may read
    // (or rewrite) is no secret, and is refused rather than used.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        p.error = QStringLiteral("password file %1 is accessible by other users (mode %2): "
                                 "make it readable by its owner only (chmod 600)")
                      .arg(path)
                      .arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'));
        return p;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        p.error = QStringLiteral("password file %1 cannot be read").arg(path);
        return p;
    }
    // The first line, without its line end: an editor's final newline is
    // not part of the password.
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty()) {
        p.error = QStringLiteral("password file %1 is empty").arg(path);
        return p;
    }
    p.password = line;
    return p;
}

CtlPassword CtlPassword::fromEnvironment()
{
    CtlPassword p;
    p.password = qgetenv("TALKBACK_PASSWORD");
    if (p.password.isEmpty())
        p.error = QStringLiteral("no password: set TALKBACK_PASSWORD or give --password-file FILE");
    return p;
}

CtlPassword CtlPassword::find(const QString &passwordFile)
{
    return passwordFile.isEmpty() ? fromEnvironment() : fromFile(passwordFile);
}
