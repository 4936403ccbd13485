// The console's media channel end to end against the simulator's file
// service over loopback: worker queue, every command, and the service's
// faults (no answer, split answers, stalled and cut downloads).
#include "MediaServiceThread.h"

#include "media/MediaFailure.h"
#include "media/OvCFtpClient.h"
#include "media/OvFtpClientMgr.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Upper limit in ms for every wait on a signal; the answer limits set in init are far shorter, so
// a fault ends in a signal long before this runs out.
constexpr int kWait = 10000;

// Builds size bytes from a seed so that contents differ by file and by position. Because * and %
// bind before +, byte i is seed + (i*7 % 251): seed 5 gives 5, 12, 19, and i = 36 wraps back to
// seed + 1.
QByteArray pattern(int size, char seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = static_cast<char>(seed + i * 7 % 251);
    return b;
}

// Creates missing parent directories first. Returns true only when the file opened and every byte
// was written, so size 0 yields an empty file and true.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns empty both for a missing file and for an empty one; tests that must tell these apart
// also check QFile::exists.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Tags each entry with D: or F:, so one string list compares kind, name and order together.
QStringList names(const QList<OvMediaFile_t> &list)
{
    QStringList out;
    for (const OvMediaFile_t &e : list)
        out << (e.isDir ? QStringLiteral("D:") : QStringLiteral("F:")) + e.name;
    return out;
}

}  // namespace

// Stands in for the media screen's view: receives the listing pointer.
class ListingView : public QObject
{
    Q_OBJECT
public:
    QStringList seen;
public slots:
    // Holds the client's list mutex while copying, the same lock the test takes before reading
    // taskMediaListCopy.
    void getDirListFinished(QList<OvMediaFile_t> *list)
    {
        std::lock_guard<std::mutex> lock(OvCFtpClient::listMutex());
        seen = names(*list);
    }
};

// The worker raises its signals on its own thread; spies watch this relay
// on the test's thread, so every signal arrives through the event loop that
// QSignalSpy::wait runs and none can slip in before the wait starts.
class Relay : public QObject
{
    Q_OBJECT
public:
    Relay(TcpSocketClient *worker, OvCFtpClient *client)
    {
        connect(worker, &TcpSocketClient::socketUpdateMedia, this, &Relay::socketUpdateMedia);
        connect(worker, &TcpSocketClient::updateProgressIndicator, this, &Relay::updateProgressIndicator);
        connect(worker, &TcpSocketClient::updateRecordDownloadMsgTip, this,
                &Relay::updateRecordDownloadMsgTip);
        connect(worker, &TcpSocketClient::socketGetMediaPath, this, &Relay::socketGetMediaPath);
        connect(worker, &TcpSocketClient::ftpError, this, &Relay::ftpError);
        connect(worker, &TcpSocketClient::ftpRefused, this, &Relay::ftpRefused);
        // The client's signals are forced to be queued, so they too reach the spies only from the
        // event loop, whichever thread emits them.
        connect(client, &OvCFtpClient::mediaListReady, this, &Relay::mediaListReady, Qt::QueuedConnection);
        connect(client, &OvCFtpClient::taskMediaListed, this, &Relay::taskMediaListed, Qt::QueuedConnection);
    }
signals:
    void socketUpdateMedia();
    void updateProgressIndicator(int id, qint64 size, int status);
    void updateRecordDownloadMsgTip(QString filename, int percent, int status);
    void socketGetMediaPath(QString path);
    void ftpError(int code, QString path, int status);
    void ftpRefused(int code, QString path, int status, int kind, QString detail);
    void mediaListReady(QList<OvMediaFile_t> list);
    void taskMediaListed(QString dirPath, QList<OvMediaFile_t> list);
};

class TestMediaChannel : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rootAndListing();
    void taskListingRunsBesideTransfers();
    void taskListingFailureNamesItsDirectory();
    void downloads_data();
    void downloads();
    void downloadOfMissingFileLeavesNothing();
    void uploadIsListedBehindIt();
    void uploadsDoNotInterleave();
    void uploadOfUnreadableFileIsRefused();
    void edits();
    void deleteDirChecksSubDirectories();
    void noAnswer_data();
    void noAnswer();
    void renameStaysBelowTheRoot_data();
    void renameStaysBelowTheRoot();
    void splitAnswers();
    void brokenDownloads_data();
    void brokenDownloads();
    void recordingEndpoint_data();
    void recordingEndpoint();
    void stopEndsTheRunningDownload_data();
    void stopEndsTheRunningDownload();

