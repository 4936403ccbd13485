// What the media page tells when the file service refuses, answers what
// cannot be read, answers too late, or the PC cannot write: the service's
// own text, "outcome unknown" with the table read again, and local
// failures with the file and the system's reason, never "network error".
#include "FullDisk.h"
#include "MediaPageFixture.h"
#include "SimMediaSeed.h"
#include "UnwritableFolder.h"

#include <QStandardPaths>

#include <optional>

namespace {

// Returns an empty string for an absent cell, so checks on a missing row fail by comparison
// instead of dereferencing null.
QString cellText(QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *item = t->item(row, column);
    return item ? item->text() : QString();
}

}  // namespace

class TestMediaRefusals : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refusalsShowTheServersText_data();
    void refusalsShowTheServersText();
    void takenNameIsRefusedBeforeAsking();
    void nameTakenMeanwhileIsTheServersRefusal();
    void unansweredRenameShowsWhatTheServerHolds();
    void refusedUploadSaysWhy();
    void downloadThatCannotBeWrittenNamesTheFile_data();
    void downloadThatCannotBeWrittenNamesTheFile();
    void fileLenOtherThanListedIsTold();

private:
    // Every transfer check goes through the form's table, so a fixture rebuilt in init() is picked
    // up.
    QTableWidget *transferTable() const { return f->form->transferTable(); }
    // The failed row's text, once the timer has painted it.
    QString failedRowText() const
    {
        // Empty unless exactly one row exists; inside QTRY it keeps polling until a single row
        // carries its text in column 2.
        return transferTable()->rowCount() == 1 ? cellText(transferTable(), 0, 2) : QString();
    }

    // Rebuilt in init() and destroyed in cleanup(), so no fault or file survives from one test to
    // the next.
    std::unique_ptr<MediaPageFixture> f;
};

void TestMediaRefusals::init()
{
    f = std::make_unique<MediaPageFixture>();
    QVERIFY2(f->start(), qPrintable(f->service->error()));
    // The root listing must be shown before any test selects a row in it.
    QVERIFY(f->waitShown(QString(), QStringLiteral("背景音乐")));
}

void TestMediaRefusals::cleanup()
{
    f.reset();
}

void TestMediaRefusals::refusalsShowTheServersText_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("done");  // the service did it all the same (only its answer is unreadable)
    // The fault's own text follows 服务器： verbatim; only a missing or unparsable answer uses the
    // generic unreadable suffix.
    const QString refused = QStringLiteral("\n    失败。服务器：refused by fault injection");
    const QString unreadable = QStringLiteral("\n    失败。服务器应答无法解析");
    QTest::newRow("delete file") << "refuse DelFile"
                                 << "delfile"
                                 << "删除文件：\n    广播通知.mp3" + refused << false;
    QTest::newRow("delete directory") << "refuse DeleteDIR"
                                      << "deldir"
                                      << "删除目录：\n    Announcements" + refused << false;
    QTest::newRow("new directory") << "refuse CreatDIR"
                                   << "newdir"
                                   << "创建文件夹：\n    x" + refused << false;
    QTest::newRow("rename directory") << "refuse RenameDIR"
                                      << "renamedir"
                                      << "重命名文件夹：\n    Announcements" + refused << false;
    QTest::newRow("rename file") << "refuse RenameFile"
                                 << "renamefile"
                                 << "重命名文件：\n    广播通知.mp3" + refused << false;
    // The rename is carried out but its answer is garbled, so the row expects the unreadable text
    // and done is true.
    QTest::newRow("rename answered with no JSON") << "garbled RenameFile"
                                                  << "renamefile"
                                                  << "重命名文件：\n    广播通知.mp3" + unreadable << true;
    QTest::newRow("open a directory, refused") << "refuse GetFileList"
                                               << "enter"
                                               << "获取目录媒体：\n    背景音乐" + refused << false;
    QTest::newRow("open a directory, no JSON") << "garbled GetFileList"
                                               << "enter"
                                               << "获取目录媒体：\n    背景音乐" + unreadable << false;
    QTest::newRow("open a directory, no FileList") << "nolist on"
                                                   << "enter"
                                                   << "获取目录媒体：\n    背景音乐" + unreadable << false;
}

