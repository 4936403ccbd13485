// Playing call recordings from the talk-record page against the simulator's
// file service, on both log paths (the server's DBP answers and the log
// database read directly), on a PC without an audio output as CI is.
#include "LogSite.h"
#include "framework/BaseMessageDialog.h"
#include "framework/MediaPlayerPanel.h"
#include "framework/ModalRunner.h"
#include "framework/WaveformView.h"
#include "media/PlayCache.h"
#include "screens/logs/OvTalkRecordForm.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>

namespace {

constexpr int kWait = 20000;

int findRow(const QTableWidget *t, int id)
{
    for (int r = 0; r < t->rowCount(); ++r) {
        if (t->item(r, 0)->data(Qt::UserRole).toInt() == id)
            return r;
    }
    return -1;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

class TestTalkRecordPlay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void playThenPlayFromTheCache_data();
    void playThenPlayFromTheCache();
    void missingRecording();
    void rowWithoutRecording();

private:
    void useLogServer(bool direct);

    QTranslator m_zh;
    LogSite m_log;
    QStringList m_messages;
};

void TestTalkRecordPlay::initTestCase()
{
    QVERIFY(m_zh.load(QStringLiteral(TALKBACK_ZH_QM)));
    QApplication::installTranslator(&m_zh);
    MediaPlayerPanel::setOutputCheck([] { return false; });
    QString ini;
    const QString failed = m_log.start(&ini);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    OvTalkRecordForm::setConfigPath(ini);
    modal::setHook([this](QDialog &d) {
        if (auto *box = qobject_cast<BaseMessageDialog *>(&d))
            m_messages << box->text();
        return int(QDialog::Accepted);
    });
}

void TestTalkRecordPlay::cleanupTestCase()
{
    modal::setHook({});
    m_log.stop();
}

void TestTalkRecordPlay::init()
{
    m_messages.clear();
}

void TestTalkRecordPlay::useLogServer(bool direct)
{
    const QString sql = direct ? QStringLiteral("sql insert or replace into parameter(name, value) "
                                                "values('Talk_Log_Server', '127.0.0.1:%1')")
                                     .arg(m_log.db->port())
                               : QStringLiteral("sql delete from parameter");
    QVERIFY(m_log.site.sim->command(sql).startsWith("ok"));
}

void TestTalkRecordPlay::playThenPlayFromTheCache_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    // A different recording on each path: the cache lives as long as the
    // program, and each row must see its first play go over the channel.
    QTest::newRow("server's answers") << false << 290 << "20261211_081500_102_2.wav";
    QTest::newRow("log database") << true << 293 << "20261211_080000_101_1.wav";
}

void TestTalkRecordPlay::playThenPlayFromTheCache()
{
    QFETCH(bool, direct);
    QFETCH(int, id);
    QFETCH(QString, name);
    useLogServer(direct);
    const QString server = m_log.mediaRoot + "/media/talk_record_file/" + name;
    QVERIFY(!PlayCache::session().has(server));
    QString local;
    {
        OvTalkRecordForm form(*m_log.logs, *m_log.ftp);
        QCOMPARE(form.isDirect(), direct);
        form.resize(1366, 700);
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(findRow(form.table(), id) >= 0, kWait);
        const int r = findRow(form.table(), id);
        // The download column keeps its offer.
        QCOMPARE(form.table()->item(r, OvTalkRecordForm::kDownloadColumn)->text(), QString("双击下载"));
        QCOMPARE(form.playButton()->text(), QString("播放"));
        form.table()->setCurrentCell(r, 2);
        QSignalSpy loaded(form.player(), &MediaPlayerPanel::loaded);
        QTest::mouseClick(form.playButton(), Qt::LeftButton);
        QCOMPARE(form.player()->serverPath(), server);
        QVERIFY(loaded.wait(kWait));
        local = loaded.at(0).at(0).toString();
        QVERIFY(local.startsWith(PlayCache::session().dir() + "/"));
        QCOMPARE(fileBytes(local), fileBytes(server));
        // The sample recordings are 0.7 s long; CI has no sound card, the
        // waveform is drawn all the same.
        QTRY_COMPARE_WITH_TIMEOUT(form.player()->durationMs(), qint64(700), kWait);
        QVERIFY(form.player()->waveform()->peakCount() >= 69);
        QCOMPARE(form.player()->statusText(), QString("没有可用的音频输出"));
        QVERIFY(m_messages.isEmpty());
    }
    // Another visit to the page: Enter on the row plays at once, from the
    // cache, before any answer could arrive.
    OvTalkRecordForm again(*m_log.logs, *m_log.ftp);
    again.show();
    QTRY_VERIFY_WITH_TIMEOUT(findRow(again.table(), id) >= 0, kWait);
    // As an operator's: the window active and the table holding the focus,
    // so that the page's own Enter shortcut is live too.
    again.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&again));
    again.table()->setFocus();
    QTRY_VERIFY(again.table()->hasFocus());
    again.table()->setCurrentCell(findRow(again.table(), id), 0);
    QSignalSpy loaded(again.player(), &MediaPlayerPanel::loaded);
    QTest::keyClick(again.table(), Qt::Key_Return);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(loaded.at(0).at(0).toString(), local);
}

void TestTalkRecordPlay::missingRecording()
{
    useLogServer(true);
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp);
    // Talk row 289 names a recording the service does not hold.
    QTRY_VERIFY_WITH_TIMEOUT(findRow(form.table(), 289) >= 0, kWait);
    form.table()->setCurrentCell(findRow(form.table(), 289), 0);
    QSignalSpy failed(form.player(), &MediaPlayerPanel::failed);
    form.slot_playClicked();
    QVERIFY(failed.wait(kWait));
    const QString message = "文件 20261211_090000_missing.wav 下载失败：服务器上没有该文件或连接已中断。";
    QCOMPARE(failed.at(0).at(0).toString(), message);
    QCOMPARE(form.player()->statusText(), message);
    QVERIFY(
        !PlayCache::session().has(m_log.mediaRoot + "/media/talk_record_file/20261211_090000_missing.wav"));
}

void TestTalkRecordPlay::rowWithoutRecording()
{
    useLogServer(true);
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp);
    // Talk row 300 has no recording: the button says so, Space and Enter
    // leave the row to the table.
    QTRY_VERIFY_WITH_TIMEOUT(findRow(form.table(), 300) >= 0, kWait);
    form.table()->setCurrentCell(findRow(form.table(), 300), 0);
    QTest::keyClick(form.table(), Qt::Key_Return);
    QVERIFY(form.player()->serverPath().isEmpty());
    QVERIFY(m_messages.isEmpty());
    form.slot_playClicked();
    QCOMPARE(m_messages, QStringList{"录音文件不存在！"});
    QVERIFY(form.player()->serverPath().isEmpty());
}

QTEST_MAIN(TestTalkRecordPlay)
#include "tst_talk_record_play.moc"
