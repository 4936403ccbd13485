/*
 * Runs the backup command. It asks the server to write a backup, waits for the answer giving the
 * file's name and MD5 digest, and downloads that file into DIR under a hidden name. It checks the
 * digest, renames the file, and then prunes old backups. run() calls targetName and prune only
 * after a download succeeds. Each failing step prints to stderr and returns a ctlexit code.
 */
#include "CtlBackup.h"

#include "CtlExit.h"
#include "CtlOptions.h"
#include "CtlSession.h"
#include "CtlWait.h"

#include "managers/serverconfig/OvServerConfigMgr.h"
#include "managers/serverconfig/SettingChecks.h"
#include "protocol/RequestResult.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace ctlbackup {

namespace {

// Prefixed to the name in the server's answer to form the download source path.
const QString kServerBackupDir = QStringLiteral("/tmp/databackup/");
const QString kSuffix = QStringLiteral(".backup");

void fail(const QString &text)
{
    std::fprintf(stderr, "talkback-ctl backup: %s\n", qPrintable(text));
}

}  // namespace

// Example: with "OVN_a.backup" already in DIR at 14:03:05, the stem "OVN_a" gives
// "OVN_a_140305.backup". If that exists too, the next try is "OVN_a_140305_2.backup", then _3 and
// so on. A server name without the suffix still gets the suffix appended.
QString targetName(const QString &dir, const QString &serverName, const QDateTime &now)
{
    const QDir target(dir);
    if (!QFileInfo::exists(target.filePath(serverName)))
        return serverName;
    const QString stem = serverName.endsWith(kSuffix) ? serverName.chopped(kSuffix.size()) : serverName;
    const QString timed = stem + QLatin1Char('_') + now.toString(QStringLiteral("HHmmss"));
    QString name = timed + kSuffix;
    // "_2" sorts after the name without it, so the order by name stays the
    // order in time.
    for (int n = 2; QFileInfo::exists(target.filePath(name)); ++n)
        name = timed + QStringLiteral("_%1").arg(n) + kSuffix;
    return name;
}

