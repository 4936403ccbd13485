// Folders no file can be made in, each with a real refusal of the system
// (tests run as root, whom mode bits do not stop):
//  - BelowFile: a path below a regular file (not a folder);
//  - Missing: a folder that is not there;
//  - ReadOnlyDisk: a small tmpfs mounted read-only (needs the right to
//    mount, as FullDisk; without it available() is false);
//  - NoPermission: a folder of mode 0555; for root, the calling thread's
//    file-system user is nobody while the test checks (see AsNobody).
// Whatever was made or mounted goes with the object.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

class UnwritableFolder
{
public:
    enum Kind { BelowFile, Missing, ReadOnlyDisk, NoPermission };

    explicit UnwritableFolder(Kind kind) : m_kind(kind)
    {
        if (!m_dir.isValid())
            return;
        switch (kind) {
        case BelowFile: {
            QFile plain(m_dir.filePath(QStringLiteral("plain")));
            m_ready = plain.open(QIODevice::WriteOnly);
            m_path = m_dir.filePath(QStringLiteral("plain/folder"));
            break;
        }
        case Missing:
            m_path = m_dir.filePath(QStringLiteral("no/such/folder"));
            m_ready = true;
            break;
        case ReadOnlyDisk:
            m_path = m_dir.filePath(QStringLiteral("ro"));
            m_mounted = QDir().mkpath(m_path)
                && QProcess::execute(QStringLiteral("mount"),
                                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                      QStringLiteral("ro,size=64k"), QStringLiteral("tmpfs"), m_path})
                    == 0;
            m_ready = m_mounted;
            break;
        case NoPermission:
            // Every folder above it open to nobody, the folder itself not writable.
            m_path = m_dir.filePath(QStringLiteral("locked"));
            m_ready = ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755) == 0 && QDir().mkpath(m_path)
                && ::chmod(QFile::encodeName(m_path).constData(), 0555) == 0;
            break;
        }
    }
    ~UnwritableFolder()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
        if (m_kind == NoPermission)
            ::chmod(QFile::encodeName(m_path).constData(), 0755);
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

    bool available() const { return m_ready; }
    QString path() const { return m_path; }

private:
    Kind m_kind;
    QTemporaryDir m_dir;
    QString m_path;
    bool m_mounted = false;
    bool m_ready = false;
};

// For its lifetime the calling thread's file accesses are checked as the
// user nobody when the test runs as root (the file-system user id is per
// thread and drops the override of mode bits); for any other user it does
// nothing, the mode bits stop that user anyway.
class AsNobody
{
public:
    AsNobody() : m_root(::geteuid() == 0)
    {
        if (m_root)
            ::setfsuid(65534);
    }
    ~AsNobody()
    {
        if (m_root)
            ::setfsuid(0);
    }
    AsNobody(const AsNobody &) = delete;
    AsNobody &operator=(const AsNobody &) = delete;

private:
    bool m_root;
};
