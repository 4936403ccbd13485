// Request texts, path forms, answer framing and listing order of the media
// file channel, checked without a network.
#include "media/LocalFileName.h"
#include "media/MediaAnswer.h"
#include "media/MediaListing.h"
#include "media/MediaPaths.h"
#include "media/MediaRequests.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

// The slots fall into groups: request texts, path forms, answer framing, answer reading and
// listing order. Qt Test runs them in declaration order, and each _data slot supplies the rows for
// its namesake.
class TestMediaProtocol : public QObject
{
    Q_OBJECT
private slots:
    void templates_data();
    void templates();
    void oversizedRequestsAreRefused();
    void valuesAreNotReinterpreted();
    void escapedValues_data();
    void escapedValues();
    void escapedBytes();

    void paths_data();
    void paths();
    void belowRoot_data();
    void belowRoot();
    void renameDir_data();
    void renameDir();
    void recordingPaths_data();
    void recordingPaths();
    void localNames_data();
    void localNames();

    void headerFraming();
    void headerCap();
    void fieldsAreStringsOnly();

    void answerObjects_data();
    void answerObjects();
    void entryFields();
    void listingOrder();
    void listingWithoutArraySkipsNonObjects();
    void collatorSortsByPinyin();
};

// Each row pairs a built request with the exact bytes expected on the wire. Members come in a
// fixed order per command, every value including CSeq is a quoted string, and the request ends
// with \r\n\r\n. Spacing differs by command: GetFile puts a blank after each colon and comma,
// while PostFile has one only before FileLen.
void TestMediaProtocol::templates_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("GetFileRoot") << MediaRequests::getFileRoot(1)
                                 << QByteArray("{\"Command\":\"GetFileRoot\",\"CSeq\":\"1\"}\r\n\r\n");
    QTest::newRow("GetFileList")
        << MediaRequests::getFileList(QStringLiteral("/srv/media/背景音乐"), 12)
        << QByteArray("{\"Command\":\"GetFileList\",\"DirName\":\"/srv/media/背景音乐\",\"CSeq\":\"12\"}"
                      "\r\n\r\n");
    QTest::newRow("GetFile")
        << MediaRequests::getFile(3, QStringLiteral("/srv/media/a"), QStringLiteral("x y.mp3"))
        << QByteArray("{\"Command\": \"GetFile\", \"CSeq\": \"3\", \"DirName\": \"/srv/media/a\", "
                      "\"FileName\": \"x y.mp3\"}\r\n\r\n");
    // The backslash is doubled, and the quote and the newline get backslash escapes.
    QTest::newRow("GetFile, quote and backslash escaped")
        << MediaRequests::getFile(9, QStringLiteral("/srv/media/a\\b"), QStringLiteral("say \"hi\"\n.wav"))
        << QByteArray("{\"Command\": \"GetFile\", \"CSeq\": \"9\", \"DirName\": \"/srv/media/a\\\\b\", "
                      "\"FileName\": \"say \\\"hi\\\"\\n.wav\"}\r\n\r\n");
    QTest::newRow("PostFile")
        << MediaRequests::postFile(QStringLiteral("/srv/media"), 4, QStringLiteral("s.mp3"), 8193)
        << QByteArray("{\"Command\":\"PostFile\",\"DirName\":\"/srv/media\",\"CSeq\":\"4\",\"FileName\":"
                      "\"s.mp3\", \"FileLen\":\"8193\"}\r\n\r\n");
    QTest::newRow("DelFile")
        << MediaRequests::delFile(QStringLiteral("/srv/media"), QStringLiteral("s.mp3"), 5)
        << QByteArray("{\"Command\":\"DelFile\",\"DirName\":\"/srv/media\",\"FileName\":\"s.mp3\","
                      "\"CSeq\":\"5\"}\r\n\r\n");
    QTest::newRow("DeleteDIR") << MediaRequests::deleteDir(QStringLiteral("a/b"), 6)
                               << QByteArray("{\"Command\":\"DeleteDIR\",\"DirName\":\"a/b\",\"CSeq\":\"6\"}"
                                             "\r\n\r\n");
    QTest::newRow("CreatDIR") << MediaRequests::creatDir(QStringLiteral("新建"), 7)
                              << QByteArray("{\"Command\":\"CreatDIR\",\"DirName\":\"新建\",\"CSeq\":\"7\"}"
                                            "\r\n\r\n");
    QTest::newRow("RenameFile")
        << MediaRequests::renameFile(8, QStringLiteral("/sub"), QStringLiteral("o.mp3"),
                                     QStringLiteral("n.mp3"))
        << QByteArray("{\"Command\":\"RenameFile\",\"CSeq\":\"8\",\"DirName\":\"/sub\",\"OldFileName\":"
                      "\"o.mp3\",\"NewFileName\":\"n.mp3\"}\r\n\r\n");
    // RenameDIR sends an empty DirName and carries both paths in OldDirName and NewDirName.
    QTest::newRow("RenameDIR")
        << MediaRequests::renameDirectory(9, QStringLiteral("/old"), QStringLiteral("/new"))
        << QByteArray("{\"Command\":\"RenameDIR\",\"CSeq\":\"9\",\"DirName\":\"\",\"OldDirName\":"
                      "\"/old\",\"NewDirName\":\"/new\"}\r\n\r\n");
}

