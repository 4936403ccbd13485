// Playing in place from the media page against the simulator's file
// service, on a PC without an audio output as CI is: the chosen file, its
// second play from the cache, and directories that cannot be played.
#include "MediaPageFixture.h"
#include "ToneWav.h"

#include "framework/MediaPlayerPanel.h"
#include "framework/WaveformView.h"
#include "media/PlayCache.h"

#include <QAction>
#include <QApplication>
#include <QSignalSpy>
#include <QTranslator>

namespace {

// Shared time-out in milliseconds for every load and duration wait below, generous enough for the
// simulator to fetch a file.
constexpr int kWait = 20000;

}  // namespace

class TestMediaPagePlay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playThenPlayFromTheCache();
    void directoriesDoNotPlay();

private:
    // Loaded once for the whole run so the Chinese texts compared below, such as the button label
    // and status, are the ones shown; the object must outlive the application's use of it.
    QTranslator m_zh;
    std::unique_ptr<MediaPageFixture> f;
};

void TestMediaPagePlay::initTestCase()
{
    QVERIFY(m_zh.load(QStringLiteral(TALKBACK_ZH_QM)));
    QApplication::installTranslator(&m_zh);
    // Reports no audio output on every check, so a load still succeeds and the panel's status
    // reads 没有可用的音频输出, as asserted after the first play.
    MediaPlayerPanel::setOutputCheck([] { return false; });
}

void TestMediaPagePlay::init()
{
    f = std::make_unique<MediaPageFixture>();
    QVERIFY2(f->start(), qPrintable(f->service->error()));
    // The 1200 and 400 passed here reappear as the durations the player must report for each file.
    QVERIFY(writeBytes(f->store(QStringLiteral("钟声.wav")), tonewav::make(8000, 1, 1200, 0.6, 0)));
    QVERIFY(writeBytes(f->store(QStringLiteral("提示音.wav")), tonewav::make(8000, 2, 400, 0.3, 0)));
    f->form->mediaRadioClicked();
    // Waiting for the second file to be listed keeps select() in the tests from running against an
    // empty table.
    QVERIFY(f->waitShown(QString(), QStringLiteral("提示音.wav")));
}

void TestMediaPagePlay::cleanup()
{
    f.reset();
}

void TestMediaPagePlay::playThenPlayFromTheCache()
{
    MediaPlayerPanel *player = f->form->player();
    QSignalSpy loaded(player, &MediaPlayerPanel::loaded);
    auto *play = f->form->findChild<QPushButton *>(QStringLiteral("playButton"));
    QVERIFY(play);
    QCOMPARE(play->text(), QStringLiteral("播放"));

    f->select(QStringLiteral("钟声.wav"));
    const QString bell = f->view()->fullPath(QStringLiteral("钟声.wav"));
    // Not cached before the first play, so the third load of this path can only come from what
    // this play put there.
    QVERIFY(!PlayCache::session().has(bell));
    QTest::mouseClick(play, Qt::LeftButton);
    QVERIFY(loaded.wait(kWait));
    QTRY_COMPARE_WITH_TIMEOUT(player->durationMs(), qint64(1200), kWait);
    QCOMPARE(player->waveform()->peakCount(), 120);
    QCOMPARE(player->statusText(), QStringLiteral("没有可用的音频输出"));

    // The menu's entry plays another file.
    f->select(QStringLiteral("提示音.wav"));
    f->form->playMenuAction()->trigger();
    QVERIFY(loaded.wait(kWait));
    QTRY_COMPARE_WITH_TIMEOUT(player->durationMs(), qint64(400), kWait);

    // Space on the first file again: from the cache, before returning.
    f->select(QStringLiteral("钟声.wav"));
    QTest::keyClick(f->form->mediaTable(), Qt::Key_Space);
    // No wait is used before this count, so the third emission must already have happened inside
    // keyClick; a load that went back to the service would leave the count at 2.
    QCOMPARE(loaded.count(), 3);
    // The first signal argument of the cached load must equal that of the first load of the same
    // file.
    QCOMPARE(loaded.at(2).at(0).toString(), loaded.at(0).at(0).toString());
    QCOMPARE(player->serverPath(), bell);
    // Neither play raised a message, even without an audio output.
    QVERIFY(f->messages.isEmpty());
}

void TestMediaPagePlay::directoriesDoNotPlay()
{
    f->select(QStringLiteral("背景音乐"));
    MediaPlayerPanel *player = f->form->player();
    QTest::keyClick(f->form->mediaTable(), Qt::Key_Space);
    QVERIFY(player->serverPath().isEmpty());
    f->form->playClicked();
    QCOMPARE(f->messages, QStringList{QStringLiteral("请选择要播放的文件！")});
    QVERIFY(player->serverPath().isEmpty());
}

QTEST_MAIN(TestMediaPagePlay)
#include "tst_media_page_play.moc"