QStringList prune(const QString &dir, int keep)
{
    QDir target(dir);
    const QStringList names =
        target.entryList({QStringLiteral("OVN_*") + kSuffix}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QStringList removed;
    // Names come sorted ascending, so the oldest come first, and removing while i + keep < size
    // leaves the last keep. With 5 backups and keep 3, indexes 0 and 1 are removed. A file that
    // cannot be removed stays and is left out of the result, so DIR may then hold more than keep.
    for (int i = 0; i + keep < names.size(); ++i) {
        if (target.remove(names.at(i)))
            removed << names.at(i);
    }
    return removed;
}

int run(const CtlOptions &options)
{
    const QString dir = options.value(QStringLiteral("--out"));
    if (dir.isEmpty()) {
        fail(QStringLiteral("--out DIR is required"));
        return ctlexit::Usage;
    }
    int keep = 0;
    // Without --keep, keep stays 0 and nothing is pruned. A given value must parse and be at least
    // 1.
    if (options.has(QStringLiteral("--keep"))) {
        bool ok = false;
        keep = options.value(QStringLiteral("--keep")).toInt(&ok);
        if (!ok || keep < 1) {
            fail(QStringLiteral("--keep takes a number of backups from 1"));
            return ctlexit::Usage;
        }
    }
    // Checked before logging in, so an unusable DIR fails without contacting the server.
    const QFileInfo dirInfo(dir);
    if (!dirInfo.isDir() || !dirInfo.isWritable()) {
        fail(QStringLiteral("%1 is no directory this user can write to").arg(dir));
        return ctlexit::Failed;
    }

    CtlSession session(options);
    const int opened = session.open();
    if (opened != ctlexit::Ok) {
        fail(session.error());
        return opened;
    }
    auto &mgr = session.own(std::make_unique<OvServerConfigMgr>(&session.centre()));
    mgr.setFileEndpoint(session.serverIp(), session.mediaPort());

    bool refused = false;
    QString refusal;
    // Connected before the request, so a refusal signalled during setParameter or the later wait
    // is still recorded.
    QObject::connect(&mgr, &OvServerConfigMgr::backupRefused, [&](const QString &why) {
        refused = true;
        refusal = why;
    });
    const QString requested = settingchecks::backupFileName(QDate::currentDate());
    const int result = mgr.setParameter(requested.toUtf8(), OvServerConfigManage::BackupCode);
    // A refusal in the request's own answer is reported with mgr.lastRefusal(). Any result other
    // than Done or TimedOut ends the command.
    if (result == Refused) {
        fail(QStringLiteral("the server refused the backup: %1").arg(QString::fromUtf8(mgr.lastRefusal())));
        return ctlexit::Failed;
    }
    if (result != Done && result != TimedOut) {
        fail(QStringLiteral("the backup could not be requested: %1").arg(ctlexit::resultText(result)));
        return ctlexit::Failed;
    }
    if (result == TimedOut && mgr.backupAnswer().name.isEmpty()) {
        // Writing a large backup takes the server longer than a request
        // waits; its answer is still taken when it comes.
        waitForSignal(OvServerConfigMgr::kBackupAnswerLimitMs, [&](QEventLoop &loop, bool &signalled) {
            auto done = [&] {
                signalled = true;
                loop.quit();
            };
            QObject::connect(&mgr, &OvServerConfigMgr::gotBackupMd5, &loop, done);
            QObject::connect(&mgr, &OvServerConfigMgr::backupRefused, &loop, done);
        });
    }
    const ServerParameter answer = mgr.backupAnswer();
    // Either the refusal signal fired (during the request or the extra wait) or no named answer
    // arrived. In both cases the held answer is dropped before failing.
    if (refused || answer.name.isEmpty()) {
        mgr.forgetBackupAnswer();
        fail(refused ? QStringLiteral("the server refused the backup: %1").arg(refusal)
                     : QStringLiteral("the server gave no backup within %1 s")
                           .arg(OvServerConfigMgr::kBackupAnswerLimitMs / 1000));
        return ctlexit::Failed;
    }
    const QString serverName = QString::fromUtf8(answer.name);
    // The name becomes part of a local path: only a plain file name will do.
    if (!settingchecks::isSafeServerFileName(serverName)) {
        fail(QStringLiteral("the server named its backup %1, which is no plain file name").arg(serverName));
        return ctlexit::Failed;
    }

    // Fetched under a hidden name and renamed only after the digest check,
    // so DIR never holds a damaged or half backup under a backup's name.
    const QString part = QDir(dir).filePath(QStringLiteral(".%1.part").arg(serverName));
    QString transferError;
    bool finished = false;
    // Downloads kServerBackupDir plus the answered name into the hidden .NAME.part file in DIR.
    // The end is reported by downloadFinish or transferFailed.
    mgr.fetchBackup(kServerBackupDir + serverName, part);
    waitForSignal(0, [&](QEventLoop &loop, bool &signalled) {
        QObject::connect(&mgr, &OvServerConfigMgr::downloadFinish, &loop, [&] {
            finished = true;
            signalled = true;
            loop.quit();
        });
        QObject::connect(&mgr, &OvServerConfigMgr::transferFailed, &loop, [&](const QString &why) {
            transferError = why;
            signalled = true;
            loop.quit();
        });
    });
    // Only downloadFinish sets finished. After transferFailed, or any other end of the wait, the
    // partial file is deleted.
    if (!finished) {
        QFile::remove(part);
        fail(QStringLiteral("the backup file %1 could not be downloaded: %2").arg(serverName, transferError));
        return ctlexit::Failed;
    }
    const QByteArray computed = mgr.downloadedMd5();
    // The digest of the downloaded bytes is compared with the one the server put in the answer's
    // value.
    if (!settingchecks::sameDigest(computed, answer.value)) {
        QFile::remove(part);
        fail(QStringLiteral(
                 "MD5 check failed: the server reported %1, the downloaded file has %2; nothing kept")
                 .arg(QString::fromLatin1(answer.value), QString::fromLatin1(computed)));
        return ctlexit::Failed;
    }
    // The backup holds the installation's accounts and passwords.
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner);
    // The final name is chosen only now, against what DIR holds after the download.
    const QString name = targetName(dir, serverName, QDateTime::currentDateTime());
    const QString target = QDir(dir).filePath(name);
    // rename() never replaces an existing file.
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        fail(QStringLiteral("the backup could not be stored as %1").arg(target));
        return ctlexit::Failed;
    }
    // Only the stored path goes to stdout, so a script can capture it. All messages go to stderr.
    std::printf("%s\n", qPrintable(QDir::cleanPath(target)));
    // Pruning runs after the new file is stored, so that file counts among the newest keep.
    if (keep > 0) {
        for (const QString &old : prune(dir, keep))
            std::fprintf(stderr, "talkback-ctl backup: removed %s (keeping %d)\n", qPrintable(old), keep);
    }
    return ctlexit::Ok;
}

}  // namespace ctlbackup