// A byte-for-byte comparison, so spacing and member order are part of what is checked.
void TestMediaProtocol::templates()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    QCOMPARE(built, expected);
}

void TestMediaProtocol::oversizedRequestsAreRefused()
{
    // GetFile's fixed text is 77 bytes; the rest of its 1,023 is the path.
    const QString dir = QStringLiteral("/m");
    // fixed is the request with an empty name. A name of kGetFileLimit minus fixed ASCII
    // characters fills the limit exactly, 1023 - 77 = 946 characters, and one more makes getFile
    // return an empty array instead of a request.
    const int fixed = MediaRequests::getFile(1, dir, QString()).size();
    const QString fits(MediaRequests::kGetFileLimit - fixed, QLatin1Char('n'));
    QCOMPARE(MediaRequests::getFile(1, dir, fits).size(), MediaRequests::kGetFileLimit);
    QVERIFY(MediaRequests::getFile(1, dir, fits + QLatin1Char('n')).isEmpty());

    const QString longName(4096, QLatin1Char('n'));
    // GetFileList accepts a 3000-character directory but refuses 4096 characters, so its limit
    // lies between the two and above GetFile's.
    QVERIFY(!MediaRequests::getFileList(QString(3000, QLatin1Char('d')), 1).isEmpty());
    QVERIFY(MediaRequests::getFileList(longName, 1).isEmpty());
    // PostFile and RenameDIR also return an empty array for an over-long value.
    QVERIFY(MediaRequests::postFile(dir, 1, longName, 1).isEmpty());
    QVERIFY(MediaRequests::renameDirectory(1, longName, dir).isEmpty());
}

void TestMediaProtocol::valuesAreNotReinterpreted()
{
    // Percent sequences reach the wire unchanged, so values never pass through a format string.
    QCOMPARE(MediaRequests::creatDir(QStringLiteral("100%d%s"), 2),
             QByteArray("{\"Command\":\"CreatDIR\",\"DirName\":\"100%d%s\",\"CSeq\":\"2\"}\r\n\r\n"));
}

namespace {

// Builds the expected object from name and text pairs; every value is a string, as in the
// requests.
QJsonObject members(std::initializer_list<std::pair<const char *, QString>> list)
{
    QJsonObject o;
    for (const auto &m : list)
        o.insert(QLatin1String(m.first), m.second);
    return o;
}

// All 32 code points from U+0000 to U+001F, NUL included.
QString allControls()
{
    QString s;
    for (ushort c = 0; c < 0x20; ++c)
        s += QChar(c);
    return s;
}

}  // namespace

