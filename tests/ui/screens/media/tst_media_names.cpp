// The media page's name rules, its failure messages, the transfer
// record's layout and the 64-bit percentage.
#include "media/MediaFailure.h"
#include "screens/media/MediaNames.h"
#include "screens/media/OvDownAndUploadViewCtr.h"
#include "screens/media/TransferRecord.h"

#include <QtTest>

// Data-driven QtTest cases for the pure helpers of medianames, the byte layout of TransferRecord
// and the percentage of OvDownAndUploadViewCtr; none of them starts the file service.
class TestMediaNames : public QObject
{
    Q_OBJECT
private slots:
    void messages_data();
    void messages();
    void refusalMessages_data();
    void refusalMessages();
    void transferFailures_data();
    void transferFailures();
    void names_data();
    void names();
    void uploadMessage();
    void recordLayout();
    void percentIn64Bits();
};

void TestMediaNames::messages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // A listing without an answer failed; an edit without one may have been done.
    const QString f = QStringLiteral("\n    失败。网络错误。请重试。");
    const QString u = QStringLiteral("\n    服务器没有及时应答，结果未知");
    QTest::newRow("1") << 1 << -1 << "错误"
                       << "获取目录媒体：\n    歌" + f;
    QTest::newRow("2") << 2 << -1 << "提示"
                       << "删除文件：\n    歌" + u;
    // Status changes the text for some codes: code 3 with status 1 gives the sub-directory notice,
    // and code 7 picks the folder wording for status 1 and the file wording for 0.
    QTest::newRow("3 sub-directories") << 3 << 1 << "提示"
                                       << "当前目录：\n    歌\n    下面还有目录，请依次删除。";
    QTest::newRow("3 no answer") << 3 << -1 << "提示"
                                 << "删除目录：\n    歌" + u;
    QTest::newRow("6") << 6 << -1 << "提示"
                       << "创建文件夹：\n    歌" + u;
    QTest::newRow("7 directory") << 7 << 1 << "提示"
                                 << "重命名文件夹：\n    歌" + u;
    QTest::newRow("7 file") << 7 << 0 << "提示"
                            << "重命名文件：\n    歌" + u;
    // Code 4 has no message, so errorMessage must return false, and messages() leaves the title
    // and text unread.
    QTest::newRow("4 shows nothing") << 4 << -1 << ""
                                     << "";
}

void TestMediaNames::messages()
{
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QString t;
    QString x;
    QCOMPARE(medianames::errorMessage(code, QStringLiteral("歌"), status, &t, &x), !text.isEmpty());
    if (!text.isEmpty()) {
        QCOMPARE(t, title);
        QCOMPARE(x, text);
    }
}

void TestMediaNames::refusalMessages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("text");
    // Each row passes a kind from mediafailure; a Refused detail is quoted after the server label,
    // and an empty one gives the generic refusal text.
    QTest::newRow("refused with a reason") << 7 << 0 << int(mediafailure::Refused) << "cannot rename"
                                           << "重命名文件：\n    歌\n    失败。服务器：cannot rename";
    QTest::newRow("refused without one") << 2 << -1 << int(mediafailure::Refused) << ""
                                         << "删除文件：\n    歌\n    失败。服务器拒绝了此操作";
    QTest::newRow("unreadable listing") << 1 << -1 << int(mediafailure::Unreadable) << ""
                                        << "获取目录媒体：\n    歌\n    失败。服务器应答无法解析";
    QTest::newRow("never sent") << 3 << -1 << int(mediafailure::NotSent) << ""
                                << "删除目录：\n    歌\n    失败。网络错误。请重试。";
}

void TestMediaNames::refusalMessages()
{
    QFETCH(int, code);
    QFETCH(int, status);
    QFETCH(int, kind);
    QFETCH(QString, detail);
    QFETCH(QString, text);
    QString title;
    QString shown;
    // Unlike errorMessage, every refusal row expects true and the error title, whatever the code.
    QVERIFY(medianames::refusalMessage(code, QStringLiteral("歌"), status, kind, detail, &title, &shown));
    QCOMPARE(title, QStringLiteral("错误"));
    QCOMPARE(shown, text);
}

void TestMediaNames::transferFailures_data()
{
    QTest::addColumn<bool>("upload");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("text");
    QTest::newRow("upload refused") << true << int(mediafailure::Refused) << "cannot write"
                                    << "上传失败：服务器：cannot write";
    // An unanswered upload shows only the unknown-outcome sentence, with no upload prefix.
    QTest::newRow("upload unanswered") << true << int(mediafailure::Unknown) << ""
                                       << "服务器没有及时应答，结果未知";
    QTest::newRow("download of a missing file") << false << int(mediafailure::Refused) << "no such file"
                                                << "下载失败：服务器：no such file";
    QTest::newRow("download header unreadable") << false << int(mediafailure::Unreadable) << ""
                                                << "下载失败：服务器应答无法解析";
    // A LocalFile detail keeps its own text, but its line break becomes a full-width colon, so the
    // message stays on one line.
    QTest::newRow("local file, on one line")
        << false << int(mediafailure::LocalFile) << "写入文件失败：/d/a.mp3\n磁盘空间不足"
        << "写入文件失败：/d/a.mp3：磁盘空间不足";
}

