// The transfer table of the media page against the simulator's file
// service and the real LAME encoder: the upload pipeline, two uploads of
// one name, failures shown in their rows, the size the server announces,
// deleting a running download, the timer and the record file.
#include "MediaPageFixture.h"

#include "SimMediaSeed.h"
#include "media/OvCFtpClient.h"
#include "screens/media/TransferRecord.h"

#include <QAction>
#include <QProgressBar>
#include <QStandardPaths>

namespace {

// The first audio frame header past an ID3 tag and the encoder's Info frame.
struct FrameHeader
{
    bool found = false;
    int version = 0, layer = 0, bitrateIndex = 0, rateIndex = 0, mode = 0;
};

FrameHeader firstAudioFrame(const QByteArray &b)
{
    FrameHeader h;
    int at = b.startsWith("ID3")
        ? 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f))
        : 0;
    for (; at + 4 <= b.size(); ++at) {
        if (uchar(b[at]) != 0xFF || (uchar(b[at + 1]) & 0xE0) != 0xE0)
            continue;
        const QByteArray frame = b.mid(at, 313);
        if (frame.contains("Info") || frame.contains("Xing"))
            continue;
        h.found = true;
        h.version = (uchar(b[at + 1]) >> 3) & 3;
        h.layer = (uchar(b[at + 1]) >> 1) & 3;
        h.bitrateIndex = uchar(b[at + 2]) >> 4;
        h.rateIndex = (uchar(b[at + 2]) >> 2) & 3;
        h.mode = uchar(b[at + 3]) >> 6;
        return h;
    }
    return h;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString cellText(QTableWidget *t, int row, int column)
{
    const QTableWidgetItem *item = t->item(row, column);
    return item ? item->text() : QString();
}

int rowOfName(QTableWidget *t, const QString &name)
{
    for (int r = 0; r < t->rowCount(); ++r) {
        if (cellText(t, r, OvDownAndUploadViewCtr::NameColumn) == name)
            return r;
    }
    return -1;
}

}  // namespace

class TestTransferTable : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void uploadPipeline();
    void sameNameUploads();
    void conversionFailures();
    void unconfirmedUpload();
    void announcedSizeFinishesDownload_data();
    void announcedSizeFinishesDownload();
    void deleteCancels();
    void timerMovesEveryRow();
    void pastTwoGibibytes_data();
    void pastTwoGibibytes();
    void recordFileAtTheEnd();

private:
    QString wavFile(const QString &relative, int ms, int frequency = 440);
    void upload(const QStringList &paths);
    QTableWidget *table() const { return f->form->transferTable(); }
    std::unique_ptr<MediaPageFixture> f;
};

void TestTransferTable::init()
{
    if (QStandardPaths::findExecutable(QStringLiteral("lame")).isEmpty())
        QSKIP("lame is not installed");
    f = std::make_unique<MediaPageFixture>();
    QVERIFY2(f->start(), qPrintable(f->service->error()));
    QVERIFY(f->waitShown(QString(), QStringLiteral("背景音乐")));
}

void TestTransferTable::cleanup()
{
    qunsetenv("TALKBACK_LAME");
    f.reset();
}

QString TestTransferTable::wavFile(const QString &relative, int ms, int frequency)
{
    const QString path = f->work.filePath(QStringLiteral("local/") + relative);
    writeBytes(path, SimMediaSeed::wav(44100, ms, frequency));
    return path;
}

void TestTransferTable::upload(const QStringList &paths)
{
    f->form->setFilesChooser([paths](QWidget *, const QString &) { return paths; });
    f->form->slot_uploadClicked();
}

