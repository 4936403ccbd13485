// The player panel against the simulator's file service, on a PC without
// an audio output (as CI is): the file is fetched into the play cache, its
// waveform drawn from the decoded samples, seeking moves the position, the
// keys of a list drive it, and a missing or broken file says so.
#include "MediaServiceThread.h"
#include "ToneWav.h"

#include "framework/MediaPlayerPanel.h"
#include "framework/WaveformView.h"
#include "media/OvFtpClientMgr.h"
#include "media/PlayCache.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Limit in milliseconds for each fetch, load or failure to arrive.
constexpr int kWait = 20000;

// Parent folders are created first, so nested paths such as 铃声/tone.wav can be served. The result
// is true only when every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// How many pixels of column x differ from the background colour at the
// top-right corner (the play position's line is at the left): the drawn
// bar's height.
int barHeight(const QImage &img, int x)
{
    const QRgb background = img.pixel(img.width() - 1, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        n += img.pixel(x, y) != background;
    return n;
}

}  // namespace

// init() and cleanup() give each test function a fresh file service, client thread, manager and
// cache, so no test finds another test's files in the cache.
class TestMediaPlayerPanel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void waveformDrawsWithoutOutput();
    void secondPlayComesFromTheCache();
    void seeking_data();
    void seeking();
    void failures_data();
    void failures();
    void listKeys();

private:
    QString serve(const QString &below, const QByteArray &bytes);
    std::unique_ptr<MediaPlayerPanel> newPanel();

    QTranslator m_zh;
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<MediaServiceThread> m_service;
    std::unique_ptr<TcpSocketClientThread> m_thread;
    std::unique_ptr<OvFtpClientMgr> m_mgr;
    std::unique_ptr<PlayCache> m_cache;
};

// With the Chinese catalogue installed, the panel's status and error texts compared below are the
// translated ones.
void TestMediaPlayerPanel::initTestCase()
{
    QVERIFY(m_zh.load(QStringLiteral(TALKBACK_ZH_QM)));
    QApplication::installTranslator(&m_zh);
    // As on CI: no sound card. The panel must still show the file.
    MediaPlayerPanel::setOutputCheck([] { return false; });
}

// The order matters: the service must be listening before the client is pointed at its port, and
// the manager and the cache are built on the client and on a new temporary folder.
void TestMediaPlayerPanel::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    m_service = std::make_unique<MediaServiceThread>();
    QVERIFY2(m_service->listening(), qPrintable(m_service->error()));
    m_thread = std::make_unique<TcpSocketClientThread>();
    m_thread->client()->setServer(QStringLiteral("127.0.0.1"), m_service->port());
    m_mgr = std::make_unique<OvFtpClientMgr>(m_thread->client());
    m_cache = std::make_unique<PlayCache>(m_work->path());
}

// Objects are released in reverse order of creation, so the cache and the manager go before the
// client thread and the service they use. m_work is replaced by the next init().
void TestMediaPlayerPanel::cleanup()
{
    m_cache.reset();
    m_mgr.reset();
    m_thread.reset();
    m_service.reset();
}

// Returns the absolute path under the service's root, which is the form playServerFile() takes, or
// an empty string if the write failed.
QString TestMediaPlayerPanel::serve(const QString &below, const QByteArray &bytes)
{
    const QString path = m_service->root() + QLatin1Char('/') + below;
    return writeFile(path, bytes) ? path : QString();
}

std::unique_ptr<MediaPlayerPanel> TestMediaPlayerPanel::newPanel()
{
    auto panel = std::make_unique<MediaPlayerPanel>(*m_mgr, *m_cache);
    panel->resize(600, 110);
    panel->show();
    return panel;
}

