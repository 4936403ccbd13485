// talkback-ctl run as a process, as cron, a systemd timer or a monitoring
// system runs it, against the real simulator and a throw-away MariaDB.
#include "LogDbProcess.h"
#include "SimProcess.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Drives the talkback-ctl program as a separate process against a simulator of the server and a
// throw-away log database, then checks its exit codes, standard output, standard error and the
// files it leaves behind. initTestCase starts one log database, a sample simulator that logs to it
// and a generated simulator with 50 terminals and 12 tasks, and writes a config.ini into a
// temporary home. init clears injected faults on the sample simulator before every test. Each test
// builds its arguments, often through server(), and runs the program through ctl(), which gives it
// a controlled environment and collects the outcome into a Run. Tests that change server data
// start their own short-lived simulator, so the shared one stays as the others expect.
struct Run
{
    // Stays -1 when the run timed out, and ctl() sets -2 when the program ended abnormally instead
    // of exiting, so neither can be mistaken for a code the program returned.
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Returns the hex MD5 of the whole file, or a placeholder text when the file cannot be opened, so
// callers always have a value to compare.
QByteArray md5Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&f);
    return hash.result().toHex();
}

// Truncates any old contents and sets the permissions only after closing. A failing QVERIFY leaves
// only this helper: the test is marked failed, but the caller carries on.
void writeFile(const QString &path, const QByteArray &text, QFile::Permissions permissions)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    QVERIFY(f.setPermissions(permissions));
}

// Hidden files are included, so a leftover dot file from a failed download would still show up.
// Directories are left out, and the result is sorted by name.
QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Rows of a CSV file as Python's csv module reads them (the records office
// opens the file with a program that follows the same RFC).
QJsonArray pythonCsvRows(const QString &path, const QString &encoding)
{
    // The script is passed with -c, and the file path and encoding arrive as sys.argv[1] and
    // sys.argv[2]. newline='' leaves line ends inside quoted fields to the csv reader.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:\n"
                                 "    print(json.dumps(list(csv.reader(f))))\n"),
                  path, encoding});
    // A python error, or a run longer than 60 seconds, gives an empty array. Callers catch that
    // through their emptiness or size checks.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("python3: %s", python.readAllStandardError().constData());
        return {};
    }
    // The script prints one JSON array holding one array of strings per CSV record.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

}  // namespace

// Each private slot runs as a test function. A slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class TestCtl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void helpForEachCommand_data();
    void helpForEachCommand();
    void backupMatchesTheServersDigest();
    void secondBackupOfTheDayKeepsTheFirst();
    void keepRemovesOnlyTheOldestBackups();
    void damagedDownloadLeavesNothing_data();
    void damagedDownloadLeavesNothing();
    void refusedLoginWritesNothing_data();
    void refusedLoginWritesNothing();
    void passwordRules_data();
    void passwordRules();
    void unreachableServer();
    void listInEachFormat_data();
    void listInEachFormat();
    void statusExitCodes_data();
    void statusExitCodes();
    void taskStartAndStop();
    void exportWithDateRange_data();
    void exportWithDateRange();
    void exportWithoutLogServer();
    void configFromWorkingDirectoryOrXdg();

private:
    // A null password leaves TALKBACK_PASSWORD unset. An empty workingDir means m_home.
    Run ctl(const QStringList &arguments, const QString &password = QStringLiteral("admin"),
            const QString &workingDir = QString());
    // Connection options for the sample simulator only. The password never goes on the command
    // line; ctl() passes it through the environment.
    QStringList server() const;

    // The sample installation. It logs to m_db and is the one init() resets, so tests may inject
    // faults into it.
    std::unique_ptr<SimProcess> m_sim;
    // A generated installation of known size, for the lists.
    std::unique_ptr<SimProcess> m_generated;
    std::unique_ptr<LogDbProcess> m_db;
    // Serves as HOME and as the default working directory, and holds the config.ini that carries
    // the log database port.
    QTemporaryDir m_home;
    // Path of the program under test, taken from TALKBACK_CTL.
    QString m_ctl;
};