void TestMediaProtocol::escapedValues_data()
{
    // Each row pairs a built request with the object a strict parser must read back from it.
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QJsonObject>("expected");
    // A quote that is not escaped ends the value and lets the rest of the
    // name add members of its own.
    const QString injecting = QStringLiteral("a\",\"DirName\":\"b");
    QTest::newRow("quote, CreatDIR") << MediaRequests::creatDir(injecting, 7)
                                     << members(
                                            {{"Command", "CreatDIR"}, {"DirName", injecting}, {"CSeq", "7"}});
    QTest::newRow("quote, DeleteDIR")
        << MediaRequests::deleteDir(QStringLiteral("x\"y"), 6)
        << members({{"Command", "DeleteDIR"}, {"DirName", "x\"y"}, {"CSeq", "6"}});
    // A trailing backslash would escape the closing quote.
    QTest::newRow("backslash, GetFile")
        << MediaRequests::getFile(3, QStringLiteral("/srv/a\\b"), QStringLiteral("c\\"))
        << members({{"Command", "GetFile"}, {"CSeq", "3"}, {"DirName", "/srv/a\\b"}, {"FileName", "c\\"}});
    QTest::newRow("quote and backslash, PostFile")
        << MediaRequests::postFile(QStringLiteral("/srv/\"m\""), 4, QStringLiteral("s\\\".mp3"), 10)
        << members({{"Command", "PostFile"},
                    {"DirName", "/srv/\"m\""},
                    {"CSeq", "4"},
                    {"FileName", "s\\\".mp3"},
                    {"FileLen", "10"}});
    QTest::newRow("control characters, RenameFile")
        << MediaRequests::renameFile(8, QStringLiteral("/sub"), QStringLiteral("o\x01.mp3"),
                                     QStringLiteral("n\n\t.mp3"))
        << members({{"Command", "RenameFile"},
                    {"CSeq", "8"},
                    {"DirName", "/sub"},
                    {"OldFileName", "o\x01.mp3"},
                    {"NewFileName", "n\n\t.mp3"}});
    QTest::newRow("quote, RenameDIR")
        << MediaRequests::renameDirectory(9, QStringLiteral("/o\"ld"), QStringLiteral("/n\\ew"))
        << members({{"Command", "RenameDIR"},
                    {"CSeq", "9"},
                    {"DirName", ""},
                    {"OldDirName", "/o\"ld"},
                    {"NewDirName", "/n\\ew"}});
    // 0x1f is the last control character, and here it sits right before a quote in the name.
    QTest::newRow("unit separator, DelFile")
        << MediaRequests::delFile(QStringLiteral("/srv"), QStringLiteral("a\x1f\"b"), 5)
        << members({{"Command", "DelFile"}, {"DirName", "/srv"}, {"FileName", "a\x1f\"b"}, {"CSeq", "5"}});
    QTest::newRow("every control character, GetFileList")
        << MediaRequests::getFileList(QStringLiteral("/m/") + allControls() + QStringLiteral("背景"), 1)
        << members({{"Command", "GetFileList"},
                    {"DirName", QStringLiteral("/m/") + allControls() + QStringLiteral("背景")},
                    {"CSeq", "1"}});
}