// 22050 Hz mono with 1500 ms of tone and 1000 ms of silence gives a duration of 2500 ms. The time
// text shows whole seconds, 00:02, and the 250 peaks come to one per 10 ms.
void TestMediaPlayerPanel::waveformDrawsWithoutOutput()
{
    // 1.5 s at half scale, then 1 s of silence.
    const QString file = serve(QStringLiteral("铃声/tone.wav"), tonewav::make(22050, 1, 1500, 0.5, 1000));
    QVERIFY(!file.isEmpty());
    auto panel = newPanel();
    QVERIFY(!panel->hasOutput());
    QCOMPARE(panel->statusText(), QStringLiteral("没有可用的音频输出"));
    QSignalSpy loaded(panel.get(), &MediaPlayerPanel::loaded);
    panel->playServerFile(file);
    QVERIFY(loaded.wait(kWait));
    QTRY_COMPARE_WITH_TIMEOUT(panel->durationMs(), qint64(2500), kWait);
    QCOMPARE(panel->statusText(), QStringLiteral("没有可用的音频输出"));
    QCOMPARE(panel->timeText(), QStringLiteral("00:00 / 00:02"));
    QVERIFY(!panel->isPlaying());

    WaveformView *wave = panel->waveform();
    QCOMPARE(wave->peakCount(), 250);
    wave->resize(500, 61);
    QImage img(wave->size(), QImage::Format_RGB32);
    wave->render(&img);
    // 500 px over 2.5 s: the tone fills x < 300 at half the half-height
    // above and below the middle line, the silence only the line itself.
    const int half = 61 / 2 - 2;
    // half = 61 / 2 - 2 = 28, so a tone at 0.5 should draw qRound(14) pixels above and below the
    // middle line plus the line itself: 29, within 2. Columns 20, 150 and 280 lie inside the tone
    // (x < 300); columns 320, 400 and 490 lie in the silence, which may draw only the line.
    for (int x : {20, 150, 280}) {
        const int h = barHeight(img, x);
        QVERIFY2(qAbs(h - (2 * qRound(0.5 * half) + 1)) <= 2,
                 qPrintable(QStringLiteral("x %1: %2").arg(x).arg(h)));
    }
    for (int x : {320, 400, 490})
        QVERIFY2(barHeight(img, x) <= 1,
                 qPrintable(QStringLiteral("x %1: %2").arg(x).arg(barHeight(img, x))));
}

// The first load fills the cache. After the server's copy is deleted, a new panel must still
// resolve the same path to the same local file.
void TestMediaPlayerPanel::secondPlayComesFromTheCache()
{
    const QString file =
        serve(QStringLiteral("media/talk_record_file/call.wav"), tonewav::make(8000, 1, 300, 0.3, 0));
    auto panel = newPanel();
    QSignalSpy loaded(panel.get(), &MediaPlayerPanel::loaded);
    panel->playServerFile(file);
    QVERIFY(loaded.wait(kWait));
    const QString local = loaded.at(0).at(0).toString();
    QVERIFY(local.startsWith(m_cache->dir()));

    // The server's copy is gone: a second panel (another page) still plays
    // it, from the cache, without waiting.
    QVERIFY(QFile::remove(file));
    auto other = newPanel();
    QSignalSpy again(other.get(), &MediaPlayerPanel::loaded);
    other->playServerFile(file);
    // The count is checked without waiting, so the cache hit must emit loaded during
    // playServerFile() itself.
    QCOMPARE(again.count(), 1);
    QCOMPARE(again.at(0).at(0).toString(), local);
}

void TestMediaPlayerPanel::seeking_data()
{
    QTest::addColumn<bool>("byClick");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("time");
    // The target column is used only for the expected position. 9000 ms is clamped to the 4000 ms
    // length, and a click at three quarters of the width means 3000 ms.
    QTest::newRow("to 1.2 s") << false << 1200 << "00:01 / 00:04";
    QTest::newRow("beyond the end") << false << 9000 << "00:04 / 00:04";
    QTest::newRow("click at three quarters") << true << 3000 << "00:03 / 00:04";
}

