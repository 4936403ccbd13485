// The media page against the simulator's file service: navigation with the
// path field, relPath and the table checked together, names the page
// refuses, and the messages of the file channel's failures.
#include "MediaPageFixture.h"

#include "config/ConfigFile.h"
#include "framework/LayoutFile.h"
#include "framework/TableComfort.h"
#include "screens/media/MediaNames.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>

// Runs a real OvMediaMgrForm against the simulated file service through MediaPageFixture, then
// checks the table, the path field, the files in the store and the texts collected in messages
// after each action.
class TestMediaPage : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void navigation_data();
    void navigation();
    void forbiddenNames_data();
    void forbiddenNames();
    void newDirectoryAndRename();
    void deleteDirectoryWithSubdirectories();
    void failuresShowTheirMessage_data();
    void failuresShowTheirMessage();
    void downloadRemembersDirectory();
    void downloadAsksBeforeReplacing_data();
    void downloadAsksBeforeReplacing();
    void changesNeedTheLevel_data();
    void changesNeedTheLevel();
    void unreadableListingKeepsTheDirectory();
    void serviceWithoutItsRootSaysSo();
    void contextMenuEntries();
    void enterOpensDirectoriesAndRenamesFiles();
    void columnWidthsAreTheOperators();

private:
    // Created by init and destroyed by cleanup, so each test and each data row gets its own
    // fixture.
    std::unique_ptr<MediaPageFixture> f;
};

void TestMediaPage::init()
{
    f = std::make_unique<MediaPageFixture>();
    // If the start fails, the service's error text is reported.
    QVERIFY2(f->start(), qPrintable(f->service->error()));
    // Adds the nested directories that the navigation rows walk into; mkpath leaves existing
    // levels as they are.
    QDir().mkpath(f->store(QStringLiteral("背景音乐/古典/巴洛克")));
    // Waits until the root listing, which must show 背景音乐, is on screen before any test acts on it.
    QVERIFY(f->waitShown(QString(), QStringLiteral("背景音乐")));
}

void TestMediaPage::cleanup()
{
    f.reset();
}

void TestMediaPage::navigation_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("relPath");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");  // a name the listing must hold

    // Each row gives the steps taken, the expected relPath (empty at the root), the path field
    // text ('/' at the root) and one name the listing must hold.
    QTest::newRow("root") << QStringList() << ""
                          << "/"
                          << "Announcements";
    QTest::newRow("into a Chinese directory") << QStringList{"背景音乐"} << "/背景音乐"
                                              << "/背景音乐"
                                              << "晨曲.mp3";
    QTest::newRow("two levels down") << QStringList{"背景音乐", "古典"} << "/背景音乐/古典"
                                     << "/背景音乐/古典"
                                     << "巴洛克";
    QTest::newRow("dot-dot back to the root") << QStringList{"背景音乐", ".."} << ""
                                              << "/"
                                              << "Announcements";
    QTest::newRow("dot-dot one level") << QStringList{"背景音乐", "古典", ".."} << "/背景音乐"
                                       << "/背景音乐"
                                       << "晨曲.mp3";
    // 'up' uses the up button rather than the '..' row: from three levels down it returns to the
    // second.
    QTest::newRow("up one level") << QStringList{"背景音乐", "古典", "巴洛克", "up"} << "/背景音乐/古典"
                                  << "/背景音乐/古典"
                                  << "巴洛克";
    // 'up' at the root stays at the root.
    QTest::newRow("up at the root") << QStringList{"up"} << ""
                                    << "/"
                                    << "Announcements";
    // 'media' presses the media radio button, which goes back to the root from any depth.
    QTest::newRow("media button") << QStringList{"背景音乐", "古典", "media"} << ""
                                  << "/"
                                  << "Announcements";
}