void TestTransferTable::uploadPipeline()
{
    QStringList states;
    connect(table(), &QTableWidget::itemChanged, this, [&](QTableWidgetItem *item) {
        if (item->column() == OvDownAndUploadViewCtr::StateColumn
            && cellText(table(), item->row(), OvDownAndUploadViewCtr::NameColumn)
                == QLatin1String("tone.wav"))
            states << item->text();
    });
    upload({wavFile(QStringLiteral("tone.wav"), 3000), wavFile(QStringLiteral("second.wav"), 500)});
    QCOMPARE(table()->rowCount(), 2);
    QCOMPARE(cellText(table(), 0, 0), QStringLiteral("正在转码"));
    QCOMPARE(cellText(table(), 1, 0), QStringLiteral("等待转码"));
    QCOMPARE(cellText(table(), 0, OvDownAndUploadViewCtr::SizeColumn), QStringLiteral("0.25MB"));
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 0, 30000);
    QVERIFY2(states.contains(QStringLiteral("正在传输")), qPrintable(states.join(',')));

    const QByteArray mp3 = readAll(f->store(QStringLiteral("tone.mp3")));
    const FrameHeader h = firstAudioFrame(mp3);
    QVERIFY(h.found);
    QCOMPARE(h.version, 3);  // MPEG-1
    QCOMPARE(h.layer, 1);  // layer III
    QCOMPARE(h.bitrateIndex, 7);  // 96 kbit/s
    QCOMPARE(h.rateIndex, 0);  // 44.1 kHz
    QCOMPARE(h.mode, 3);  // mono
    QVERIFY(QFileInfo(f->store(QStringLiteral("second.mp3"))).isFile());
    // The converted files went with their rows.
    QTRY_VERIFY(
        QDir(QStringLiteral("./temp_mp3")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // The listing behind the upload shows the new files.
    QTRY_VERIFY_WITH_TIMEOUT(f->shownNames().contains(QStringLiteral("tone.mp3")), 10000);
}

void TestTransferTable::sameNameUploads()
{
    // One second and four seconds of audio under one name.
    upload({wavFile(QStringLiteral("a/x.wav"), 1000), wavFile(QStringLiteral("b/x.wav"), 4000, 660)});
    const QList<TransferRecord> started = f->transfers()->transfers();
    QCOMPARE(started.size(), 2);
    QVERIFY(started.at(0).id != started.at(1).id);
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 0, 30000);
    // The later upload is on the server whole: four seconds at 96 kbit/s
    // (12,000 bytes a second), not the first file's second of audio.
    const qint64 size = QFileInfo(f->store(QStringLiteral("x.mp3"))).size();
    QVERIFY2(size > 40000 && size < 56000, qPrintable(QString::number(size)));
}

