// Conversion of uploads with the real LAME encoder, the temporary
// directory and the transfer record file.
#include "SimMediaSeed.h"

#include "media/OvFileNote.h"
#include "media/OvTranscodeProcess.h"
#include "media/TempMp3Directory.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class TestMediaTranscode : public QObject
{
    Q_OBJECT
private slots:
    void targetNames_data();
    void targetNames();
    void commandLine();
    void encodesWithLame();
    void secondStartIsRefused();
    void exitZeroIsNotEnough_data();
    void exitZeroIsNotEnough();
    void hungEncoderIsStopped();
    void missingEncoderEnds();
    void tempDirectoryIsEmptied();
    void noteFileFormat();
    void noteFileRefusals();
};

// Every row maps a source path to the name the encoder output gets under ./temp_mp3/. Only a
// trailing lower-case ".wav" becomes ".mp3". "x.WAV" and "b.wav.bak" keep their names, and an
// ".mp3" source keeps its own name.
void TestMediaTranscode::targetNames_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("wav") << "/home/op/x.wav"
                         << "./temp_mp3/x.mp3";
    QTest::newRow("mp3") << "/home/op/x.mp3"
                         << "./temp_mp3/x.mp3";
    QTest::newRow("upper-case WAV") << "/home/op/x.WAV"
                                    << "./temp_mp3/x.WAV";
    QTest::newRow("wav inside name") << "/a/b.wav.bak"
                                     << "./temp_mp3/b.wav.bak";
    // Blanks and non-ASCII characters pass into the target unchanged; the directory part "/a b/"
    // is dropped.
    QTest::newRow("blanks and Chinese") << "/a b/广播 通知.wav"
                                        << "./temp_mp3/广播 通知.mp3";
}

void TestMediaTranscode::targetNames()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QCOMPARE(OvTranscodeProcess::targetFor(source), target);
}

// commandLine yields one shell-style string with both paths in double quotes, so "/a b/x.wav"
// stays one word. encoderArguments yields the same options as separate list items with the paths
// unquoted. The whole string is compared exactly, spaces included.
void TestMediaTranscode::commandLine()
{
    QCOMPARE(OvTranscodeProcess::commandLine(QStringLiteral("/a b/x.wav"),
                                             QStringLiteral("./temp_mp3/x.mp3")),
             QStringLiteral("lame -m m --cbr -b 96  --resample 44.1 \"/a b/x.wav\" \"./temp_mp3/x.mp3\""));
    QCOMPARE(OvTranscodeProcess::encoderArguments(QStringLiteral("s"), QStringLiteral("t")),
             QStringList({"-m", "m", "--cbr", "-b", "96", "--resample", "44.1", "s", "t"}));
}

void TestMediaTranscode::encodesWithLame()
{
    // The test needs the real encoder on PATH; without it the test is skipped rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty())
        QSKIP("lame is not installed");
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("a tone.wav"));
    QFile wav(source);
    QVERIFY(wav.open(QIODevice::WriteOnly));
    wav.write(SimMediaSeed::wav(8000, 500, 440));
    wav.close();
    const QString target = dir.filePath(QStringLiteral("out dir/a tone.mp3"));
    // The target sits in a subdirectory with a blank in its name, and that subdirectory must exist
    // before start.
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));

    OvTranscodeProcess p;
    QCOMPARE(p.objectName(), QStringLiteral("OvTranscodeProcess"));
    QSignalSpy done(&p, &OvTranscodeProcess::transcode_finished);
    QVERIFY(p.start(source, target));
    QVERIFY(done.wait(30000));
    // The spy records the signal's arguments as a list: success first, then the target path that
    // was passed to start.
    QCOMPARE(done.at(0), QVariantList({true, target}));
    QFile mp3(target);
    QVERIFY(mp3.open(QIODevice::ReadOnly));
    const QByteArray bytes = mp3.readAll();
    // Find the first frame header past any ID3 tag: MPEG-1 layer III,
    // 96 kbit/s (index 7), 44.1 kHz (index 0), mono (mode 3).
    int at = bytes.startsWith("ID3") ? 10
            + ((bytes[6] & 0x7f) << 21 | (bytes[7] & 0x7f) << 14 | (bytes[8] & 0x7f) << 7 | (bytes[9] & 0x7f))
                                     : 0;
    // The loop scans for the MPEG frame sync: 0xFF followed by a byte with its top three bits set.
    while (at + 4 <= bytes.size()
           && !(static_cast<uchar>(bytes[at]) == 0xFF && (static_cast<uchar>(bytes[at + 1]) & 0xE0) == 0xE0))
        ++at;
    // If the scan ran off the end, no frame header was found and the test fails here.
    QVERIFY(at + 4 <= bytes.size());
    const uchar b1 = static_cast<uchar>(bytes[at + 1]);
    const uchar b2 = static_cast<uchar>(bytes[at + 2]);
    const uchar b3 = static_cast<uchar>(bytes[at + 3]);
    QCOMPARE(b1 & 0x1E, 0x1A);  // MPEG-1, layer III
    // These checks confirm that the "-b 96", "--resample 44.1" and "-m m" options from
    // encoderArguments reached the encoder.
    QCOMPARE(b2 >> 4, 7);
    QCOMPARE((b2 >> 2) & 3, 0);
    QCOMPARE(b3 >> 6, 3);
}

