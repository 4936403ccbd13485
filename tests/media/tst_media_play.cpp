// Listening in place, below the widgets: the session's play cache filled
// through the file channel from the simulator's file service, and the
// waveform decoded from generated tones of known length.
#include "MediaServiceThread.h"
#include "ToneWav.h"

#include "media/CachedFetch.h"
#include "media/OvFtpClientMgr.h"
#include "media/OvTranscodeProcess.h"
#include "media/PlayCache.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"
#include "media/WaveEnvelope.h"
#include "media/WaveformDecoder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Timeout in milliseconds for every signal wait below, 20 s, shared by the network fetches and the
// decoder runs.
constexpr int kWait = 20000;

// Creates the parent directories first, since paths such as the service's sub-directories or a
// stale session folder do not exist yet; true only when the file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An unreadable or absent file yields an empty array, so it compares unequal to any non-empty
// expected content.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The mean of the envelope over [fromMs, toMs).
double meanPeak(const QVector<float> &peaks, int sliceMs, int fromMs, int toMs)
{
    // Slices are sliceMs wide, so the range maps to indices fromMs/sliceMs up to but not including
    // toMs/sliceMs, cut off at the envelope's end; with 10 ms slices, 100 to 1400 ms averages
    // indices 10 to 139, 130 values. Returns -1 when no slice falls in the range.
    double sum = 0;
    int n = 0;
    for (int i = fromMs / sliceMs; i < toMs / sliceMs && i < peaks.size(); ++i, ++n)
        sum += peaks[i];
    return n ? sum / n : -1;
}

}  // namespace

// Each test slot gets a fresh service, client, manager and cache from init and loses them in
// cleanup, so no cached file or open connection carries over from one test to the next.
class TestMediaPlay : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fetchFillsTheCacheOnce();
    void fetchOfMissingFileFails();
    void refusedNameIsNotFetched();
    void cacheIsRemovedWithTheSession();
    void cacheOfAKilledSessionIsRemoved();
    void envelopeOfHeaderPieces();
    void waveformOfTone_data();
    void waveformOfTone();
    void waveformOfBrokenFile();

private:
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<MediaServiceThread> m_service;
    std::unique_ptr<TcpSocketClientThread> m_thread;
    std::unique_ptr<OvFtpClientMgr> m_mgr;
    std::unique_ptr<PlayCache> m_cache;
};

// Built in dependency order: the service must be listening before its port is given to the client,
// the manager wraps that client, and the cache lives in the per-test temporary folder. A failed
// check here fails the current test function.
void TestMediaPlay::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    m_service = std::make_unique<MediaServiceThread>();
    QVERIFY2(m_service->listening(), qPrintable(m_service->error()));
    m_thread = std::make_unique<TcpSocketClientThread>();
    m_thread->client()->setServer(QStringLiteral("127.0.0.1"), m_service->port());
    m_mgr = std::make_unique<OvFtpClientMgr>(m_thread->client());
    m_cache = std::make_unique<PlayCache>(m_work->path());
    QVERIFY(m_cache->isValid());
}

// Torn down in reverse order of init: the manager was built on the thread's client, so it goes
// before the thread, and the service outlives both. m_work is not reset here; the next init's
// make_unique replaces it.
void TestMediaPlay::cleanup()
{
    m_cache.reset();
    m_mgr.reset();
    m_thread.reset();
    m_service.reset();
}