void TestMediaPage::navigation()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, relPath);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    // rel follows the expected relative path step by step, so each listing can be awaited before
    // the next step.
    QString rel;
    for (const QString &step : steps) {
        if (step == QLatin1String("up")) {
            f->form->upDirClicked();
            // Drops the last component: '/背景音乐/古典' becomes '/背景音乐', '/背景音乐' becomes '', and ''
            // stays '' because qMax turns the -1 of lastIndexOf into 0.
            rel = rel.left(qMax(0, rel.lastIndexOf(QLatin1Char('/'))));
        } else if (step == QLatin1String("media")) {
            f->form->mediaRadioClicked();
            rel.clear();
        } else {
            // A step must name a row that is shown; on failure the message lists the shown rows.
            QVERIFY2(f->rowOf(step) >= 0, qPrintable(step + " not in " + f->shownNames().join(',')));
            f->select(step);
            f->view()->mediaTableDClicked();
            // '..' climbs the same way as 'up'; any other name is appended after a slash.
            rel = step == QLatin1String("..") ? rel.left(qMax(0, rel.lastIndexOf(QLatin1Char('/'))))
                                              : rel + QLatin1Char('/') + step;
        }
        // The next step acts on this listing, so it must be on screen first.
        QVERIFY2(f->waitShown(rel, QString()), qPrintable(step));
    }
    QCOMPARE(f->view()->relPath(), relPath);
    QCOMPARE(f->form->pathField()->text(), field);
    QVERIFY2(f->shownNames().contains(shown), qPrintable(f->shownNames().join(',')));
    // The '..' row is first whenever the page is below the root, and row 0 is something else at
    // the root.
    QCOMPARE(f->shownNames().value(0) == QLatin1String(".."), !relPath.isEmpty());
    // currentDir is the service root joined with relPath and cleaned, so at the root it is the
    // root itself.
    QCOMPARE(f->view()->currentDir(), QDir::cleanPath(f->service->root() + relPath));
    // What the page creates lands in the directory it shows.
    f->typedName = QStringLiteral("新建");
    // The new directory must appear both in the store under relPath and in the refreshed listing.
    f->form->newDirClicked();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(f->service->root() + relPath + QStringLiteral("/新建")).isDir(),
                             10000);
    QTRY_VERIFY_WITH_TIMEOUT(f->shownNames().contains(QStringLiteral("新建")), 10000);
    // The refresh after creating the directory leaves the path field unchanged.
    QCOMPARE(f->form->pathField()->text(), field);
}

void TestMediaPage::forbiddenNames_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");  // empty: accepted
    // Renames and new directories refuse the same set of characters, '&' included, with this one
    // message.
    const QString illegal = QStringLiteral("Name contains illegal characters!");
    for (const char *action : {"rename", "newdir"}) {
        for (const QChar c : QStringLiteral("/\\:*?\"<>|'&"))
            QTest::addRow("%s %s", action, qPrintable(QString(c)))
                << action << QStringLiteral("a%1b").arg(c) << illegal;
    }
    // Uploads refuse the same set without '/' and '&'; '/' is left out because a local file name
    // cannot hold it.
    for (const QChar c : QStringLiteral("\\:*?\"<>|'"))
        QTest::addRow("upload %s", qPrintable(QString(c)))
            << "upload" << QStringLiteral("a%1b.mp3").arg(c) << medianames::uploadNameMessage();
    // Names of dots only name the directory itself or climb out of it.
    for (const char *action : {"rename", "newdir"}) {
        for (const char *dots : {".", "..", "..."})
            QTest::addRow("%s %s", action, dots) << action << QString::fromLatin1(dots) << illegal;
    }
    // newDirName cuts '..a' at its last dot to '.', a name of dots only, so it is refused.
    QTest::newRow("newdir ..a, cut to .") << "newdir"
                                          << "..a" << illegal;
    QTest::newRow("upload & is allowed") << "upload"
                                         << "a&b.mp3" << QString();
    // 252 characters plus '.mp3' make 256, which is accepted; one character more gives the
    // too-long message.
    QTest::newRow("upload of 256 characters") << "upload" << QString(252, QChar('x')) + ".mp3" << QString();
    QTest::newRow("upload of 257 characters")
        << "upload" << QString(253, QChar('x')) + ".mp3" << QStringLiteral("文件名称超长！");
}