void TestMediaProtocol::escapedValues()
{
    QFETCH(QByteArray, built);
    QFETCH(QJsonObject, expected);
    // Every request ends with \r\n\r\n, and those four bytes are cut off before parsing. The byte
    // check that follows casts to unsigned char because char may be signed, and the UTF-8 bytes of
    // non-ASCII text are 0x80 or above.
    QVERIFY(built.endsWith("\r\n\r\n"));
    built.chop(4);
    // Strict JSON allows no raw control character inside a string (Qt's own
    // parser lets them through, so it cannot tell).
    for (const char c : built)
        QVERIFY2(static_cast<unsigned char>(c) >= 0x20, built.toHex().constData());
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(built, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QVERIFY(doc.isObject());
    // Comparing whole objects also catches any extra or altered member.
    QCOMPARE(doc.object(), expected);
}

void TestMediaProtocol::escapedBytes()
{
    // The short escapes where JSON has them, a four-digit code for the rest.
    QCOMPARE(MediaRequests::creatDir(QStringLiteral("a\"b\\c\x01\x1f\r\n\t\b\f"), 2),
             QByteArray("{\"Command\":\"CreatDIR\",\"DirName\":"
                        "\"a\\\"b\\\\c\\u0001\\u001f\\r\\n\\t\\b\\f\",\"CSeq\":\"2\"}\r\n\r\n"));
    // The size limit applies to what is sent, escapes included.
    const QString dir = QStringLiteral("/m");
    // Each quote goes out as two bytes, so half the free room is filled. With 946 free bytes, 473
    // quotes take exactly 946, and one more quote needs 948 and is refused.
    const int fixed = MediaRequests::getFile(1, dir, QString()).size();
    const QString quotes((MediaRequests::kGetFileLimit - fixed) / 2, QLatin1Char('"'));
    QCOMPARE(MediaRequests::getFile(1, dir, quotes).size(), fixed + 2 * quotes.size());
    QVERIFY(MediaRequests::getFile(1, dir, quotes + QLatin1Char('"')).isEmpty());
}

// normalise collapses repeated slashes, drops . parts, resolves .. against the part before it and
// clamps at the root, and removes a trailing slash except on "/" itself. dirPart and namePart
// split the raw text at its last slash: "/srv//media///a" gives "/srv//media//" and "a", and "/"
// gives two empty parts.
void TestMediaProtocol::paths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("normalised");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "/srv/media/a.mp3"
                           << "/srv/media/a.mp3"
                           << "/srv/media"
                           << "a.mp3";
    QTest::newRow("doubled slashes") << "/srv//media///a"
                                     << "/srv/media/a"
                                     << "/srv//media//"
                                     << "a";
    QTest::newRow("dot parts") << "/srv/./media/./a"
                               << "/srv/media/a"
                               << "/srv/./media/."
                               << "a";
    QTest::newRow("dot dot") << "/srv/media/x/../a"
                             << "/srv/media/a"
                             << "/srv/media/x/.."
                             << "a";
    QTest::newRow("dot dot above root") << "/../a"
                                        << "/a"
                                        << "/.."
                                        << "a";
    QTest::newRow("trailing slash") << "/srv/media/"
                                    << "/srv/media"
                                    << "/srv/media"
                                    << "";
    QTest::newRow("no slash") << "a.mp3"
                              << "a.mp3"
                              << ""
                              << "a.mp3";
    QTest::newRow("root only") << "/"
                               << "/"
                               << ""
                               << "";
}

void TestMediaProtocol::paths()
{
    QFETCH(QString, path);
    QFETCH(QString, normalised);
    QFETCH(QString, dir);
    QFETCH(QString, name);
    QCOMPARE(MediaPaths::normalise(path), normalised);
    QCOMPARE(MediaPaths::dirPart(path), dir);
    QCOMPARE(MediaPaths::namePart(path), name);
}

// belowRoot normalises both paths before matching and matches whole components, so /srv/media2 is
// not under /srv/media. A path that climbs out with .. is not under the root, and an empty root
// means not yet known. The part below is empty for the root itself and for any path not under it.
void TestMediaProtocol::belowRoot_data()
{
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("under");
    QTest::addColumn<QString>("below");
    QTest::newRow("one level") << "/srv/media/新建"
                               << "/srv/media" << true << "新建";
    QTest::newRow("deeper") << "/srv/media/a/b"
                            << "/srv/media" << true << "a/b";
    QTest::newRow("root with slash") << "/srv/media/a"
                                     << "/srv/media/" << true << "a";
    QTest::newRow("unnormalised path") << "/srv//media/./a/"
                                       << "/srv/media" << true << "a";
    QTest::newRow("the root itself") << "/srv/media"
                                     << "/srv/media" << true << "";
    QTest::newRow("sibling prefix") << "/srv/media2/a"
                                    << "/srv/media" << false << "";
    QTest::newRow("escapes") << "/srv/media/../etc"
                             << "/srv/media" << false << "";
    QTest::newRow("no root yet") << "/srv/media/a"
                                 << "" << false << "";
    QTest::newRow("filesystem root") << "/a/b"
                                     << "/" << true << "a/b";
}

