/*
 * Tests the configuration layer: command-line lookup, the IniStore parser and writer, startup
 * ports, the login settings' save rule and validity check, whole-value reads and writes through
 * configfile, and where the config file lives. The configfile calls take a path and read the file
 * anew for each change, so the tests mix them with LoginConfig saves and hand edits and check that
 * nothing written in between is lost. Writes replace the file whole and report failures through a
 * settable reporter and lastWriteFailure. Each test works in a QTemporaryDir, so each row starts
 * from a known file.
 */
#include "FullDisk.h"
#include "config/CommandLine.h"
#include "config/ConfigFile.h"
#include "config/ConfigLocation.h"
#include "config/IniStore.h"
#include "config/LoginConfig.h"
#include "config/StartupSettings.h"

#include <QTemporaryDir>
#include <QtTest>

#include <thread>

namespace {
// A missing or unreadable file reads as "<missing>", so a comparison fails visibly instead of
// matching an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// On a failed open QVERIFY only leaves this helper; the failure is still recorded against the
// running test.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}  // namespace

class TestConfig : public QObject
{
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void iniReading_data();
    void iniReading();
    void iniWritesBackWhatItCannotParse();
    void iniReadsTheSameAfterWritingBack_data();
    void iniReadsTheSameAfterWritingBack();
    void startupPorts_data();
    void startupPorts();
    void loginSaveRule_data();
    void loginSaveRule();
    void unusableLoginConfig_data();
    void unusableLoginConfig();
    void saveIsAtomic();
    void wholeValues_data();
    void wholeValues();
    void lineBreakIsRefused();
    void noStaleCopyIsWrittenBack();
    void concurrentWritersKeepEveryKey();
    void failedWriteIsReported();
    void loginSaveOnAFullDiskIsReported();
    void configLocation_data();
    void configLocation();
    void firstSaveMakesTheUserDirectory();
};

// The rows fix the lookup rules. The value is the next argument; when that is another option or
// there is none, the option is present with an empty value. Matching is exact and case-sensitive,
// and the first occurrence wins.
void TestConfig::commandLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("option");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");
    const QStringList full{"console",   "-serverip", "10.0.0.1", "-user", "admin",
                           "-password", "pw",        "-max",     "0"};
    QTest::newRow("value") << full << "-serverip" << true << "10.0.0.1";
    QTest::newRow("max zero") << full << "-max" << true << "0";
    QTest::newRow("absent") << QStringList{"console"} << "-user" << false << "";
    QTest::newRow("followed by option gives empty")
        << QStringList{"console", "-serverip", "-user", "a"} << "-serverip" << true << "";
    QTest::newRow("last argument gives empty")
        << QStringList{"console", "-password"} << "-password" << true << "";
    QTest::newRow("exact and case-sensitive")
        << QStringList{"console", "-User", "a", "-user2", "b"} << "-user" << false << "";
    QTest::newRow("first occurrence decides")
        << QStringList{"console", "-user", "a", "-user", "b"} << "-user" << true << "a";
}

void TestConfig::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(QString, option);
    // setArguments replaces the list that commandLineValue reads, so each row sees only its own
    // arguments.
    commandline::setArguments(args);
    const std::optional<QString> v = commandLineValue(option);
    QTEST(v.has_value(), "present");
    QTEST(v.value_or(QString()), "value");
}

void TestConfig::iniReading_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QByteArray>("value");
    // A key before any section, which no lookup finds, blanks and tabs around keys and values, a
    // CRLF line, and the same key in two sections.
    const QByteArray ini = "User=ignored\n[Setting]\n  ServerIp = 192.168.1.10\r\n\tUser=admin   \n"
                           "Title=Campus PA\n[Other]\nUser=x\n";
    QTest::newRow("blanks around =") << ini << QByteArray("Setting") << QByteArray("ServerIp") << true
                                     << QByteArray("192.168.1.10");
    QTest::newRow("tab indented, trailing blanks")
        << ini << QByteArray("Setting") << QByteArray("User") << true << QByteArray("admin");
    // Only the first blank-separated token is returned: "Campus PA" yields "Campus".
    QTest::newRow("value ends at blank")
        << ini << QByteArray("Setting") << QByteArray("Title") << true << QByteArray("Campus");
    QTest::newRow("other section") << ini << QByteArray("Other") << QByteArray("User") << true
                                   << QByteArray("x");
    QTest::newRow("case-sensitive key")
        << ini << QByteArray("Setting") << QByteArray("user") << false << QByteArray();
    QTest::newRow("missing section") << ini << QByteArray("None") << QByteArray("User") << false
                                     << QByteArray();
}