private:
    void fetchRoot();
    QString path(const QString &below) const { return m_root + QLatin1Char('/') + below; }

    std::unique_ptr<MediaServiceThread> m_service;
    std::unique_ptr<TcpSocketClientThread> m_thread;
    std::unique_ptr<OvFtpClientMgr> m_mgr;
    std::unique_ptr<Relay> m_relay;
    // Taken from m_thread; per the stop test the worker is deleted with its thread, so it is not
    // used after m_thread is reset.
    TcpSocketClient *m_worker = nullptr;
    QString m_root;
    // Created fresh in each init; replacing it removes the previous temporary directory along with
    // its files.
    std::unique_ptr<QTemporaryDir> m_localDir;
    QString localFile(const QString &name) const { return m_localDir->filePath(name); }
};

void TestMediaChannel::init()
{
    m_localDir = std::make_unique<QTemporaryDir>();
    m_service = std::make_unique<MediaServiceThread>();
    // Fails with the service's own error text if it could not listen.
    QVERIFY2(m_service->listening(), qPrintable(m_service->error()));
    m_thread = std::make_unique<TcpSocketClientThread>();
    m_worker = m_thread->client();
    MediaTimeouts t;
    // Short limits keep fault cases quick: an unanswered short request fails after 400 ms and a
    // long one after 600 ms, both far inside kWait, while connecting may take up to 5 s.
    t.connectShort = t.connectList = t.connectGet = 5000;
    t.answerShort = 400;
    t.answerLong = 600;
    t.uploadPieceDelay = 1;
    m_worker->setTimeouts(t);
    m_worker->setServer(QStringLiteral("127.0.0.1"), m_service->port());
    m_mgr = std::make_unique<OvFtpClientMgr>(m_worker);
    m_relay = std::make_unique<Relay>(m_worker, m_mgr->client());
    // Runs last, so every test starts with m_root already fetched and checked.
    fetchRoot();
}

void TestMediaChannel::cleanup()
{
    // The relay goes first because it is connected to the client that m_mgr holds; m_mgr goes
    // before the thread whose worker it was built on; the service goes last, once no worker
    // remains to reach it.
    m_relay.reset();
    m_mgr.reset();
    m_thread.reset();
    m_service.reset();
}

void TestMediaChannel::fetchRoot()
{
    // The spy exists before the item is enqueued, so the root cannot arrive unseen.
    QSignalSpy root(m_relay.get(), &Relay::socketGetMediaPath);
    FtpWorkItem item;
    item.kind = FtpWorkItem::GetFileRoot;
    // Enqueued directly on the worker, bypassing the manager.
    m_worker->enqueue(item);
    QVERIFY(root.wait(kWait));
    m_root = root.at(0).at(0).toString();
    // The root sent back must match both the service's directory and the value the worker caches.
    QCOMPARE(m_root, m_service->root());
    QCOMPARE(m_worker->mediaRoot(), m_root);
}

void TestMediaChannel::rootAndListing()
{
    ListingView view;
    // The view receives a pointer to the client's list and reads it under the list mutex.
    m_mgr->client()->setMediaView(&view);
    QSignalSpy ready(m_relay.get(), &Relay::mediaListReady);
    // A return of 0 means the request was queued; the listing itself arrives later as
    // mediaListReady.
    QCOMPARE(m_mgr->listMedia(m_root), 0);
    QVERIFY(ready.wait(kWait));
    const auto list = ready.at(0).at(0).value<QList<OvMediaFile_t>>();
    // The store sends entries sorted by byte order of the names, interleaved;
    // the console shows directories first, Chinese names in pinyin order.
    // (The Chinese collation puts Han names before Latin ones.)
    QCOMPARE(names(list),
             QStringList({"D:背景音乐", "D:铃声", "D:Announcements", "D:media", "F:广播通知.mp3",
                          "F:test tone.wav"}));
    // Index 5 is "test tone.wav", the last entry in the expected order above.
    const OvMediaFile_t &file = list.at(5);
    QCOMPARE(file.fullName, path(QStringLiteral("test tone.wav")));
    // path is the parent directory with a trailing slash; fullName adds the entry's name to it.
    QCOMPARE(file.path, m_root + QLatin1Char('/'));
    // The size is carried as decimal text and must equal the file's size on disk.
    QCOMPARE(file.size, QString::number(QFileInfo(file.fullName).size()));
    QVERIFY(!file.createDate.isEmpty());
    // The worker keeps its own copy of the listing, in the same order.
    QCOMPARE(names(m_worker->mediaList()), names(list));
    // The view is updated asynchronously, hence QTRY.
    QTRY_COMPARE_WITH_TIMEOUT(view.seen, names(list), kWait);
}