void TestMediaPlay::fetchFillsTheCacheOnce()
{
    // Big enough for several progress reports.
    QByteArray content(3 * 1024 * 1024, '\0');
    // A pattern that changes from byte to byte, so a transfer that drops, repeats or reorders data
    // is unlikely to compare equal.
    for (int i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 13 % 251);
    // The path lies under the simulator's root and goes through a non-ASCII directory name.
    const QString server = m_service->root() + QStringLiteral("/铃声/bell.mp3");
    // A file of the same name elsewhere must not be taken for this one.
    const QString other = m_service->root() + QStringLiteral("/其他/bell.mp3");
    QVERIFY(writeFile(server, content));
    QVERIFY(writeFile(other, QByteArray("other")));

    CachedFetch fetch(*m_mgr, *m_cache);
    QSignalSpy ready(&fetch, &CachedFetch::ready);
    QSignalSpy progress(&fetch, &CachedFetch::progress);
    QSignalSpy failed(&fetch, &CachedFetch::failed);
    // A second request while the first is in flight returns Running and starts no transfer of its
    // own; the single ready signal counted below bears this out.
    QCOMPARE(fetch.fetch(server), CachedFetch::Start::Started);
    QCOMPARE(fetch.fetch(server), CachedFetch::Start::Running);
    QVERIFY(ready.wait(kWait));
    QCOMPARE(ready.count(), 1);
    QVERIFY(failed.isEmpty());
    // ready carries the server path first and the local cache path second.
    QCOMPARE(ready.at(0).at(0).toString(), server);
    const QString local = ready.at(0).at(1).toString();
    QVERIFY(local.startsWith(m_cache->dir() + QLatin1Char('/')));
    QCOMPARE(readFile(local), content);
    // At least two progress reports, and their second argument never decreases from one report to
    // the next.
    QVERIFY(progress.count() >= 2);
    for (int i = 1; i < progress.count(); ++i)
        QVERIFY(progress.at(i).at(1).toInt() >= progress.at(i - 1).at(1).toInt());

    // Second play: no transfer, ready before fetch returns.
    QCOMPARE(fetch.fetch(server), CachedFetch::Start::Cached);
    // The Cached answer emits ready inside fetch itself, so the count is already 2 without any
    // wait.
    QCOMPARE(ready.count(), 2);
    QCOMPARE(ready.at(1).at(1).toString(), local);

    // Same file name, different directory: Started rather than Cached shows entries are keyed by
    // the full server path, and the two land in distinct local files without overwriting the
    // first.
    QCOMPARE(fetch.fetch(other), CachedFetch::Start::Started);
    QVERIFY(ready.wait(kWait));
    QVERIFY(ready.last().at(1).toString() != local);
    QCOMPARE(readFile(ready.last().at(1).toString()), QByteArray("other"));
    QCOMPARE(readFile(local), content);
}

void TestMediaPlay::fetchOfMissingFileFails()
{
    // The path lies under the simulator's root, but no file was written there.
    const QString server = m_service->root() + QStringLiteral("/media/talk_record_file/gone.wav");
    CachedFetch fetch(*m_mgr, *m_cache);
    QSignalSpy ready(&fetch, &CachedFetch::ready);
    QSignalSpy failed(&fetch, &CachedFetch::failed);
    QCOMPARE(fetch.fetch(server), CachedFetch::Start::Started);
    QVERIFY(failed.wait(kWait));
    QCOMPARE(failed.at(0).at(0).toString(), server);
    QVERIFY(ready.isEmpty());
    // After a failure the cache holds no entry for the path and its folder holds no file, partial
    // or otherwise.
    QVERIFY(!m_cache->has(server));
    QCOMPARE(QDir(m_cache->dir()).entryList(QDir::Files), QStringList());
    // A failed fetch may be tried again.
    QCOMPARE(fetch.fetch(server), CachedFetch::Start::Started);
    QVERIFY(failed.wait(kWait));
}

void TestMediaPlay::refusedNameIsNotFetched()
{
    CachedFetch fetch(*m_mgr, *m_cache);
    QSignalSpy ready(&fetch, &CachedFetch::ready);
    // Names with a parent-directory part or a colon are turned down at once, before any transfer,
    // and emit no ready.
    QCOMPARE(fetch.fetch(QStringLiteral("/media/..")), CachedFetch::Start::Refused);
    QCOMPARE(fetch.fetch(QStringLiteral("/media/a:b.mp3")), CachedFetch::Start::Refused);
    QVERIFY(ready.isEmpty());
}