void TestMediaProtocol::belowRoot()
{
    QFETCH(QString, full);
    QFETCH(QString, root);
    QFETCH(bool, under);
    QFETCH(QString, below);
    // Seeded with the opposite of the expected flag, so the check fails if belowRoot never writes
    // it.
    bool got = !under;
    QCOMPARE(MediaPaths::belowRoot(full, root, &got), below);
    QCOMPARE(got, under);
}

// renameDir returns the new path's directory relative to the root, with a leading slash:
// "/srv/media/a/b/n.mp3" under "/srv/media" gives "/a/b". A file directly in the root, or a bare
// name, gives an empty string.
void TestMediaProtocol::renameDir_data()
{
    QTest::addColumn<QString>("newPath");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("dir");
    QTest::newRow("one level below root") << "/srv/media/n.mp3"
                                          << "/srv/media"
                                          << "";
    QTest::newRow("sub-directory") << "/srv/media/a/b/n.mp3"
                                   << "/srv/media"
                                   << "/a/b";
    QTest::newRow("root announced with slash") << "/srv/media/a/n"
                                               << "/srv/media/"
                                               << "/a";
    QTest::newRow("no root") << "n.mp3"
                             << "/srv/media"
                             << "";
}

void TestMediaProtocol::renameDir()
{
    QFETCH(QString, newPath);
    QFETCH(QString, root);
    QFETCH(QString, dir);
    QCOMPARE(MediaPaths::renameDir(newPath, root), dir);
}

// The match is case-sensitive and needs the recording folder to be followed by a slash; a
// Windows-style server data path counts as well.
void TestMediaProtocol::recordingPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("recording");
    QTest::newRow("talk record") << "/d/media/talk_record_file/1.wav" << true;
    QTest::newRow("server data") << "D:/TalkServerData/record/2024/1.wav" << true;
    QTest::newRow("case differs") << "/d/Media/talk_record_file/1.wav" << false;
    QTest::newRow("no trailing slash") << "/d/media/talk_record_file" << false;
    QTest::newRow("media") << "/d/media/songs/1.mp3" << false;
}

void TestMediaProtocol::recordingPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, recording);
    QCOMPARE(MediaPaths::isRecordingPath(path), recording);
}

// fromServerName keeps only the text after the last slash or backslash, whichever comes later,
// without trimming blanks or dots. It returns an empty string, meaning refused, when that part is
// empty, is . or .., or contains a colon, a control character or DEL (0x7f).
void TestMediaProtocol::localNames_data()
{
    QTest::addColumn<QString>("fromServer");
    QTest::addColumn<QString>("local");  // empty: refused
    QTest::newRow("plain name") << "晨曲.mp3"
                                << "晨曲.mp3";
    QTest::newRow("blanks and dots kept") << " a b..mp3 "
                                          << " a b..mp3 ";
    QTest::newRow("server path") << "/srv/media/背景音乐/晨曲.mp3"
                                 << "晨曲.mp3";
    QTest::newRow("windows path") << "D:\\TalkServerData\\record\\1.wav"
                                  << "1.wav";
    QTest::newRow("mixed separators, backslash last") << "a/b\\c.mp3"
                                                      << "c.mp3";
    QTest::newRow("mixed separators, slash last") << "a\\b/c.mp3"
                                                  << "c.mp3";
    QTest::newRow("climbing path keeps its last part") << "../../etc/passwd"
                                                       << "passwd";
    QTest::newRow("three dots are a name") << "..."
                                           << "...";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("trailing slash") << "/srv/media/"
                                    << "";
    QTest::newRow("trailing backslash") << "a\\"
                                        << "";
    QTest::newRow("dot") << "."
                         << "";
    QTest::newRow("dot dot") << ".."
                             << "";
    QTest::newRow("dot dot after a path") << "/srv/.."
                                          << "";
    QTest::newRow("dot dot after a backslash") << "a\\.."
                                               << "";
    QTest::newRow("drive") << "C:evil.mp3"
                           << "";
    QTest::newRow("stream") << "a.mp3:hidden"
                            << "";
    QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral(".mp3") << "";
    QTest::newRow("newline") << "a\n.mp3"
                             << "";
    QTest::newRow("unit separator") << "a\x1f.mp3"
                                    << "";
    QTest::newRow("delete character") << "a\x7f.mp3"
                                      << "";
}