void TestMediaChannel::taskListingRunsBesideTransfers()
{
    // A download that stalls holds the transfer queue for as long as the
    // answer limit allows; the task dialogs' listing must not wait for it.
    MediaTimeouts t;
    // Only answerLong is set, so the other limits take MediaTimeouts' defaults rather than init's
    // values; 60 s keeps the stall from timing out while the test runs.
    t.answerLong = 60000;
    m_worker->setTimeouts(t);
    QVERIFY(writeFile(path(QStringLiteral("big.mp3")), pattern(300000, 5)));
    // The service's acknowledgement must start with "ok" before the test relies on the fault being
    // in place.
    QVERIFY(m_service->control(QStringLiteral("stall 100000")).startsWith(QLatin1String("ok")));
    QSignalSpy progress(m_relay.get(), &Relay::updateProgressIndicator);
    QCOMPARE(m_mgr->download(path(QStringLiteral("big.mp3")), localFile(QStringLiteral("big")), 4), 0);
    // Waits until at least 100,000 bytes have been reported, so the download is known to be under
    // way and stalled when the listing is sent.
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(1).toInt() >= 100000, kWait);

    QSignalSpy listed(m_relay.get(), &Relay::taskMediaListed);
    // Sent while the transfer queue is held by the stalled download; an answer within kWait proves
    // the listing did not wait behind it.
    QCOMPARE(m_mgr->listTaskMedia(path(QStringLiteral("背景音乐"))), 0);
    QVERIFY(listed.wait(kWait));
    QCOMPARE(listed.at(0).at(0).toString(), path(QStringLiteral("背景音乐")));
    QCOMPARE(names(listed.at(0).at(1).value<QList<OvMediaFile_t>>()),
             QStringList({"F:安静.wav", "F:晨曲.mp3"}));
    {
        // The client's task list is read only while this mutex is held.
        std::lock_guard<std::mutex> lock(OvCFtpClient::listMutex());
        QCOMPARE(names(*m_mgr->client()->taskMediaListCopy()), QStringList({"F:安静.wav", "F:晨曲.mp3"}));
    }
    QCOMPARE(m_worker->runningCount(), 1);  // the download still stalls
    // The task listing must not touch the media page's list, which stays empty because no page
    // listing ran.
    QVERIFY(m_worker->mediaList().isEmpty());
}

void TestMediaChannel::taskListingFailureNamesItsDirectory()
{
    // The service ignores listing requests, so the task listing fails once its answer limit runs
    // out.
    QVERIFY(m_service->control(QStringLiteral("noanswer GetFileList")).startsWith(QLatin1String("ok")));
    // Spies on the client directly, since taskMediaListFailed is not relayed.
    QSignalSpy failed(m_mgr->client(), &OvCFtpClient::taskMediaListFailed);
    QSignalSpy errors(m_relay.get(), &Relay::ftpError);
    QCOMPARE(m_mgr->listTaskMedia(path(QStringLiteral("铃声"))), 0);
    QVERIFY(failed.wait(kWait));
    // The failure carries the full directory path that the dialog asked for.
    QCOMPARE(failed.at(0).at(0).toString(), path(QStringLiteral("铃声")));
    // The media page's error box listens to the transfer worker: a task
    // dialog's failure is the dialog's to show, not the page's.
    QVERIFY(errors.isEmpty());
}

void TestMediaChannel::downloads_data()
{
    QTest::addColumn<QString>("below");
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("olderCopy");  // already on this PC; empty: none
    QTest::newRow("media file, several pieces") << "Announcements/big.mp3" << 300000 << QByteArray();
    QTest::newRow("empty file") << "Announcements/empty.mp3" << 0 << QByteArray();
    QTest::newRow("recording") << "media/talk_record_file/r1.wav" << 5000 << QByteArray();
    // The older copy is larger than the download, so comparing the whole file afterward also
    // proves it was replaced and not overwritten in place.
    QTest::newRow("replaces an older copy") << "Announcements/big.mp3" << 300000 << pattern(400000, 11);
    // An empty download must still replace existing content, leaving a file of zero length.
    QTest::newRow("empty file replaces an older copy")
        << "Announcements/empty.mp3" << 0 << QByteArray("older");
}

void TestMediaChannel::downloads()
{
    QFETCH(QString, below);
    QFETCH(int, size);
    QFETCH(QByteArray, olderCopy);
    const QByteArray content = pattern(size, 3);
    QVERIFY(writeFile(path(below), content));
    const QString local = localFile(QStringLiteral("got"));
    if (!olderCopy.isEmpty())
        QVERIFY(writeFile(local, olderCopy));
    // Paths under media/ count as recordings, which report through the tip signal as well as
    // through progress.
    const bool recording = below.startsWith(QLatin1String("media/"));
    QSignalSpy progress(m_relay.get(), &Relay::updateProgressIndicator);
    QSignalSpy tip(m_relay.get(), &Relay::updateRecordDownloadMsgTip);
    QCOMPARE(m_mgr->download(path(below), local, 42), 0);
    if (recording) {
        // Waits for the tip's final status of 1; the last tip must name the file without its
        // directory, at 100 percent.
        QTRY_VERIFY_WITH_TIMEOUT(!tip.isEmpty() && tip.last().at(2).toInt() == 1, kWait);
        QCOMPARE(tip.last(), QVariantList({QStringLiteral("r1.wav"), 100, 1}));
    }
    // A recording is a row of the transfer table too.
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(1).toInt() == size, kWait);
    // The final progress report is (id, bytes, 0) with bytes equal to the whole size, for example
    // (42, 300000, 0).
    QCOMPARE(progress.last(), QVariantList({42, size, 0}));
    // Reported byte counts must rise strictly; for an empty file the single report of 0 still
    // exceeds the starting value of -1.
    int previous = -1;
    for (const QVariantList &s : progress) {
        QVERIFY(s.at(1).toInt() > previous);
        previous = s.at(1).toInt();
    }
    // A download that is not a recording must raise no tip at all.
    QCOMPARE(tip.isEmpty(), !recording);
    QCOMPARE(readFile(local), content);
    // The transfer writes to a .part file, which must not remain once the download is done.
    QVERIFY(!QFile::exists(local + QStringLiteral(".part")));
}