void TestMediaRefusals::refusalsShowTheServersText()
{
    QFETCH(QString, fault);
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(bool, done);
    // Taken before the fault is set, so the final refresh can prove the table returned to exactly
    // this listing.
    const QStringList before = f->shownNames();
    // The service's control channel answers with text starting "ok" when it accepts a command.
    QVERIFY(f->service->control(fault).startsWith("ok"));
    f->messages.clear();
    // With "x" typed, renaming 广播通知.mp3 is expected to yield x.mp3, so the extension is kept and
    // only the base name is typed.
    f->typedName = QStringLiteral("x");
    if (action == QLatin1String("enter")) {
        f->select(QStringLiteral("背景音乐"));
        f->view()->mediaTableDClicked();
    } else {
        // Actions ending in "file" act on the file and all others on the directory; newdir also
        // selects Announcements but only creates x.
        f->select(action.endsWith(QLatin1String("file")) ? QStringLiteral("广播通知.mp3")
                                                         : QStringLiteral("Announcements"));
        // The prefix decides the slot: "del" deletes, "rename" renames, anything else makes a new
        // directory.
        if (action.startsWith(QLatin1String("del")))
            f->form->delMediaClicked();
        else if (action.startsWith(QLatin1String("rename")))
            f->form->renameClicked();
        else
            f->form->newDirClicked();
    }
    QTRY_VERIFY_WITH_TIMEOUT(f->messages.contains(text), 15000);
    if (done) {
        // Renamed all the same: the listing behind it shows the server's name.
        QVERIFY(QFileInfo::exists(f->store(QStringLiteral("x.mp3"))));
        QTRY_VERIFY(f->shownNames().contains(QStringLiteral("x.mp3")));
        return;
    }
    // Nothing changed on the server, and the page shows the same directory.
    QVERIFY(QFileInfo::exists(f->store(QStringLiteral("广播通知.mp3"))));
    QVERIFY(QFileInfo(f->store(QStringLiteral("Announcements"))).isDir());
    QVERIFY(!QFileInfo::exists(f->store(QStringLiteral("x"))));
    QVERIFY(!QFileInfo::exists(f->store(QStringLiteral("x.mp3"))));
    // An empty relative path means a failed "enter" left the page at the root instead of
    // half-entering 背景音乐.
    QCOMPARE(f->view()->relPath(), QString());
    QVERIFY(!f->view()->moving());
    // The fault must be cleared before refreshing; otherwise the GetFileList faults would fail
    // this listing too.
    QVERIFY(f->service->control("clear").startsWith("ok"));
    f->view()->refresh();
    QTRY_COMPARE(f->shownNames(), before);
}

void TestMediaRefusals::takenNameIsRefusedBeforeAsking()
{
    // A snapshot of the service's request log; an identical answer later proves neither action
    // reached the service.
    const QString requests = f->service->control("requests");
    f->select(QStringLiteral("Announcements"));
    // Both names typed here are already in the shown root listing, so the page refuses them from
    // its own table.
    f->typedName = QStringLiteral("铃声");
    f->form->renameClicked();
    QCOMPARE(f->messages,
             QStringList{QStringLiteral("铃声\n此目录下已有同名的文件或文件夹，请换一个名称。")});
    f->messages.clear();
    f->typedName = QStringLiteral("背景音乐");
    f->form->newDirClicked();
    QCOMPARE(f->messages,
             QStringList{QStringLiteral("背景音乐\n此目录下已有同名的文件或文件夹，请换一个名称。")});
    // Nothing was sent.
    QCOMPARE(f->service->control("requests"), requests);
    // The refused rename left the directory in place.
    QVERIFY(QFileInfo(f->store(QStringLiteral("Announcements"))).isDir());
}

