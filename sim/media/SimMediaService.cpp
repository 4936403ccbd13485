/*
 * Runs the simulated file service: a TCP server whose connections each become a session answering
 * from one media store, under faults set by text commands. The private part holds the store, the
 * server, the current fault settings and a request counter. The constructor prepares the store and
 * wiring, and listen must come after it. Sessions read the fault settings through a callback, so a
 * control command changes only requests that arrive after it. Each session reports each request
 * back to bump the counter.
 */
#include "SimMediaService.h"

#include "SimMediaFaults.h"
#include "SimMediaSeed.h"
#include "SimMediaSession.h"
#include "SimMediaStore.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

class SimMediaServicePrivate
{
public:
    std::unique_ptr<QTemporaryDir> tempDir;
    std::unique_ptr<SimMediaStore> store;
    QTcpServer server;
    SimMediaFaults faults;
    QString error;
    // Counts requests parsed across all connections, including ones that are refused or unknown.
    int requests = 0;
};

QString SimMediaFaults::summary() const
{
    // Qt's arg fills the lowest-numbered placeholder first, so delayMs lands in %11 and the
    // command name in %12, printed as delay=MS/COMMAND.
    return QStringLiteral("noanswer=%1 split=%2/%3 stall=%4 close=%5 filelen=%6 nolist=%7 garbled=%8 "
                          "upstall=%9 refuse=%10 delay=%11/%12")
        .arg(noAnswer.isEmpty() ? QStringLiteral("off") : noAnswer)
        .arg(splitSize)
        .arg(splitDelayMs)
        .arg(stallAt)
        .arg(closeAt)
        .arg(lengthSkew)
        .arg(noList ? QStringLiteral("on") : QStringLiteral("off"))
        .arg(garbled.isEmpty() ? QStringLiteral("off") : garbled)
        .arg(uploadStallAt)
        .arg(refuse.isEmpty() ? QStringLiteral("off") : refuse)
        .arg(delayMs)
        .arg(delayed.isEmpty() ? QStringLiteral("off") : delayed);
}

SimMediaService::SimMediaService(const QString &mediaRoot, QObject *parent)
    : QObject(parent), d(std::make_unique<SimMediaServicePrivate>())
{
    QString root = mediaRoot;
    // An empty root means a private temporary store seeded with sample files. It is deleted with
    // the service.
    if (root.isEmpty()) {
        d->tempDir = std::make_unique<QTemporaryDir>();
        root = d->tempDir->path();
        if (!d->tempDir->isValid() || !SimMediaSeed::populate(root))
            d->error = QStringLiteral("cannot seed the media store in %1").arg(root);
    } else if (!QDir().mkpath(root)) {
        d->error = QStringLiteral("cannot create the media root %1").arg(root);
    }
    // The store is built even after an error, so mediaRoot() and control keep working. listen then
    // refuses to start.
    d->store = std::make_unique<SimMediaStore>(root);
    connect(&d->server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = d->server.nextPendingConnection()) {
            auto *session = new SimMediaSession(
                socket, *d->store, [this] { return d->faults; }, this);
            // The session is parented to the service, so sessions still open are destroyed with
            // it.
            connect(session, &SimMediaSession::requestReceived, this, [this] { ++d->requests; });
        }
    });
}

SimMediaService::~SimMediaService() = default;

bool SimMediaService::listen(const QHostAddress &address, quint16 port)
{
    // An error from construction blocks listening and stays reported by errorString().
    if (!d->error.isEmpty())
        return false;
    if (!d->server.listen(address, port)) {
        d->error = d->server.errorString();
        return false;
    }
    return true;
}

quint16 SimMediaService::port() const
{
    // QTcpServer reports 0 here when it is not listening. This is useful after listening on port 0
    // to learn the port that was picked.
    return d->server.serverPort();
}

QString SimMediaService::errorString() const
{
    return d->error;
}

QString SimMediaService::mediaRoot() const
{
    return d->store->root();
}

void SimMediaService::mapDirectory(const QString &serverDir, const QString &localDir)
{
    d->store->mapDirectory(serverDir, localDir);
}

namespace {

bool toNumber(const QString &text, qint64 *out)
{
    // The parsed value is written even when parsing fails. Callers only use it on success.
    bool ok = false;
    *out = text.toLongLong(&ok);
    // Negative numbers are refused, so "-1" cannot be used to switch a fault off. That takes
    // "off".
    return ok && *out >= 0;
}

bool isOff(const QStringList &args)
{
    // Only the second word is checked, so "off" switches a fault off only in the argument
    // position.
    return args.size() >= 2 && args.at(1) == QLatin1String("off");
}

}  // namespace