void TestCtl::initTestCase()
{
    // The program is supplied from outside, and the whole run stops here if the variable names no
    // executable file.
    m_ctl = qEnvironmentVariable("TALKBACK_CTL");
    QVERIFY2(QFileInfo(m_ctl).isExecutable(), "TALKBACK_CTL names no program");
    // The database starts first, because the sample simulator is given its port through
    // --log-server when it starts.
    m_db = std::make_unique<LogDbProcess>();
    QVERIFY2(m_db->isRunning(), qPrintable(m_db->errorString()));
    m_sim = std::make_unique<SimProcess>(
        QStringList{QStringLiteral("--log-server"), QStringLiteral("127.0.0.1:%1").arg(m_db->port())});
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->errorString()));
    // The known counts of 50 terminals and 12 tasks are the row counts listInEachFormat expects
    // from this installation.
    m_generated = std::make_unique<SimProcess>(QStringList{"--terminals", "50", "--tasks", "12"});
    QVERIFY2(m_generated->isRunning(), qPrintable(m_generated->errorString()));
    // The log database's port, as a site sets it (the server names only
    // the host); the runs work in this directory.
    writeFile(m_home.filePath("config.ini"),
              QStringLiteral("[Setting]\nMySqlPort=%1\n").arg(m_db->port()).toUtf8(),
              QFile::ReadOwner | QFile::WriteOwner);
}

void TestCtl::cleanupTestCase()
{
    // The simulators stop before the database they log to.
    m_sim.reset();
    m_generated.reset();
    m_db.reset();
}

void TestCtl::init()
{
    // The sample simulator is shared by all tests. Connection faults, media faults and backup
    // damage set by one test are undone here, so they cannot leak into the next. Each reply must
    // start with "ok".
    QCOMPARE(m_sim->command(QStringLiteral("fault clear")).left(2), QString("ok"));
    QCOMPARE(m_sim->command(QStringLiteral("media clear")).left(2), QString("ok"));
    QCOMPARE(m_sim->command(QStringLiteral("backup corrupt off")).left(2), QString("ok"));
}

QStringList TestCtl::server() const
{
    return {QStringLiteral("--server"),     QStringLiteral("127.0.0.1:%1").arg(m_sim->dbpPort()),
            QStringLiteral("--user"),       QStringLiteral("admin"),
            QStringLiteral("--media-port"), QString::number(m_sim->mediaPort())};
}

Run TestCtl::ctl(const QStringList &arguments, const QString &password, const QString &workingDir)
{
    QProcess process;
    // Starts from the test's own environment but drops TALKBACK_PASSWORD, so only the password
    // chosen by the caller reaches the program.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("TALKBACK_PASSWORD"));
    // As cron runs it: the program itself keeps the protocol log quiet.
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!password.isNull())
        env.insert(QStringLiteral("TALKBACK_PASSWORD"), password);
    // No config.ini of the machine's user takes part.
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("xdg")));
    process.setProcessEnvironment(env);
    // The default is m_home, where initTestCase wrote the config.ini holding MySqlPort.
    process.setWorkingDirectory(workingDir.isEmpty() ? m_home.path() : workingDir);
    process.start(m_ctl, arguments);
    Run run;
    // Waits up to two minutes. On timeout the process is killed and reaped, and the Run keeps
    // exitCode -1 with "did not finish" in err.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        run.err = "did not finish";
        return run;
    }
    // Both streams are read only after the program has ended, so each holds its whole output.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

void TestCtl::helpForEachCommand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("usage");
    // Each row pairs the arguments with a usage line that must appear in output starting with
    // "Usage:". "help backup" must print the same usage as "backup --help".
    QTest::newRow("overview") << QStringList{"--help"} << "Usage: talkback-ctl [connection options] COMMAND";
    QTest::newRow("backup") << QStringList{"backup", "--help"} << "backup --out DIR [--keep N]";
    QTest::newRow("export-logs") << QStringList{"export-logs", "--help"}
                                 << "export-logs --kind talk|terminal|user";
    QTest::newRow("list") << QStringList{"list", "--help"} << "list FAMILY [--format table|csv|json]";
    QTest::newRow("task") << QStringList{"task", "--help"} << "task start|stop ID";
    QTest::newRow("status") << QStringList{"status", "--help"} << "status [--fail-if-offline N]";
    QTest::newRow("help word") << QStringList{"help", "backup"} << "backup --out DIR [--keep N]";
}

void TestCtl::helpForEachCommand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, usage);
    // A null password: help must work with no credentials at all.
    const Run run = ctl(arguments, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith("Usage:") && run.out.contains(usage.toUtf8()), run.out.constData());
    // Every help text, including the overview, must also list the exit codes.
    QVERIFY(run.out.contains("Exit codes"));
}