void TestConfig::iniReading()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    IniStore store;
    store.loadText(text);
    const auto v = store.value(section, key);
    QTEST(v.has_value(), "found");
    QTEST(v.value_or(QByteArray()), "value");
}

// Comments, order and untouched lines survive. A new key goes after the last entry of its section,
// a new section goes at the end, and each section is followed by a blank line.
void TestConfig::iniWritesBackWhatItCannotParse()
{
    IniStore store;
    store.loadText("; installation console\n[Setting]\nTitle=Campus PA Centre\nServerIp=10.0.0.1\n");
    store.setValue("Setting", "ServerIp", "10.0.0.2");
    store.setValue("Setting", "ServerPort", 8999);
    store.setValue("New", "Key", "v");
    QCOMPARE(store.text(),
             QByteArray("; installation console\n[Setting]\nTitle=Campus PA Centre\nServerIp=10.0.0.2\n"
                        "ServerPort=8999\n\n[New]\nKey=v\n\n"));
}

// Each row ends or starts the User value with carriage returns and blanks in a different order;
// the parsed value must be "admin" every time.
void TestConfig::iniReadsTheSameAfterWritingBack_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("plain") << QByteArray("[Setting]\nUser=admin\n") << QByteArray("admin");
    QTest::newRow("crlf line end") << QByteArray("[Setting]\r\nUser=admin\r\n") << QByteArray("admin");
    QTest::newRow("carriage return before trailing blanks")
        << QByteArray("[Setting]\nUser=admin\r \t\n") << QByteArray("admin");
    QTest::newRow("carriage returns and blanks mixed at the end")
        << QByteArray("[Setting]\nUser=admin\t\r\r \r\n") << QByteArray("admin");
    QTest::newRow("carriage return before the value")
        << QByteArray("[Setting]\nUser=\r admin\n") << QByteArray("admin");
}

// Whatever "config.ini" holds, the file the console writes back reads the
// same values, and writing it once more changes nothing.
void TestConfig::iniReadsTheSameAfterWritingBack()
{
    QFETCH(QByteArray, text);
    IniStore first;
    first.loadText(text);
    QTEST(first.value("Setting", "User").value_or("(none)"), "value");
    const QByteArray written = first.text();
    IniStore second;
    second.loadText(written);
    QTEST(second.value("Setting", "User").value_or("(none)"), "value");
    // A second write of what was written must give the same bytes.
    QCOMPARE(second.text(), written);
}

// Without a file both ports take their defaults, 8666 and 8906. A MySqlPort of 0 counts as unset
// and keeps 8666, while RecordDownPort 9100 is taken as written.
void TestConfig::startupPorts_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("mySql");
    QTest::addColumn<int>("record");
    QTest::newRow("no file") << QByteArray() << 8666 << 8906;
    QTest::newRow("zero keeps default")
        << QByteArray("[Setting]\nMySqlPort=0\nRecordDownPort=9100\n") << 8666 << 9100;
    QTest::newRow("both set") << QByteArray("[Setting]\nMySqlPort=3306\nRecordDownPort=8907\n") << 3306
                              << 8907;
}

void TestConfig::startupPorts()
{
    QFETCH(QByteArray, ini);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    // An empty row leaves no file at all, to test the missing-file case.
    if (!ini.isEmpty())
        writeFile(path, ini);
    const StartupSettings s = StartupSettings::read(path);
    QTEST(s.mySqlPort, "mySql");
    QTEST(s.recordDownPort, "record");
}