void TestTransferTable::conversionFailures()
{
    // Not audio, though the encoder exits with 0 on it.
    const QString text = f->work.filePath(QStringLiteral("local/notes.mp3"));
    writeBytes(text, QByteArray("these are no audio frames at all\n").repeated(20));
    // A WAV cut short of its announced data.
    const QByteArray wav = SimMediaSeed::wav(44100, 1000, 440);
    const QString cut = f->work.filePath(QStringLiteral("local/cut.wav"));
    writeBytes(cut, wav.left(wav.size() / 2));
    upload({text, cut, wavFile(QStringLiteral("fine.wav"), 500)});
    QTRY_COMPARE_WITH_TIMEOUT(cellText(table(), rowOfName(table(), "notes.mp3"), 2),
                              QStringLiteral("转码失败"), 20000);
    QCOMPARE(table()->item(rowOfName(table(), "notes.mp3"), 0)->background().color(), QColor("#fdf6ec"));
    QTRY_COMPARE_WITH_TIMEOUT(cellText(table(), rowOfName(table(), "cut.wav"), 2), QStringLiteral("转码失败"),
                              20000);
    // The queue went on; the failed rows stay until they are cleared.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(f->store(QStringLiteral("fine.mp3"))).isFile(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 2, 20000);
    f->transfers()->tableWidgetClick();
    QVERIFY(f->transfers()->menuAction(OvDownAndUploadViewCtr::ClearEntry)->isEnabled());
    f->transfers()->menuAction(OvDownAndUploadViewCtr::ClearEntry)->trigger();
    QCOMPARE(table()->rowCount(), 0);
    QVERIFY(!QFileInfo::exists(f->store(QStringLiteral("notes.mp3"))));
    QVERIFY(!QFileInfo::exists(f->store(QStringLiteral("cut.mp3"))));

    // An encoder that never ends is stopped at its limit and the next runs.
    const QString hang = f->work.filePath(QStringLiteral("hang.sh"));
    writeBytes(hang, "#!/bin/sh\nexec sleep 60\n");
    QFile::setPermissions(hang, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    f->transfers()->setConversionLimit(500);
    qputenv("TALKBACK_LAME", QFile::encodeName(hang));
    upload({wavFile(QStringLiteral("stuck.wav"), 500)});
    qunsetenv("TALKBACK_LAME");  // the running conversion has its encoder already
    f->transfers()->setConversionLimit(0);
    upload({wavFile(QStringLiteral("after.wav"), 500)});
    QTRY_COMPARE_WITH_TIMEOUT(cellText(table(), rowOfName(table(), "stuck.wav"), 2),
                              QStringLiteral("转码失败"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(f->store(QStringLiteral("after.mp3"))).isFile(), 20000);
}

void TestTransferTable::unconfirmedUpload()
{
    QVERIFY(f->service->control("upstall 0").startsWith("ok"));
    upload({wavFile(QStringLiteral("silent server.wav"), 500)});
    // Sent, and no answer: the server may hold the file or not.
    QTRY_COMPARE_WITH_TIMEOUT(cellText(table(), 0, 2), QStringLiteral("服务器没有及时应答，结果未知"), 20000);
    QCOMPARE(cellText(table(), 0, 0), QStringLiteral("上传错误"));
    QVERIFY(!QFileInfo::exists(f->store(QStringLiteral("silent server.mp3"))));
    // The failed row waits for the operator with its retry entry, however
    // long it takes them; sent again to a server that answers, it finishes.
    for (int i = 0; i < 50; ++i)
        f->transfers()->tick();
    QCOMPARE(table()->rowCount(), 1);
    table()->selectRow(0);
    QVERIFY(f->transfers()->menuAction(OvDownAndUploadViewCtr::RetryUploadEntry)->isEnabled());
    QVERIFY(f->service->control("clear").startsWith("ok"));
    f->transfers()->menuAction(OvDownAndUploadViewCtr::RetryUploadEntry)->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 0, 20000);
    QVERIFY(QFileInfo(f->store(QStringLiteral("silent server.mp3"))).isFile());
}

void TestTransferTable::announcedSizeFinishesDownload_data()
{
    QTest::addColumn<int>("skew");
    QTest::newRow("server sends more than listed") << 1000;
    QTest::newRow("server sends less than listed") << -100;
}

void TestTransferTable::announcedSizeFinishesDownload()
{
    QFETCH(int, skew);
    QVERIFY(f->service->control(QStringLiteral("filelen %1").arg(skew)).startsWith("ok"));
    QTemporaryDir target;
    f->form->setDirectoryChooser([&](QWidget *, const QString &) { return target.path(); });
    const QString name = QStringLiteral("广播通知.mp3");
    const qint64 listed = QFileInfo(f->store(name)).size();
    f->select(name);
    f->form->slot_downloadClicked();
    QCOMPARE(table()->rowCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 0, 10000);
    QCOMPARE(QFileInfo(target.filePath(name)).size(), listed + skew);
}

void TestTransferTable::deleteCancels()
{
    // A download that the server stops feeding half-way.
    writeBytes(f->store(QStringLiteral("big.mp3")), QByteArray(2 * 1024 * 1024, 'b'));
    QVERIFY(f->service->control("stall 65536").startsWith("ok"));
    f->view()->refresh();
    QTRY_VERIFY_WITH_TIMEOUT(f->rowOf(QStringLiteral("big.mp3")) >= 0, 10000);
    QTemporaryDir target;
    f->form->setDirectoryChooser([&](QWidget *, const QString &) { return target.path(); });
    f->select(QStringLiteral("big.mp3"));
    f->form->slot_downloadClicked();
    QTRY_VERIFY_WITH_TIMEOUT(!f->transfers()->transfers().isEmpty()
                                 && f->transfers()->transfers().first().done > 0,
                             10000);
    QVERIFY(QFileInfo::exists(target.filePath(QStringLiteral("big.mp3.part"))));
    table()->selectRow(0);
    f->transfers()->deleteAction();
    QCOMPARE(table()->rowCount(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(QDir(target.path()).entryList(QDir::Files).isEmpty(), 5000);
    // The worker is free again at once, not after the stall's time-out.
    QVERIFY(f->service->control("clear").startsWith("ok"));
    f->select(QStringLiteral("背景音乐"));
    f->view()->mediaTableDClicked();
    QVERIFY(f->waitShown(QStringLiteral("/背景音乐"), QStringLiteral("晨曲.mp3"), 2000));

    // A conversion that waits leaves the queue with its row.
    upload({wavFile(QStringLiteral("first.wav"), 1500), wavFile(QStringLiteral("second.wav"), 500)});
    QCOMPARE(cellText(table(), 1, 0), QStringLiteral("等待转码"));
    table()->selectRow(1);
    f->transfers()->deleteAction();
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(f->transfers()->conversionsWaiting(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(table()->rowCount(), 0, 20000);
    QVERIFY(QFileInfo(f->store(QStringLiteral("背景音乐/first.mp3"))).isFile());
    QVERIFY(!QFileInfo::exists(f->store(QStringLiteral("背景音乐/second.mp3"))));
}

void TestTransferTable::timerMovesEveryRow()
{
    // Three downloads that stay under way (the first is stalled, the others
    // wait behind it); their progress is then fed as the worker would.
    QVERIFY(f->service->control("stall 0").startsWith("ok"));
    OvDownAndUploadViewCtr *t = f->transfers();
    for (const char *name : {"a.mp3", "b.mp3", "c.mp3"})
        QCOMPARE(t->addDownload(name, f->store(name), f->work.filePath(name), 100), 0);
    QList<TransferRecord> records = t->transfers();
    const int a = records.at(0).id, b = records.at(1).id, c = records.at(2).id;
    const qint64 big = 40LL * 1024 * 1024;  // done × 100 is past 32 bits here
    t->slot_transferLength(a, big);
    t->slot_transferLength(c, big);
    t->slot_progressIndicator(b, 0, -1);  // the middle row fails
    t->slot_progressIndicator(a, int(big * 3 / 4), 0);
    t->slot_progressIndicator(c, int(big / 2), 0);
    t->tick();
    auto bar = [&](int row) { return qobject_cast<QProgressBar *>(table()->cellWidget(row, 2)); };
    QVERIFY(bar(0) && bar(2));
    QCOMPARE(bar(0)->value(), 75);
    QCOMPARE(bar(2)->value(), 50);
    QCOMPARE(cellText(table(), 1, 2), QStringLiteral("网络传输错误！"));
    QCOMPARE(cellText(table(), 1, 0), QStringLiteral("下载错误"));
    // Both finished rows leave in one tick; the failed one stays.
    t->slot_progressIndicator(a, int(big), 0);
    t->slot_progressIndicator(c, int(big), 0);
    t->tick();
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(cellText(table(), 0, 1), QStringLiteral("b.mp3"));
    for (int i = 0; i < 50; ++i)
        t->tick();
    QCOMPARE(table()->rowCount(), 1);
    QCOMPARE(cellText(table(), 0, 2), QStringLiteral("网络传输错误！"));
    table()->selectRow(0);
    QVERIFY(t->menuAction(OvDownAndUploadViewCtr::RetryDownloadEntry)->isEnabled());
    QVERIFY(t->menuAction(OvDownAndUploadViewCtr::ClearEntry)->isEnabled());
    t->menuAction(OvDownAndUploadViewCtr::ClearEntry)->trigger();
    QCOMPARE(table()->rowCount(), 0);
    QVERIFY(!t->menuAction(OvDownAndUploadViewCtr::ClearEntry)->isEnabled());
}

void TestTransferTable::pastTwoGibibytes_data()
{
    QTest::addColumn<qint64>("length");
    QTest::newRow("2 GiB + 1") << (qint64(1) << 31) + 1;
    QTest::newRow("5 GiB") << qint64(5) * 1024 * 1024 * 1024;
}

void TestTransferTable::pastTwoGibibytes()
{
    // Sizes and progress travel in 64 bits from the worker's signal to the
    // bar: a download past 2 GiB reaches its end and leaves.
    QFETCH(qint64, length);
    QVERIFY(f->service->control("stall 0").startsWith("ok"));
    OvDownAndUploadViewCtr *t = f->transfers();
    QCOMPARE(t->addDownload("huge.mp3", f->store("huge.mp3"), f->work.filePath("huge.mp3"), length), 0);
    const int id = t->transfers().first().id;
    t->slot_transferLength(id, length);
    TcpSocketClient *worker = f->files->client()->worker();
    emit worker->updateProgressIndicator(id, length - 1, 0);
    t->tick();
    QCOMPARE(qobject_cast<QProgressBar *>(table()->cellWidget(0, 2))->value(), 99);
    QCOMPARE(t->transfers().first().done, length - 1);
    emit worker->updateProgressIndicator(id, length, 0);
    t->tick();
    QCOMPARE(table()->rowCount(), 0);
}

void TestTransferTable::recordFileAtTheEnd()
{
    QVERIFY(f->service->control("stall 0").startsWith("ok"));
    // A target path longer than the record's 256 bytes, in Chinese (three
    // bytes a character).
    const QString longDir = f->work.filePath(QString(100, QChar(0x97F3)));
    const QString longTarget = longDir + QStringLiteral("/长.mp3");
    QCOMPARE(f->transfers()->addDownload(QStringLiteral("广播通知.mp3"),
                                         f->store(QStringLiteral("广播通知.mp3")),
                                         f->work.filePath(QStringLiteral("广播通知.mp3")), 4000),
             0);
    QCOMPARE(f->transfers()->addDownload(QStringLiteral("长.mp3"), f->store(QStringLiteral("长.mp3")),
                                         longTarget, 9),
             0);
    const QList<TransferRecord> live = f->transfers()->transfers();
    QCOMPARE(live.at(1).path2, longTarget);  // whole in memory
    f->form.reset();

    const QByteArray bytes = readAll(f->work.filePath(QStringLiteral("UploadAndDownloadNote")));
    QCOMPARE(bytes.size(), 2 * (7 + TransferRecord::kRecordSize));
    for (int i = 0; i < 2; ++i) {
        const QByteArray entry =
            bytes.mid(i * (7 + TransferRecord::kRecordSize), 7 + TransferRecord::kRecordSize);
        QVERIFY(entry.startsWith("classb:"));
        quint32 cut = 0;
        const TransferRecord r = TransferRecord::fromBytes(entry.mid(7), &cut);
        QCOMPARE(r.id, -live.at(i).id);
        QCOMPARE(r.state, int(StateDownloading));
        QCOMPARE(r.name, live.at(i).name);
        QCOMPARE(r.total, live.at(i).total);
        QCOMPARE(r.path1, live.at(i).path1);
        if (i == 0) {
            QCOMPARE(r.path2, live.at(i).path2);
            QCOMPARE(cut, 0u);
        } else {
            // Cut at a character, and marked.
            QCOMPARE(cut, quint32(TransferRecord::Path2Cut));
            QVERIFY(longTarget.startsWith(r.path2));
            QVERIFY(r.path2.toUtf8().size() <= 255);
            QVERIFY(r.path2.size() > 50);
        }
    }
}

QTEST_MAIN(TestTransferTable)
#include "tst_transfer_table.moc"
