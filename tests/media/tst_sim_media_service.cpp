// The simulator's file service on its own: raw requests over loopback,
// hostile paths refused, size caps, and the control channel.
#include "SimMediaService.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

class TestSimMediaService : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void hostileRequests_data();
    void hostileRequests();
    void oversizedRequestIsDropped();
    void uploadCutShortLeavesNoFile();
    void control_data();
    void control();
    void answerFaults_data();
    void answerFaults();

private:
    // Sends raw bytes and collects everything until the service closes.
    QByteArray exchange(const QByteArray &request, bool hangUp = false);

    // A fresh temporary tree and service are made by init for each test, and cleanup drops both.
    std::unique_ptr<QTemporaryDir> m_base;
    std::unique_ptr<SimMediaService> m_service;
    // m_root is the path mediaRoot reports, and requests use it in place of %R.
    QString m_root;
};

void TestSimMediaService::init()
{
    m_base = std::make_unique<QTemporaryDir>();
    // The tree is root/sub, outside/secret.txt, and root/link as a symbolic link to outside.
    // Requests go through the link to check that the service will not follow it out of the root.
    QVERIFY(QDir().mkpath(m_base->filePath(QStringLiteral("root/sub"))));
    QVERIFY(QDir().mkpath(m_base->filePath(QStringLiteral("outside"))));
    QFile(m_base->filePath(QStringLiteral("outside/secret.txt"))).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(m_base->filePath(QStringLiteral("outside")),
                        m_base->filePath(QStringLiteral("root/link"))));
    m_service = std::make_unique<SimMediaService>(m_base->filePath(QStringLiteral("root")));
    // Port 0 lets the system pick a free port; exchange reads it back through port().
    QVERIFY(m_service->listen(QHostAddress::LocalHost, 0));
    m_root = m_service->mediaRoot();
}

void TestSimMediaService::cleanup()
{
    // The service goes first, so it is gone before the directory it serves is removed.
    m_service.reset();
    m_base.reset();
}

QByteArray TestSimMediaService::exchange(const QByteArray &request, bool hangUp)
{
    QTcpSocket s;
    // Handlers are connected after connectToHost. The connected and readyRead signals only arrive
    // once the local event loop runs, so none are missed.
    s.connectToHost(QHostAddress::LocalHost, m_service->port());
    QByteArray got;
    QTimer guard;
    guard.setSingleShot(true);
    QEventLoop loop;
    connect(&s, &QTcpSocket::connected, [&] {
        s.write(request);
        // With hangUp the client closes right after sending, leaving the service with a request
        // that may be cut short.
        if (hangUp)
            s.disconnectFromHost();
    });
    connect(&s, &QTcpSocket::readyRead, [&] { got += s.readAll(); });
    connect(&s, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The 10-second guard ends the wait even if the service never closes. The bytes collected so
    // far are returned, and an empty result means no answer.
    guard.start(10000);
    loop.exec();
    return got;
}

void TestSimMediaService::hostileRequests_data()
{
    QTest::addColumn<QString>("request");
    // Requests are JSON objects; hostileRequests appends the "\r\n\r\n" terminator.
    QTest::addColumn<QString>("outcome");  // expected "Error" text, or "" for none
    // %R stands for the media root.
    QTest::newRow("list above root") << R"({"Command":"GetFileList","DirName":"%R/..","CSeq":"1"})"
                                     << "no such directory";
    QTest::newRow("list other tree") << R"({"Command":"GetFileList","DirName":"/etc","CSeq":"1"})"
                                     << "no such directory";
    QTest::newRow("list through link") << R"({"Command":"GetFileList","DirName":"%R/link","CSeq":"1"})"
                                       << "no such directory";
    QTest::newRow("get above root")
        << R"({"Command":"GetFile","CSeq":"1","DirName":"%R/..","FileName":"outside"})"
        << "no such file";
    QTest::newRow("get through link")
        << R"({"Command":"GetFile","CSeq":"1","DirName":"%R/link","FileName":"secret.txt"})"
        << "no such file";
    QTest::newRow("get name with dots")
        << R"({"Command":"GetFile","CSeq":"1","DirName":"%R/sub","FileName":"../../outside/secret.txt"})"
        << "no such file";
    QTest::newRow("delete through link")
        << R"({"Command":"DelFile","DirName":"%R/link","FileName":"secret.txt","CSeq":"1"})"
        << "cannot delete";
    // Here DirName is relative. The rows mix absolute names built from %R with names relative to
    // the root.
    QTest::newRow("delete dir above root") << R"({"Command":"DeleteDIR","DirName":"../outside","CSeq":"1"})"
                                           << "cannot delete";
    // An empty DirName names the root itself, which must not be deleted.
    QTest::newRow("delete root") << R"({"Command":"DeleteDIR","DirName":"","CSeq":"1"})"
                                 << "cannot delete";
    QTest::newRow("create above root") << R"({"Command":"CreatDIR","DirName":"../evil","CSeq":"1"})"
                                       << "cannot create";
    QTest::newRow("create through link") << R"({"Command":"CreatDIR","DirName":"link/evil","CSeq":"1"})"
                                         << "cannot create";
    // The new name points one level above the root.
    QTest::newRow("rename dir out")
        << R"({"Command":"RenameDIR","CSeq":"1","DirName":"","OldDirName":"/sub","NewDirName":"/../moved"})"
        << "cannot rename";
    QTest::newRow("rename file out")
        << R"({"Command":"RenameFile","CSeq":"1","DirName":"","OldFileName":"link","NewFileName":"../x"})"
        << "cannot rename";
    QTest::newRow("upload name with path")
        << R"({"Command":"PostFile","DirName":"%R","CSeq":"1","FileName":"../evil", "FileLen":"0"})"
        << "upload refused";
    // The declared FileLen alone exceeds the cap, so the upload is refused before any file data is
    // sent.
    QTest::newRow("upload too large")
        << R"({"Command":"PostFile","DirName":"%R","CSeq":"1","FileName":"big", "FileLen":"99999999999"})"
        << "upload refused";
    QTest::newRow("unknown command") << R"({"Command":"Format","CSeq":"1"})"
                                     << "unknown command";
}

void TestSimMediaService::hostileRequests()
{
    QFETCH(QString, request);
    QFETCH(QString, outcome);
    const QByteArray answer =
        exchange(QString(request).replace(QStringLiteral("%R"), m_root).toUtf8() + "\r\n\r\n");
    QVERIFY2(answer.endsWith("\r\n\r\n"), answer.constData());
    // The 4-byte terminator is cut off before parsing. A reply that is not JSON gives an empty
    // object, and then the Error comparison fails.
    const QJsonObject obj = QJsonDocument::fromJson(answer.left(answer.size() - 4)).object();
    QCOMPARE(obj.value(QLatin1String("Error")).toString(), outcome);
    // Even refused requests echo the CSeq they were sent with.
    QCOMPARE(obj.value(QLatin1String("CSeq")).toString(), QStringLiteral("1"));
    // Nothing outside the root was touched.
    QCOMPARE(QDir(m_base->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"outside", "root"}));
    QCOMPARE(QDir(m_base->filePath(QStringLiteral("outside"))).entryList(QDir::Files),
             QStringList({"secret.txt"}));
    QVERIFY(QFileInfo(m_root + QStringLiteral("/sub")).isDir());
}

