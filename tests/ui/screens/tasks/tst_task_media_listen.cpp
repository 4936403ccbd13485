// Listening in the task dialogs' media lists against the simulator's file
// service, on a PC without an audio output as CI is: a file of the store
// and a file of the play list, before either is chosen for the task.
#include "MediaServiceThread.h"
#include "TaskDialogAnswers.h"
#include "ToneWav.h"

#include "framework/MediaPlayerPanel.h"
#include "media/OvFtpClientMgr.h"
#include "media/PlayCache.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"
#include "screens/tasks/OvTaskMediaListViewCtrl.h"
#include "screens/tasks/TaskSourcePages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// Upper bound in milliseconds for each wait on the file service or the player. The QTRY macros and
// QSignalSpy::wait return as soon as their condition holds, so this only limits how long a failing
// run hangs.
constexpr int kWait = 20000;

// Creates the parent directories first, so a path several levels under the service root can be
// written in one call. Returns false when the file can't be opened or fewer bytes than given were
// written, which lets QVERIFY catch a short file.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns the first row whose column-0 text equals name, or -1 when there is none. Rows without a
// column-0 item are skipped rather than dereferenced, so it can be polled while a listing is still
// filling the table.
int rowNamed(const QTableWidget *t, const QString &name)
{
    for (int r = 0; r < t->rowCount(); ++r) {
        if (t->item(r, 0) && t->item(r, 0)->text() == name)
            return r;
    }
    return -1;
}

}  // namespace

// init() builds the file service, a client thread pointed at it and an FTP manager on that client
// before each test, and cleanup() tears them down afterwards, so no test sees another's connection
// or cached files.
class TestTaskMediaListen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void listenFromTheStoreAndThePlayList();
    void nothingChosen();
    void withoutAChannelThereIsNoPlayer();

private:
    // Installed once for the whole run, so button and message texts compare against their
    // translated strings.
    QTranslator m_zh;
    std::unique_ptr<MediaServiceThread> m_service;
    // Owns the client that m_mgr is built on, so it must outlive m_mgr.
    std::unique_ptr<TcpSocketClientThread> m_thread;
    std::unique_ptr<OvFtpClientMgr> m_mgr;
};

void TestTaskMediaListen::initTestCase()
{
    QVERIFY(m_zh.load(QStringLiteral(TALKBACK_ZH_QM)));
    QApplication::installTranslator(&m_zh);
    // The panel is told that no audio output exists, as on a CI machine. The listening test still
    // expects loaded signals and durations, so loading must not depend on an output device.
    MediaPlayerPanel::setOutputCheck([] { return false; });
}

void TestTaskMediaListen::init()
{
    m_service = std::make_unique<MediaServiceThread>();
    // Stops the test here with the service's own error text when it could not listen.
    QVERIFY2(m_service->listening(), qPrintable(m_service->error()));
    m_thread = std::make_unique<TcpSocketClientThread>();
    m_thread->client()->setServer(QStringLiteral("127.0.0.1"), m_service->port());
    m_mgr = std::make_unique<OvFtpClientMgr>(m_thread->client());
}

void TestTaskMediaListen::cleanup()
{
    // Resets in reverse order of creation: the manager first, then the thread that owns the client
    // the manager was given, then the service they talk to.
    m_mgr.reset();
    m_thread.reset();
    m_service.reset();
}