// storeAndSave rewrites the file only when the server address or the user differs from what the
// file stores. A changed port alone does not trigger a rewrite, though a rewrite writes the new
// port too. Passwd keeps its stored value rather than the typed one. With no stored address or
// user, nothing is written and the values are only kept in the object.
void TestConfig::loginSaveRule_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("ip");
    QTest::addColumn<int>("port");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<bool>("rewritten");
    QTest::addColumn<QByteArray>("after");
    const QByteArray stored = "[Setting]\nServerIp=10.0.0.1\nServerPort=8999\nUser=admin\nPasswd=secret\n";
    QTest::newRow("changed address rewrites, keeps old Passwd")
        << stored << QByteArray("10.0.0.2") << 9000 << QByteArray("admin") << true
        << QByteArray("[Setting]\nServerIp=10.0.0.2\nServerPort=9000\nUser=admin\nPasswd=secret\n\n");
    QTest::newRow("changed user rewrites")
        << stored << QByteArray("10.0.0.1") << 8999 << QByteArray("op") << true
        << QByteArray("[Setting]\nServerIp=10.0.0.1\nServerPort=8999\nUser=op\n"
                      "Passwd=secret\n\n");
    QTest::newRow("changed port alone does not")
        << stored << QByteArray("10.0.0.1") << 1 << QByteArray("admin") << false << stored;
    QTest::newRow("no stored keys: store only")
        << QByteArray("[Setting]\nTitle=x\n") << QByteArray("10.0.0.3") << 8999 << QByteArray("admin")
        << false << QByteArray("[Setting]\nTitle=x\n");
}

void TestConfig::loginSaveRule()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, ip);
    QFETCH(int, port);
    QFETCH(QByteArray, user);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    writeFile(path, before);
    LoginConfig config;
    config.load(path);
    // load fills the password only when the file has a Passwd entry; otherwise it stays empty.
    QCOMPARE(config.password, before.contains("Passwd") ? QByteArray("secret") : QByteArray());
    QTEST(config.storeAndSave(user, "typedpw", ip, port), "rewritten");
    QTEST(readFile(path), "after");
    // Whether or not the file was rewritten, the object holds the new address and port.
    QCOMPARE(config.serverIp, ip);
    QCOMPARE(config.serverPort, port);
}

// The problem text quotes the bad entry followed by a space and names the path. 4294967297 is 2^32
// + 1, which would become 1 if cut to 32 bits; the row makes sure it is reported instead of
// passing as port 1.
void TestConfig::unusableLoginConfig_data()
{
    // The file (null: none; "dir": a directory in its place) and what the
    // problem must name; empty: the file can be used.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("named");
    QTest::newRow("no file gives the defaults") << QByteArray() << QString();
    QTest::newRow("a directory") << QByteArray("dir") << QStringLiteral("是一个目录");
    QTest::newRow("no ServerPort key") << QByteArray("[Setting]\nUser=admin\n") << QString();
    QTest::newRow("port 8999") << QByteArray("[Setting]\nServerPort=8999\n") << QString();
    QTest::newRow("port 0") << QByteArray("[Setting]\nServerPort=0\n") << QStringLiteral("ServerPort=0 ");
    QTest::newRow("port 65536") << QByteArray("[Setting]\nServerPort=65536\n")
                                << QStringLiteral("ServerPort=65536 ");
    QTest::newRow("port that overflows 32 bits")
        << QByteArray("[Setting]\nServerPort=4294967297\n") << QStringLiteral("ServerPort=4294967297 ");
    QTest::newRow("port not a number")
        << QByteArray("[Setting]\nServerPort=89a9\n") << QStringLiteral("ServerPort=89a9 ");
}

void TestConfig::unusableLoginConfig()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    // "dir" puts a directory where the file would be; a null array leaves no file, while an empty
    // non-null one would write an empty file.
    if (file == "dir")
        QVERIFY(QDir().mkpath(path));
    else if (!file.isNull())
        writeFile(path, file);
    const QString problem = LoginConfig::unusable(path);
    if (named.isEmpty()) {
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        return;
    }
    // A problem must mention both the path and the bad entry.
    QVERIFY2(problem.contains(path) && problem.contains(named), qPrintable(problem));
}