// Destroying a PlayCache removes its own folder together with everything in it.
void TestMediaPlay::cacheIsRemovedWithTheSession()
{
    QString dir;
    {
        PlayCache cache(m_work->path());
        dir = cache.dir();
        // has() reports the file written at pathFor's path with no call to the cache in between,
        // so it follows what is on disk.
        QVERIFY(writeFile(cache.pathFor(QStringLiteral("/m/a.mp3")), QByteArray("x")));
        QVERIFY(cache.has(QStringLiteral("/m/a.mp3")));
    }
    QVERIFY(!QDir(dir).exists());
}

void TestMediaPlay::cacheOfAKilledSessionIsRemoved()
{
    // A process that has ended: its pid names no running session.
    QProcess gone;
    gone.start(QStringLiteral("true"), QStringList());
    QVERIFY(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    QVERIFY(gone.waitForFinished());
    QDir work(m_work->path());
    // Session folders are named talkback-play-<pid>-<suffix>; this one carries the ended process's
    // pid, the next one the test's own.
    const QString stale = QStringLiteral("talkback-play-%1-abc123").arg(deadPid);
    const QString running = QStringLiteral("talkback-play-%1-def456").arg(QCoreApplication::applicationPid());
    QVERIFY(writeFile(work.filePath(stale + QStringLiteral("/x-call.wav")), QByteArray("recording")));
    QVERIFY(writeFile(work.filePath(running + QStringLiteral("/y-bell.mp3")), QByteArray("bell")));
    QVERIFY(writeFile(work.filePath(QStringLiteral("talkback-playlist/keep.txt")), QByteArray("other")));

    // Constructing a cache sweeps the work folder: the dead pid's folder goes, while the live
    // pid's folder and a folder outside the naming pattern stay.
    PlayCache next(m_work->path());
    QVERIFY(next.isValid());
    QVERIFY(!work.exists(stale));
    QVERIFY(work.exists(running + QStringLiteral("/y-bell.mp3")));
    QVERIFY(work.exists(QStringLiteral("talkback-playlist/keep.txt")));
    // The new cache's own folder carries this process's pid.
    QVERIFY(QFileInfo(next.dir())
                .fileName()
                .startsWith(QStringLiteral("talkback-play-%1-").arg(QCoreApplication::applicationPid())));
}

void TestMediaPlay::envelopeOfHeaderPieces()
{
    // The decoder's header and samples arrive in pieces of any size: every
    // split gives the same envelope.
    const QByteArray wav = tonewav::make(8000, 2, 100, 0.25, 100);
    // Following the argument order of the tone test below, this is 100 ms of tone at 0.25 and 100
    // ms of silence at 8 kHz stereo: 200 ms in 10 ms slices gives 20 peaks.
    WaveEnvelope whole(10);
    // A whole file in one feed gets past the header straight into the samples.
    QCOMPARE(whole.feed(wav), WaveEnvelope::State::Samples);
    whole.finish();
    QCOMPARE(whole.peaks().size(), 20);
    QCOMPARE(whole.durationMs(), qint64(200));
    // Sizes run from single bytes to 44 and 45, where a canonical PCM WAV header would end, so a
    // split can fall inside, at or just past the header.
    for (int piece : {1, 3, 7, 44, 45}) {
        WaveEnvelope split(10);
        for (int at = 0; at < wav.size(); at += piece)
            split.feed(wav.mid(at, piece));
        split.finish();
        // Exact equality: the split feeds must give the same float values, not merely close ones.
        QCOMPARE(split.peaks(), whole.peaks());
        QCOMPARE(split.channels(), 2);
    }
    WaveEnvelope text(10);
    // Text that is not a WAV header is reported Bad on its very first feed.
    QCOMPARE(text.feed(QByteArray("这不是音频文件，只是一段文字。")), WaveEnvelope::State::Bad);
}

void TestMediaPlay::waveformOfTone_data()
{
    // toleranceMs 0 demands an exact duration and slice count; a larger value allows for encoder
    // padding. At 22050 Hz a 10 ms slice is 220.5 frames, the case that exposes drift.
    QTest::addColumn<bool>("mp3");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("toleranceMs");
    QTest::newRow("wav mono 44.1k") << false << 44100 << 1 << 0;
    QTest::newRow("wav stereo 16k") << false << 16000 << 2 << 0;
    // 10 ms is no whole number of frames here: the slices must not drift.
    QTest::newRow("wav mono 22.05k") << false << 22050 << 1 << 0;
    // The MP3 frames add the decoder's padding at the ends.
    QTest::newRow("mp3 mono 44.1k") << true << 44100 << 1 << 80;
}

void TestMediaPlay::waveformOfTone()
{
    QFETCH(bool, mp3);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, toleranceMs);
    // 1.5 s of tone at half scale, then 1 s of silence.
    const QString wav = m_work->filePath(QStringLiteral("tone.wav"));
    // 1500 ms of tone plus 1000 ms of silence: 2500 ms, or 250 slices of 10 ms.
    QVERIFY(writeFile(wav, tonewav::make(rate, channels, 1500, 0.5, 1000)));
    QString file = wav;
    if (mp3) {
        file = m_work->filePath(QStringLiteral("tone.mp3"));
        QProcess lame;
        // The WAV is encoded with the same program and arguments the transcoder uses, plus
        // --quiet; the run gets 30 s and must exit with 0.
        lame.start(OvTranscodeProcess::encoderProgram(),
                   OvTranscodeProcess::encoderArguments(wav, file) << QStringLiteral("--quiet"));
        QVERIFY(lame.waitForFinished(30000));
        QCOMPARE(lame.exitCode(), 0);
    }

    WaveformDecoder decoder;
    QVector<float> peaks;
    int batches = 0;
    // Batches are gathered by a lambda over locals; the decoder lives in this function, so its
    // connection ends before they go out of scope.
    connect(&decoder, &WaveformDecoder::peaksAdded, this, [&](const QVector<float> &p) {
        peaks += p;
        ++batches;
    });
    QSignalSpy done(&decoder, &WaveformDecoder::finished);
    // 10 is the slice width in ms, matching the division by 10 and the meanPeak calls below.
    decoder.start(file, 10);
    QVERIFY(done.wait(kWait));
    // finished carries the duration in ms first and the success flag second.
    QCOMPARE(done.at(0).at(1).toBool(), true);
    const qint64 duration = done.at(0).at(0).toLongLong();
    QVERIFY2(qAbs(duration - 2500) <= toleranceMs, qPrintable(QString::number(duration)));
    QVERIFY(batches >= 1);
    // The exact WAV cases must give 250 slices; the MP3 case need only come within one slice of
    // its reported duration divided by 10.
    if (toleranceMs == 0)
        QCOMPARE(peaks.size(), 250);
    else
        QVERIFY2(qAbs(peaks.size() - duration / 10) <= 1, qPrintable(QString::number(peaks.size())));
    // The tone's part is at half scale, the silence at none, and the step
    // between them where the tone ends.
    const double tone = meanPeak(peaks, 10, 100 + toleranceMs, 1400);
    const double silence = meanPeak(peaks, 10, 1600 + toleranceMs, 2400);
    QVERIFY2(qAbs(tone - 0.5) < 0.05, qPrintable(QString::number(tone)));
    QVERIFY2(silence < 0.02, qPrintable(QString::number(silence)));
}

void TestMediaPlay::waveformOfBrokenFile()
{
    const QString file = m_work->filePath(QStringLiteral("broken.mp3"));
    // 200 copies of a line of text give the decoder plenty of non-audio data rather than a
    // near-empty file.
    QVERIFY(writeFile(file, QByteArray("这不是音频文件，只是一段文字。\n").repeated(200)));
    WaveformDecoder decoder;
    QSignalSpy done(&decoder, &WaveformDecoder::finished);
    // Started without a slice width, so the decoder's default applies.
    decoder.start(file);
    QVERIFY(done.wait(kWait));
    // A file that cannot be decoded still ends with finished, carrying a false success flag rather
    // than running into the timeout.
    QCOMPARE(done.at(0).at(1).toBool(), false);
}

QTEST_GUILESS_MAIN(TestMediaPlay)
#include "tst_media_play.moc"
