/*
 * Maps paths named by clients onto files under one canonical root, plus any extra server
 * directories mapped to local ones. Each resolve function reduces to resolveIn, which normalises
 * the relative part and checks that links do not lead outside its base. Server paths are the local
 * absolute paths themselves, so a listing names entries by their full local path. That is also the
 * form resolveFull accepts back.
 */
#include "SimMediaStore.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QStringList>

// The root is canonicalised. A root that does not exist becomes empty, which makes every resolveIn
// refuse.
SimMediaStore::SimMediaStore(const QString &root) : m_root(QFileInfo(root).canonicalFilePath()) { }

bool SimMediaStore::isPlainName(const QString &name)
{
    // A plain name is a single path component, with no separators and no NUL.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

void SimMediaStore::mapDirectory(const QString &serverDir, const QString &localDir)
{
    QString server = serverDir;
    // Trailing slashes are stripped, except that "/" alone is kept. "/music//" is stored as
    // "/music".
    while (server.size() > 1 && server.endsWith(QLatin1Char('/')))
        server.chop(1);
    m_mappings.append({server, QFileInfo(localDir).canonicalFilePath()});
}

bool SimMediaStore::resolveFull(const QString &path, QString *abs) const
{
    // Mappings are tried in the order they were added, and the first match wins over the root.
    for (const Mapping &m : m_mappings) {
        if (path == m.serverDir)
            return resolveIn(m.localDir, QString(), abs);
        if (path.startsWith(m.serverDir + QLatin1Char('/')))
            return resolveIn(m.localDir, path.mid(m.serverDir.size() + 1), abs);
    }
    if (path == m_root)
        return resolveParts(QString(), abs);
    if (!path.startsWith(m_root + QLatin1Char('/')))
        return false;
    return resolveParts(path.mid(m_root.size() + 1), abs);
}

bool SimMediaStore::resolveBelow(const QString &path, QString *abs) const
{
    // Here the path is taken relative to the root, not as a full server path.
    return resolveParts(path, abs);
}

bool SimMediaStore::resolveParts(const QString &rel, QString *abs) const
{
    return resolveIn(m_root, rel, abs);
}

bool SimMediaStore::resolveIn(const QString &base, const QString &rel, QString *abs)
{
    if (base.isEmpty() || rel.contains(QChar(0)) || rel.contains(QLatin1Char('\\')))
        return false;
    QStringList kept;
    // Empty parts and "." are dropped. "a//./b" resolves to base/a/b.
    for (const QString &part : rel.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return false;  // refused outright rather than resolved
        if (part != QLatin1String("."))
            kept.append(part);
    }
    const QString candidate = kept.isEmpty() ? base : base + QLatin1Char('/') + kept.join(QLatin1Char('/'));
    if (!staysInside(base, candidate))
        return false;
    *abs = candidate;
    return true;
}

bool SimMediaStore::staysInside(const QString &base, const QString &abs)
{
    // A link inside the store must not lead out of it: check the deepest
    // part of the path that exists, after resolving links.
    QString probe = abs;
    // The loop walks up to the nearest existing ancestor, stopping at the base. For base /r and
    // /r/new/x with /r/new missing, it probes /r.
    while (!QFileInfo::exists(probe) && probe.size() > base.size())
        probe = probe.left(probe.lastIndexOf(QLatin1Char('/')));
    const QString real = QFileInfo(probe).canonicalFilePath();
    // The slash keeps a sibling such as /r2 from passing as inside /r.
    return real == base || real.startsWith(base + QLatin1Char('/'));
}

QString SimMediaStore::serverPath(const QString &abs) const
{
    return abs;
}

QJsonArray SimMediaStore::list(const QString &absDir, bool *ok) const
{
    QJsonArray out;
    const QFileInfo dirInfo(absDir);
    *ok = dirInfo.isDir();
    if (!*ok)
        return out;
    // Sorted by name regardless of type, so files and directories arrive
    // interleaved as the real store sends them.
    const QFileInfoList entries =
        QDir(absDir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &e : entries) {
        QJsonObject o;
        o.insert(QStringLiteral("FileName"), serverPath(e.absoluteFilePath()));
        // Directories report a size of "-1".
        o.insert(QStringLiteral("Size"), e.isDir() ? QStringLiteral("-1") : QString::number(e.size()));
        // The modification time is sent as CreatDate, as in yyyy-MM-dd hh:mm:ss.
        o.insert(QStringLiteral("CreatDate"),
                 e.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        out.append(o);
    }
    return out;
}