void TestConfig::saveIsAtomic()
{
    // The file is replaced whole by a rename; a write that cannot happen is
    // reported, and no temporary file is left behind.
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    writeFile(path, "[Setting]\nUser=admin\n");
    IniStore store;
    store.loadText("[Setting]\nUser=other\n");
    // The loaded text replaces the old content entirely, and the saved text has a blank line after
    // the section.
    QVERIFY(store.save(path));
    QCOMPARE(readFile(path), QByteArray("[Setting]\nUser=other\n\n"));
    // Only config.ini remains, so no temporary file used for the rename is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"config.ini"});
    // IniStore::save does not create a missing directory, unlike configfile::writeText further
    // down.
    QVERIFY(!store.save(dir.filePath("missing-dir/config.ini")));
}

// configfile::text returns the whole value with its blanks, backslashes and tab. configfile::value
// returns only the first token, as the login keys are read.
void TestConfig::wholeValues_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("token");  // what the login keys' reading gives
    QTest::newRow("title with blanks")
        << QByteArray("Title") << QStringLiteral("南区 广播 中心") << QStringLiteral("南区").toUtf8();
    QTest::newRow("media path with blanks")
        << QByteArray("MediaLastFilePath") << QStringLiteral("/home/值班员/My Music/早操 音乐.mp3")
        << QStringLiteral("/home/值班员/My").toUtf8();
    QTest::newRow("log path with backslashes and a tab")
        << QByteArray("LogLastFilePath") << QStringLiteral("D:\\日志 备份\\a\tb; c,d=e.xls")
        << QStringLiteral("D:\\日志").toUtf8();
    QTest::newRow("no blank") << QByteArray("Title") << QStringLiteral("管理中心")
                              << QStringLiteral("管理中心").toUtf8();
}

void TestConfig::wholeValues()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    writeFile(path, "; site notes\n[Setting]\nServerIp=10.0.0.1\nUser=admin\n");
    QVERIFY(configfile::writeText(path, "Setting", key, value));
    QCOMPARE(configfile::text(path, "Setting", key).value_or("<missing>"), value);
    QTEST(configfile::value(path, "Setting", key).value_or(QByteArray()), "token");
    const QByteArray raw = readFile(path);
    // The file holds the value unquoted and unescaped on one line, and the leading comment is
    // untouched.
    QVERIFY2(raw.contains(key + '=' + value.toUtf8() + '\n'), raw.constData());
    QVERIFY(raw.startsWith("; site notes\n"));
    // Other keys in the section keep their values.
    QCOMPARE(configfile::value(path, "Setting", "ServerIp").value_or("<missing>"), QByteArray("10.0.0.1"));
    // Written again over itself: still the same, one line.
    QVERIFY(configfile::writeText(path, "Setting", key, value));
    // Writing the same key again replaces its line instead of adding a second one.
    QCOMPARE(readFile(path).count(key + '='), 1);
    QCOMPARE(configfile::text(path, "Setting", key).value_or("<missing>"), value);
}

void TestConfig::lineBreakIsRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    writeFile(path, "[Setting]\nTitle=old\n");
    // A value with a line break is refused and the file is left byte for byte as it was, so no new
    // section or key can get in through a value.
    QVERIFY(!configfile::writeText(path, "Setting", "Title", QStringLiteral("a\n[Setting]\nUser=x")));
    QCOMPARE(readFile(path), QByteArray("[Setting]\nTitle=old\n"));
    // A missing file is created by the first value.
    const QString fresh = dir.filePath("new.ini");
    QVERIFY(configfile::writeText(fresh, "Setting", "Title", QStringLiteral("新 标题")));
    // A missing file is created with one section holding the value, blanks included.
    QCOMPARE(readFile(fresh), QStringLiteral("[Setting]\nTitle=新 标题\n\n").toUtf8());
}

