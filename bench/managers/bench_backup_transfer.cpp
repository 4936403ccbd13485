// A 200 MB backup fetched from the simulator's file service the way the
// system-setting page fetches it (its own thread, MD5 taken while the bytes
// arrive), with the GUI thread's longest pause measured by a 10 ms timer.
// Prints the download-plus-digest throughput beside the loopback
// throughput of the same run.
#include "BenchSupport.h"
#include "managers/serverconfig/OvServerConfigMgr.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

#ifdef TALKBACK_BENCH_OPENSSL
#include <openssl/evp.h>
#endif

namespace {

constexpr qint64 kFileBytes = 200LL * 1024 * 1024;

QString readLine(QProcess &p, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!p.canReadLine() && t.elapsed() < timeoutMs)
        p.waitForReadyRead(100);
    return QString::fromUtf8(p.readLine()).trimmed();
}

struct Rate
{
    double wallMBps;
    double cpuMBps;
};

// One digest over `bytes` in memory, fed 1 MB at a time.
Rate digestRate(qint64 bytes, const std::function<void(const char *, int)> &add)
{
    const QByteArray chunk(1024 * 1024, 'x');
    QElapsedTimer wall;
    wall.start();
    const qint64 cpuStart = bench::threadCpuNs();
    for (qint64 i = 0; i < bytes / chunk.size(); ++i)
        add(chunk.constData(), chunk.size());
    const double mb = double(bytes) / (1024.0 * 1024.0);
    return {mb / (double(wall.nsecsElapsed()) / 1e9), mb / (double(bench::threadCpuNs() - cpuStart) / 1e9)};
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QString program = qEnvironmentVariable("TALKBACK_SIM");
    if (program.isEmpty())
        program = QStringLiteral(TALKBACK_SIM_PATH);
    QProcess sim;
    sim.start(program, {"--port", "0", "--media-port", "0"});
    const QRegularExpressionMatch started =
        QRegularExpression(QStringLiteral("media=(\\d+)")).match(readLine(sim, 20000));
    if (!started.hasMatch()) {
        std::fprintf(stderr, "the simulator did not start\n");
        return 1;
    }
    const quint16 mediaPort = quint16(started.captured(1).toUInt());
    sim.write("backup dir\n");
    const QString dir = readLine(sim, 10000).mid(3);

    // The backup as the server would have written it.
    const QString name = QStringLiteral("OVN_bench.backup");
    QCryptographicHash written(QCryptographicHash::Md5);
    {
        QFile f(dir + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
        QByteArray block(1024 * 1024, '\0');
        for (qint64 i = 0; i < kFileBytes / block.size(); ++i) {
            for (int j = 0; j < block.size(); j += 4096)
                block[j] = char(i + j);
            f.write(block);
            written.addData(block);
        }
    }

    QTemporaryDir local;
    OvServerConfigMgr mgr(nullptr);
    mgr.setFileEndpoint(QStringLiteral("127.0.0.1"), mediaPort);

    QElapsedTimer gapClock;
    qint64 longestGapMs = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestGapMs = qMax(longestGapMs, gapClock.restart()); });

    QEventLoop loop;
    bool ok = false;
    QObject::connect(&mgr, &OvServerConfigMgr::downloadFinish, [&] {
        ok = true;
        loop.quit();
    });
    QObject::connect(&mgr, &OvServerConfigMgr::transferFailed, [&](const QString &why) {
        std::fprintf(stderr, "download failed: %s\n", qPrintable(why));
        loop.quit();
    });
    QElapsedTimer total;
    total.start();
    const qint64 processCpuStart = bench::processCpuNs();
    const qint64 guiCpuStart = bench::threadCpuNs();
    gapClock.start();
    ticker.start(10);
    mgr.fetchBackup(QStringLiteral("/tmp/databackup/") + name, local.filePath(name));
    loop.exec();
    const qint64 elapsed = total.nsecsElapsed();
    const double guiCpuMs = bench::ms(bench::threadCpuNs() - guiCpuStart);
    const double processCpuMs = bench::ms(bench::processCpuNs() - processCpuStart);
    ticker.stop();
    if (!ok)
        return 1;
    const bool digestOk = mgr.downloadedMd5() == written.result().toHex();
    const double mbps = double(kFileBytes) / (1024.0 * 1024.0) / (double(elapsed) / 1e9);
    const double loopback = bench::loopbackMBps(kFileBytes);
    // The digest alone over the same amount, in memory: the ceiling any
    // download that checks its MD5 on one stream can reach on this machine.
    QCryptographicHash qtMd5(QCryptographicHash::Md5);
    const Rate qt = digestRate(kFileBytes, [&](const char *p, int n) { qtMd5.addData(p, n); });
    std::printf("backup download + MD5: %lld MB in %.1f ms = %.1f MB/s (digest %s); console CPU %.1f ms\n",
                kFileBytes / (1024 * 1024), bench::ms(elapsed), mbps, digestOk ? "matches" : "DIFFERS",
                processCpuMs);
    std::printf("loopback socket pair, same run: %.1f MB/s; ratio %.2f (at least 0.50 wanted)\n", loopback,
                mbps / loopback);
    // Wall against wall compares like with like on a busy machine; the CPU
    // time rate is what the digest can do with a core to itself.
    std::printf("MD5 alone in memory (QCryptographicHash): %.1f MB/s wall (%.2f of loopback), "
                "%.1f MB/s of CPU time (%.2f of loopback)\n",
                qt.wallMBps, qt.wallMBps / loopback, qt.cpuMBps, qt.cpuMBps / loopback);
#ifdef TALKBACK_BENCH_OPENSSL
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, EVP_md5(), nullptr);
    const Rate ossl =
        digestRate(kFileBytes, [&](const char *p, int n) { EVP_DigestUpdate(ctx, p, size_t(n)); });
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_DigestFinal_ex(ctx, digest, &digestLength);
    EVP_MD_CTX_free(ctx);
    std::printf("MD5 alone in memory (OpenSSL libcrypto, for comparison): %.1f MB/s wall (%.2f of loopback), "
                "%.1f MB/s of CPU time (%.2f of loopback)\n",
                ossl.wallMBps, ossl.wallMBps / loopback, ossl.cpuMBps, ossl.cpuMBps / loopback);
#endif
    std::printf("longest gap of the GUI thread's 10 ms timer: %lld ms (at most 50 wanted); "
                "the GUI thread's own CPU time meanwhile %.1f ms\n",
                longestGapMs, guiCpuMs);
    std::printf("peak resident memory: %ld MB\n", bench::peakRssMb());
    sim.closeWriteChannel();
    sim.waitForFinished(5000);
    return digestOk ? 0 : 1;
}
