// A small file system that is full, for tests of what a full disk does to
// a writer: a 64 KiB tmpfs mounted on a directory of the test's own and
// filled to its last byte. Mounting needs the right to mount (root in the
// test container); without it available() is false and the test says why
// it cannot run. Unmounted when the object goes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class FullDisk
{
public:
    // files: written into dir() before the disk is filled (name, content).
    explicit FullDisk(const QMap<QString, QByteArray> &files = {})
    {
        if (!m_dir.isValid())
            return;
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), m_dir.path()})
            != 0)
            return;
        m_mounted = true;
        QDir().mkpath(m_dir.filePath(QStringLiteral("out")));
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            QFile f(m_dir.filePath(QStringLiteral("out/") + it.key()));
            if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
                return;
        }
        // Fill it: writes of one block until the file system refuses.
        QFile filler(m_dir.filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) { }
        filler.close();
        m_full = true;
    }
    ~FullDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_dir.path()});
    }
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool available() const { return m_full; }
    // A directory on the full file system.
    QString dir() const { return m_dir.filePath(QStringLiteral("out")); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_full = false;
};
