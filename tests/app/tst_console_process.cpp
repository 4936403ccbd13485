/*
 * Runs the built console binary, named by TALKBACK_CONSOLE, as its own process and checks its exit
 * code and what it prints. Each test that needs a config writes config.ini into a fresh temporary
 * directory and makes that directory the working directory. The process must finish within the
 * waits; a console still waiting on an operator fails the test.
 */
#include "AppTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

// The console as the operator starts it: its own process, its own directory.
class TestConsoleProcess : public QObject
{
    Q_OBJECT
private slots:
    void help()
    {
        QProcess console;
        console.start(QStringLiteral(TALKBACK_CONSOLE), {QStringLiteral("--help")});
        // --help must print its usage and exit with 0 within 20 seconds.
        QVERIFY(console.waitForFinished(20000));
        QCOMPARE(console.exitCode(), 0);
        const QByteArray out = console.readAllStandardOutput();
        // QVERIFY2 names the option missing from the usage text.
        for (const char *option : {"-serverip", "-user", "-password", "-max", "ServerPort"})
            QVERIFY2(out.contains(option), option);
    }

    void unreachableServerExitsWithoutWindow()
    {
        QTemporaryDir dir;
        // The config points at closedPort(), so the login given on the command line cannot
        // connect.
        writeConfig(dir, settingsFor(closedPort()));
        QProcess console;
        console.setWorkingDirectory(dir.path());
        QElapsedTimer elapsed;
        elapsed.start();
        console.start(QStringLiteral(TALKBACK_CONSOLE),
                      {"-serverip", "127.0.0.1", "-user", "admin", "-password", "admin"});
        // A modal message would keep the process waiting for an operator.
        QVERIFY2(console.waitForFinished(30000), "the console did not exit by itself");
        QCOMPARE(console.exitStatus(), QProcess::NormalExit);
        QCOMPARE(console.exitCode(), 1);
        // Besides exiting with 1, the console must give up within 20 seconds, well before the
        // 30-second wait would expire.
        QVERIFY(elapsed.elapsed() < 20000);
    }

    void unusableConfigIsNamedOnStandardError_data()
    {
        QTest::addColumn<bool>("directory");
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QString>("named");
        QTest::newRow("config.ini is a directory") << true << QByteArray() << "是一个目录";
        QTest::newRow("port that overflows")
            << false << QByteArray("[Setting]\nServerPort=4294967297\n") << "ServerPort=4294967297";
        QTest::newRow("port past 65535")
            << false << QByteArray("[Setting]\nServerPort=70000\n") << "ServerPort=70000";
    }
    void unusableConfigIsNamedOnStandardError()
    {
        QFETCH(bool, directory);
        QFETCH(QByteArray, config);
        QFETCH(QString, named);
        QTemporaryDir dir;
        if (directory)
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("config.ini")));
        else
            writeConfig(dir, config);
        QProcess console;
        console.setWorkingDirectory(dir.path());
        console.start(QStringLiteral(TALKBACK_CONSOLE),
                      {"-serverip", "127.0.0.1", "-user", "admin", "-password", "admin"});
        QVERIFY2(console.waitForFinished(30000), "the console did not exit by itself");
        QCOMPARE(console.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(console.readAllStandardError());
        // The error must name both config.ini and the row's expected text; on failure the whole
        // error output is printed.
        QVERIFY2(err.contains(QStringLiteral("config.ini")) && err.contains(named), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestConsoleProcess)
#include "tst_console_process.moc"