void TestMediaRefusals::nameTakenMeanwhileIsTheServersRefusal()
{
    // Made on the server after the page listed the root.
    QVERIFY(QDir().mkpath(f->store(QStringLiteral("通知"))));
    f->select(QStringLiteral("Announcements"));
    f->typedName = QStringLiteral("通知");
    f->form->renameClicked();
    // The listing still lacked 通知, so the request went out and the service's own text cannot
    // rename is shown.
    QTRY_VERIFY_WITH_TIMEOUT(f->messages.contains(QStringLiteral(
                                 "重命名文件夹：\n    Announcements\n    失败。服务器：cannot rename")),
                             15000);
    // The refused rename kept the directory and its contents.
    QVERIFY(QFileInfo(f->store(QStringLiteral("Announcements/welcome.mp3"))).isFile());
    // The listing queued behind the rename shows the server's directory.
    QTRY_VERIFY_WITH_TIMEOUT(f->shownNames().contains(QStringLiteral("通知"))
                                 && f->shownNames().contains(QStringLiteral("Announcements")),
                             10000);
}

void TestMediaRefusals::unansweredRenameShowsWhatTheServerHolds()
{
    // The service renames, then never answers.
    QVERIFY(f->service->control("noanswer RenameFile").startsWith("ok"));
    f->select(QStringLiteral("广播通知.mp3"));
    f->typedName = QStringLiteral("新通知");
    f->form->renameClicked();
    // A rename without an answer is reported as outcome unknown, not as a failure.
    QTRY_VERIFY_WITH_TIMEOUT(f->messages.contains(QStringLiteral(
                                 "重命名文件：\n    广播通知.mp3\n    服务器没有及时应答，结果未知")),
                             15000);
    // The table is the server's: the new name, not the old one.
    QVERIFY(QFileInfo(f->store(QStringLiteral("新通知.mp3"))).isFile());
    QTRY_VERIFY_WITH_TIMEOUT(f->shownNames().contains(QStringLiteral("新通知.mp3"))
                                 && !f->shownNames().contains(QStringLiteral("广播通知.mp3")),
                             10000);
}

void TestMediaRefusals::refusedUploadSaysWhy()
{
    // The upload path converts with lame found on PATH; without it the test is skipped, not
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty())
        QSKIP("lame is not installed");
    QVERIFY(f->service->control("refuse PostFile").startsWith("ok"));
    const QString local = f->work.filePath(QStringLiteral("local/refused.wav"));
    QVERIFY(writeBytes(local, SimMediaSeed::wav(44100, 500, 440)));
    // The chooser is replaced so no file dialog opens; it always returns the one prepared WAV.
    f->form->setFilesChooser([local](QWidget *, const QString &) { return QStringList{local}; });
    f->form->slot_uploadClicked();
    // The long time-out covers conversion plus the refused PostFile.
    QTRY_COMPARE_WITH_TIMEOUT(failedRowText(), QStringLiteral("上传失败：服务器：refused by fault injection"),
                              30000);
    // The converted name is the base name with .mp3, and nothing was stored under it.
    QVERIFY(!QFileInfo::exists(f->store(QStringLiteral("refused.mp3"))));
}

void TestMediaRefusals::downloadThatCannotBeWrittenNamesTheFile_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("reason");
    QTest::newRow("disk full") << "full"
                               << "写入文件失败：%1：磁盘空间不足";
    QTest::newRow("folder missing") << "missing"
                                    << "打开文件失败：%1：文件夹不存在";
    QTest::newRow("read-only disk") << "read-only"
                                    << "打开文件失败：%1：磁盘只读，无法写入";
    QTest::newRow("folder below a file") << "below a file"
                                         << "打开文件失败：%1：路径中有一项不是文件夹";
}