void TestMediaChannel::downloadOfMissingFileLeavesNothing()
{
    const QString local = localFile(QStringLiteral("missing"));
    QSignalSpy progress(m_relay.get(), &Relay::updateProgressIndicator);
    // Still returns 0, because the request is only queued; the failure comes back as a signal.
    QCOMPARE(m_mgr->download(path(QStringLiteral("nope.mp3")), local, 5), 0);
    QVERIFY(progress.wait(kWait));
    // Failure is reported with 0 bytes and status -1, and no local file is created.
    QCOMPARE(progress.last(), QVariantList({5, 0, -1}));
    QVERIFY(!QFile::exists(local));
}

void TestMediaChannel::uploadIsListedBehindIt()
{
    const QByteArray content = pattern(20000, 9);
    // A name with a space and Han characters checks that such paths survive the round trip.
    const QString local = localFile(QStringLiteral("上传 文件.mp3"));
    QVERIFY(writeFile(local, content));
    QSignalSpy progress(m_relay.get(), &Relay::updateProgressIndicator);
    QSignalSpy ready(m_relay.get(), &Relay::mediaListReady);
    const QString target = path(QStringLiteral("背景音乐/上传 文件.mp3"));
    QCOMPARE(m_mgr->upload(local, target, 7), 0);
    // The listing that follows the upload arrives only once the upload has finished.
    QVERIFY(ready.wait(kWait));
    QCOMPARE(progress.last(), QVariantList({7, 20000, 0}));
    // Of the 20,000 bytes, two full pieces of 8,192 are reported; the remaining 3,616 show only in
    // the final whole-size report.
    QCOMPARE(progress.size(), 3);  // 8,192 + 8,192 + the confirmed whole
    const auto list = ready.at(0).at(0).value<QList<OvMediaFile_t>>();
    QVERIFY(names(list).contains(QStringLiteral("F:上传 文件.mp3")));
    QCOMPARE(readFile(target), content);
}

void TestMediaChannel::uploadsDoNotInterleave()
{
    QVERIFY(writeFile(localFile(QStringLiteral("a.mp3")), pattern(50000, 1)));
    QVERIFY(writeFile(localFile(QStringLiteral("b.mp3")), pattern(40000, 2)));
    QSignalSpy progress(m_relay.get(), &Relay::updateProgressIndicator);
    QCOMPARE(m_mgr->upload(localFile(QStringLiteral("a.mp3")), path(QStringLiteral("a.mp3")), 1), 0);
    QCOMPARE(m_mgr->upload(localFile(QStringLiteral("b.mp3")), path(QStringLiteral("b.mp3")), 2), 0);
    // Waits for b's completion, which is the last report expected.
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last() == QVariantList({2, 40000, 0}), kWait);
    QList<int> ids;
    for (const QVariantList &s : progress)
        ids << s.at(0).toInt();
    // Finds b's first report; it must not be the very first report, and no report of a may follow
    // it.
    const int firstTwo = ids.indexOf(2);
    QVERIFY(firstTwo > 0);
    QVERIFY(!ids.mid(firstTwo).contains(1));
    // The report just before b starts is a's completion, so a finished before b sent anything.
    QCOMPARE(progress.at(firstTwo - 1), QVariantList({1, 50000, 0}));
    QCOMPARE(readFile(path(QStringLiteral("a.mp3"))), pattern(50000, 1));
}

void TestMediaChannel::uploadOfUnreadableFileIsRefused()
{
    QSignalSpy progress(m_relay.get(), &Relay::updateProgressIndicator);
    // gone.mp3 was never written to the local directory, so the upload has nothing to read.
    QCOMPARE(m_mgr->upload(localFile(QStringLiteral("gone.mp3")), path(QStringLiteral("gone.mp3")), 3), 0);
    QVERIFY(progress.wait(kWait));
    // Refused as (3, 0, -1), and nothing appears on the service side.
    QCOMPARE(progress.last(), QVariantList({3, 0, -1}));
    QVERIFY(!QFile::exists(path(QStringLiteral("gone.mp3"))));
}

