/*
 * Copies a whole SQLite database between the running installation and a file in both directions
 * through SQLite's backup API. A restore first checks that the file can be read as a database
 * containing a users table, and only after that alters the running database.
 */
#include "db/DatabaseBackup.h"

#include "db/SimDatabase.h"

#include <QFile>

#include <sqlite3.h>

namespace DatabaseBackup {

namespace {

// Copies every page of src's main database into dst's in one step.
bool copyPages(sqlite3 *dst, sqlite3 *src, QString *error)
{
    // Fails when a connection is unusable, for example when the destination is busy. The message
    // then comes from dst.
    sqlite3_backup *b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b) {
        *error = QString::fromUtf8(sqlite3_errmsg(dst));
        return false;
    }
    // A page count of -1 copies every remaining page in one call, so SQLITE_DONE is the only
    // success result.
    const int step = sqlite3_backup_step(b, -1);
    // Called on both outcomes so that the backup object is always released.
    sqlite3_backup_finish(b);
    if (step != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errstr(step));
        return false;
    }
    return true;
}

struct Handle
{
    sqlite3 *db = nullptr;
    // Closes the connection on every return path. sqlite3_close is a no-op on a null handle.
    ~Handle() { sqlite3_close(db); }
};

}  // namespace

bool write(SimDatabase &db, const QString &file, QString *error)
{
    // Removing the old file first means the copy starts from an empty database, so no leftover
    // content from a previous file remains.
    QFile::remove(file);
    Handle out;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &out.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("cannot write the backup file");
        return false;
    }
    return copyPages(out.db, db.handle(), error);
}

bool restore(SimDatabase &db, const QString &file, QString *error)
{
    Handle in;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &in.db, SQLITE_OPEN_READONLY, nullptr)
        != SQLITE_OK) {
        *error = QStringLiteral("cannot read the recovery file");
        return false;
    }
    // A file that is not a database, or some other database, fails here
    // before anything of the running installation is touched.
    sqlite3_stmt *check = nullptr;
    // Both the prepare step and the step returning a row must succeed. A file without a users
    // table fails at the prepare step.
    const bool isInstallation =
        sqlite3_prepare_v2(in.db, "select count(*) from users", -1, &check, nullptr) == SQLITE_OK
        && sqlite3_step(check) == SQLITE_ROW;
    sqlite3_finalize(check);
    if (!isInstallation) {
        *error = QStringLiteral("not a backup of this server");
        return false;
    }
    // Runs only after the check has passed, so a rejected file leaves the database and its state
    // unchanged.
    db.forgetAnswers();
    return copyPages(db.handle(), in.db, error);
}

}  // namespace DatabaseBackup