void TestMediaRefusals::downloadThatCannotBeWrittenNamesTheFile()
{
    QFETCH(QString, where);
    QFETCH(QString, reason);
    const QString name = QStringLiteral("广播通知.mp3");
    QTemporaryDir target;
    QString dir = target.path();
    // Constructed only for the read-only and below-a-file cases; its destructor at scope end
    // undoes what it set up.
    std::optional<UnwritableFolder> unwritable;
    if (where == QLatin1String("missing")) {
        // A subfolder that is never created, so opening the file there fails.
        dir = target.filePath(QStringLiteral("gone"));
    } else if (where == QLatin1String("read-only") || where == QLatin1String("below a file")) {
        unwritable.emplace(where == QLatin1String("read-only") ? UnwritableFolder::ReadOnlyDisk
                                                               : UnwritableFolder::BelowFile);
        // Mounting a read-only file system needs rights the CI runner may lack, so the case is
        // skipped then.
        if (!unwritable->available())
            QSKIP("no right to mount a read-only file system here");
        dir = unwritable->path();
    } else {
        // The file is written beside the target first: that name is the full
        // device, which takes no byte ("No space left on device").
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        // The symlink sits at name.part, so the final name is never created, as checked at the
        // end.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), target.filePath(name + QStringLiteral(".part"))));
    }
    f->form->setDirectoryChooser([dir](QWidget *, const QString &) { return dir; });
    f->select(name);
    f->form->slot_downloadClicked();
    // For "missing" the path names the absent folder gone, matching what the page reports.
    const QString expected = reason.arg(dir + QLatin1Char('/') + name);
    QTRY_COMPARE_WITH_TIMEOUT(failedRowText(), expected, 15000);
    // Column 0 carries the row's state and column 2 the reason.
    QCOMPARE(cellText(transferTable(), 0, 0), QStringLiteral("下载错误"));
    QVERIFY(!QFileInfo::exists(dir + QLatin1Char('/') + name));
}

void TestMediaRefusals::fileLenOtherThanListedIsTold()
{
    // The service then announces 100 bytes fewer than the file it holds.
    QVERIFY(f->service->control("filelen -100").startsWith("ok"));
    QTemporaryDir target;
    // Captured by reference; target lives until the end of the function, past every download into
    // it.
    f->form->setDirectoryChooser([&](QWidget *, const QString &) { return target.path(); });
    const QString name = QStringLiteral("广播通知.mp3");
    const qint64 listed = QFileInfo(f->store(name)).size();
    f->select(name);
    f->form->slot_downloadClicked();
    // %2 appears twice, both as the server's size and the size saved; with listed = 5000 the note
    // reads 4900 and 5000.
    const QString note =
        QStringLiteral(
            "%1\n服务器发来的文件大小（%2 字节）与列表中的（%3 字节）不同，已按服务器发来的 %2 字节保存。")
            .arg(name)
            .arg(listed - 100)
            .arg(listed);
    QTRY_COMPARE_WITH_TIMEOUT(f->messages, QStringList{note}, 15000);
    // The saved file has the server's length, not the listed one.
    QCOMPARE(QFileInfo(target.filePath(name)).size(), listed - 100);
    // A listed size the server confirms says nothing.
    QVERIFY(f->service->control("clear").startsWith("ok"));
    f->messages.clear();
    QTemporaryDir second;
    f->form->setDirectoryChooser([&](QWidget *, const QString &) { return second.path(); });
    // The selection from the first download still holds, so the same file is fetched again.
    f->form->slot_downloadClicked();
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(second.filePath(name)).size(), listed, 15000);
    // A finished download's row leaves the table on its own.
    QTRY_COMPARE_WITH_TIMEOUT(transferTable()->rowCount(), 0, 10000);
    // A matching size adds no message.
    QCOMPARE(f->messages, QStringList());
}

QTEST_MAIN(TestMediaRefusals)
#include "tst_media_refusals.moc"