void TestMediaTranscode::secondStartIsRefused()
{
    // TALKBACK_LAME replaces the encoder program, so the process can be driven without the real
    // encoder.
    qputenv("TALKBACK_LAME", "/bin/sleep");
    OvTranscodeProcess p;
    // sleep rejects the encoder options and exits non-zero: a failure.
    QSignalSpy done(&p, &OvTranscodeProcess::transcode_finished);
    QVERIFY(p.start(QStringLiteral("a"), QStringLiteral("b")));
    // While the first conversion still runs, a second start is refused with false. The finished
    // signal still carries the first target, "b".
    QVERIFY(!p.start(QStringLiteral("c"), QStringLiteral("d")));
    QVERIFY(done.wait(10000));
    QCOMPARE(done.at(0), QVariantList({false, QStringLiteral("b")}));
    qunsetenv("TALKBACK_LAME");
}

// Each row is written as in.wav. Only the complete WAV may count as success, even where the
// encoder exits with 0.
void TestMediaTranscode::exitZeroIsNotEnough_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("ok");
    const QByteArray wav = SimMediaSeed::wav(44100, 400, 440);
    QTest::newRow("whole WAV") << wav << true;
    // Forty repeated lines of text give a non-empty source that is not audio at all.
    QTest::newRow("text") << QByteArray("this is not audio at all\n").repeated(40) << false;
    QTest::newRow("WAV cut short") << wav.left(wav.size() / 2) << false;
    // Taking the first 44 bytes keeps what the row name calls the WAV header, with no audio after
    // it.
    QTest::newRow("WAV header only") << wav.left(44) << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestMediaTranscode::exitZeroIsNotEnough()
{
    // The encoder exits with 0 on most of these (measured): the output and
    // the source decide.
    if (QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty())
        QSKIP("lame is not installed");
    QFETCH(QByteArray, source);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.wav"));
    QFile f(in);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(source);
    f.close();
    OvTranscodeProcess p;
    QSignalSpy done(&p, &OvTranscodeProcess::transcode_finished);
    QVERIFY(p.start(in, dir.filePath(QStringLiteral("out.mp3"))));
    QVERIFY(done.wait(30000));
    // Only the success flag is checked; the target path is not compared here.
    QCOMPARE(done.at(0).at(0).toBool(), ok);
}

void TestMediaTranscode::hungEncoderIsStopped()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("hang.sh"));
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // exec makes sleep take over the shell's process, so stopping that process stops the hang
    // itself.
    f.write("#!/bin/sh\nexec sleep 60\n");
    f.close();
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TALKBACK_LAME", QFile::encodeName(script));
    OvTranscodeProcess p;
    // A limit of 300 lets the 10000 wait below see the stop long before sleep's 60 would end on
    // its own.
    p.setTimeLimit(300);
    QSignalSpy done(&p, &OvTranscodeProcess::transcode_finished);
    QVERIFY(p.start(QStringLiteral("a.wav"), dir.filePath(QStringLiteral("a.mp3"))));
    // The override is unset right after start, so start must already have read it.
    qunsetenv("TALKBACK_LAME");
    QVERIFY(done.wait(10000));
    // Exactly one finished signal is expected, even though the process is stopped rather than
    // exiting by itself.
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), false);
    // The limit grows with the source: five minutes of CD audio get minutes.
    QVERIFY(OvTranscodeProcess::timeLimitFor(53 * 1024 * 1024) >= 60000);
    QVERIFY(OvTranscodeProcess::timeLimitFor(0) >= 5000);
}

