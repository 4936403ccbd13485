// The media page against the simulator's file service over loopback,
// offscreen, with the real LAME encoder:
//  - a directory of 10,000 entries: the answer parsed and sorted (Chinese
//    collation) and the table filled and painted;
//  - a 200 MB download through the transfer table: throughput beside the
//    loopback figure, and the longest gap of a 10 ms GUI timer meanwhile;
//  - ten 5-minute WAV uploads queued at once: total time against ten lame
//    runs alone plus the upload time, and the longest GUI gap.
//
//   bench_media_page [--entries 10000] [--download-mb 200] [--uploads 10] [--minutes 5]

#include "MediaServiceThread.h"
#include "SimMediaSeed.h"

#include "BenchSupport.h"
#include "framework/ModalRunner.h"
#include "media/MediaAnswer.h"
#include "media/MediaListing.h"
#include "media/OvCFtpClient.h"
#include "media/OvFtpClientMgr.h"
#include "media/OvTranscodeProcess.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"
#include "screens/media/OvDownAndUploadViewCtr.h"
#include "screens/media/OvMediaMgrForm.h"
#include "screens/media/OvMediaViewCtrl.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <mutex>

namespace {

// Elapsed time of the timer in milliseconds, with sub-millisecond precision.
double msOf(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The longest gap between ticks of a 10 ms timer on the GUI thread.
class GapMeter : public QObject
{
public:
    // Each tick records the time since the previous tick; the first tick only sets m_last. If the
    // GUI thread is blocked for 80 ms, the next tick records about 80 ms. Measuring starts at
    // construction and covers the meter's lifetime.
    GapMeter()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0)
                m_worst = qMax(m_worst, now - m_last);
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    double worstMs() const { return double(m_worst) / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    qint64 m_worst = 0;
};

// Runs the GUI thread's event loop (sleeping while there is nothing to do,
// as the console does) until done() holds; false after timeoutMs.
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    // An already-true condition returns without entering an event loop.
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QTimer limit;
    bool ok = false;
    // done() is tested every 5 ms; the single-shot limit timer quits the loop with ok still false.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) {
            ok = true;
            loop.quit();
        }
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    limit.setSingleShot(true);
    limit.start(timeoutMs);
    loop.exec();
    return ok;
}

void report(const char *what, double figure, const char *unit, const QString &limit, bool ok)
{
    // Prints "OVER" when the figure misses its limit.
    std::printf("%-52s %10.1f %-5s (%s) %s\n", what, figure, unit, qPrintable(limit), ok ? "ok" : "OVER");
}

int intArg(const QStringList &args, const QString &name, int fallback)
{
    // The value after the flag as an integer, or the fallback when the flag is missing or last.
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
}

}  // namespace

