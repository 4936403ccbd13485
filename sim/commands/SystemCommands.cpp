// The server's own settings: system parameters, the administrator's
// password, and backup and restore of the installation database.
#include "commands/CommandHandlers.h"

#include "commands/CommandBody.h"
#include "commands/CommandSupport.h"
#include "db/DatabaseBackup.h"
#include "db/SimDatabase.h"
#include "wire/DbpMessage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace CommandHandlers {

namespace {

// A missing Action is refused with the reason from body.text; any value other than Mod gets its
// own reason.
bool isActionMod(const CommandBody &body, QByteArray *reason)
{
    const auto action = body.text("Action", reason);
    if (!action)
        return false;
    if (*action != "Mod") {
        *reason = "Action must be Mod";
        return false;
    }
    return true;
}

// "address:port" with a non-empty address and a port from 1 to 65535.
bool isServerAddress(const QByteArray &value)
{
    // The split is at the last colon. "host:5060" gives port 5060 and is accepted. ":80" has its
    // colon at index 0 and is refused for having no address, and "host:0" is refused by the port
    // range.
    const int colon = value.lastIndexOf(':');
    if (colon <= 0)
        return false;
    bool ok = false;
    const int port = value.mid(colon + 1).toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}

// One plain file name: the consoles name their files, never a directory.
bool isPlainFileName(const QByteArray &name)
{
    // Refusing both separators, the dot names and zero bytes keeps the joined path naming an entry
    // directly inside the configured directory.
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\')
        && !name.contains('\0');
}

// Returns an empty digest when the file cannot be opened. dataBackup treats that as a failure, and
// dataRecovery sees it as a mismatch because its Md5 is never empty.
QByteArray fileMd5(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&f);
    return hash.result().toHex();
}

}  // namespace

// The checks run in order: parse, allowed members, Action, Name, Value, then whether the parameter
// exists. The update only changes an existing row and never inserts one.
CommandOutcome systemParameter(SimDatabase &db, const CommandSettings &, const DbpMessage &request)
{
    QByteArray reason;
    const auto body = CommandBody::parse(request.body(), &reason);
    if (!body || !CommandSupport::onlyMembers(*body, {"Action", "Name", "Value"}, &reason)
        || !isActionMod(*body, &reason))
        return CommandOutcome::refuse(reason);
    const auto name = body->nonEmptyText("Name", &reason);
    const auto value = name ? body->text("Value", &reason) : std::nullopt;
    if (!value)
        return CommandOutcome::refuse(reason);
    if (!db.value("select value from parameter where name = ?", {QString::fromUtf8(*name)}))
        return CommandOutcome::refuse("unknown parameter " + *name);
    // Only these three names get a format check; every other parameter accepts any text, including
    // an empty one.
    if (*name == "Vad_Ptt_Time_Out" && !CommandBody::inRange(*value, "Value", 0, 86400, &reason))
        return CommandOutcome::refuse(reason);
    if ((*name == "Record_Server" || *name == "Talk_Log_Server") && !isServerAddress(*value))
        return CommandOutcome::refuse("Value must be address:port");
    if (db.exec("update parameter set value = ? where name = ?",
                {QString::fromUtf8(*value), QString::fromUtf8(*name)})
        < 0)
        return CommandOutcome::refuse("cannot store the parameter");
    // The server pushes no parameter changes.
    return CommandOutcome::done();
}

CommandOutcome modTalkManagerInfo(SimDatabase &db, const CommandSettings &, const DbpMessage &request)
{
    QByteArray reason;
    const auto body = CommandBody::parse(request.body(), &reason);
    if (!body || !CommandSupport::onlyMembers(*body, {"Action", "Name", "PassWord"}, &reason)
        || !isActionMod(*body, &reason))
        return CommandOutcome::refuse(reason);
    const auto name = body->nonEmptyText("Name", &reason);
    const auto password = name ? body->nonEmptyText("PassWord", &reason) : std::nullopt;
    if (!password)
        return CommandOutcome::refuse(reason);
    // exec returns the number of changed rows. Zero means no account has that name, and a negative
    // failure gets the same refusal.
    const int changed = db.exec("update users set password = ? where name = ?",
                                {QString::fromUtf8(*password), QString::fromUtf8(*name)});
    if (changed <= 0)
        return CommandOutcome::refuse("unknown account " + *name);
    return CommandOutcome::done();
}

