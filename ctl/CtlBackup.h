#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

struct CtlOptions;

// `backup --out DIR [--keep N]`: the server writes a backup, the file
// comes over the file channel into DIR, is checked against the digest the
// server reported and only then takes its name; the oldest backups beyond
// the newest N are removed.
namespace ctlbackup {

int run(const CtlOptions &options);

// The name the backup takes in DIR: the server's name, or, when DIR holds
// that already (a second backup of the day), the name with the time added.
QString targetName(const QString &dir, const QString &serverName, const QDateTime &now);
// Removes the oldest "OVN_*.backup" files of DIR beyond the newest `keep`
// (by name, which orders them by date and time); the names removed.
QStringList prune(const QString &dir, int keep);

}  // namespace ctlbackup