int main(int argc, char **argv)
{
    // The platform must be set before QApplication is constructed, since the platform plugin is
    // chosen then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int entries = intArg(args, QStringLiteral("--entries"), 10000);
    const int downloadMb = intArg(args, QStringLiteral("--download-mb"), 200);
    const int uploads = intArg(args, QStringLiteral("--uploads"), 10);
    const int minutes = intArg(args, QStringLiteral("--minutes"), 5);

    QTemporaryDir work;
    const QString oldDir = QDir::currentPath();
    // Making the temporary directory current puts relative paths such as "./alone" inside it; the
    // old directory is restored at the end.
    QDir::setCurrent(work.path());
    // The hook answers Accepted for any dialog handed to it, so no run waits on a user.
    modal::setHook([](QDialog &) { return int(QDialog::Accepted); });

    // The baseline moves as many bytes as the download below.
    const double loopback = bench::loopbackMBps(qint64(downloadMb) * 1024 * 1024);
    std::printf("loopback throughput of this run: %.1f MB/s\n", loopback);

    MediaServiceThread service;
    if (!service.listening()) {
        std::fprintf(stderr, "file service: %s\n", qPrintable(service.error()));
        return 1;
    }
    // The big directory and the big file.
    const QString bigDir = service.root() + QStringLiteral("/大目录");
    QDir().mkpath(bigDir);
    // Every third entry (i % 3 == 0) gets an ASCII name and the others Chinese ones, so the
    // collation sorts a mixed list; the files are left empty.
    for (int i = 0; i < entries; ++i) {
        const QString name =
            i % 3 ? QStringLiteral("广播%1.mp3").arg(i) : QStringLiteral("track %1.mp3").arg(i);
        QFile f(bigDir + QLatin1Char('/') + name);
        f.open(QIODevice::WriteOnly);
    }
    {
        // The download source holds downloadMb pieces of 1 MiB.
        QFile big(service.root() + QStringLiteral("/big.mp3"));
        big.open(QIODevice::WriteOnly);
        const QByteArray chunk(1024 * 1024, 'm');
        for (int i = 0; i < downloadMb; ++i)
            big.write(chunk);
    }

    TcpSocketClientThread thread;
    thread.client()->setServer(QStringLiteral("127.0.0.1"), service.port());
    OvFtpClientMgr files(thread.client());
    OvMediaMgrForm form(files, QString(), 0);
    form.resize(1200, 700);
    form.show();
    OvMediaViewCtrl *view = form.view();
    // Builds a predicate that holds once the view has finished moving, shows the given path and
    // has at least the given number of rows; rel and rows are copied so the predicate outlives the
    // call.
    auto shows = [&](const QString &rel, int rows) {
        return [&, rel, rows] {
            return !view->moving() && view->relPath() == rel
                && form.mediaTable()->model()->rowCount() >= rows;
        };
    };
    // The root must show at least two rows, the big directory and the big file, before timing
    // starts.
    if (!runUntil(shows(QString(), 2), 20000)) {
        std::fprintf(stderr, "the root listing did not arrive\n");
        return 1;
    }

    // 1. Listing of 10,000 entries.
    {
        QElapsedTimer all;
        all.start();
        QTableView *table = form.mediaTable();
        // Row 0 is selected first and then replaced by the row named for the big directory,
        // whichever position collation gave it.
        table->setCurrentIndex(table->model()->index(0, 0));
        for (int r = 0; r < table->model()->rowCount(); ++r) {
            if (view->nameAt(r) == QStringLiteral("大目录"))
                table->setCurrentIndex(table->model()->index(r, 0));
        }
        view->enterSelected();
        runUntil(shows(QStringLiteral("/大目录"), entries + 1), 60000);
        // repaint paints synchronously, so the end-to-end time includes painting the table.
        form.mediaTable()->viewport()->repaint();
        const double endToEnd = msOf(all);

        // The same answer again, from its text: parse, collate, fill, paint.
        QJsonArray list;
        // Rebuilds the same listing as text locally, with full paths as FileName, so only parsing,
        // collating, filling and painting are timed, without the network.
        for (int i = 0; i < entries; ++i) {
            QJsonObject e;
            e.insert(QStringLiteral("FileName"),
                     bigDir + QLatin1Char('/')
                         + (i % 3 ? QStringLiteral("广播%1.mp3").arg(i)
                                  : QStringLiteral("track %1.mp3").arg(i)));
            e.insert(QStringLiteral("Size"), QStringLiteral("0"));
            e.insert(QStringLiteral("CreatDate"), QStringLiteral("2026-12-11 08:00:00"));
            list.append(e);
        }
        QJsonObject answer;
        answer.insert(QStringLiteral("FileList"), list);
        const QByteArray text = QJsonDocument(answer).toJson(QJsonDocument::Compact);
        QElapsedTimer t;
        t.start();
        const auto obj = MediaAnswer::parseObject(text);
        QList<OvMediaFile_t> parsed;
        MediaListing::fromAnswer(*obj, &parsed);
        const double parseMs = msOf(t);
        {
            // The client's list copy is replaced under the client's list mutex before the view
            // reads it.
            std::lock_guard<std::mutex> lock(OvCFtpClient::listMutex());
            *files.client()->mediaListCopy() = parsed;
        }
        view->showMediaTable(files.client()->mediaListCopy());
        form.mediaTable()->viewport()->repaint();
        // This figure includes the parse time, so the breakdown below subtracts parseMs for
        // filling and painting.
        const double answerToPaint = msOf(t);
        report("listing of 10,000 entries: answer to painted table", answerToPaint, "ms", "limit 300 ms",
               answerToPaint <= 300);
        std::printf("  of which parsing and collating %.1f ms, filling and painting %.1f ms\n", parseMs,
                    answerToPaint - parseMs);
        report("  the same, request to painted table over loopback", endToEnd, "ms", "for information", true);
        // Back to the root, so the download stage starts from the view that lists big.mp3.
        view->goRoot();
        runUntil(shows(QString(), 2), 20000);
    }

    // 2. A 200 MB download through the page.
    {
        QTemporaryDir target;
        GapMeter gaps;
        QElapsedTimer t;
        t.start();
        const qint64 size = qint64(downloadMb) * 1024 * 1024;
        form.transfers()->addDownload(QStringLiteral("big.mp3"), view->fullPath(QStringLiteral("big.mp3")),
                                      target.filePath(QStringLiteral("big.mp3")), size);
        // The download is done when the transfer table has no rows left, within 10 minutes.
        runUntil([&] { return form.transferTable()->rowCount() == 0; }, 600000);
        const double seconds = msOf(t) / 1000.0;
        const double mbps = downloadMb / seconds;
        report("200 MB download through the page", mbps, "MB/s",
               QStringLiteral("at least %1 MB/s, half the loopback").arg(loopback / 2, 0, 'f', 1),
               mbps >= loopback / 2);
        report("  longest GUI gap during it (10 ms timer)", gaps.worstMs(), "ms", "limit 50 ms",
               gaps.worstMs() <= 50);
        if (QFileInfo(target.filePath(QStringLiteral("big.mp3"))).size() != size)
            std::printf("  (the downloaded file has the wrong size)\n");
        // What the disk allows: the same bytes written and flushed in the
        // worker's pieces, without any network.
        QFile plain(target.filePath(QStringLiteral("plain.bin")));
        // Flushing after each 1 MiB piece writes in the same piece size as the download, giving a
        // disk-only comparison.
        plain.open(QIODevice::WriteOnly);
        const QByteArray piece(1024 * 1024, 'p');
        QElapsedTimer w;
        w.start();
        for (int i = 0; i < downloadMb; ++i) {
            plain.write(piece);
            plain.flush();
        }
        plain.close();
        std::printf("  (writing the same %d MB to the local disk alone: %.1f MB/s)\n", downloadMb,
                    downloadMb / (msOf(w) / 1000.0));
    }

    // 3. Ten 5-minute WAV uploads queued at once.
    {
        // Five minutes do not fit the seed's 32-bit sample count: a sine
        // second repeated.
        QByteArray wav = SimMediaSeed::wav(44100, 1000, 440);
        // Bytes after the 44-byte header are one second of samples; dataBytes is that second's
        // size times 60 times minutes, so five minutes repeat it 300 times.
        const QByteArray second = wav.mid(44);
        const qint64 dataBytes = qint64(second.size()) * 60 * minutes;
        // The first 40 header bytes are kept and the data chunk's size is appended as four
        // little-endian bytes.
        wav = wav.left(40);
        for (int i = 0; i < 4; ++i)
            wav += char((dataBytes >> (8 * i)) & 0xFF);
        // Bytes 4..7 receive the RIFF size, 36 plus the data size, also little-endian.
        for (int i = 0; i < 4; ++i)
            wav[4 + i] = char(((36 + dataBytes) >> (8 * i)) & 0xFF);
        wav.reserve(int(44 + dataBytes));
        for (int i = 0; i < 60 * minutes; ++i)
            wav += second;
        QStringList sources;
        for (int i = 0; i < uploads; ++i) {
            const QString path = work.filePath(QStringLiteral("wav/节目%1.wav").arg(i));
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            f.write(wav);
            sources << path;
        }
        // The multi-minute buffer is released once the files are written.
        wav = QByteArray();
        // One lame run alone, and the upload time at loopback speed.
        QDir().mkpath(QStringLiteral("./alone"));
        // One lame run is timed on its own to size the budget for all uploads.
        QElapsedTimer alone;
        alone.start();
        {
            OvTranscodeProcess p;
            bool done = false;
            QObject::connect(&p, &OvTranscodeProcess::transcode_finished, [&done] { done = true; });
            p.start(sources.first(), QStringLiteral("./alone/one.mp3"));
            runUntil([&done] { return done; }, 120000);
        }
        const double lameMs = msOf(alone);
        const qint64 mp3Bytes = QFileInfo(QStringLiteral("./alone/one.mp3")).size();
        // Transfer time at loopback speed, taking the loopback figure as MiB/s: ten 4,800,000-byte
        // MP3s at 2000 give 48,000,000 / (2000 × 1,048,576) × 1000 ≈ 22.9 ms.
        const double uploadMs = double(mp3Bytes) * uploads / (loopback * 1024 * 1024) * 1000;
        // Pieces are rounded up: 4,800,000 bytes make 586 pieces of 8,192, or 5,860 ms each,
        // 58,600 ms for ten; this is printed but not added to the budget.
        const double pacingMs = double((mp3Bytes + 8191) / 8192) * 10 * uploads;
        // The limit allows 20% over the lame runs done one after another plus the transfer time.
        const double budget = 1.2 * (lameMs * uploads + uploadMs);

        GapMeter gaps;
        QElapsedTimer t;
        t.start();
        // All uploads are queued in one pass before the event loop runs again, so they are queued
        // together.
        for (const QString &s : sources)
            form.transfers()->addUpload(QFileInfo(s).fileName(), s, view->fullPath(QFileInfo(s).fileName()),
                                        QFileInfo(s).size());
        // The uploads are done when the transfer table is empty, within 20 minutes.
        runUntil([&] { return form.transferTable()->rowCount() == 0; }, 1200000);
        const double total = msOf(t);
        std::printf("one lame run alone: %.0f ms; %d uploads of %lld bytes at loopback speed: %.0f ms\n",
                    lameMs, uploads, static_cast<long long>(mp3Bytes), uploadMs);
        std::printf(
            "  (the protocol's 10 ms pause after every 8,192-byte piece adds %.0f ms to the uploads)\n",
            pacingMs);
        report("ten 5-minute WAV uploads queued at once", total, "ms",
               QStringLiteral("limit %1 ms = 1.2 x (lame alone x %2 + uploads)")
                   .arg(budget, 0, 'f', 0)
                   .arg(uploads),
               total <= budget);
        report("  longest GUI gap during them (10 ms timer)", gaps.worstMs(), "ms", "limit 50 ms",
               gaps.worstMs() <= 50);
    }
    // The hook is cleared and the working directory restored before the temporary directory is
    // removed.
    modal::setHook(nullptr);
    QDir::setCurrent(oldDir);
    return 0;
}