void TestMediaProtocol::localNames()
{
    QFETCH(QString, fromServer);
    QFETCH(QString, local);
    QCOMPARE(LocalFileName::fromServerName(fromServer), local);
}

void TestMediaProtocol::headerFraming()
{
    const QByteArray answer("{\"Command\":\"GetFile\",\"FileLen\":\"3\"}\r\n\r\nabc");
    // indexOf finds the terminator at 35, and adding 4 points just past it, so headerEnd is 39 and
    // the body abc fills bytes 39 to 41 of the 42.
    const int headerEnd = answer.indexOf("\r\n\r\n") + 4;
    // Every truncation short of the terminator is incomplete, never bad.
    for (int len = 0; len < headerEnd; ++len) {
        int size = -1;
        QCOMPARE(MediaAnswer::findHeader(answer.left(len), MediaAnswer::kHeaderCap, &size),
                 MediaAnswer::Frame::Incomplete);
    }
    // From 39 bytes up to all 42, the frame is Complete and size is 39 each time: the header
    // length includes the terminator and ignores body bytes already buffered.
    for (int len = headerEnd; len <= answer.size(); ++len) {
        int size = -1;
        QCOMPARE(MediaAnswer::findHeader(answer.left(len), MediaAnswer::kHeaderCap, &size),
                 MediaAnswer::Frame::Complete);
        QCOMPARE(size, headerEnd);
    }
}

// With a cap of 100, the terminator must end within the first 100 bytes. 96 bytes plus the 4-byte
// terminator is exactly 100 and Complete, while 100 bytes with no terminator, or the same 100
// followed by one, are TooLarge.
void TestMediaProtocol::headerCap()
{
    int size = 0;
    const QByteArray big(100, 'x');
    QCOMPARE(MediaAnswer::findHeader(big, 100, &size), MediaAnswer::Frame::TooLarge);
    QCOMPARE(MediaAnswer::findHeader(big.left(96) + "\r\n\r\n", 100, &size), MediaAnswer::Frame::Complete);
    QCOMPARE(MediaAnswer::findHeader(big + "\r\n\r\n", 100, &size), MediaAnswer::Frame::TooLarge);
}

void TestMediaProtocol::fieldsAreStringsOnly()
{
    // Only string members are read. number() parses a string of digits and gives 0 for JSON
    // numbers, including -1, for text with trailing junk and for an absent member; text() gives an
    // empty string for a non-string.
    const auto obj =
        MediaAnswer::parseObject(R"({"FileLen":"1234","Size":-1,"CSeq":7,"Bad":"12x","Root":"/r"})");
    QVERIFY(obj);
    QCOMPARE(MediaAnswer::number(*obj, "FileLen"), 1234);
    QCOMPARE(MediaAnswer::number(*obj, "Size"), 0);
    QCOMPARE(MediaAnswer::number(*obj, "CSeq"), 0);
    QCOMPARE(MediaAnswer::number(*obj, "Bad"), 0);
    QCOMPARE(MediaAnswer::number(*obj, "Missing"), 0);
    QCOMPARE(MediaAnswer::text(*obj, "Root"), QStringLiteral("/r"));
    QCOMPARE(MediaAnswer::text(*obj, "CSeq"), QString());
    // parseObject returns nothing for a top-level array or for truncated text.
    QVERIFY(!MediaAnswer::parseObject("[1,2]"));
    QVERIFY(!MediaAnswer::parseObject("{\"a\":"));
}