void TestMediaPage::forbiddenNames()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(QString, message);
    // The request count taken before the action must not change, so each refusal happens in the
    // page before anything is sent.
    const int requests = f->serviceRequests();
    if (action == QLatin1String("rename")) {
        f->select(QStringLiteral("Announcements"));
        f->typedName = name;
        f->form->renameClicked();
        QCOMPARE(f->messages, QStringList{message});
        // The directory selected for renaming is still in the store under its old name.
        QVERIFY(QFileInfo(f->store(QStringLiteral("Announcements"))).isDir());
        QCOMPARE(f->serviceRequests(), requests);
    } else if (action == QLatin1String("newdir")) {
        f->typedName = name;
        f->form->newDirClicked();
        QCOMPARE(f->messages, QStringList{message});
        const QString cut = medianames::newDirName(name);
        // When the cut name is empty or only dots, no store path is checked, since such a path
        // would name the store itself or a parent.
        if (!cut.isEmpty() && !medianames::isDotsOnly(cut))
            QVERIFY(!QFileInfo::exists(f->store(cut)));
        QCOMPARE(f->serviceRequests(), requests);
    } else {
        // Local names cannot hold "/": the upload sees only the part after
        // it. The checks look at the name only (a file system may refuse
        // the longest names), so the file need not exist.
        const QString local = f->work.filePath(name);
        // The files chooser is replaced so that the click gets this path without opening a dialog.
        f->form->setFilesChooser([&](QWidget *, const QString &) { return QStringList{local}; });
        f->form->slot_uploadClicked();
        if (!message.isEmpty()) {
            QCOMPARE(f->messages, QStringList{message});
            // A refused upload adds no transfer row; an accepted one adds exactly one.
            QCOMPARE(f->form->transferTable()->rowCount(), 0);
        } else {
            QCOMPARE(f->messages, QStringList());
            QCOMPARE(f->form->transferTable()->rowCount(), 1);
        }
    }
}

void TestMediaPage::newDirectoryAndRename()
{
    // 'a.b' makes a directory named 'a', by the same last-dot cut that newDirName applies.
    f->typedName = QStringLiteral("a.b");
    f->form->newDirClicked();
    QTRY_VERIFY_WITH_TIMEOUT(f->shownNames().contains(QStringLiteral("a")), 10000);
    QVERIFY(QFileInfo(f->store(QStringLiteral("a"))).isDir());

    f->select(QStringLiteral("a"));
    // Renaming that directory to 'new.folder' likewise leaves 'new'.
    f->typedName = QStringLiteral("new.folder");
    f->form->renameClicked();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(f->store(QStringLiteral("new"))).isDir(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(f->shownNames().contains(QStringLiteral("new")), 10000);

    f->select(QStringLiteral("广播通知.mp3"));
    // A file renamed to 'song.wav' ends up as 'song.mp3' in both the store and the listing.
    f->typedName = QStringLiteral("song.wav");
    f->form->renameClicked();
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(f->store(QStringLiteral("song.mp3"))).isFile(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(f->shownNames().contains(QStringLiteral("song.mp3")), 10000);
    // None of the three steps may show a message.
    QCOMPARE(f->messages, QStringList());
}

void TestMediaPage::deleteDirectoryWithSubdirectories()
{
    f->select(QStringLiteral("背景音乐"));
    f->form->delMediaClicked();
    // The first text is the confirmation question; the second, the refusal, arrives once the page
    // finds that 背景音乐 holds a sub-directory.
    QTRY_COMPARE_WITH_TIMEOUT(f->messages.size(), 2, 10000);
    QCOMPARE(f->messages.at(0), QStringLiteral("Delete chosen media?"));
    QCOMPARE(f->messages.at(1), QStringLiteral("当前目录：\n    背景音乐\n    下面还有目录，请依次删除。"));
    QVERIFY(QFileInfo(f->store(QStringLiteral("背景音乐"))).isDir());

    // A directory holding only files goes, and so does a file.
    f->select(QStringLiteral("Announcements"));
    f->form->delMediaClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(f->store(QStringLiteral("Announcements"))), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!f->shownNames().contains(QStringLiteral("Announcements")), 10000);
    f->select(QStringLiteral("广播通知.mp3"));
    // With the question declined, the file stays, so no wait is needed.
    f->confirm = false;
    f->form->delMediaClicked();
    QVERIFY(QFileInfo::exists(f->store(QStringLiteral("广播通知.mp3"))));
}

void TestMediaPage::failuresShowTheirMessage_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    // A listing without an answer failed; an edit that went out and got no
    // answer may have been done.
    const QString fail = QStringLiteral("\n    失败。网络错误。请重试。");
    const QString unknown = QStringLiteral("\n    服务器没有及时应答，结果未知");
    QTest::newRow("1 listing") << "GetFileList"
                               << "enter"
                               << "获取目录媒体：\n    背景音乐" + fail;
    QTest::newRow("2 delete file") << "DelFile"
                                   << "delfile"
                                   << "删除文件：\n    广播通知.mp3" + unknown;
    QTest::newRow("3 delete directory") << "DeleteDIR"
                                        << "deldir"
                                        << "删除目录：\n    Announcements" + unknown;
    QTest::newRow("6 new directory") << "CreatDIR"
                                     << "newdir"
                                     << "创建文件夹：\n    x" + unknown;
    QTest::newRow("7 rename directory") << "RenameDIR"
                                        << "renamedir"
                                        << "重命名文件夹：\n    Announcements" + unknown;
    QTest::newRow("7 rename file") << "RenameFile"
                                   << "renamefile"
                                   << "重命名文件：\n    广播通知.mp3" + unknown;
}