QString SimMediaService::control(const QStringList &args)
{
    const QString usage = QStringLiteral(
        "error usage: media noanswer [COMMAND|*|off] | split SIZE [DELAY_MS] | split off | "
        "stall BYTES | stall off | close BYTES | close off | filelen DELTA | filelen off | "
        "nolist on|off | garbled [COMMAND|*|off] | upstall BYTES | upstall off | refuse [COMMAND|*|off] | "
        "delay MS [COMMAND|*] | delay off | clear | status | root | "
        "requests");
    if (args.isEmpty())
        return usage;
    const QString verb = args.at(0);
    SimMediaFaults &f = d->faults;
    qint64 n = 0;
    if (verb == QLatin1String("noanswer")) {
        // A bare "noanswer" with no command applies to every command.
        f.noAnswer = isOff(args) ? QString() : args.value(1, QStringLiteral("*"));
    } else if (verb == QLatin1String("split")) {
        if (isOff(args)) {
            f.splitSize = 0;
        } else {
            // The gap between pieces defaults to 20 ms when only a size is given. "split 100" sets
            // 100-byte pieces 20 ms apart.
            qint64 delay = 20;
            // Sizes must be 1 to 1048576 bytes and gaps at most 60000 ms. Anything else leaves the
            // fault unchanged and returns the usage text.
            if (args.size() < 2 || !toNumber(args.at(1), &n) || n == 0 || n > 1 << 20
                || (args.size() > 2 && (!toNumber(args.at(2), &delay) || delay > 60000)))
                return usage;
            f.splitSize = static_cast<int>(n);
            f.splitDelayMs = static_cast<int>(delay);
        }
    } else if (verb == QLatin1String("stall") || verb == QLatin1String("close")) {
        // One reference serves both verbs, since they parse the same way and differ only in which
        // field they set.
        qint64 &at = verb == QLatin1String("stall") ? f.stallAt : f.closeAt;
        if (isOff(args))
            at = -1;
        else if (args.size() >= 2 && toNumber(args.at(1), &n))
            at = n;
        else
            return usage;
    } else if (verb == QLatin1String("filelen")) {
        bool ok = false;
        // Unlike the byte counts, the skew may be negative, which announces a shorter length than
        // the file. A missing argument parses as not ok and yields the usage text.
        const qint64 delta = args.value(1).toLongLong(&ok);
        if (isOff(args))
            f.lengthSkew = 0;
        else if (ok)
            f.lengthSkew = delta;
        else
            return usage;
    } else if (verb == QLatin1String("nolist")) {
        // A bare "nolist" turns the fault on.
        const QString word = args.value(1, QStringLiteral("on"));
        if (word != QLatin1String("on") && word != QLatin1String("off"))
            return usage;
        f.noList = word == QLatin1String("on");
    } else if (verb == QLatin1String("refuse")) {
        f.refuse = isOff(args) ? QString() : args.value(1, QStringLiteral("*"));
    } else if (verb == QLatin1String("garbled")) {
        f.garbled = isOff(args) ? QString() : args.value(1, QStringLiteral("*"));
    } else if (verb == QLatin1String("upstall")) {
        if (isOff(args))
            f.uploadStallAt = -1;
        else if (args.size() >= 2 && toNumber(args.at(1), &n))
            f.uploadStallAt = n;
        else
            return usage;
    } else if (verb == QLatin1String("delay")) {
        if (isOff(args)) {
            f.delayed.clear();
            f.delayMs = 0;
        } else if (args.size() >= 2 && toNumber(args.at(1), &n) && n <= 600000) {
            f.delayMs = static_cast<int>(n);
            f.delayed = args.value(2, QStringLiteral("*"));
        } else {
            return usage;
        }
    } else if (verb == QLatin1String("clear")) {
        // This resets every fault to its default, including ones set by other verbs.
        f = SimMediaFaults();
    } else if (verb == QLatin1String("root")) {
        return QStringLiteral("ok ") + d->store->root();
    } else if (verb == QLatin1String("requests")) {
        return QStringLiteral("ok %1").arg(d->requests);
    } else if (verb != QLatin1String("status")) {
        return usage;
    }
    // Every verb that changes or shows faults ends here and answers with the full summary after
    // the change.
    return QStringLiteral("ok ") + f.summary();
}