void TestConfig::noStaleCopyIsWrittenBack()
{
    // The login settings are read at start-up; the title and a last-used
    // path are written later, and the file is edited by hand meanwhile. The
    // login's own save keeps all of them.
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    writeFile(path, "[Setting]\nServerIp=10.0.0.1\nServerPort=8999\nUser=admin\nPasswd=secret\n");
    LoginConfig config;
    // load reads the file once; everything that follows changes the file behind the loaded object.
    config.load(path);
    QVERIFY(configfile::writeText(path, "Setting", "Title", QStringLiteral("北区 广播")));
    QVERIFY(configfile::writeText(path, "Setting", "MediaLastFilePath", QStringLiteral("/srv/音乐 库")));
    // update runs the callback on the file as it is now read and saves the result.
    QVERIFY(configfile::update(path, [](IniStore &store) {
        store.setValue("Setting", "MySqlPort", 3307);
        return true;
    }));
    QVERIFY(config.storeAndSave("admin", "pw", "10.0.0.2", 9000));
    // The login save rewrites only its own keys in the current file, so Title, the media path and
    // MySqlPort added after load are kept, in the order they were added.
    QCOMPARE(readFile(path),
             QStringLiteral("[Setting]\nServerIp=10.0.0.2\nServerPort=9000\nUser=admin\n"
                            "Passwd=secret\nTitle=北区 广播\nMediaLastFilePath=/srv/音乐 库\n"
                            "MySqlPort=3307\n\n")
                 .toUtf8());
    // The rule compares with the file as it is now: the address stored
    // there is the new one, so saving it again does not rewrite.
    QVERIFY(!config.storeAndSave("admin", "pw", "10.0.0.2", 9001));
    // MySqlPort 3307 is read back through StartupSettings, showing that the update call wrote it.
    QCOMPARE(StartupSettings::read(path).mySqlPort, 3307);
}

void TestConfig::concurrentWritersKeepEveryKey()
{
    // Each change reads the file anew under one lock, so two threads that
    // write different keys lose none of them.
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    // 40 keys per thread, 80 in all; a lost read-modify-write would leave at least one of them
    // missing.
    constexpr int kEach = 40;
    const auto writer = [&path](const char *prefix) {
        for (int i = 0; i < kEach; ++i)
            configfile::writeText(path, "Setting", prefix + QByteArray::number(i),
                                  QStringLiteral("v %1").arg(i));
    };
    // The two threads write disjoint keys, A0 to A39 and B0 to B39.
    std::thread a(writer, "A");
    std::thread b(writer, "B");
    a.join();
    b.join();
    for (int i = 0; i < kEach; ++i) {
        for (const char *prefix : {"A", "B"}) {
            const QByteArray key = prefix + QByteArray::number(i);
            QCOMPARE(configfile::text(path, "Setting", key).value_or("<missing>"),
                     QStringLiteral("v %1").arg(i));
        }
    }
}

// Which "config.ini" the console and talkback-ctl use: the working
// directory's when it has one, else the per-user one.
void TestConfig::configLocation_data()
{
    QTest::addColumn<bool>("localFile");
    QTest::addColumn<QString>("xdg");
    QTest::addColumn<QString>("expected");  // HOME and XDG stand for the test's directories
    QTest::newRow("working directory wins") << true << "XDG"
                                            << "config.ini";
    QTest::newRow("else XDG_CONFIG_HOME") << false << "XDG"
                                          << "XDG/talkback-console/config.ini";
    QTest::newRow("unset: ~/.config") << false << ""
                                      << "HOME/.config/talkback-console/config.ini";
    // An XDG_CONFIG_HOME that is not absolute is ignored, as if it were unset.
    QTest::newRow("relative value ignored") << false << "rel/dir"
                                            << "HOME/.config/talkback-console/config.ini";
}

