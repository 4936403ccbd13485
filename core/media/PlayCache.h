// The directory of this session's played files: a file fetched to be heard
// is kept here, so a second play needs no transfer, and the whole directory
// goes when the console exits (nothing is left behind on the operator's PC;
// what a killed session left is removed by the next one).
#pragma once

#include <QString>
#include <QTemporaryDir>

class PlayCache
{
public:
    // The console's one cache, created on first use and removed at exit.
    static PlayCache &session();

    // A cache below parentDir (empty: the system's temporary directory).
    explicit PlayCache(const QString &parentDir = QString());

    bool isValid() const { return m_dir.isValid(); }
    QString dir() const { return m_dir.path(); }

    // Where the file at serverPath is kept: the server name through the
    // local-name gate, behind a hash of the whole path so that two
    // directories' files of one name stay apart. Empty: the name is refused.
    QString pathFor(const QString &serverPath) const;
    // The file is complete in the cache (a download writes a part file and
    // renames it only when complete).
    bool has(const QString &serverPath) const;

    // Removes the caches below parentDir of sessions whose process is gone.
    static void removeStale(const QString &parentDir);

private:
    QTemporaryDir m_dir;
};