void TestMediaProtocol::answerObjects_data()
{
    // read tells whether parseObject must accept the text. It accepts blanks around the object, a
    // repeated member and non-object items inside an array. It refuses an error inside nested
    // containers, a raw control byte in a member name, anything after the closing brace, a
    // trailing comma and a comment.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("read");
    QTest::newRow("listing") << QByteArray(
        R"({"Command": "GetFileList", "FileList": [{"Size": "-1"}, 1, []]})")
                             << true;
    QTest::newRow("blanks around") << QByteArray(" \r\n{\"a\" : \"b\"}\t ") << true;
    QTest::newRow("repeated member") << QByteArray(R"({"a":"1","a":"2"})") << true;
    QTest::newRow("error inside a nested list")
        << QByteArray(R"({"FileList":[{"CreatDate":"1"},{"x":"2"},1,"x",[]],"FileList":[{"S":"-1"},1,[)")
        << false;
    QTest::newRow("control byte in a nested name") << QByteArray("{\"L\":[{\"Fi\r\n\":\"\"}]}") << false;
    // The explicit length 11 keeps the zero byte and the brace after it; built from the literal
    // alone, the array would stop at the zero.
    QTest::newRow("zero byte after the object") << QByteArray("{\"a\":\"b\"}\0{", 11) << false;
    QTest::newRow("trailing comma") << QByteArray(R"({"a":["b",]})") << false;
    QTest::newRow("comment") << QByteArray(R"({"a":"b"} // c)") << false;
}

void TestMediaProtocol::answerObjects()
{
    // A malformed answer is refused before Qt's reader sees it (that reader
    // loses memory on errors inside nested containers); a sound one reads.
    QFETCH(QByteArray, text);
    QFETCH(bool, read);
    // Only whether an object came back is checked, not its contents.
    QCOMPARE(bool(MediaAnswer::parseObject(text)), read);
}

void TestMediaProtocol::entryFields()
{
    const auto obj = MediaAnswer::parseObject(
        R"({"FileName":"/srv/media/a/晨曲.mp3","Size":"2048","CreatDate":"2024-01-02 03:04:05"})");
    QVERIFY(obj);
    // entryFromJson splits FileName at its last slash: path keeps the slash, name takes the rest,
    // and fullName stays whole. Size is kept as text.
    const OvMediaFile_t e = MediaListing::entryFromJson(*obj);
    QCOMPARE(e.isDir, false);
    QCOMPARE(e.path, QStringLiteral("/srv/media/a/"));
    QCOMPARE(e.name, QStringLiteral("晨曲.mp3"));
    QCOMPARE(e.fullName, QStringLiteral("/srv/media/a/晨曲.mp3"));
    QCOMPARE(e.size, QStringLiteral("2048"));
    QCOMPARE(e.createDate, QStringLiteral("2024-01-02 03:04:05"));

    const OvMediaFile_t dir =
        MediaListing::entryFromJson(*MediaAnswer::parseObject(R"({"FileName":"/srv/media/d","Size":"-1"})"));
    QVERIFY(dir.isDir);
    // An entry without CreatDate gets an empty createDate.
    QCOMPARE(dir.createDate, QString());
    // Without "Size" an entry is a file; "-1" has to match exactly.
    QVERIFY(!MediaListing::entryFromJson(*MediaAnswer::parseObject(R"({"FileName":"x"})")).isDir);
    QVERIFY(!MediaListing::entryFromJson(*MediaAnswer::parseObject(R"({"Size":" -1"})")).isDir);
}