void TestTaskMediaListen::listenFromTheStoreAndThePlayList()
{
    // Two files in different directories with durations the test expects to be 900 and 500 ms. The
    // different lengths let durationMs() tell which file the player holds.
    const QString bell = m_service->root() + QStringLiteral("/铃声/下课.wav");
    const QString other = m_service->root() + QStringLiteral("/其他/通知.wav");
    QVERIFY(writeFile(bell, tonewav::make(8000, 1, 900, 0.5, 0)));
    QVERIFY(writeFile(other, tonewav::make(8000, 1, 500, 0.5, 0)));
    // A manager is passed, so the pages carry a player. withoutAChannelThereIsNoPlayer covers a
    // null manager.
    TaskSourcePages pages(m_mgr.get(), {}, true);
    pages.resize(900, 500);
    pages.show();
    MediaPlayerPanel *player = pages.player();
    QVERIFY(player);
    QVERIFY(player->isVisible());
    // Counts every load for the whole test. The last listen relies on the running total reaching
    // 3.
    QSignalSpy loaded(player, &MediaPlayerPanel::loaded);
    QTableWidget *store = pages.mediaTable();
    // The root listing arrives asynchronously. The test waits for the directory row, enters it by
    // double click, then waits for the file row.
    pages.mediaView()->showRoot();
    QTRY_VERIFY_WITH_TIMEOUT(rowNamed(store, QStringLiteral("铃声")) >= 0, kWait);
    emit store->itemDoubleClicked(store->item(rowNamed(store, QStringLiteral("铃声")), 0));
    QTRY_VERIFY_WITH_TIMEOUT(rowNamed(store, QStringLiteral("下课.wav")) >= 0, kWait);

    // "试听" on the store's file: heard, not chosen.
    store->setFocus();
    store->setCurrentCell(rowNamed(store, QStringLiteral("下课.wav")), 0);
    auto *listen = pages.findChild<QPushButton *>(QStringLiteral("listenBtn"));
    QVERIFY(listen);
    QCOMPARE(listen->text(), QStringLiteral("试听"));
    QTest::mouseClick(listen, Qt::LeftButton);
    // serverPath() holds the full path under the service root, so it must equal the path the file
    // was written to.
    QVERIFY(loaded.wait(kWait));
    QCOMPARE(player->serverPath(), bell);
    QTRY_COMPARE_WITH_TIMEOUT(player->durationMs(), qint64(900), kWait);
    // Listening only plays the file and leaves the play list empty.
    QVERIFY(pages.playList().isEmpty());

    // Space on the play list's file.
    QVERIFY(pages.addPlayPath(other));
    pages.playTable()->setFocus();
    pages.playTable()->setCurrentCell(0, 0);
    // Space on the focused play table plays its current row, just as the button does for the
    // store.
    QTest::keyClick(pages.playTable(), Qt::Key_Space);
    QVERIFY(loaded.wait(kWait));
    QCOMPARE(player->serverPath(), other);
    QTRY_COMPARE_WITH_TIMEOUT(player->durationMs(), qint64(500), kWait);
    QCOMPARE(pages.playList(), QStringList{other});

    // Back to the store's file: from the cache, at once.
    store->setCurrentCell(rowNamed(store, QStringLiteral("下课.wav")), 0);
    QTest::keyClick(store, Qt::Key_Space);
    QCOMPARE(loaded.count(), 3);
    QCOMPARE(player->serverPath(), bell);

    // Another source type hides the player.
    pages.showType(3);
    QVERIFY(!player->isVisible());
    pages.showType(1);
    QVERIFY(player->isVisible());
}

void TestTaskMediaListen::nothingChosen()
{
    // Records message boxes instead of showing them, so the expected warning can be compared as
    // text.
    TaskDialogAnswers answers;
    TaskSourcePages pages(m_mgr.get(), {}, false);
    pages.mediaView()->showRoot();
    QTRY_VERIFY_WITH_TIMEOUT(pages.mediaTable()->rowCount() > 0, kWait);
    // A directory is not a file to listen to.
    pages.mediaTable()->setCurrentCell(rowNamed(pages.mediaTable(), QStringLiteral("背景音乐")), 0);
    // The slot is called directly. It must warn exactly once and must not load anything into the
    // player.
    pages.slot_listen();
    QCOMPARE(answers.messages, QStringList{QStringLiteral("请选择要试听的文件！")});
    QVERIFY(pages.player()->serverPath().isEmpty());
}

void TestTaskMediaListen::withoutAChannelThereIsNoPlayer()
{
    // A null manager gives pages with no player and no listen button at all.
    TaskSourcePages pages(nullptr, {}, true);
    QVERIFY(!pages.player());
    QVERIFY(!pages.findChild<QPushButton *>(QStringLiteral("listenBtn")));
}

QTEST_MAIN(TestTaskMediaListen)
#include "tst_task_media_listen.moc"