void TestMediaChannel::edits()
{
    QSignalSpy update(m_relay.get(), &Relay::socketUpdateMedia);
    QSignalSpy errors(m_relay.get(), &Relay::ftpError);
    // Making a directory is confirmed by socketUpdateMedia rather than by a listing.
    QCOMPARE(m_mgr->makeDir(path(QStringLiteral("背景音乐/新目录"))), 0);
    QVERIFY(update.wait(kWait));
    QVERIFY(QFileInfo(path(QStringLiteral("背景音乐/新目录"))).isDir());

    QSignalSpy ready(m_relay.get(), &Relay::mediaListReady);
    // Four edits are queued back to back; rename is passed true for the directories and false for
    // the file.
    QCOMPARE(m_mgr->rename(path(QStringLiteral("背景音乐/晨曲.mp3")),
                           path(QStringLiteral("背景音乐/早晨.mp3")), false),
             0);
    QCOMPARE(m_mgr->rename(path(QStringLiteral("背景音乐/新目录")), path(QStringLiteral("背景音乐/改名目录")),
                           true),
             0);
    QCOMPARE(m_mgr->rename(path(QStringLiteral("Announcements")), path(QStringLiteral("Notices")), true), 0);
    QCOMPARE(m_mgr->deleteFile(path(QStringLiteral("test tone.wav"))), 0);
    QCOMPARE(m_mgr->listMedia(m_root), 0);  // runs after all of the above
    QVERIFY(ready.wait(kWait));
    QVERIFY(errors.isEmpty());
    QVERIFY(QFile::exists(path(QStringLiteral("背景音乐/早晨.mp3"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("背景音乐/晨曲.mp3"))));
    QVERIFY(QFileInfo(path(QStringLiteral("背景音乐/改名目录"))).isDir());
    // The renamed directory keeps its contents.
    QVERIFY(QFileInfo(path(QStringLiteral("Notices/welcome.mp3"))).isFile());
    // test tone.wav and Announcements are gone from the root listing, and Notices is sorted among
    // the directories.
    QCOMPARE(names(ready.last().at(0).value<QList<OvMediaFile_t>>()),
             QStringList({"D:背景音乐", "D:铃声", "D:media", "D:Notices", "F:广播通知.mp3"}));
}

void TestMediaChannel::deleteDirChecksSubDirectories()
{
    QSignalSpy errors(m_relay.get(), &Relay::ftpError);
    // media holds the subdirectory talk_record_file, so the delete is refused with an error naming
    // only "media", and nothing is removed.
    QCOMPARE(m_mgr->deleteDir(path(QStringLiteral("media"))), 0);
    QVERIFY(errors.wait(kWait));
    QCOMPARE(errors.last(), QVariantList({3, QStringLiteral("media"), 1}));
    QVERIFY(QFileInfo(path(QStringLiteral("media/talk_record_file"))).isDir());

    // Only files inside: the directory goes, files and all.
    QSignalSpy ready(m_relay.get(), &Relay::mediaListReady);
    // 背景音乐 holds only files; the listing queued behind the delete shows that it has run, and no
    // second error was raised.
    QCOMPARE(m_mgr->deleteDir(path(QStringLiteral("背景音乐"))), 0);
    QCOMPARE(m_mgr->listMedia(m_root), 0);
    QVERIFY(ready.wait(kWait));
    QCOMPARE(errors.size(), 1);
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("背景音乐"))));
}

void TestMediaChannel::noAnswer_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("op");
    QTest::addColumn<QVariantList>("error");
    // Sent and unanswered (ftpError: the outcome is not known), or never
    // sent (ftpRefused, NotSent: certainly not done).
    QTest::addColumn<bool>("sent");
    // The order must match the case labels 0 to 5 in noAnswer; RenameFile falls to the default
    // branch.
    enum { List, DelFile, DelDir, MakeDir, RenameDir, RenameFile };
    QTest::newRow("listing") << "noanswer GetFileList" << int(List)
                             << QVariantList({1, QStringLiteral("背景音乐"), -1}) << true;
    QTest::newRow("listing cut") << "close 0" << int(List)
                                 << QVariantList({1, QStringLiteral("背景音乐"), -1}) << true;
    QTest::newRow("delete file") << "noanswer DelFile" << int(DelFile)
                                 << QVariantList({2, QStringLiteral("test tone.wav"), -1}) << true;
    QTest::newRow("delete dir") << "noanswer DeleteDIR" << int(DelDir)
                                << QVariantList({3, QStringLiteral("铃声"), -1}) << true;
    // A directory delete first lists the directory to check for subdirectories; when that check
    // gets no answer, the delete itself is never sent.
    QTest::newRow("delete dir check")
        << "noanswer GetFileList" << int(DelDir) << QVariantList({3, QStringLiteral("铃声"), -1}) << false;
    // The same holds under the service's nolist fault: the check fails and no delete is sent.
    QTest::newRow("delete dir check without a list")
        << "nolist on" << int(DelDir) << QVariantList({3, QStringLiteral("铃声"), -1}) << false;
    QTest::newRow("make dir") << "noanswer CreatDIR" << int(MakeDir)
                              << QVariantList({6, QStringLiteral("新"), -1}) << true;
    // For renames the third value follows the bool passed to rename: 1 for the directory and 0 for
    // the file.
    QTest::newRow("rename dir") << "noanswer RenameDIR" << int(RenameDir)
                                << QVariantList({7, QStringLiteral("铃声"), 1}) << true;
    QTest::newRow("rename file") << "noanswer RenameFile" << int(RenameFile)
                                 << QVariantList({7, QStringLiteral("test tone.wav"), 0}) << true;
}

