/*
 * Gives ini access through one process-wide mutex. Each read loads a fresh IniStore under the
 * lock. update does the whole load, change and save under that same lock, so two writers in this
 * process cannot lose each other's changes. After each attempted save, the outcome is recorded as
 * the last write failure and passed to an optional reporter. An empty string means the save
 * succeeded.
 */
#include "config/ConfigFile.h"

#include "util/LocalFileError.h"
#include <QDir>
#include <QFileInfo>

#include <mutex>

namespace configfile {

namespace {

// One lock for every path, so writes to different files also wait for each other.
std::mutex &fileLock()
{
    static std::mutex lock;
    return lock;
}

// The last write's failure and the reporter, under a lock of their own.
struct WriteFailures
{
    std::mutex lock;
    QString last;
    std::function<void(const QString &)> reporter;
};

WriteFailures &writeFailures()
{
    static WriteFailures failures;
    return failures;
}

// The reporter is copied under the lock and called after it is released. This lets the reporter
// call lastWriteFailure or setWriteFailureReporter without deadlocking on the non-recursive mutex.
// An empty failure also clears the last one.
void noteWrite(const QString &failure)
{
    std::function<void(const QString &)> reporter;
    {
        WriteFailures &w = writeFailures();
        std::lock_guard<std::mutex> guard(w.lock);
        w.last = failure;
        reporter = w.reporter;
    }
    if (reporter)
        reporter(failure);
}

}  // namespace

std::optional<QByteArray> value(const QString &path, const QByteArray &section, const QByteArray &key)
{
    IniStore store;
    {
        std::lock_guard<std::mutex> guard(fileLock());
        store.load(path);
    }
    return store.value(section, key);
}

std::optional<QString> text(const QString &path, const QByteArray &section, const QByteArray &key)
{
    IniStore store;
    {
        std::lock_guard<std::mutex> guard(fileLock());
        store.load(path);
    }
    const std::optional<QByteArray> whole = store.wholeValue(section, key);
    if (!whole)
        return std::nullopt;
    return QString::fromUtf8(*whole);
}

bool update(const QString &path, const std::function<bool(IniStore &store)> &change)
{
    QString failure;
    {
        std::lock_guard<std::mutex> guard(fileLock());
        IniStore store;
        store.load(path);
        // If the change returns false, nothing is saved and noteWrite is skipped, so the previous
        // last failure stays in place.
        if (!change(store))
            return false;
        // The first save into the per-user directory makes it.
        const QString dir = QFileInfo(path).absolutePath();
        if (!QFileInfo::exists(dir) && !QDir().mkpath(dir))
            failure = localfile::openFailure(path, QStringLiteral("文件夹无法创建"));
        else if (!store.save(path, &failure) && failure.isEmpty())
            failure = localfile::writeFailure(path, QString());
    }
    // Reported outside the file lock: the reporter may take its own.
    noteWrite(failure);
    return failure.isEmpty();
}

QString lastWriteFailure()
{
    WriteFailures &w = writeFailures();
    std::lock_guard<std::mutex> guard(w.lock);
    return w.last;
}

void setWriteFailureReporter(std::function<void(const QString &failure)> reporter)
{
    WriteFailures &w = writeFailures();
    std::lock_guard<std::mutex> guard(w.lock);
    w.reporter = std::move(reporter);
}

bool writeText(const QString &path, const QByteArray &section, const QByteArray &key, const QString &value)
{
    // The value is trimmed first. Any line break inside it makes the call return false before the
    // file is touched, because it could not fit on the key's single line.
    const QByteArray bytes = value.trimmed().toUtf8();
    if (bytes.contains('\n') || bytes.contains('\r'))
        return false;
    return update(path, [&](IniStore &store) {
        store.setValue(section, key, bytes);
        return true;
    });
}

}  // namespace configfile
