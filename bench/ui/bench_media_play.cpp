// Listening in place: a 5-minute MP3 already in the session's play cache,
// played from the player panel on the GUI thread (offscreen, the machine's
// audio output if it has one):
//  - play start: from the click to the file handed to the player (on a PC
//    without an audio output, to the panel ready with its waveform decoding);
//  - waveform: from the click to the whole envelope drawn;
//  - the longest gap of a 10 ms GUI timer meanwhile.
// Printed beside the loopback throughput of the same run.
//
//   bench_media_play [--minutes 5] [--runs 3]

#include "MediaServiceThread.h"
#include "ToneWav.h"

#include "BenchSupport.h"
#include "framework/MediaPlayerPanel.h"
#include "framework/WaveformView.h"
#include "media/OvFtpClientMgr.h"
#include "media/OvTranscodeProcess.h"
#include "media/PlayCache.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

double msOf(qint64 ns)
{
    return double(ns) / 1e6;
}

// The longest gap between ticks of a 10 ms timer on the GUI thread.
class GapMeter : public QObject
{
public:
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
    double worstMs() const { return msOf(m_worst); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    qint64 m_worst = 0;
};

bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QTimer limit;
    bool ok = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) {
            ok = true;
            loop.quit();
        }
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(2);
    limit.setSingleShot(true);
    limit.start(timeoutMs);
    loop.exec();
    return ok;
}

void report(const char *what, double figure, const char *unit, const char *limit, bool ok)
{
    std::printf("%-52s %10.1f %-5s (%s) %s\n", what, figure, unit, limit, ok ? "ok" : "OVER");
}

int intArg(const QStringList &args, const QString &name, int fallback)
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int minutes = intArg(args, QStringLiteral("--minutes"), 5);
    const int runs = intArg(args, QStringLiteral("--runs"), 3);

    const double loopback = bench::loopbackMBps(qint64(64) * 1024 * 1024);
    std::printf("loopback throughput of this run: %.1f MB/s\n", loopback);

    MediaServiceThread service;
    if (!service.listening()) {
        std::printf("file service: %s\n", qPrintable(service.error()));
        return 1;
    }
    // The tune: a tone whose level changes every second, so the envelope
    // has something to draw; encoded as the console encodes uploads.
    QTemporaryDir work;
    const QString wav = work.filePath(QStringLiteral("tune.wav"));
    {
        QByteArray samples;
        for (int s = 0; s < minutes * 60; ++s)
            samples += tonewav::make(44100, 1, 1000, 0.2 + 0.6 * (s % 4) / 3.0, 0).mid(44);
        const QByteArray all = tonewav::header(44100, 1, samples.size()) + samples;
        QFile f(wav);
        if (!f.open(QIODevice::WriteOnly) || f.write(all) != all.size())
            return 1;
    }
    const QString server = service.root() + QStringLiteral("/背景音乐/长曲.mp3");
    QDir().mkpath(QFileInfo(server).path());
    QProcess lame;
    lame.start(OvTranscodeProcess::encoderProgram(),
               OvTranscodeProcess::encoderArguments(wav, server) << QStringLiteral("--quiet"));
    if (!lame.waitForFinished(300000) || lame.exitCode() != 0) {
        std::printf("lame could not encode the tune\n");
        return 1;
    }
    std::printf("%d-minute MP3: %.1f MB\n", minutes, double(QFileInfo(server).size()) / 1048576.0);

    TcpSocketClientThread thread;
    thread.client()->setServer(QStringLiteral("127.0.0.1"), service.port());
    OvFtpClientMgr files(thread.client());
    PlayCache cache(work.path());

    // Downloaded once, as the operator's first play would.
    {
        MediaPlayerPanel first(files, cache);
        bool ready = false;
        QObject::connect(&first, &MediaPlayerPanel::loaded, [&] { ready = true; });
        first.playServerFile(server);
        if (!runUntil([&] { return ready; }, 120000)) {
            std::printf("the download did not finish\n");
            return 1;
        }
    }

    for (int run = 1; run <= runs; ++run) {
        MediaPlayerPanel panel(files, cache);
        panel.resize(1000, 110);
        panel.show();
        if (run == 1)
            std::printf("audio output: %s\n",
                        panel.hasOutput() ? "yes" : "none (play start = ready to play)");
        GapMeter gaps;
        QElapsedTimer clock;
        qint64 started = -1;
        qint64 firstPeaks = -1;
        bool decoded = false;
        QObject::connect(&panel, &MediaPlayerPanel::loaded, [&] {
            if (!panel.hasOutput())
                started = clock.nsecsElapsed();
        });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (started < 0 && panel.hasOutput() && panel.isPlaying() && panel.positionMs() > 0)
                started = clock.nsecsElapsed();
            if (firstPeaks < 0 && panel.waveform()->peakCount() > 0)
                firstPeaks = clock.nsecsElapsed();
            if (!decoded && panel.durationMs() > 0
                && panel.waveform()->peakCount() >= panel.durationMs() / 10) {
                decoded = true;
                panel.waveform()->repaint();
            }
        });
        watch.start(1);
        clock.start();
        panel.playServerFile(server);
        const bool done = runUntil([&] { return decoded && started >= 0; }, 60000);
        const qint64 all = clock.nsecsElapsed();
        std::printf("run %d%s\n", run, done ? "" : " (did not finish in 60 s)");
        report("  play start after the click", msOf(started), "ms", "limit 200 ms",
               started >= 0 && msOf(started) <= 200);
        report("  first waveform values after the click", msOf(firstPeaks), "ms", "for information", true);
        report("  whole waveform drawn after the click", msOf(all), "ms", "limit 1000 ms",
               done && msOf(all) <= 1000);
        report("  longest GUI gap meanwhile (10 ms timer)", gaps.worstMs(), "ms", "limit 50 ms",
               gaps.worstMs() <= 50);
        panel.stop();
    }
    std::printf("process CPU time: %.0f ms\n", msOf(bench::processCpuNs()));
    return 0;
}