void TestMediaNames::transferFailures()
{
    QFETCH(bool, upload);
    QFETCH(int, kind);
    QFETCH(QString, detail);
    QFETCH(QString, text);
    QCOMPARE(medianames::transferFailure(upload, kind, detail), text);
}

void TestMediaNames::names_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("isDir");
    QTest::addColumn<QString>("renamed");
    // File names are given the .mp3 extension: 'song.wav' and 'song' both become 'song.mp3', and
    // 'a.mp3.x' becomes 'a.mp3'.
    QTest::newRow("file wav") << "song.wav" << false << "song.mp3";
    QTest::newRow("file without extension") << "song" << false << "song.mp3";
    QTest::newRow("file with .mp3 inside") << "a.mp3.x" << false << "a.mp3";
    // Directory names lose the text from their last dot on, so 'a.b.c' becomes 'a.b' and
    // 'new.folder' becomes 'new'.
    QTest::newRow("directory") << "new.folder" << true << "new";
    QTest::newRow("directory two dots") << "a.b.c" << true << "a.b";
}

void TestMediaNames::names()
{
    QFETCH(QString, typed);
    QFETCH(bool, isDir);
    QFETCH(QString, renamed);
    QCOMPARE(medianames::renamedName(typed, isDir), renamed);
    if (isDir)
        QCOMPARE(medianames::newDirName(typed), renamed);
}

void TestMediaNames::uploadMessage()
{
    QCOMPARE(medianames::uploadNameMessage(),
             QStringLiteral("媒体文件名不能包含下列任何字符：\r\n\r\n           / \\ : * ? \" < > | '"));
    // '&' passes the upload check but fails the entry-name check.
    QVERIFY(medianames::isValidUploadName(QStringLiteral("a&b.mp3")));
    QVERIFY(!medianames::isValidEntryName(QStringLiteral("a&b")));
}

void TestMediaNames::recordLayout()
{
    TransferRecord r;
    r.id = -7;
    r.state = StateUploading;
    r.name = QStringLiteral("晨曲.mp3");
    r.errorTicks = 3;
    r.total = 0x123456789LL;
    r.done = 5;
    r.shown = 4;
    r.path1 = QStringLiteral("/srv/媒体/晨曲.mp3");
    r.path2 = QString(300, QChar('p'));
    const QByteArray b = r.toBytes();
    // The offsets checked below give the layout: id at 0, state at 8, name from 12 up to
    // errorTicks at 140, total at 144, path1 from 168 to 424, path2 from 424, and a flags word at
    // 684, ending at 688.
    QCOMPARE(b.size(), 688);
    // -7 is stored as a little-endian two's-complement 32-bit integer.
    QCOMPARE(b.mid(0, 4), QByteArray("\xF9\xFF\xFF\xFF", 4));
    QCOMPARE(b.mid(8, 4), QByteArray("\x01\0\0\0", 4));
    // The name is written as UTF-8: the two Chinese characters take six bytes and '.mp3' four, and
    // the rest of the slot is zero.
    QCOMPARE(b.mid(12, 12), QStringLiteral("晨曲.mp3").toUtf8() + QByteArray(2, '\0'));
    QCOMPARE(b.mid(140, 4), QByteArray("\x03\0\0\0", 4));
    // 0x123456789 needs more than 32 bits, so all eight bytes are used, from low to high: 89 67 45
    // 23 01, then zeros.
    QCOMPARE(b.mid(144, 8), QByteArray("\x89\x67\x45\x23\x01\0\0\0", 8));
    QCOMPARE(b.mid(168, 4), QByteArray("/srv"));
    // The last byte of path2's 256-byte slot stays zero, so at most 255 of the 300 characters are
    // kept.
    QCOMPARE(b.at(424 + 255), '\0');
    QCOMPARE(b.mid(684, 4), QByteArray("\x04\0\0\0", 4));  // path2 was cut
    quint32 cut = 0;
    const TransferRecord back = TransferRecord::fromBytes(b, &cut);
    QCOMPARE(back.name, r.name);
    QCOMPARE(back.total, r.total);
    QCOMPARE(back.path1, r.path1);
    // fromBytes returns the 255 kept characters and reports the cut through its out parameter.
    QCOMPARE(back.path2, QString(255, QChar('p')));
    QCOMPARE(cut, quint32(TransferRecord::Path2Cut));
}

void TestMediaNames::percentIn64Bits()
{
    const qint64 mb = 1024 * 1024;
    QCOMPARE(OvDownAndUploadViewCtr::percent(30 * mb, 40 * mb), 75);
    // 1000 MB is 97.66% of 1024 MB, which gives 97, so the result is truncated; 1000 MB times 100
    // is about 1.05e11, beyond 32 bits.
    QCOMPARE(OvDownAndUploadViewCtr::percent(1000 * mb, 1024 * mb), 97);
    // A total of zero gives 0 instead of a division by zero.
    QCOMPARE(OvDownAndUploadViewCtr::percent(5, 0), 0);
}

QTEST_MAIN(TestMediaNames)
#include "tst_media_names.moc"