void TestSimMediaService::oversizedRequestIsDropped()
{
    // No terminator and ever more bytes: the service drops the connection.
    const QByteArray answer =
        exchange("{\"Command\":\"GetFileList\",\"DirName\":\"" + QByteArray(200 * 1024, 'x'));
    QVERIFY(answer.isEmpty());
    // The control reply reports no handled requests, so the dropped data was never treated as one.
    QCOMPARE(m_service->control({QStringLiteral("requests")}), QStringLiteral("ok 0"));
}

void TestSimMediaService::uploadCutShortLeavesNoFile()
{
    const QByteArray answer =
        exchange("{\"Command\":\"PostFile\",\"DirName\":\"" + m_root.toUtf8()
                     + "\",\"CSeq\":\"1\",\"FileName\":\"cut.mp3\", \"FileLen\":\"100\"}\r\n\r\n"
                     + QByteArray(40, 'x'),
                 true);
    QVERIFY(answer.isEmpty());
    // QTRY_COMPARE polls, because the service notices the hang-up only after exchange has
    // returned.
    QTRY_COMPARE(m_service->control({QStringLiteral("requests")}), QStringLiteral("ok 1"));
    // Neither the name nor a half-written temporary stays behind.
    QTRY_COMPARE(QDir(m_root).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestSimMediaService::control_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("reply");
    // Replies are checked with startsWith, so each row lists the status fields only as far as the
    // one it changes; more may follow. The defaults are noanswer=off, split=0/0, stall=-1,
    // close=-1, filelen=0, nolist=off, garbled=off, upstall=-1 and refuse=off.
    QTest::newRow("status") << QStringList{"status"} << "ok noanswer=off split=0/0 stall=-1 close=-1";
    QTest::newRow("noanswer") << QStringList{"noanswer", "GetFile"}
                              << "ok noanswer=GetFile split=0/0 stall=-1 close=-1";
    QTest::newRow("split") << QStringList{"split", "7", "15"}
                           << "ok noanswer=off split=7/15 stall=-1 close=-1";
    QTest::newRow("stall") << QStringList{"stall", "100"} << "ok noanswer=off split=0/0 stall=100 close=-1";
    QTest::newRow("filelen")
        << QStringList{"filelen", "-20"}
        << "ok noanswer=off split=0/0 stall=-1 close=-1 filelen=-20 nolist=off garbled=off upstall=-1";
    QTest::newRow("nolist") << QStringList{"nolist"}
                            << "ok noanswer=off split=0/0 stall=-1 close=-1 filelen=0 nolist=on";
    QTest::newRow("garbled")
        << QStringList{"garbled", "GetFileList"}
        << "ok noanswer=off split=0/0 stall=-1 close=-1 filelen=0 nolist=off garbled=GetFileList";
    QTest::newRow("upstall")
        << QStringList{"upstall", "10"}
        << "ok noanswer=off split=0/0 stall=-1 close=-1 filelen=0 nolist=off garbled=off upstall=10";
    QTest::newRow("refuse") << QStringList{"refuse", "RenameFile"}
                            << "ok noanswer=off split=0/0 stall=-1 close=-1 filelen=0 nolist=off garbled=off "
                               "upstall=-1 refuse=RenameFile";
    QTest::newRow("delay")
        << QStringList{"delay", "300", "GetFileList"}
        << "ok noanswer=off split=0/0 stall=-1 close=-1 filelen=0 nolist=off garbled=off upstall=-1 "
           "refuse=off delay=300/GetFileList";
    // With no command named, the delay applies to all commands and is shown as "*".
    QTest::newRow("delay every command") << QStringList{"delay", "5"}
                                         << "ok noanswer=off split=0/0 stall=-1 close=-1 "
                                            "filelen=0 nolist=off garbled=off upstall=-1 "
                                            "refuse=off delay=5/*";
    // Words where a number or on/off is expected, unknown settings and an empty list all give a
    // reply starting with "error".
    QTest::newRow("delay no number") << QStringList{"delay", "soon"} << "error";
    QTest::newRow("nolist bad word") << QStringList{"nolist", "maybe"} << "error";
    QTest::newRow("filelen no number") << QStringList{"filelen", "x"} << "error";
    QTest::newRow("bad number") << QStringList{"close", "-3"} << "error";
    QTest::newRow("unknown") << QStringList{"explode"} << "error";
    QTest::newRow("empty") << QStringList{} << "error";
}

void TestSimMediaService::control()
{
    QFETCH(QStringList, args);
    QFETCH(QString, reply);
    const QString got = m_service->control(args);
    QVERIFY2(got.startsWith(reply), qPrintable(got));
    // A reply must stay on one line.
    QVERIFY(!got.contains(QLatin1Char('\n')));
}

void TestSimMediaService::answerFaults_data()
{
    QTest::addColumn<QStringList>("fault");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer");  // the answer, file bytes included
    const QByteArray get = "{\"Command\": \"GetFile\", \"CSeq\": \"4\", \"DirName\": \"@/sub\", "
                           "\"FileName\": \"a.mp3\"}\r\n\r\n";
    // "@" marks where answerFaults puts the media root, since the paths are only known at run
    // time.
    const QByteArray list = "{\"Command\":\"GetFileList\",\"DirName\":\"@/sub\",\"CSeq\":\"5\"}\r\n\r\n";
    // The served file holds ten bytes, "0123456789". With filelen 3 the header claims 13, and
    // three NUL bytes follow the real ten.
    QTest::newRow("FileLen longer than the file")
        << QStringList{"filelen", "3"} << get
        << QByteArray("{\"CSeq\":\"4\",\"Command\":\"GetFile\",\"FileLen\":\"13\"}\r\n\r\n0123456789")
            + QByteArray(3, '\0');
    // With filelen -4 the header claims 6 and only the first six bytes are sent.
    QTest::newRow("FileLen shorter than the file")
        << QStringList{"filelen", "-4"} << get
        << QByteArray("{\"CSeq\":\"4\",\"Command\":\"GetFile\",\"FileLen\":\"6\"}\r\n\r\n012345");
    QTest::newRow("listing without FileList")
        << QStringList{"nolist", "on"} << list
        << QByteArray("{\"CSeq\":\"5\",\"Command\":\"GetFileList\"}\r\n\r\n");
    // The garbled answer stops inside the JSON object but still ends with the terminator.
    QTest::newRow("answer that does not parse")
        << QStringList{"garbled", "GetFileList"} << list
        << QByteArray("{\"Command\":\"GetFileList\",\"CSeq\":\r\n\r\n");
}

void TestSimMediaService::answerFaults()
{
    QFETCH(QStringList, fault);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    QFile f(m_base->filePath(QStringLiteral("root/sub/a.mp3")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("0123456789");
    f.close();
    // The fault must be accepted before the request is sent, or the answer would not change.
    QVERIFY(m_service->control(fault).startsWith(QLatin1String("ok")));
    request.replace('@', m_root.toUtf8());
    // The exact bytes are compared, including the key order CSeq, Command, FileLen in the header.
    QCOMPARE(exchange(request), answer);
}

QTEST_GUILESS_MAIN(TestSimMediaService)
#include "tst_sim_media_service.moc"