void TestMediaChannel::noAnswer()
{
    QFETCH(QString, fault);
    QFETCH(int, op);
    QFETCH(QVariantList, error);
    QFETCH(bool, sent);
    QVERIFY(m_service->control(fault).startsWith(QLatin1String("ok")));
    QSignalSpy unanswered(m_relay.get(), &Relay::ftpError);
    QSignalSpy refused(m_relay.get(), &Relay::ftpRefused);
    // Picks the spy that must fire; the combined count below shows that the other one stayed
    // silent.
    QSignalSpy &errors = sent ? unanswered : refused;
    QSignalSpy ready(m_relay.get(), &Relay::mediaListReady);
    int rc = -1;
    switch (op) {
    case 0:
        rc = m_mgr->listMedia(path(QStringLiteral("背景音乐")));
        break;
    case 1:
        rc = m_mgr->deleteFile(path(QStringLiteral("test tone.wav")));
        break;
    case 2:
        rc = m_mgr->deleteDir(path(QStringLiteral("铃声")));
        break;
    case 3:
        rc = m_mgr->makeDir(path(QStringLiteral("新")));
        break;
    case 4:
        rc = m_mgr->rename(path(QStringLiteral("铃声")), path(QStringLiteral("x")), true);
        break;
    default:
        rc = m_mgr->rename(path(QStringLiteral("test tone.wav")), path(QStringLiteral("y.wav")), false);
    }
    QCOMPARE(rc, 0);
    QVERIFY(errors.wait(kWait));
    QCOMPARE(errors.size(), 1);
    // ftpRefused carries two more arguments, the NotSent kind and an empty detail, so both are
    // appended to the expected list.
    if (!sent)
        error << int(mediafailure::NotSent) << QString();
    QCOMPARE(errors.at(0), error);
    QCOMPARE(unanswered.size() + refused.size(), 1);
    // A failed request must neither deliver a listing nor fill the worker's list.
    QVERIFY(ready.isEmpty());
    QVERIFY(m_worker->mediaList().isEmpty());
}

void TestMediaChannel::renameStaysBelowTheRoot_data()
{
    QTest::addColumn<QString>("target");  // relative to the root, or absolute
    QTest::newRow("outside the root") << "/tmp/elsewhere/x";
    QTest::newRow("the root itself") << "";
    QTest::newRow("above the root") << "../x";
    QTest::newRow("into another directory") << "背景音乐/x";
}

void TestMediaChannel::renameStaysBelowTheRoot()
{
    QFETCH(QString, target);
    // Absolute targets are used as given, an empty target means the root itself, and anything else
    // is placed below the root, so "../x" resolves to a path above it.
    const QString to =
        target.startsWith(QLatin1Char('/')) ? target : (target.isEmpty() ? m_root : path(target));
    // A snapshot of the requests the service has seen, compared afterward to show that the rename
    // never reached it.
    const QString requests = m_service->control(QStringLiteral("requests"));
    QSignalSpy errors(m_relay.get(), &Relay::ftpError);
    QCOMPARE(m_mgr->rename(path(QStringLiteral("铃声")), to, true), 0);
    QVERIFY(errors.wait(kWait));
    // The error names the source directory, with third value 1 as for other directory renames.
    QCOMPARE(errors.at(0), QVariantList({7, QStringLiteral("铃声"), 1}));
    // Refused before anything went to the server.
    QCOMPARE(m_service->control(QStringLiteral("requests")), requests);
    QVERIFY(QFileInfo(path(QStringLiteral("铃声"))).isDir());
}