// An encoder path that cannot be run still ends the conversion: one finished signal with false and
// the target that was asked for.
void TestMediaTranscode::missingEncoderEnds()
{
    qputenv("TALKBACK_LAME", "/nonexistent/lame");
    OvTranscodeProcess p;
    QSignalSpy done(&p, &OvTranscodeProcess::transcode_finished);
    QVERIFY(p.start(QStringLiteral("a.wav"), QStringLiteral("./temp_mp3/a.mp3")));
    QVERIFY(done.wait(10000));
    QCOMPARE(done.size(), 1);
    QCOMPARE(done.at(0), QVariantList({false, QStringLiteral("./temp_mp3/a.mp3")}));
    qunsetenv("TALKBACK_LAME");
}

void TestMediaTranscode::tempDirectoryIsEmptied()
{
    QTemporaryDir base;
    const QString outside = base.filePath(QStringLiteral("keep.txt"));
    // The QFile temporary creates an empty keep.txt beside the directory that will be emptied; it
    // must survive.
    QFile(outside).open(QIODevice::WriteOnly);
    const QString dir = base.filePath(QStringLiteral("temp_mp3/"));
    // prepare creates the directory on the first call. The second call must then empty it of a
    // nested subdirectory, a plain file, a hidden file and a symbolic link that points back at the
    // base.
    QVERIFY(TempMp3Directory::prepare(dir));
    QVERIFY(QDir().mkpath(dir + QStringLiteral("sub/deeper")));
    QFile(dir + QStringLiteral("old.mp3")).open(QIODevice::WriteOnly);
    QFile(dir + QStringLiteral(".hidden")).open(QIODevice::WriteOnly);
    QVERIFY(QFile::link(base.path(), dir + QStringLiteral("link")));
    QVERIFY(TempMp3Directory::prepare(dir));
    // Hidden and System entries are listed too, so neither the dot file nor a dangling link could
    // escape the check.
    QVERIFY(
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(QFile::exists(outside));  // the link was removed, not followed
}

void TestMediaTranscode::noteFileFormat()
{
    QTemporaryDir dir;
    const QByteArray name = dir.filePath(QStringLiteral("UploadAndDownloadNote")).toLocal8Bit();
    // The first record starts with a NUL byte to show that records are written as raw bytes, not
    // as C strings.
    QByteArray first(688, 'a');
    first[0] = '\0';
    const QByteArray second(688, 'b');
    {
        OvFileNote note(name.constData());
        QCOMPARE(note.open("w+b"), 0);
        QCOMPARE(note.write(first.constData(), static_cast<std::size_t>(first.size())), 0);
        QCOMPARE(note.write(second.constData(), static_cast<std::size_t>(second.size())), 0);
        QCOMPARE(note.close(), 0);
    }
    QFile f(QString::fromLocal8Bit(name));
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Each write puts the 7-byte tag "classb:" in front of its record with no separator, so two
    // writes of 688 give 2 × (7 + 688) = 1390 bytes.
    QCOMPARE(f.readAll(), "classb:" + first + "classb:" + second);

    OvFileNote note(name.constData());
    QCOMPARE(note.open("rb"), 0);
    QByteArray buf(688, '\0');
    // Each read expects a "classb:" tag and then fills the buffer with the record that follows,
    // returning 0.
    QCOMPARE(note.read(buf.data(), 688), 0);
    QCOMPARE(buf, first);
    QCOMPARE(note.read(buf.data(), 688), 0);
    QCOMPARE(buf, second);
    QCOMPARE(note.read(buf.data(), 688), -1);  // no further "classb:"
}

void TestMediaTranscode::noteFileRefusals()
{
    QTemporaryDir dir;
    const QByteArray name = dir.filePath(QStringLiteral("note")).toLocal8Bit();
    OvFileNote note(name.constData());
    char buf[4] = {};
    // Before open, both write and read return -1.
    QCOMPARE(note.write("x", 1), -1);  // not open
    QCOMPARE(note.read(buf, 4), -1);
    QCOMPARE(note.open("rb"), -1);  // does not exist yet
    QCOMPARE(note.open("w+b"), 0);
    // Once open, a null buffer is still refused with -1 for write and for read.
    QCOMPARE(note.write(nullptr, 1), -1);
    QCOMPARE(note.read(nullptr, 1), -1);
    QFile f(QString::fromLocal8Bit(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The file is rewritten with a wrong tag, so a fresh reader opens it fine but its first read
    // fails.
    f.write("classx:abcd");
    f.close();
    OvFileNote reader(name.constData());
    QCOMPARE(reader.open("rb"), 0);
    QCOMPARE(reader.read(buf, 4), -1);
}

QTEST_GUILESS_MAIN(TestMediaTranscode)
#include "tst_media_transcode.moc"