void TestMediaPage::failuresShowTheirMessage()
{
    QFETCH(QString, fault);
    QFETCH(QString, action);
    QFETCH(QString, text);
    // The simulator must accept the control command, shown by a reply starting with 'ok', before
    // the action it affects.
    QVERIFY(f->service->control("noanswer " + fault).startsWith("ok"));
    // Clears earlier texts so the check below sees only this failure's message.
    f->messages.clear();
    if (action == QLatin1String("enter")) {
        f->select(QStringLiteral("背景音乐"));
        f->view()->mediaTableDClicked();
    } else if (action == QLatin1String("delfile") || action == QLatin1String("renamefile")) {
        f->select(QStringLiteral("广播通知.mp3"));
    } else {
        f->select(QStringLiteral("Announcements"));
    }
    // Rename and newdir both take this name; only the newdir message quotes it, while the rename
    // messages quote the selected entry.
    f->typedName = QStringLiteral("x");
    if (action.startsWith(QLatin1String("del")))
        f->form->delMediaClicked();
    else if (action.startsWith(QLatin1String("rename")))
        f->form->renameClicked();
    else if (action == QLatin1String("newdir"))
        f->form->newDirClicked();
    // The wait is longer than elsewhere because the message comes only once the page stops waiting
    // for the answer.
    QTRY_VERIFY_WITH_TIMEOUT(f->messages.contains(text), 15000);
    if (action == QLatin1String("enter")) {
        // The move failed: the page still shows the root, and says so.
        QCOMPARE(f->view()->relPath(), QString());
        QCOMPARE(f->form->pathField()->text(), QStringLiteral("/"));
        QVERIFY(!f->view()->moving());
    }
}

void TestMediaPage::downloadRemembersDirectory()
{
    QTemporaryDir target;
    QString offered;
    // The chooser records the start directory the page offers and returns the temporary directory.
    f->form->setDirectoryChooser([&](QWidget *, const QString &start) {
        offered = start;
        return target.path();
    });
    f->select(QStringLiteral("广播通知.mp3"));
    f->form->slot_downloadClicked();
    // The download counts as done when the local copy has the same size as the store file.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(target.filePath(QStringLiteral("广播通知.mp3"))).size()
                                 == QFileInfo(f->store(QStringLiteral("广播通知.mp3"))).size(),
                             10000);
    // The chosen directory is saved in config.ini under Setting/MediaLastFilePath; an unreadable
    // value falls back to an empty string, which fails the comparison.
    QCOMPARE(configfile::text(f->work.filePath("config.ini"), "Setting", "MediaLastFilePath")
                 .value_or(QString()),
             target.path());
    f->form->slot_downloadClicked();
    // The second download offers the saved directory as the chooser's start.
    QCOMPARE(offered, target.path());
    // A directory is not downloaded; with nothing chosen nothing happens.
    f->form->setDirectoryChooser([&](QWidget *, const QString &) { return QString(); });
    f->select(QStringLiteral("广播通知.mp3"));
    const int rows = f->form->transferTable()->rowCount();
    f->form->slot_downloadClicked();
    // With the chooser returning an empty string, no transfer row is added.
    QCOMPARE(f->form->transferTable()->rowCount(), rows);
}

void TestMediaPage::downloadAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("取消 keeps the file") << false;
    QTest::newRow("确认 replaces it") << true;
}