void TestConfig::configLocation()
{
    QFETCH(bool, localFile);
    QFETCH(QString, xdg);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QTemporaryDir work;
    const QString xdgDir = home.filePath("xdg");
    // HOME, XDG_CONFIG_HOME and the working directory belong to the whole process, so they are
    // saved and restored before any comparison. A comparison can return early, and doing it first
    // could leave them changed.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldXdg = qgetenv("XDG_CONFIG_HOME");
    const QString oldCwd = QDir::currentPath();
    qputenv("HOME", home.path().toUtf8());
    // An empty xdg row sets the variable to an empty value, which must count as unset.
    qputenv("XDG_CONFIG_HOME", (xdg == "XDG" ? xdgDir : xdg).toUtf8());
    QDir::setCurrent(work.path());
    if (localFile)
        writeFile(work.filePath("config.ini"), "[Setting]\nUser=a\n");
    const QString path = configlocation::configPath();
    const bool local = configlocation::inWorkingDirectory();
    QDir::setCurrent(oldCwd);
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldXdg);
    // The placeholders are replaced by this run's real directories.
    expected.replace("XDG", xdgDir).replace("HOME", home.path());
    QCOMPARE(path, expected);
    QCOMPARE(local, localFile);
}

// writeText creates every missing directory on the way, here a, b and the per-user folder.
void TestConfig::firstSaveMakesTheUserDirectory()
{
    QTemporaryDir home;
    const QString path = home.filePath("a/b/talkback-console/config.ini");
    QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
    QVERIFY(configfile::writeText(path, "Setting", "Title", "管理中心"));
    QCOMPARE(configfile::text(path, "Setting", "Title").value_or(QString()), QString("管理中心"));
}

// QTEST_APPLESS_MAIN creates no QApplication; these tests use only core classes.
QTEST_APPLESS_MAIN(TestConfig)
#include "tst_config.moc"

void TestConfig::failedWriteIsReported()
{
    QStringList reported;
    // The reporter gets each failure, and an empty string when a later write succeeds; it is unset
    // at the end so it does not outlive this test.
    configfile::setWriteFailureReporter([&reported](const QString &failure) { reported << failure; });
    QTemporaryDir dir;
    // A missing directory is made on the first save; one below a plain file
    // cannot be.
    QFile blocker(dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString gone = dir.filePath("blocker/gone/config.ini");
    // blocker is a plain file, so blocker/gone cannot be created and the write fails when opening.
    QVERIFY(!configfile::writeText(gone, "Setting", "Title", "x"));
    const QString failure = configfile::lastWriteFailure();
    QVERIFY2(failure.startsWith("打开文件失败：" + gone), qPrintable(failure));
    QCOMPARE(reported, QStringList{failure});
    // The next write that succeeds clears it.
    QVERIFY(configfile::writeText(dir.filePath("config.ini"), "Setting", "Title", "x"));
    QCOMPARE(configfile::lastWriteFailure(), QString());
    // The success is reported as an empty string after the failure.
    QCOMPARE(reported, (QStringList{failure, QString()}));
    configfile::setWriteFailureReporter(nullptr);
}

void TestConfig::loginSaveOnAFullDiskIsReported()
{
    const QByteArray stored = "[Setting]\nServerIp=10.0.0.1\nServerPort=8999\nUser=admin\n";
    // FullDisk gives a directory on a small file system holding only config.ini with the given
    // bytes; without the right to mount, the test is skipped.
    FullDisk disk({{"config.ini", stored}});
    if (!disk.available())
        QSKIP("no small file system can be mounted here (needs the right to mount)");
    const QString path = disk.dir() + "/config.ini";
    LoginConfig config;
    config.load(path);
    // The remembered user cannot be replaced: said, and the old file kept whole.
    QVERIFY(!config.storeAndSave("op", "pw", "10.0.0.1", 8999));
    // The failure text names the path, then gives the reason on a line of its own.
    QCOMPARE(configfile::lastWriteFailure(), "写入文件失败：" + path + "\n磁盘空间不足");
    // Because the file is replaced by a rename, the failed write leaves the old bytes and no
    // partial temporary file.
    QCOMPARE(readFile(path), stored);
    QCOMPARE(QDir(disk.dir()).entryList(QDir::Files), QStringList{"config.ini"});
}