// Checks the name, creates the backup directory if needed, writes the backup and takes its MD5. It
// then applies the configured answer faults and hands answerDelayMs to the outcome with the
// answer.
CommandOutcome dataBackup(SimDatabase &db, const CommandSettings &settings, const DbpMessage &request)
{
    QByteArray reason;
    const auto body = CommandBody::parse(request.body(), &reason);
    if (!body || !CommandSupport::onlyMembers(*body, {"BackupFile"}, &reason))
        return CommandOutcome::refuse(reason);
    const auto name = body->nonEmptyText("BackupFile", &reason);
    if (!name)
        return CommandOutcome::refuse(reason);
    if (!isPlainFileName(*name))
        return CommandOutcome::refuse("BackupFile must be a plain file name");
    const BackupSettings &b = settings.backup;
    if (b.backupDir.isEmpty() || !QDir().mkpath(b.backupDir))
        return CommandOutcome::refuse("no backup directory");
    const QString file = b.backupDir + QLatin1Char('/') + QString::fromUtf8(*name);
    QString error;
    if (!DatabaseBackup::write(db, file, &error))
        return CommandOutcome::refuse(error.toUtf8());
    // The digest is taken before the optional damage below, so with corruptFile set the answered
    // Md5 no longer matches the file on disk.
    QByteArray md5 = fileMd5(file);
    if (md5.isEmpty())
        return CommandOutcome::refuse("cannot read the backup file");
    if (b.corruptFile) {
        QFile f(file);
        // A file of 100 bytes or fewer is left untouched. Otherwise the single byte at offset 100
        // is replaced by a changed value.
        if (f.open(QIODevice::ReadWrite) && f.size() > 100) {
            f.seek(100);
            const char c = f.read(1).at(0);
            f.seek(100);
            f.write(QByteArray(1, char(c ^ 0x5a)));
        }
    }
    if (b.upperCaseDigest)
        md5 = md5.toUpper();
    QJsonObject answer;
    // The answer has three forms: the requested name by default, answerName when overrideName is
    // set, or no BackupFile member at all when overrideName is set and answerName is empty.
    if (!b.overrideName)
        answer.insert(QStringLiteral("BackupFile"), QString::fromUtf8(*name));
    else if (!b.answerName.isEmpty())
        answer.insert(QStringLiteral("BackupFile"), b.answerName);
    answer.insert(QStringLiteral("Md5"), QString::fromLatin1(md5));
    CommandOutcome o = CommandOutcome::done();
    // The answer is compact JSON ending with a newline.
    o.answerBody = QJsonDocument(answer).toJson(QJsonDocument::Compact) + '\n';
    o.answerDelayMs = b.answerDelayMs;
    return o;
}

CommandOutcome dataRecovery(SimDatabase &db, const CommandSettings &settings, const DbpMessage &request)
{
    QByteArray reason;
    const auto body = CommandBody::parse(request.body(), &reason);
    if (!body || !CommandSupport::onlyMembers(*body, {"Md5", "RecoveryFile"}, &reason))
        return CommandOutcome::refuse(reason);
    const auto name = body->nonEmptyText("RecoveryFile", &reason);
    const auto md5 = name ? body->nonEmptyText("Md5", &reason) : std::nullopt;
    if (!md5)
        return CommandOutcome::refuse(reason);
    if (!isPlainFileName(*name))
        return CommandOutcome::refuse("RecoveryFile must be a plain file name");
    const QString file = settings.backup.recoveryDir + QLatin1Char('/') + QString::fromUtf8(*name);
    if (settings.backup.recoveryDir.isEmpty() || !QFile::exists(file))
        return CommandOutcome::refuse("no such recovery file");
    // The received digest is lowercased to match fileMd5's hex. A file that cannot be read gives
    // an empty digest, which never equals the non-empty Md5, so it is refused here.
    if (fileMd5(file) != md5->toLower())
        return CommandOutcome::refuse("digest does not match the recovery file");
    QString error;
    if (!DatabaseBackup::restore(db, file, &error))
        return CommandOutcome::refuse(error.toUtf8());
    CommandOutcome o = CommandOutcome::done();
    // endSessions is set only after the database content has been restored successfully.
    o.endSessions = true;
    return o;
}

}  // namespace CommandHandlers