void TestCtl::backupMatchesTheServersDigest()
{
    QTemporaryDir out;
    const Run run = ctl(server() + QStringList{"backup", "--out", out.path()});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // The expected name comes from today's local date, for example OVN_2026-03-10.backup, so a run
    // crossing midnight would see a different name.
    const QString name = QStringLiteral("OVN_%1.backup").arg(QDate::currentDate().toString(Qt::ISODate));
    // Exactly one file may exist, so no partial or temporary file may remain.
    QCOMPARE(filesIn(out.path()), QStringList{name});
    // Standard output carries only the saved file's path in cleaned form, so a script can use it
    // directly.
    QCOMPARE(QString::fromUtf8(run.out.trimmed()), QDir::cleanPath(out.filePath(name)));
    // Nothing else for the journal or cron's mail.
    QCOMPARE(run.err, QByteArray());
    // The installation's accounts are in it: for its owner only.
    QCOMPARE(QFileInfo(out.filePath(name)).permissions() & (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
    // The very bytes the server wrote.
    const QString serverDir = m_sim->command(QStringLiteral("backup dir")).mid(3);
    // The reply to "backup dir" starts with "ok" and a space; mid(3) drops those three characters
    // to leave the server's directory.
    QCOMPARE(md5Of(out.filePath(name)), md5Of(QDir(serverDir).filePath(name)));
}

void TestCtl::secondBackupOfTheDayKeepsTheFirst()
{
    QTemporaryDir out;
    QCOMPARE(ctl(server() + QStringList{"backup", "--out", out.path()}).exitCode, 0);
    // value(0) yields an empty name rather than crashing when no file was written, so the checks
    // below fail instead.
    const QString first = filesIn(out.path()).value(0);
    const QByteArray firstDigest = md5Of(out.filePath(first));
    QCOMPARE(ctl(server() + QStringList{"backup", "--out", out.path()}).exitCode, 0);
    const QStringList files = filesIn(out.path());
    QCOMPARE(files.size(), 2);
    // Sorting by name puts the first file ahead of the suffixed one, because '.' sorts before '_'.
    QCOMPARE(files.first(), first);
    // The first backup still has its digest, so the second run did not overwrite it.
    QCOMPARE(md5Of(out.filePath(first)), firstDigest);
    // The stem is the name without ".backup", for example OVN_2026-03-10. The second file must be
    // that stem, an underscore, six digits and ".backup", as in OVN_2026-03-10_123456.backup.
    const QString stem = first.chopped(QStringLiteral(".backup").size());
    QVERIFY2(QRegularExpression(QRegularExpression::escape(stem) + "_\\d{6}\\.backup")
                 .match(files.last())
                 .hasMatch(),
             qPrintable(files.last()));
}

void TestCtl::keepRemovesOnlyTheOldestBackups()
{
    QTemporaryDir out;
    // Two dated backups, plus two files that do not follow the OVN_ date pattern. Only the dated
    // ones may count toward --keep.
    writeFile(out.filePath("OVN_2020-01-01.backup"), "old", QFile::ReadOwner | QFile::WriteOwner);
    writeFile(out.filePath("OVN_2020-01-02.backup"), "old", QFile::ReadOwner | QFile::WriteOwner);
    writeFile(out.filePath("site-notes.txt"), "mine", QFile::ReadOwner | QFile::WriteOwner);
    writeFile(out.filePath("manual.backup"), "mine", QFile::ReadOwner | QFile::WriteOwner);
    const Run first = ctl(server() + QStringList{"backup", "--out", out.path(), "--keep", "2"});
    QVERIFY2(first.exitCode == 0, first.err.constData());
    const QString today = QStringLiteral("OVN_%1.backup").arg(QDate::currentDate().toString(Qt::ISODate));
    // After today's backup there are three dated files, and --keep 2 drops the oldest, 2020-01-01.
    // Upper-case "OVN_" sorts before the lower-case names, which stay untouched.
    QCOMPARE(filesIn(out.path()),
             (QStringList{"OVN_2020-01-02.backup", today, "manual.backup", "site-notes.txt"}));
    // The removed file is reported on standard error.
    QVERIFY(first.err.contains("OVN_2020-01-01.backup"));
    // A second run the same day adds a suffixed backup of today. That leaves three dated files
    // again, so 2020-01-02 is the one dropped.
    QCOMPARE(ctl(server() + QStringList{"backup", "--out", out.path(), "--keep", "2"}).exitCode, 0);
    const QStringList files = filesIn(out.path());
    QCOMPARE(files.size(), 4);
    QCOMPARE(files.at(0), today);
    // chopped(7) strips ".backup", leaving the stem, which is followed by the underscore suffix.
    QVERIFY(files.at(1).startsWith(today.chopped(7) + "_"));
    QCOMPARE(files.mid(2), (QStringList{"manual.backup", "site-notes.txt"}));
}

void TestCtl::damagedDownloadLeavesNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("file damaged after its digest") << "backup corrupt on" << QByteArray("MD5 check failed");
    QTest::newRow("download cut short") << "media close 100" << QByteArray("could not be downloaded");
    QTest::newRow("file cut short, length announced to match")
        << "media filelen -10" << QByteArray("MD5 check failed");
}

void TestCtl::damagedDownloadLeavesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, message);
    // The row's fault is sent to the sample simulator as it stands; init() clears it before the
    // next test.
    QCOMPARE(m_sim->command(fault).left(2), QString("ok"));
    QTemporaryDir out;
    const Run run = ctl(server() + QStringList{"backup", "--out", out.path(), "--keep", "1"});
    // A failed download must end with code 3, print nothing to standard output, and leave the
    // directory empty.
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains(message), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(filesIn(out.path()), QStringList());
}