void TestMediaChannel::splitAnswers()
{
    // From here on, every answer comes in pieces, so the client has to reassemble them.
    QVERIFY(m_service->control(QStringLiteral("split 7 15")).startsWith(QLatin1String("ok")));
    // A listing and a download are reassembled from the pieces ...
    QSignalSpy ready(m_relay.get(), &Relay::mediaListReady);
    QCOMPARE(m_mgr->listMedia(path(QStringLiteral("Announcements"))), 0);
    QVERIFY(ready.wait(kWait));
    QCOMPARE(names(ready.at(0).at(0).value<QList<OvMediaFile_t>>()),
             QStringList({"F:closing time.wav", "F:welcome.mp3"}));
    const QByteArray content = pattern(40, 5);
    QVERIFY(writeFile(path(QStringLiteral("small.mp3")), content));
    QSignalSpy progress(m_relay.get(), &Relay::updateProgressIndicator);
    QCOMPARE(m_mgr->download(path(QStringLiteral("small.mp3")), localFile(QStringLiteral("s")), 1), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(1).toInt() == 40, kWait);
    QCOMPARE(readFile(localFile(QStringLiteral("s"))), content);

    // ... a single-read answer is not: it counts as received, but means nothing.
    QSignalSpy update(m_relay.get(), &Relay::socketUpdateMedia);
    QSignalSpy errors(m_relay.get(), &Relay::ftpError);
    QSignalSpy root(m_relay.get(), &Relay::socketGetMediaPath);
    QCOMPARE(m_mgr->makeDir(path(QStringLiteral("split"))), 0);
    // Enqueued directly on the worker, between the make-dir request and the listing.
    FtpWorkItem getRoot;
    getRoot.kind = FtpWorkItem::GetFileRoot;
    m_worker->enqueue(getRoot);
    // Drops the first listing, so the wait below catches only the new one; queued last, it shows
    // that both earlier items have run.
    ready.clear();
    QCOMPARE(m_mgr->listMedia(m_root), 0);
    QVERIFY(ready.wait(kWait));
    QVERIFY(QFileInfo(path(QStringLiteral("split"))).isDir());
    // The directory was made, yet neither answer produced its signal, and neither raised an error.
    QVERIFY(update.isEmpty());
    QVERIFY(errors.isEmpty());
    QVERIFY(root.isEmpty());
}

void TestMediaChannel::brokenDownloads_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("below");
    QTest::addColumn<QVariantList>("last");
    QTest::addColumn<QByteArray>("operatorsCopy");  // already on this PC; empty: none
    QTest::newRow("stall, media") << "stall 100000"
                                  << "big.mp3" << QVariantList({9, 100000, -1}) << QByteArray();
    QTest::newRow("close early, media") << "close 100000"
                                        << "big.mp3" << QVariantList({9, 100000, -1}) << QByteArray();
    QTest::newRow("stall, recording")
        << "stall 100000"
        << "media/talk_record_file/r.wav" << QVariantList({QStringLiteral("r.wav"), 50, -1}) << QByteArray();
    // When the request gets no answer, no bytes arrive and the download fails at 0.
    QTest::newRow("no header") << "noanswer GetFile"
                               << "big.mp3" << QVariantList({9, 0, -1}) << QByteArray();
    QTest::newRow("close early, operator's copy kept")
        << "close 100000"
        << "big.mp3" << QVariantList({9, 100000, -1}) << pattern(5000, 6);
    QTest::newRow("stall, operator's recording kept")
        << "stall 100000"
        << "media/talk_record_file/r.wav" << QVariantList({QStringLiteral("r.wav"), 50, -1})
        << pattern(300, 7);
    QTest::newRow("no header, operator's copy kept")
        << "noanswer GetFile"
        << "big.mp3" << QVariantList({9, 0, -1}) << pattern(10, 8);
}

void TestMediaChannel::brokenDownloads()
{
    QFETCH(QString, fault);
    QFETCH(QString, below);
    QFETCH(QVariantList, last);
    QFETCH(QByteArray, operatorsCopy);
    QVERIFY(writeFile(path(below), pattern(200000, 4)));
    QVERIFY(m_service->control(fault).startsWith(QLatin1String("ok")));
    const QString local = localFile(QStringLiteral("partial"));
    if (!operatorsCopy.isEmpty())
        QVERIFY(writeFile(local, operatorsCopy));
    QSignalSpy progress(m_relay.get(), &Relay::updateProgressIndicator);
    QSignalSpy tip(m_relay.get(), &Relay::updateRecordDownloadMsgTip);
    QCOMPARE(m_mgr->download(path(below), local, 9), 0);
    // A text first value marks a recording, which is checked through the tip signal; media files
    // are checked through progress.
    QSignalSpy &spy = last.at(0).type() == QVariant::String ? tip : progress;
    // Waits for the final status of -1, then compares the whole last report.
    QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && spy.last().at(2).toInt() == -1, kWait);
    QCOMPARE(spy.last(), last);
    // A failed download creates no file, and an existing file is left exactly as it was.
    if (operatorsCopy.isEmpty())
        QVERIFY(!QFile::exists(local));
    else
        QCOMPARE(readFile(local), operatorsCopy);
    QVERIFY(!QFile::exists(local + QStringLiteral(".part")));
}