void TestMediaPage::downloadAsksBeforeReplacing()
{
    QFETCH(bool, replace);
    QTemporaryDir target;
    const QString name = QStringLiteral("广播通知.mp3");
    const QString local = target.filePath(name);
    // The target already holds a file of this name with known content.
    QVERIFY(writeBytes(local, "the operator's own copy"));
    f->form->setDirectoryChooser([&](QWidget *, const QString &) { return target.path(); });
    f->select(name);
    // confirm is the answer given to the replace question.
    f->confirm = replace;
    f->form->slot_downloadClicked();
    // Asked once, naming the file; nothing else is said either way.
    QCOMPARE(f->messages, QStringList{local + QStringLiteral("\n文件已存在，是否替换？")});
    if (!replace) {
        // Declined: no transfer starts and the local bytes are unchanged.
        QCOMPARE(f->form->transferTable()->rowCount(), 0);
        QFile kept(local);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("the operator's own copy"));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(local).size(), QFileInfo(f->store(name)).size(), 10000);
    // Accepted: the file reaches the store file's size, and its finished row leaves the transfer
    // table.
    QTRY_COMPARE_WITH_TIMEOUT(f->form->transferTable()->rowCount(), 0, 10000);
    // The replace question stays the only text; the finished download adds none.
    QCOMPARE(f->messages.size(), 1);
}

void TestMediaPage::changesNeedTheLevel_data()
{
    QTest::addColumn<QString>("action");
    for (const char *action : {"upload", "newdir", "rename", "delete"})
        QTest::newRow(action) << QString::fromLatin1(action);
}