void TestCtl::refusedLoginWritesNothing_data()
{
    QTest::addColumn<QStringList>("command");
    // OUT stands for the temporary directory, which the test creates and substitutes before the
    // run.
    QTest::newRow("backup") << QStringList{"backup", "--out", "OUT"};
    QTest::newRow("export") << QStringList{"export-logs", "--kind", "talk", "--out", "OUT/talk.csv"};
    QTest::newRow("list") << QStringList{"list", "terminals"};
}

void TestCtl::refusedLoginWritesNothing()
{
    QFETCH(QStringList, command);
    QTemporaryDir out;
    command.replaceInStrings("OUT", out.path());
    // A wrong password must give code 1, nothing on standard output, and no file.
    const Run run = ctl(server() + command, QStringLiteral("wrong"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("login refused"), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(filesIn(out.path()), QStringList());
}

void TestCtl::passwordRules_data()
{
    QTest::addColumn<QString>("environment");  // null: unset
    QTest::addColumn<QByteArray>("fileText");  // empty: no --password-file
    QTest::addColumn<int>("mode");  // octal permissions of the file
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    // The expected codes are 0 when the login succeeds, 1 when the server refuses it, and 4 when
    // the program rejects the password source itself. In "file wins over environment" only the
    // file holds the right password, so success shows the file is preferred.
    QTest::newRow("environment") << "admin" << QByteArray() << 0 << QStringList() << 0 << QByteArray();
    QTest::newRow("none at all") << QString() << QByteArray() << 0 << QStringList() << 4
                                 << QByteArray("TALKBACK_PASSWORD");
    QTest::newRow("file 600 with line end")
        << QString() << QByteArray("admin\n") << 0600 << QStringList() << 0 << QByteArray();
    QTest::newRow("file 400") << QString() << QByteArray("admin") << 0400 << QStringList() << 0
                              << QByteArray();
    QTest::newRow("file wins over environment")
        << "wrong" << QByteArray("admin\r\n") << 0600 << QStringList() << 0 << QByteArray();
    QTest::newRow("file others may read") << "admin" << QByteArray("admin\n") << 0604 << QStringList() << 4
                                          << QByteArray("accessible by other users");
    QTest::newRow("file group may read")
        << QString() << QByteArray("admin\n") << 0640 << QStringList() << 4 << QByteArray("chmod 600");
    QTest::newRow("wrong password in file")
        << QString() << QByteArray("nope\n") << 0600 << QStringList() << 1 << QByteArray("login refused");
    QTest::newRow("never on the command line")
        << "admin" << QByteArray() << 0 << QStringList{"--password", "admin"} << 4
        << QByteArray("never taken from the command line");
}

void TestCtl::passwordRules()
{
    QFETCH(QString, environment);
    QFETCH(QByteArray, fileText);
    QFETCH(int, mode);
    QFETCH(QStringList, extra);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    QStringList arguments = server() + extra;
    // An empty fileText means no --password-file option at all.
    if (!fileText.isEmpty()) {
        const QString path = dir.filePath("password");
        // The file is created owner-writable so it can be filled, then chmod sets the row's exact
        // octal mode, such as 0604 or 0400.
        writeFile(path, fileText, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
        arguments << "--password-file" << path;
    }
    // status is the command. A null environment value leaves TALKBACK_PASSWORD unset.
    const Run run = ctl(arguments + QStringList{"status"}, environment);
    QVERIFY2(run.exitCode == exitCode, run.err.constData());
    QVERIFY2(run.err.contains(message) || run.out.contains(message), run.err.constData());
    // A successful run must print the status summary line first.
    if (exitCode == 0)
        QVERIFY(run.out.startsWith("TALKBACK OK"));
}

void TestCtl::unreachableServer()
{
    // A port nothing listens on: the simulator's, once it is gone.
    SimProcess gone;
    // Takes the port of a simulator that has since stopped, assuming nothing else binds it in
    // between.
    QVERIFY(gone.isRunning());
    const quint16 port = gone.dbpPort();
    gone.stop();
    // status needs no --media-port. The default password "admin" is passed through the
    // environment.
    const Run run = ctl({"--server", QStringLiteral("127.0.0.1:%1").arg(port), "--user", "admin", "status"});
    QCOMPARE(run.exitCode, 1);
    // Failure to connect is reported on standard output with code 1, as a single line a monitoring
    // system can show.
    QVERIFY2(run.out.startsWith("TALKBACK UNREACHABLE - cannot connect to 127.0.0.1:"), run.out.constData());
    QCOMPARE(run.out.count('\n'), 1);
}

void TestCtl::listInEachFormat_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("sample");  // the sample installation, else the generated one
    // Terminals and tasks come from the generated installation in all three formats, with 50 and
    // 12 rows. Each other family is checked once, with a row count per installation.
    for (const char *format : {"table", "csv", "json"}) {
        QTest::addRow("terminals %s", format) << "terminals" << format << 50 << false;
        QTest::addRow("tasks %s", format) << "tasks" << format << 12 << false;
    }
    QTest::newRow("regions of the sample, csv") << "regions"
                                                << "csv" << 4 << true;
    QTest::newRow("groups of the sample, table") << "groups"
                                                 << "table" << 3 << true;
    QTest::newRow("schemes of the sample, json") << "schemes"
                                                 << "json" << 3 << true;
    QTest::newRow("mics json") << "mics"
                               << "json" << 2 << false;
    QTest::newRow("m26 json") << "m26"
                              << "json" << 2 << false;
    QTest::newRow("m48 json") << "m48"
                              << "json" << 2 << false;
    QTest::newRow("m37 json") << "m37"
                              << "json" << 2 << false;
    QTest::newRow("capture json") << "capture"
                                  << "json" << 2 << false;
    QTest::newRow("tts json") << "tts"
                              << "json" << 2 << false;
    QTest::newRow("firealarm json") << "firealarm"
                                    << "json" << 2 << false;
    QTest::newRow("schemes json") << "schemes"
                                  << "json" << 2 << false;
}

void TestCtl::listInEachFormat()
{
    QFETCH(QString, family);
    QFETCH(QString, format);
    QFETCH(int, rows);
    QFETCH(bool, sample);
    // The sample flag selects which installation the program connects to.
    const quint16 port = sample ? m_sim->dbpPort() : m_generated->dbpPort();
    const QStringList where{"--server", QStringLiteral("127.0.0.1:%1").arg(port), "--user", "admin"};
    const Run run = ctl(where + QStringList{"list", family, "--format", format});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QList<int> ids;
    // JSON output must be an array of objects, each with a numeric id and a name.
    if (format == "json") {
        QJsonParseError error;
        const QJsonArray array = QJsonDocument::fromJson(run.out, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        for (const QJsonValue &v : array) {
            QVERIFY(v.toObject().value("id").isDouble());
            QVERIFY(v.toObject().contains("name"));
            ids << v.toObject().value("id").toInt();
        }
    } else if (format == "csv") {
        // CSV output is saved and parsed by Python, so quoting is judged the way the csv module
        // reads it. The header's first cell must be "id".
        QTemporaryDir dir;
        QFile file(dir.filePath("list.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(run.out);
        file.close();
        const QJsonArray table = pythonCsvRows(file.fileName(), "utf-8");
        QVERIFY(!table.isEmpty());
        QCOMPARE(table.first().toArray().first().toString(), QString("id"));
        for (int i = 1; i < table.size(); ++i)
            ids << table.at(i).toArray().first().toString().toInt();
    } else {
        // Table output starts with a header line beginning "id ". Each later line's first
        // space-separated word is the id.
        const QList<QByteArray> lines = run.out.trimmed().split('\n');
        QVERIFY(lines.first().startsWith("id "));
        for (int i = 1; i < lines.size(); ++i)
            ids << lines.at(i).split(' ').first().toInt();
    }
    QCOMPARE(ids.size(), rows);
    // An unparsable id becomes 0 through toInt, so this check catches any bad id.
    QVERIFY(!ids.contains(0));
    // The generated terminals must run from 1 to 50 once sorted.
    if (family == "terminals") {
        std::sort(ids.begin(), ids.end());
        QCOMPARE(ids.first(), 1);
        QCOMPARE(ids.last(), 50);
    }
}

void TestCtl::statusExitCodes_data()
{
    QTest::addColumn<int>("offline");
    QTest::addColumn<QStringList>("limit");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("summary");
    // Status exits with 2 only when the offline count exceeds the --fail-if-offline limit. For
    // example, 3 offline with limit 3 is OK, with limit 2 is critical, and 1 offline with limit 0
    // is critical.
    QTest::newRow("none offline, no limit") << 0 << QStringList() << 0 << QByteArray("TALKBACK OK - 0 of ");
    QTest::newRow("three offline, no limit") << 3 << QStringList() << 0 << QByteArray("TALKBACK OK - 3 of ");
    QTest::newRow("three offline, limit 3")
        << 3 << QStringList{"--fail-if-offline", "3"} << 0 << QByteArray("TALKBACK OK - 3 of ");
    QTest::newRow("three offline, limit 2")
        << 3 << QStringList{"--fail-if-offline", "2"} << 2 << QByteArray("TALKBACK CRITICAL - 3 of ");
    QTest::newRow("one offline, limit 0")
        << 1 << QStringList{"--fail-if-offline", "0"} << 2 << QByteArray("TALKBACK CRITICAL - 1 of ");
}

void TestCtl::statusExitCodes()
{
    QFETCH(int, offline);
    QFETCH(QStringList, limit);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, summary);
    // A private simulator with 20 terminals, so status changes never touch the shared one.
    SimProcess sim({"--terminals", "20"});
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
    // Every device table is first set to status 1, so only the devices changed below count as
    // offline.
    for (const char *table : {"ipamp", "mic35", "Mic26", "Mic48", "m37", "capm59", "tts83", "firealarm"})
        QVERIFY(sim.command(QStringLiteral("sql update %1 set status = 1").arg(table)).startsWith("ok"));
    // Offline devices of two families: the count is over all of them.
    const int ids[] = {3, 7, 21};
    // Takes the first "offline" entries of ids. Ids 3 and 7 are terminals changed with the status
    // command, while 21 instead sets the lowest-id mic35 row to 0. With 3 offline, that is two
    // terminals and one mic35 device, summed as "3 of".
    for (int i = 0; i < offline; ++i) {
        if (ids[i] == 21)
            QVERIFY(sim.command(QStringLiteral("sql update mic35 set status = 0 where terminalId = "
                                               "(select min(terminalId) from mic35)"))
                        .startsWith("ok"));
        else
            QCOMPARE(sim.command(QStringLiteral("status %1 0").arg(ids[i])), QString("ok"));
    }
    const QStringList where{"--server", QStringLiteral("127.0.0.1:%1").arg(sim.dbpPort()), "--user", "admin"};
    const Run run = ctl(where + QStringList{"status"} + limit);
    // Both streams are joined into the failure message.
    QVERIFY2(run.exitCode == exitCode, run.out + run.err);
    QVERIFY2(run.out.startsWith(summary), run.out.constData());
    QVERIFY(run.out.contains("terminals offline"));
    // One line per family after the summary.
    QCOMPARE(run.out.count('\n'), 9);
    QVERIFY(run.out.contains("\nterminals "));
    QVERIFY(run.out.contains("\nfirealarm "));
}

void TestCtl::taskStartAndStop()
{
    // Reads a task's status through "list tasks" in JSON, or -1 when no task has that id.
    auto taskStatus = [this](int id) {
        const Run list = ctl(server() + QStringList{"list", "tasks", "--format", "json"});
        for (const QJsonValue &v : QJsonDocument::fromJson(list.out).array()) {
            if (v.toObject().value("id").toInt() == id)
                return v.toObject().value("status").toInt();
        }
        return -1;
    };
    // Task 12 is an idle manual task of the sample installation.
    QCOMPARE(taskStatus(12), 2);
    const Run start = ctl(server() + QStringList{"task", "start", "12"});
    QVERIFY2(start.exitCode == 0, start.err.constData());
    // The test expects status 1 after start and 2 again after stop.
    QCOMPARE(taskStatus(12), 1);
    const Run stop = ctl(server() + QStringList{"task", "stop", "12"});
    QVERIFY2(stop.exitCode == 0, stop.err.constData());
    QCOMPARE(taskStatus(12), 2);
    // An unknown task must fail with code 3 and name the id it was given.
    const Run unknown = ctl(server() + QStringList{"task", "start", "999"});
    QCOMPARE(unknown.exitCode, 3);
    QVERIFY(unknown.err.contains("no task 999"));
    // The simulator now refuses SoundSourceSwitch, so starting task 12 must fail with code 3.
    // init() lifts the fault before the next test.
    QCOMPARE(m_sim->command(QStringLiteral("fault refuse SoundSourceSwitch")).left(2), QString("ok"));
    const Run refused = ctl(server() + QStringList{"task", "start", "12"});
    QCOMPARE(refused.exitCode, 3);
    QVERIFY2(refused.err.contains("refused by fault injection"), refused.err.constData());
}

void TestCtl::exportWithDateRange_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("pythonEncoding");
    // Each row names the same encoding for the program and for Python's reader.
    QTest::newRow("gbk") << "gbk"
                         << "gbk";
    QTest::newRow("utf-8") << "utf-8"
                           << "utf-8";
}

void TestCtl::exportWithDateRange()
{
    QFETCH(QString, encoding);
    QFETCH(QString, pythonEncoding);
    // Rows on four local days, two of them inside the range, at its edges.
    const QDate day(2026, 3, 10);
    // Converts a local date and time to epoch seconds. For example, at(-1, 23:59:59) is 2026-03-09
    // 23:59:59, one second before the range. With --from 2026-03-10 and --to 2026-03-11 spanning
    // both whole days, only rows 2 and 3 fall inside.
    auto at = [&](int dayOffset, const QTime &time) {
        return QDateTime(day.addDays(dayOffset), time).toSecsSinceEpoch();
    };
    // Row 2's caller name starts with '=', row 3's source holds quotes and a comma, and two called
    // names are Chinese. Together they exercise quoting, the leading-'=' handling and the chosen
    // encoding.
    const QString insert =
        QStringLiteral(
            "delete from talklog_bak; insert into talklog_bak "
            "(id,begin_time,end_time,callerId,calledId,callerName,calledName,type,source_name,recordfile) "
            "values (1,'%1','%1',101,2,'before','x','1','c',''),"
            "(2,'%2','%2',102,3,'=HYPERLINK(\"x\")','张三','7','first second',''),"
            "(3,'%3','%3',103,4,'last second','李四','12','a \"quoted\", text',''),"
            "(4,'%4','%4',104,5,'after','x','2','c','');")
            .arg(at(-1, QTime(23, 59, 59)))
            .arg(at(0, QTime(0, 0)))
            .arg(at(1, QTime(23, 59, 59)))
            .arg(at(2, QTime(0, 0)));
    // The table is emptied first, so only these four rows exist. A null reply marks a failed
    // statement.
    QVERIFY(!m_db->sql(insert).isNull());
    QTemporaryDir out;
    const QString path = out.filePath("calls.csv");
    const Run run = ctl(server()
                        + QStringList{"export-logs", "--kind", "talk", "--out", path, "--from", "2026-03-10",
                                      "--to", "2026-03-11", "--encoding", encoding});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // Standard output reports how many rows were written.
    QVERIFY2(run.out.contains(": 2 rows"), run.out.constData());
    // Piped: no progress line.
    QVERIFY2(!run.err.contains("exporting"), run.err.constData());
    const QJsonArray rows = pythonCsvRows(path, pythonEncoding);
    // One header row and the two rows inside the range.
    QCOMPARE(rows.size(), 3);
    const QJsonArray header = rows.at(0).toArray();
    QCOMPARE(header.at(0).toString(), QString("序号"));
    QCOMPARE(header.at(1).toString(), QString("开始时间"));
    // Newest first, counted from 1; every line ends with a comma.
    const QJsonArray newest = rows.at(1).toArray();
    // The newest row is row 3. Its type, 12, is expected to export as "UNKNOW".
    QCOMPARE(newest.at(0).toString(), QString("1"));
    QCOMPARE(newest.at(4).toString(), QString("last second"));
    QCOMPARE(newest.at(7).toString(), QString("UNKNOW"));
    QCOMPARE(newest.at(8).toString(), QString("a \"quoted\", text"));
    // Ten cells, the last one empty because of the trailing comma.
    QCOMPARE(newest.size(), 10);
    QCOMPARE(newest.at(9).toString(), QString());
    const QJsonArray oldest = rows.at(2).toArray();
    QCOMPARE(oldest.at(0).toString(), QString("2"));
    QCOMPARE(oldest.at(1).toString(), QStringLiteral("2026/03/10 00:00:00"));
    // A cell starting with '=' must be exported with a leading apostrophe.
    QCOMPARE(oldest.at(4).toString(), QString("'=HYPERLINK(\"x\")"));
    QCOMPARE(oldest.at(6).toString(), QString("张三"));
    // The type as the talk log page names it.
    QCOMPARE(oldest.at(7).toString(), QString("音源广播"));
}

void TestCtl::exportWithoutLogServer()
{
    // A private simulator whose Talk_Log_Server parameter is emptied. Exporting the user log must
    // then fail with code 3 and write no file.
    SimProcess sim;
    QVERIFY2(sim.isRunning(), qPrintable(sim.errorString()));
    QVERIFY(sim.command(QStringLiteral("sql update parameter set value = '' where name = 'Talk_Log_Server'"))
                .startsWith("ok"));
    QTemporaryDir out;
    const Run run = ctl({"--server", QStringLiteral("127.0.0.1:%1").arg(sim.dbpPort()), "--user", "admin",
                         "export-logs", "--kind", "user", "--out", out.filePath("u.csv")});
    QCOMPARE(run.exitCode, 3);
    QVERIFY2(run.err.contains("names no log database"), run.err.constData());
    QCOMPARE(filesIn(out.path()), QStringList());
}

// The working directory's config.ini wins; without one, the per-user one.
void TestCtl::configFromWorkingDirectoryOrXdg()
{
    // The run uses no connection options, so everything comes from config files. The fresh work
    // directory starts with no config.ini, so the first status call reads the per-user file
    // pointing at port 1 and must fail with code 1.
    QTemporaryDir work;
    const QString xdgDir = m_home.filePath("xdg/talkback-console");
    QVERIFY(QDir().mkpath(xdgDir));
    const QByteArray good =
        QStringLiteral("[Setting]\nServerIp=127.0.0.1\nServerPort=%1\nUser=admin\nMySqlPort=%2\n")
            .arg(m_sim->dbpPort())
            .arg(m_db->port())
            .toUtf8();
    // The per-user file points at a port where nothing listens.
    writeFile(xdgDir + "/config.ini", "[Setting]\nServerIp=127.0.0.1\nServerPort=1\nUser=admin\n",
              QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(ctl({"status"}, "admin", work.path()).exitCode, 1);
    // A good config.ini in the working directory must win over the per-user one.
    writeFile(work.filePath("config.ini"), good, QFile::ReadOwner | QFile::WriteOwner);
    const Run fromWork = ctl({"status"}, "admin", work.path());
    QVERIFY2(fromWork.exitCode == 0, fromWork.out + fromWork.err);
    QFile::remove(work.filePath("config.ini"));
    // With the working directory's file gone, the now-good per-user file alone must let an export
    // succeed.
    writeFile(xdgDir + "/config.ini", good, QFile::ReadOwner | QFile::WriteOwner);
    const Run fromXdg =
        ctl({"export-logs", "--kind", "user", "--out", work.filePath("u.csv")}, "admin", work.path());
    QVERIFY2(fromXdg.exitCode == 0, fromXdg.err.constData());
    QVERIFY(QFileInfo::exists(work.filePath("u.csv")));
    // ctl() always points XDG_CONFIG_HOME at m_home/xdg, so this file is removed to keep it out of
    // later runs.
    QFile::remove(xdgDir + "/config.ini");
}

// Creates a main with a QCoreApplication, with no GUI. The moc include is needed because a
// Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestCtl)
#include "tst_ctl.moc"