void TestMediaChannel::recordingEndpoint_data()
{
    QTest::addColumn<QString>("mediaHost");
    QTest::addColumn<QString>("recordHost");
    QTest::addColumn<bool>("fromRecordHost");
    QTest::newRow("separate host") << "127.0.0.1"
                                   << "localhost" << true;
    QTest::newRow("127.0.0.1 means the media host") << "localhost"
                                                    << "127.0.0.1" << false;
    QTest::newRow("same as media host") << "localhost"
                                        << "localhost" << false;
    QTest::newRow("none set") << "127.0.0.1"
                              << "" << false;
}

void TestMediaChannel::recordingEndpoint()
{
    QFETCH(QString, mediaHost);
    QFETCH(QString, recordHost);
    QFETCH(bool, fromRecordHost);
    m_worker->setServer(mediaHost, m_service->port());
    QTemporaryDir recordRoot;
    // The canonical path resolves any symlink in the temporary directory's location, so the
    // requested path is spelled in resolved form.
    const QString recording =
        QFileInfo(recordRoot.path()).canonicalFilePath() + QStringLiteral("/media/talk_record_file/call.wav");
    const QByteArray content = pattern(3000, 8);
    QVERIFY(writeFile(recording, content));
    // Declared after recordRoot, so it is destroyed first and stops before its directory is
    // removed.
    MediaServiceThread recordService(recordRoot.path());
    QVERIFY(recordService.listening());
    m_worker->setRecordServer(recordHost, recordService.port());

    const QString target = localFile(QStringLiteral("call.wav"));
    QSignalSpy tip(m_relay.get(), &Relay::updateRecordDownloadMsgTip);
    QCOMPARE(m_mgr->download(recording, target, 1), 0);
    // Waits for a final status, either 1 or -1.
    QTRY_VERIFY_WITH_TIMEOUT(!tip.isEmpty() && tip.last().at(2).toInt() != 0, kWait);
    // The media host does not hold the other host's recording.
    QCOMPARE(tip.last().at(2).toInt(), fromRecordHost ? 1 : -1);
    QCOMPARE(QFile::exists(target), fromRecordHost);
    if (fromRecordHost)
        QCOMPARE(readFile(target), content);
}

void TestMediaChannel::stopEndsTheRunningDownload_data()
{
    QTest::addColumn<QString>("fault");
    // A piece of 1,000 bytes every 100 ms: the file would take 100 s, and
    // no wait ever runs out.
    QTest::newRow("trickling") << "split 1000 100";
    // Silent after 10 %, connection kept open: only the wait's end would
    // free the worker.
    QTest::newRow("stalled") << "stall 100000";
}

void TestMediaChannel::stopEndsTheRunningDownload()
{
    QFETCH(QString, fault);
    // 1,000,000 bytes: trickled at 1,000 bytes per 100 ms, the file would take 100 s.
    QVERIFY(writeFile(path(QStringLiteral("long.mp3")), pattern(1000000, 2)));
    QVERIFY(writeFile(path(QStringLiteral("next.mp3")), pattern(100, 3)));
    // Waits far beyond the test's own time limit: only the stop can end them.
    MediaTimeouts t;
    t.answerLong = 600000;
    m_worker->setTimeouts(t);
    QVERIFY(m_service->control(fault).startsWith(QLatin1String("ok")));

    const QString local = localFile(QStringLiteral("long.mp3"));
    const QString next = localFile(QStringLiteral("next.mp3"));
    QSignalSpy progress(m_relay.get(), &Relay::updateProgressIndicator);
    QCOMPARE(m_mgr->download(path(QStringLiteral("long.mp3")), local, 1), 0);
    // Two items are queued behind the download; neither may ever run.
    QCOMPARE(m_mgr->makeDir(path(QStringLiteral("behind"))), 0);
    QCOMPARE(m_mgr->download(path(QStringLiteral("next.mp3")), next, 2), 0);
    // Waits for a running report (status 0) from download 1, so the stop lands mid-transfer.
    QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(0).toInt() == 1
                                 && progress.last().at(2).toInt() == 0,
                             kWait);
    QVERIFY(QFile::exists(local + QStringLiteral(".part")));
    // Both items behind the download are still waiting in the queue.
    QCOMPARE(m_worker->pendingCount(), 2);

    // The client and its relay go first: the stopped worker is deleted.
    m_relay.reset();
    m_mgr.reset();
    // stop must return true and, by the time it returns, the running download's partial file must
    // be gone.
    QVERIFY(m_thread->stop());
    QVERIFY(!QFile::exists(local + QStringLiteral(".part")));
    QVERIFY(!QFile::exists(local));
    // Nothing queued behind the download ran.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("behind"))));
    QVERIFY(!QFile::exists(next));
}

QTEST_GUILESS_MAIN(TestMediaChannel)
#include "tst_media_channel.moc"