void TestMediaPage::changesNeedTheLevel()
{
    // The server's advanced-settings level does not admit this operator.
    QFETCH(QString, action);
    // Level 0 does not admit edits; each row tries one of the four edit actions.
    f->grantLevel(0);
    const QString source = f->work.filePath(QStringLiteral("local/new.mp3"));
    QVERIFY(writeBytes(source, QByteArray(1000, 'm')));
    f->form->setFilesChooser([&](QWidget *, const QString &) { return QStringList{source}; });
    f->typedName = QStringLiteral("changed");
    // The root's entries and the request count are taken before the action, so the checks below
    // show that it reached neither the service nor the store.
    const QStringList before = QDir(f->service->root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const int requests = f->serviceRequests();
    f->select(QStringLiteral("Announcements"));
    if (action == QLatin1String("upload"))
        f->form->slot_uploadClicked();
    else if (action == QLatin1String("newdir"))
        f->form->newDirClicked();
    else if (action == QLatin1String("rename"))
        f->form->renameClicked();
    else
        f->form->delMediaClicked();
    // Each of the four edit actions is stopped with the same permission message.
    QCOMPARE(f->messages, QStringList{QStringLiteral("Current user does not have permission to edit!")});
    QCOMPARE(f->form->transferTable()->rowCount(), 0);
    QCOMPARE(f->serviceRequests(), requests);
    QCOMPARE(QDir(f->service->root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);

    // Browsing and downloading stay open to every operator.
    QTemporaryDir target;
    f->form->setDirectoryChooser([&](QWidget *, const QString &) { return target.path(); });
    f->select(QStringLiteral("广播通知.mp3"));
    f->form->slot_downloadClicked();
    QTRY_COMPARE_WITH_TIMEOUT(QFileInfo(target.filePath(QStringLiteral("广播通知.mp3"))).size(),
                              QFileInfo(f->store(QStringLiteral("广播通知.mp3"))).size(), 10000);
    f->select(QStringLiteral("背景音乐"));
    f->view()->mediaTableDClicked();
    QVERIFY(f->waitShown(QStringLiteral("/背景音乐"), QStringLiteral("晨曲.mp3")));
    // Downloading and entering a directory add no text beyond the permission message.
    QCOMPARE(f->messages.size(), 1);
}

void TestMediaPage::unreadableListingKeepsTheDirectory()
{
    // The listing that looks for sub-directories comes back without its
    // list: nothing says the directory is empty of them, so it stays.
    QVERIFY(f->service->control("nolist on").startsWith("ok"));
    f->select(QStringLiteral("Announcements"));
    f->form->delMediaClicked();
    // The delete is reported as failed, with the network-error ending, instead of going ahead.
    QTRY_VERIFY_WITH_TIMEOUT(f->messages.contains(QStringLiteral(
                                 "删除目录：\n    Announcements\n    失败。网络错误。请重试。")),
                             10000);
    QVERIFY(QFileInfo(f->store(QStringLiteral("Announcements"))).isDir());
    QVERIFY(f->service->control("nolist off").startsWith("ok"));
}

void TestMediaPage::serviceWithoutItsRootSaysSo()
{
    // The page asks for the root once, as it is built: refused, the empty
    // table is explained in the path field, and "向上" asks again.
    f->form.reset();
    QVERIFY(f->service->control("refuse GetFileRoot").startsWith("ok"));
    f->form = std::make_unique<OvMediaMgrForm>(*f->files, QString(), 0);
    const QString told = QStringLiteral("无法连接媒体服务，列表无法读取。单击“向上”重试。");
    QTRY_COMPARE_WITH_TIMEOUT(f->form->pathField()->text(), told, 10000);
    QCOMPARE(f->form->mediaTable()->model()->rowCount(), 0);
    QVERIFY(f->service->control("refuse off").startsWith("ok"));
    // The up button is the retry: with refusals off, it fetches the root and fills the table.
    f->form->findChild<QPushButton *>(QStringLiteral("upButton"))->click();
    QVERIFY(f->waitShown(QString(), QStringLiteral("背景音乐")));
    // Once the root is shown, the path field returns to '/'.
    QCOMPARE(f->form->pathField()->text(), QString("/"));
}

void TestMediaPage::contextMenuEntries()
{
    f->select(QStringLiteral("背景音乐"));
    f->view()->mediaTableDClicked();
    QVERIFY(f->waitShown(QStringLiteral("/背景音乐"), QStringLiteral("晨曲.mp3")));
    QTableView *t = f->form->mediaTable();
    struct Case
    {
        QString name;
        bool download, remove, rename;
    };
    // Expected menu states: '..' allows nothing, a directory can be deleted or renamed but not
    // downloaded, and a file allows all three.
    for (const Case &c : {Case{"..", false, false, false}, Case{"古典", false, true, true},
                          Case{"晨曲.mp3", true, true, true}}) {
        f->select(c.name);
        // Shown through the menu's own path, then closed unseen.
        QTimer::singleShot(0, [] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        // The menu is opened at the centre of the row's first cell, in the table viewport's
        // coordinates.
        f->form->showMediaMenu(t->visualRect(t->model()->index(f->rowOf(c.name), 0)).center());
        QCOMPARE(f->form->downloadMenuAction()->isEnabled(), c.download);
        QCOMPARE(f->form->deleteMenuAction()->isEnabled(), c.remove);
        QCOMPARE(f->form->renameMenuAction()->isEnabled(), c.rename);
    }
}

// Enter on a row does what a double-click does on a directory (".." too),
// and opens the rename dialog of a file; Delete asks before it removes.
void TestMediaPage::enterOpensDirectoriesAndRenamesFiles()
{
    QTableView *t = f->form->mediaTable();
    f->form->show();
    // Key clicks need the form to be the active window; qWaitForWindowActive waits until it is.
    QApplication::setActiveWindow(f->form.get());
    QVERIFY(QTest::qWaitForWindowActive(f->form.get()));
    // Counts clicks of the rename button, so an Enter that opens a directory can be told apart
    // from one that renames.
    QSignalSpy renames(f->form->findChild<QPushButton *>(QStringLiteral("renameButton")),
                       &QPushButton::clicked);
    // Focus is set again before each key so that the table, not another widget, receives it.
    const auto press = [t](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        t->setFocus();
        QTest::keyClick(t, key, modifiers);
    };

    f->select(QStringLiteral("背景音乐"));
    press(Qt::Key_Return);
    QVERIFY(f->waitShown(QStringLiteral("/背景音乐"), QStringLiteral("晨曲.mp3")));
    QCOMPARE(renames.count(), 0);

    f->select(QStringLiteral("晨曲.mp3"));
    f->typedName = QStringLiteral("晨歌");
    // The keypad Enter, sent with KeypadModifier, behaves as Return does.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(renames.count(), 1);
    // '晨歌' becomes '晨歌.mp3', since renamed files are given the .mp3 extension.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(f->store(QStringLiteral("背景音乐/晨歌.mp3"))).isFile(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(f->shownNames().contains(QStringLiteral("晨歌.mp3")), 10000);
    QVERIFY(!QFileInfo::exists(f->store(QStringLiteral("背景音乐/晨曲.mp3"))));

    // The way up stays on top whatever the filter keeps.
    TableComfort::of(t)->setFilterText(QStringLiteral("晨歌"));
    f->select(QStringLiteral("晨歌.mp3"));
    f->confirm = false;
    // Delete asks first; the declined answer leaves the file in place.
    press(Qt::Key_Delete);
    QCOMPARE(f->messages, QStringList{QStringLiteral("Delete chosen media?")});
    QVERIFY(QFileInfo(f->store(QStringLiteral("背景音乐/晨歌.mp3"))).isFile());
    f->select(QStringLiteral(".."));
    // The filter '晨歌' does not hide the '..' row.
    QVERIFY(!t->isRowHidden(f->rowOf(QStringLiteral(".."))));
    press(Qt::Key_Return);
    QVERIFY(f->waitShown(QString(), QStringLiteral("背景音乐")));
    // Return on '..' went up rather than renaming, so the count is still 1.
    QCOMPARE(renames.count(), 1);
}

// The date, type and size columns are as wide as their texts at first and
// then as the operator drags them, through a new listing and the next
// start; the name column takes the rest of the row.
void TestMediaPage::columnWidthsAreTheOperators()
{
    QTableView *t = f->form->mediaTable();
    const QAbstractItemModel *model = t->model();
    QHeaderView *header = t->horizontalHeader();
    // Only the name column stretches; the other three are Interactive so the operator can drag
    // them.
    QCOMPARE(header->sectionResizeMode(OvMediaViewCtrl::NameColumn), QHeaderView::Stretch);
    const QList<int> sized = {OvMediaViewCtrl::DateColumn, OvMediaViewCtrl::TypeColumn,
                              OvMediaViewCtrl::SizeColumn};
    for (const int column : sized) {
        QCOMPARE(header->sectionResizeMode(column), QHeaderView::Interactive);
        // Each sized column is wider than its header text and than the text of every row.
        QVERIFY(t->fontMetrics().horizontalAdvance(model->headerData(column, Qt::Horizontal).toString())
                < t->columnWidth(column));
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, column).data().toString();
            QVERIFY2(t->fontMetrics().horizontalAdvance(text) < t->columnWidth(column), qPrintable(text));
        }
    }
    // On a 1366x768 screen, beside the category column of the main window.
    f->form->resize(1366 - 180, 600);
    f->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(f->form.get()));
    int others = 0;
    for (const int column : sized)
        others += t->columnWidth(column);
    // At this width, the name column is wider than the three other columns together.
    QVERIFY2(t->columnWidth(OvMediaViewCtrl::NameColumn) > others,
             qPrintable(QStringLiteral("name %1, others %2").arg(t->columnWidth(0)).arg(others)));

    // The operator drags the date column's border.
    const int dragged = t->columnWidth(OvMediaViewCtrl::DateColumn) + 40;
    // The handle is the last pixel of the date section, halfway down the header.
    const QPoint handle(header->sectionViewportPosition(OvMediaViewCtrl::DateColumn)
                            + header->sectionSize(OvMediaViewCtrl::DateColumn) - 1,
                        header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    // The width is set directly between press and release, so the header sees a drag's press and
    // release while the new width is exact.
    header->resizeSection(OvMediaViewCtrl::DateColumn, dragged);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, handle + QPoint(40, 0));
    const QString section = QStringLiteral("mediaButton/mediaTable");
    LayoutFile file;
    // The comma expression saves the layout on each retry before reading it, until entry 1 of
    // Widths holds the dragged width.
    QTRY_VERIFY((TableComfort::of(t)->saveLayout(file, section),
                 file.value(section, QStringLiteral("Widths")).split(QLatin1Char(',')).value(1)
                     == QString::number(dragged)));
    f->select(QStringLiteral("背景音乐"));
    f->view()->mediaTableDClicked();
    QVERIFY(f->waitShown(QStringLiteral("/背景音乐"), QStringLiteral("晨曲.mp3")));
    // A new listing keeps the dragged width instead of sizing the column to its texts again.
    QTRY_COMPARE(t->columnWidth(OvMediaViewCtrl::DateColumn), dragged);

    // The next start.
    f->form.reset();
    f->form = std::make_unique<OvMediaMgrForm>(*f->files, QString(), 0);
    QTableView *again = f->form->mediaTable();
    // A new form starts with its own width, not the dragged one.
    QVERIFY(again->columnWidth(OvMediaViewCtrl::DateColumn) != dragged);
    TableComfort::of(again)->restoreLayout(file, section);
    QCOMPARE(again->columnWidth(OvMediaViewCtrl::DateColumn), dragged);
    QVERIFY(f->waitShown(QString(), QStringLiteral("背景音乐")));
    // The new form's first listing keeps the restored width.
    QCOMPARE(again->columnWidth(OvMediaViewCtrl::DateColumn), dragged);
}

QTEST_MAIN(TestMediaPage)
#include "tst_media_page.moc"