namespace {

// Builds a listing entry in the root; directories get Size -1 as the server sends them, and files
// get 1.
OvMediaFile_t entry(const QString &name, bool dir, const QString &date)
{
    OvMediaFile_t e;
    e.name = name;
    e.fullName = QLatin1Char('/') + name;
    e.path = QStringLiteral("/");
    e.isDir = dir;
    e.size = dir ? QStringLiteral("-1") : QStringLiteral("1");
    e.createDate = date;
    return e;
}

// Renders each entry as kind, name and date, e.g. "D:adir@6", so order and identity compare as a
// single string list.
QStringList describe(const QList<OvMediaFile_t> &list)
{
    QStringList out;
    for (const OvMediaFile_t &e : list)
        out << (e.isDir ? QStringLiteral("D:") : QStringLiteral("F:")) + e.name + QLatin1Char('@')
                + e.createDate;
    return out;
}

}  // namespace

void TestMediaProtocol::listingOrder()
{
    // Interleaved arrival; equal names keep arrival order among files and
    // the reverse among directories.
    const QList<OvMediaFile_t> arrival = {
        entry(QStringLiteral("b.mp3"), false, QStringLiteral("1")),
        entry(QStringLiteral("zdir"), true, QStringLiteral("2")),
        entry(QStringLiteral("a.mp3"), false, QStringLiteral("3")),
        entry(QStringLiteral("same"), true, QStringLiteral("4")),
        entry(QStringLiteral("b.mp3"), false, QStringLiteral("5")),
        entry(QStringLiteral("adir"), true, QStringLiteral("6")),
        entry(QStringLiteral("same"), true, QStringLiteral("7")),
    };
    // Directories come before files, and each group is ordered by name.
    QCOMPARE(describe(MediaListing::ordered(arrival)),
             QStringList(
                 {"D:adir@6", "D:same@7", "D:same@4", "D:zdir@2", "F:a.mp3@3", "F:b.mp3@1", "F:b.mp3@5"}));
}

void TestMediaProtocol::listingWithoutArraySkipsNonObjects()
{
    QList<OvMediaFile_t> list = {entry(QStringLiteral("kept"), false, QString())};
    // Without a FileList array, fromAnswer returns false and leaves the list as it was, so the one
    // entry survives both calls.
    QVERIFY(!MediaListing::fromAnswer(*MediaAnswer::parseObject(R"({"Command":"x"})"), &list));
    QVERIFY(!MediaListing::fromAnswer(*MediaAnswer::parseObject(R"({"FileList":{}})"), &list));
    QCOMPARE(list.size(), 1);
    // With an array it replaces the list: the earlier entry is gone, the number, string and array
    // items are skipped, and the one object becomes a directory named after the last part of
    // FileName, with no date.
    QVERIFY(MediaListing::fromAnswer(*MediaAnswer::parseObject(
                                         R"({"FileList":[1,"x",{"FileName":"/r/a","Size":"-1"},[]]})"),
                                     &list));
    QCOMPARE(describe(list), QStringList({"D:a@"}));
}

void TestMediaProtocol::collatorSortsByPinyin()
{
    // 安 an, 北 bei, 城 cheng, 东 dong, 广 guang, 晨 chen, 铃 ling, 中 zhong:
    // code-point order would put 东 (U+4E1C) first and 铃 (U+94C3) last.
    QStringList names = {QStringLiteral("中"), QStringLiteral("铃"), QStringLiteral("东"),
                         QStringLiteral("广"), QStringLiteral("城"), QStringLiteral("晨"),
                         QStringLiteral("北"), QStringLiteral("安")};
    // nameLess orders Chinese names by their pinyin reading rather than by code point; the stable
    // sort keeps any ties in input order.
    std::stable_sort(names.begin(), names.end(), MediaListing::nameLess);
    QCOMPARE(names, QStringList({"安", "北", "晨", "城", "东", "广", "铃", "中"}));
    // Latin names sort among themselves alphabetically, case aside.
    QVERIFY(MediaListing::nameLess(QStringLiteral("apple"), QStringLiteral("Banana")));
}

QTEST_GUILESS_MAIN(TestMediaProtocol)
#include "tst_media_protocol.moc"