void TestMediaPlayerPanel::seeking()
{
    QFETCH(bool, byClick);
    QFETCH(int, target);
    QFETCH(QString, time);
    const QString file = serve(QStringLiteral("seek.wav"), tonewav::make(8000, 1, 4000, 0.4, 0));
    auto panel = newPanel();
    QSignalSpy loaded(panel.get(), &MediaPlayerPanel::loaded);
    panel->playServerFile(file);
    QVERIFY(loaded.wait(kWait));
    QTRY_COMPARE_WITH_TIMEOUT(panel->durationMs(), qint64(4000), kWait);
    if (byClick) {
        WaveformView *wave = panel->waveform();
        QTest::mouseClick(wave, Qt::LeftButton, Qt::NoModifier,
                          QPoint(wave->width() * 3 / 4, wave->height() / 2));
    } else {
        panel->seek(target);
    }
    const qint64 expected = qMin(target, 4000);
    // The tolerance is one waveform pixel's worth of time (4000 ms divided by the width) plus 1
    // ms, because a click resolves only to a pixel.
    QVERIFY2(qAbs(panel->positionMs() - expected) <= 4000 / panel->waveform()->width() + 1,
             qPrintable(QString::number(panel->positionMs())));
    // The waveform, the slider and the panel must all report the same position after a seek.
    QCOMPARE(panel->waveform()->positionMs(), panel->positionMs());
    QCOMPARE(qint64(panel->positionSlider()->value()), panel->positionMs());
    QCOMPARE(panel->timeText(), time);
}

void TestMediaPlayerPanel::failures_data()
{
    QTest::addColumn<bool>("onServer");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << false << "文件 gone.wav 下载失败：服务器上没有该文件或连接已中断。";
    QTest::newRow("broken") << true << "文件无法播放！";
}

void TestMediaPlayerPanel::failures()
{
    QFETCH(bool, onServer);
    QFETCH(QString, message);
    // "missing" names a path under the root that is never written. "broken" serves 300 lines of
    // text under an .mp3 name, which downloads but cannot be decoded.
    QString file = m_service->root() + QStringLiteral("/media/talk_record_file/gone.wav");
    if (onServer)
        file = serve(QStringLiteral("broken.mp3"), QByteArray("这不是音频文件。\n").repeated(300));
    auto panel = newPanel();
    QSignalSpy failed(panel.get(), &MediaPlayerPanel::failed);
    panel->playServerFile(file);
    QVERIFY(failed.wait(kWait));
    QCOMPARE(failed.at(0).at(0).toString(), message);
    QCOMPARE(panel->statusText(), message);
    // A file that cannot play leaves the slider disabled.
    QVERIFY(!panel->positionSlider()->isEnabled());
    // Seeking a file that cannot play does nothing.
    panel->seek(500);
    QCOMPARE(panel->positionMs(), qint64(0));
}

void TestMediaPlayerPanel::listKeys()
{
    const QString first = serve(QStringLiteral("a.wav"), tonewav::make(8000, 1, 2000, 0.4, 0));
    const QString second = serve(QStringLiteral("b.wav"), tonewav::make(8000, 1, 1000, 0.4, 0));
    QListWidget list;
    // The middle row has empty text, and the getter passed to attachTo() returns it as an empty
    // path.
    list.addItems({first, QString(), second});
    list.show();
    auto panel = newPanel();
    panel->attachTo(&list, [&list] { return list.currentItem() ? list.currentItem()->text() : QString(); });
    QSignalSpy loaded(panel.get(), &MediaPlayerPanel::loaded);

    list.setCurrentRow(0);
    QTest::keyClick(&list, Qt::Key_Space);
    QVERIFY(loaded.wait(kWait));
    QCOMPARE(panel->serverPath(), first);

    // A row without a file leaves Space to the list.
    list.setCurrentRow(1);
    QTest::keyClick(&list, Qt::Key_Space);
    // With an empty path, Space starts nothing, so the panel still holds the first file.
    QCOMPARE(panel->serverPath(), first);

    list.setCurrentRow(2);
    QTest::keyClick(&list, Qt::Key_Return);
    QVERIFY(loaded.wait(kWait));
    QCOMPARE(panel->serverPath(), second);

    QTRY_COMPARE_WITH_TIMEOUT(panel->durationMs(), qint64(1000), kWait);
    panel->seek(600);
    QCOMPARE(panel->positionMs(), qint64(600));
    // Escape brings the position back to 0, as the time text then confirms.
    QTest::keyClick(&list, Qt::Key_Escape);
    QCOMPARE(panel->positionMs(), qint64(0));
    QCOMPARE(panel->timeText(), QStringLiteral("00:00 / 00:01"));
}

QTEST_MAIN(TestMediaPlayerPanel)
#include "tst_mediaplayerpanel.moc"
