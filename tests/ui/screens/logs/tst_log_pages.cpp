// The log pages against the simulator (DBP path) and a throw-away log
// database (direct path), and the recording download through the
// simulator's file service. One simulator and one database for the program.
#include "LogSite.h"
#include "config/ConfigFile.h"
#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "framework/MsgTips.h"
#include "framework/MsgTipsGroup.h"
#include "framework/TextUtils.h"
#include "logs/OvMySqlConn.h"
#include "logs/OvMySqlResult.h"
#include "logs/OvServiceLogMgr.h"
#include "media/OvFtpClientMgr.h"
#include "media/TcpSocketClient.h"
#include "media/TcpSocketClientThread.h"
#include "screens/logs/LogExportDialog.h"
#include "screens/logs/OvTalkLogInfoForm.h"
#include "screens/logs/OvTalkRecordForm.h"
#include "screens/logs/OvTermLogInfoForm.h"
#include "screens/logs/OvUserLogInfoForm.h"
#include "screens/media/OvDownAndUploadViewCtr.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// The log tables keep each row's id under Qt::UserRole in column 0, not as column text.
int rowId(const QTableWidget *t, int row)
{
    return t->item(row, 0)->data(Qt::UserRole).toInt();
}

// A missing file reads as "<missing>", so it never compares equal to an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

}  // namespace

// One LogSite serves all tests; init resets only the recorded messages and the answer to
// questions, so each test puts back any row, config line or fault it changes.
class TestLogPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void dbpPaging();
    void firstAndLastOnEveryLogPage_data();
    void firstAndLastOnEveryLogPage();
    void dbpUnreadableAnswerKeepsThePage();
    void dbpRefreshReadsTheCountAgain();
    void dbpExportNeedsALogServer();
    void directPaging();
    void directRefreshReadsTheCountAgain();
    void directPageLabels_data();
    void directPageLabels();
    void directConnectFailure();
    void directPageReadWaitsBesideTheGui();
    void directFirstLastAndOtherPages();
    void accountOverride_data();
    void accountOverride();
    void exportFromThePage();
    void exportDialogEndings();
    void exportDialogCancelWhileExporting();
    void exportAsksBeforeReplacing_data();
    void exportAsksBeforeReplacing();
    void exportStartsInAFolderThatExists();
    void tipLineBreaks_data();
    void tipLineBreaks();
    void recordDownload();
    void missingRecordingKeepsTheLocalFile();
    void cutDownloadKeepsTheLocalFile();
    void recordingAsksBeforeReplacing();
    void rowWithoutRecording();
    void sameRecordingTwice();
    void recordingWithAQuoteInItsName();
    void recordingInTheTransferTable();
    void missingRecordingInTheTransferTable();
    void recordingDeletedFromTheTransferTable();

private:
    // Switches the pages between the direct log-database path and the DBP path through the
    // simulator.
    void useLogServer(bool direct);
    // Returns the row whose id is id, or -1.
    int findRow(QTableWidget *t, int id);
    // Runs `body` with these lines added to config.ini, restored after.
    void withConfigLines(const QByteArray &lines, const std::function<void()> &body);

    // Simulator, log database, log manager and file channel, started once for the whole program.
    LogSite m_log;
    // The text of every message box shown, in order.
    QStringList m_messages;
    // What every confirm-or-cancel question is answered with until init resets it.
    int m_questionAnswer = QDialog::Accepted;  // "确认" / "取消" questions
};

void TestLogPages::initTestCase()
{
    QString ini;
    // On failure start returns what failed, which becomes the test's message.
    const QString failed = m_log.start(&ini);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    // Both the export dialog and the recording page read config.ini from the path given here.
    LogExportDialog::setConfigPath(ini);
    OvTalkRecordForm::setConfigPath(ini);
    // Every modal dialog passes through this hook: message boxes are recorded, questions get
    // m_questionAnswer, and every other dialog is accepted.
    modal::setHook([this](QDialog &d) {
        if (auto *box = qobject_cast<BaseMessageDialog *>(&d)) {
            m_messages << box->text();
            if (box->type() == BaseMessageDialog::ConfirmCancel)
                return m_questionAnswer;
        }
        return int(QDialog::Accepted);
    });
}

void TestLogPages::cleanupTestCase()
{
    // The hook is removed before the site stops.
    modal::setHook({});
    m_log.stop();
}

void TestLogPages::init()
{
    m_messages.clear();
    m_questionAnswer = QDialog::Accepted;
}

void TestLogPages::useLogServer(bool direct)
{
    // Direct: the Talk_Log_Server parameter names the log database's port. DBP: every parameter
    // row is deleted, so no log server is named.
    const QString sql = direct ? QStringLiteral("sql insert or replace into parameter(name, value) "
                                                "values('Talk_Log_Server', '127.0.0.1:%1')")
                                     .arg(m_log.db->port())
                               : QStringLiteral("sql delete from parameter");
    QVERIFY(m_log.site.sim->command(sql).startsWith("ok"));
}

int TestLogPages::findRow(QTableWidget *t, int id)
{
    for (int r = 0; r < t->rowCount(); ++r) {
        if (rowId(t, r) == id)
            return r;
    }
    return -1;
}

// Appends lines to config.ini for the length of body, then writes back the exact earlier contents.
void TestLogPages::withConfigLines(const QByteArray &lines, const std::function<void()> &body)
{
    const QString ini = m_log.dir.filePath("config.ini");
    QFile f(ini);
    // A failed open returns from this helper before body runs.
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    QVERIFY(f.open(QIODevice::Append));
    f.write(lines);
    f.close();
    // Anything made inside body reads the added lines.
    body();
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(before);
}

// The DBP path: 300 talk rows at 100 a page make three pages, read newest first.
void TestLogPages::dbpPaging()
{
    useLogServer(false);
    OvTalkLogInfoForm form(*m_log.logs);
    QVERIFY(!form.isDirect());
    // With no log server named, the host label names the local host.
    QCOMPARE(form.hostLabel()->text(), QString("[ 日志主机：本机 ]"));
    QTRY_COMPARE(form.pageLabel()->text(), QString("1/3"));
    QTRY_COMPARE(form.table()->rowCount(), 100);
    QCOMPARE(rowId(form.table(), 0), 300);
    // The buttons that lead nowhere are disabled at the ends.
    QVERIFY(!form.previousButton()->isEnabled());
    QVERIFY(form.nextButton()->isEnabled());
    // Previous on page 1 stays on page 1.
    form.slot_previousClicked();
    QCOMPARE(form.page(), 1);
    form.nextButton()->click();
    QTRY_COMPARE(form.pageLabel()->text(), QString("2/3"));
    QCOMPARE(rowId(form.table(), 0), 200);
    QVERIFY(form.previousButton()->isEnabled());
    QVERIFY(form.nextButton()->isEnabled());
    form.slot_nextClicked();
    QTRY_COMPARE(form.pageLabel()->text(), QString("3/3"));
    QCOMPARE(rowId(form.table(), 99), 1);
    QVERIFY(form.previousButton()->isEnabled());
    QVERIFY(!form.nextButton()->isEnabled());
    // Clearing the simulator's received log shows that Next on the last page sends no query at
    // all.
    m_log.site.sim->clearReceivedLog();
    form.slot_nextClicked();
    QCOMPARE(form.page(), 3);
    QVERIFY(!m_log.site.sim->receivedLog().contains("SqlLog"));
    // Talk row 10: called code 0 for a NULL calledId, type 9 "Ring By Call".
    // The page is read on its own thread: wait for its rows.
    QTRY_VERIFY(findRow(form.table(), 10) >= 0);
    const int r = findRow(form.table(), 10);
    QVERIFY(r >= 0);
    QCOMPARE(form.table()->item(r, 4)->text(), QString("0"));
    QCOMPARE(form.table()->item(r, 6)->text(), QString("Ring By Call"));
    // A successful read keeps the status label hidden.
    QVERIFY(!form.statusLabel()->isVisibleTo(&form));
}

// Each kind picks one of the four log pages in the switch below.
void TestLogPages::firstAndLastOnEveryLogPage_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("user log") << 0;
    QTest::newRow("talk log") << 1;
    QTest::newRow("terminal log") << 2;
    QTest::newRow("talk records") << 3;
}

// "首页" and "尾页" reach the ends of the log in one press on every log page
// and, like "上一页" and "下一页", are disabled where they lead nowhere.
void TestLogPages::firstAndLastOnEveryLogPage()
{
    QFETCH(int, kind);
    useLogServer(false);
    // Parent widget the recording page needs; the other pages take none.
    QWidget host;
    std::unique_ptr<LogPageBase> form;
    switch (kind) {
    case 0:
        form = std::make_unique<OvUserLogInfoForm>(*m_log.logs);
        break;
    case 1:
        form = std::make_unique<OvTalkLogInfoForm>(*m_log.logs);
        break;
    case 2:
        form = std::make_unique<OvTermLogInfoForm>(*m_log.logs);
        break;
    default:
        // The recording page also takes the file channel for its downloads.
        form = std::make_unique<OvTalkRecordForm>(*m_log.logs, *m_log.ftp, &host);
        break;
    }
    QTRY_COMPARE(form->pageLabel()->text(), QString("1/3"));
    QTRY_COMPARE(form->table()->rowCount(), 100);
    QCOMPARE(rowId(form->table(), 0), 300);
    QCOMPARE(form->firstButton()->text(), QString("首页"));
    QCOMPARE(form->lastButton()->text(), QString("尾页"));
    // On page 1 the first and previous buttons are off, next and last on.
    QVERIFY(!form->firstButton()->isEnabled());
    QVERIFY(!form->previousButton()->isEnabled());
    QVERIFY(form->nextButton()->isEnabled());
    QVERIFY(form->lastButton()->isEnabled());

    form->lastButton()->click();
    QTRY_COMPARE(form->pageLabel()->text(), QString("3/3"));
    // The last page ends at the oldest row, id 1.
    QTRY_COMPARE(rowId(form->table(), 99), 1);
    QVERIFY(form->firstButton()->isEnabled());
    QVERIFY(form->previousButton()->isEnabled());
    QVERIFY(!form->nextButton()->isEnabled());
    QVERIFY(!form->lastButton()->isEnabled());

    form->firstButton()->click();
    QTRY_COMPARE(form->pageLabel()->text(), QString("1/3"));
    QTRY_COMPARE(rowId(form->table(), 0), 300);
    QVERIFY(!form->firstButton()->isEnabled());
    QVERIFY(form->lastButton()->isEnabled());
    // Column 3 of the terminal log must not hold a bare number.
    if (kind == 2) {
        // The terminal log names each row's kind of terminal, never a bare code.
        for (int r = 0; r < form->table()->rowCount(); ++r) {
            bool number = false;
            form->table()->item(r, 3)->text().toInt(&number);
            QVERIFY2(!number, qPrintable(form->table()->item(r, 3)->text()));
        }
    }
}

// On the DBP path an unreadable or refused answer leaves the page, its rows and its page count as
// they were and shows why in the status label.
void TestLogPages::dbpUnreadableAnswerKeepsThePage()
{
    useLogServer(false);
    OvTermLogInfoForm form(*m_log.logs);
    QTRY_COMPARE(form.pageLabel()->text(), QString("1/3"));
    QTRY_COMPARE(form.table()->rowCount(), 100);
    // The simulator sends a malformed answer to the next query.
    QVERIFY(m_log.site.sim->command("fault malformed-next").startsWith("ok"));
    form.slot_nextClicked();
    QTRY_VERIFY(form.statusLabel()->isVisibleTo(&form));
    QCOMPARE(form.statusLabel()->text(), QString("查询失败：服务器应答无法解析"));
    // The failed Next leaves page 1 and its rows in place.
    QCOMPARE(form.pageLabel()->text(), QString("1/3"));
    QCOMPARE(form.table()->rowCount(), 100);
    QCOMPARE(rowId(form.table(), 0), 300);
    // A count that cannot be read keeps the pages reachable.
    QVERIFY(m_log.site.sim->command("fault malformed-next").startsWith("ok"));
    // The spy is made before the refresh so the queued failure cannot be missed.
    QSignalSpy failed(m_log.logs.get(), &OvServiceLogMgr::logQueryFailed);
    form.slot_refreshClicked();
    // The failure arrives queued: wait for it before the next click, or the
    // click may run first and the late failure be taken for its own.
    QTRY_VERIFY(failed.count() >= 1);
    QTRY_COMPARE(form.page(), 1);
    // The earlier count of three pages stays, so Next still works.
    QCOMPARE(form.pages(), 3);
    form.slot_nextClicked();
    QTRY_COMPARE(form.pageLabel()->text(), QString("2/3"));
    // A good answer hides the status label again.
    QVERIFY(!form.statusLabel()->isVisibleTo(&form));
    // A refused query says so, and the page stays.
    QVERIFY(m_log.site.sim->command("fault refuse SqlLog").startsWith("ok"));
    form.slot_nextClicked();
    QTRY_COMPARE(form.statusLabel()->text(), QString("查询失败：服务器拒绝了此请求"));
    // The fault is cleared before the test ends, as the simulator is shared.
    QVERIFY(m_log.site.sim->command("fault clear").startsWith("ok"));
    QCOMPARE(form.pageLabel()->text(), QString("2/3"));
}

// Refresh on the DBP path reads the row count again, not only the page.
void TestLogPages::dbpRefreshReadsTheCountAgain()
{
    useLogServer(false);
    OvUserLogInfoForm form(*m_log.logs);
    QTRY_COMPARE(form.pageLabel()->text(), QString("1/3"));
    // Copies 100 rows, so the user log holds 400 rows and four pages; "ok 100" is the simulator's
    // count of rows changed.
    QVERIFY(m_log.site.sim
                ->command("sql insert into userlog(name, ip, date, content) select name, ip, date, content "
                          "from userlog where id <= 100")
                .startsWith("ok 100"));
    form.refreshButton()->click();
    // Refresh is disabled while its query runs.
    QVERIFY(!form.refreshButton()->isEnabled());
    QTRY_COMPARE(form.pageLabel()->text(), QString("1/4"));
    // The newest copy, id 400, now heads page 1.
    QTRY_COMPARE(rowId(form.table(), 0), 400);
    QTRY_VERIFY(form.refreshButton()->isEnabled());
    // Removes the copies so later tests see 300 rows again.
    QVERIFY(m_log.site.sim->command("sql delete from userlog where id > 300").startsWith("ok 100"));
}

// With no log server named the export is refused with a message and opens no dialog.
void TestLogPages::dbpExportNeedsALogServer()
{
    useLogServer(false);
    OvTalkLogInfoForm form(*m_log.logs);
    QTRY_COMPARE(form.table()->rowCount(), 100);
    form.slot_downloadClicked();
    QCOMPARE(m_messages, QStringList{"日志主机不存在，请选配主机!"});
    QVERIFY(!form.exportDialog());
}

// The direct path: the page and the count are read on threads beside the GUI, so every step waits
// for pagePending to clear.
void TestLogPages::directPaging()
{
    useLogServer(true);
    OvTalkLogInfoForm form(*m_log.logs);
    QTRY_VERIFY(!form.pagePending());
    QVERIFY(form.isDirect());
    QCOMPARE(form.hostLabel()->text(), QString("[ 日志主机：127.0.0.1 ]"));
    // The rows and the count are read beside the GUI; the count completes the label.
    QCOMPARE(form.table()->rowCount(), 100);
    QTRY_VERIFY(!form.countPending());
    QCOMPARE(form.pageLabel()->text(), QString("1/3"));
    QCOMPARE(form.table()->rowCount(), 100);
    QCOMPARE(rowId(form.table(), 0), 300);
    form.slot_nextClicked();
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(form.pageLabel()->text(), QString("2/3"));
    QCOMPARE(rowId(form.table(), 0), 200);
    // Page 2 holds ids 200 down to 101: the second block of 100, newest first.
    QCOMPARE(rowId(form.table(), 99), 101);
    form.slot_nextClicked();
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(rowId(form.table(), 99), 1);
    // Next on page 3 stays on page 3.
    form.slot_nextClicked();
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(form.page(), 3);
    form.slot_previousClicked();
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(form.pageLabel()->text(), QString("2/3"));
    QCOMPARE(rowId(form.table(), 0), 200);
    QCOMPARE(rowId(form.table(), 99), 101);
    form.slot_previousClicked();
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(rowId(form.table(), 0), 300);
    // Previous on page 1 stays on page 1.
    form.slot_previousClicked();
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(form.page(), 1);
    // Talk row 289 is of type 0, row 290 of type 1.
    // The page is read on its own thread: wait for its rows.
    QTRY_VERIFY(findRow(form.table(), 289) >= 0);
    const int r = findRow(form.table(), 289);
    QVERIFY(r >= 0);
    QCOMPARE(form.table()->item(r, 6)->text(), QString("EmergencyHelp"));
    // The row above holds the newer id 290.
    QCOMPARE(form.table()->item(r - 1, 6)->text(), QString("Talkback"));
}

// Refresh on the direct path reads both the page and the count again.
void TestLogPages::directRefreshReadsTheCountAgain()
{
    useLogServer(true);
    OvTermLogInfoForm form(*m_log.logs);
    QTRY_VERIFY(!form.pagePending());
    QTRY_VERIFY(!form.countPending());
    QCOMPARE(form.pageLabel()->text(), QString("1/3"));
    // Copies row 1 as a new row, id 301: 301 rows make four pages of 100.
    QVERIFY(
        !m_log.db
             ->sql("insert into terminallog(date,terminalId,name,type,ip,action) select date,terminalId,name,"
                   "type,ip,action from terminallog where id <= 1")
             .isNull());
    form.slot_refreshClicked();
    QTRY_VERIFY(!form.pagePending());
    // The page and the count are both read again.
    QCOMPARE(rowId(form.table(), 0), 301);
    QTRY_VERIFY(!form.countPending());
    QCOMPARE(form.pageLabel()->text(), QString("1/4"));
    // Type 1 names no kind of terminal: "other", with its code.
    QCOMPARE(form.table()->item(0, 3)->text(), QString("其他（1）"));
    // Removes the added row for the later tests.
    QVERIFY(!m_log.db->sql("delete from terminallog where id > 300").isNull());
}

// Each row gives how many user-log rows are kept, the page label expected and how many rows page 1
// shows.
void TestLogPages::directPageLabels_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("shown");
    // Descending: each row removes more of the user log.
    QTest::newRow("250 rows") << 250 << "1/3" << 100;
    QTest::newRow("101 rows") << 101 << "1/2" << 100;
    QTest::newRow("100 rows") << 100 << "1/1" << 100;
    // An empty log still reads "1/1", with no rows.
    QTest::newRow("no rows") << 0 << "1/1" << 0;
}

void TestLogPages::directPageLabels()
{
    QFETCH(int, rows);
    QFETCH(QString, label);
    QFETCH(int, shown);
    useLogServer(true);
    // Deletes every row above the kept count; the rows do not come back.
    QVERIFY(!m_log.db->sql(QStringLiteral("delete from userlog where id > %1").arg(rows)).isNull());
    OvUserLogInfoForm form(*m_log.logs);
    QTRY_VERIFY(!form.pagePending());
    QTRY_VERIFY(!form.countPending());
    QCOMPARE(form.pageLabel()->text(), label);
    QCOMPARE(form.table()->rowCount(), shown);
    QCOMPARE(form.count(), rows);
    QVERIFY(!form.statusLabel()->isVisibleTo(&form));
    if (rows == 0) {
        // Export of an empty log says that there are no records instead of opening a dialog.
        form.slot_downloadClicked();
        QCOMPARE(m_messages, QStringList{"日志记录不存在!"});
    }
}

// Points the page at a port where no database listens and checks the connect error, the status
// label and the empty table.
void TestLogPages::directConnectFailure()
{
    useLogServer(true);
    // A backup left from an earlier run would make the copy fail.
    QFile::remove(m_log.dir.filePath("config.ini.bak"));
    QVERIFY(QFile::copy(m_log.dir.filePath("config.ini"), m_log.dir.filePath("config.ini.bak")));
    {
        QFile f(m_log.dir.filePath("config.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Port 1 stands for a database that cannot be reached.
        f.write("[Setting]\nMySqlPort=1\n");
    }
    // The page reads config.ini while it is built; the file is put back right after, before the
    // read has finished.
    OvTalkLogInfoForm form(*m_log.logs);
    QVERIFY(QFile::remove(m_log.dir.filePath("config.ini")));
    QVERIFY(QFile::rename(m_log.dir.filePath("config.ini.bak"), m_log.dir.filePath("config.ini")));
    QTRY_VERIFY(!form.pagePending());
    // The connect error arrives as one message box.
    QCOMPARE(m_messages, QStringList{"Talkback log server connect error!"});
    QVERIFY(form.statusLabel()->isVisibleTo(&form));
    QCOMPARE(form.table()->rowCount(), 0);
}

// A page read that waits on the log server leaves the page usable and says
// so; when a newer page is asked for meanwhile, the older answer never
// reaches the table, even when it arrives after the newer ask. A write lock
// on the talk log holds the reads on the server until the asks are made.
void TestLogPages::directPageReadWaitsBesideTheGui()
{
    // Holds a page read on the server with a table lock and checks that a newer ask replaces it.
    useLogServer(true);
    OvTalkLogInfoForm form(*m_log.logs);
    QTRY_VERIFY(!form.pagePending());
    QTRY_VERIFY(!form.countPending());
    QCOMPARE(form.pageLabel()->text(), QString("1/3"));
    // Counts the pages the form actually shows.
    QSignalSpy shown(&form, &LogPageBase::pageShown);

    // An account with only host and port set opens the locking connection.
    LogDbAccount root;
    root.host = QStringLiteral("127.0.0.1");
    root.port = m_log.db->port();
    OvMySqlConn locker;
    QCOMPARE(locker.connect(root), 0);
    OvMySqlResult ignored;
    // A write lock held by another connection blocks every read of talklog_bak.
    QCOMPARE(locker.execute("lock tables talklog_bak write", ignored), 0);
    form.goToPage(3);
    // The read of page 3 is on the server, held by the lock.
    QTRY_VERIFY_WITH_TIMEOUT(m_log.db
                                 ->sql("select count(*) from information_schema.processlist "
                                       "where id <> connection_id() and info like 'select%talklog_bak%' "
                                       "and state like '%lock%'")
                                 .contains(QRegularExpression("\\b1\\b")),
                             8000);
    QVERIFY(form.pagePending());
    QVERIFY(form.statusLabel()->isVisibleTo(&form));
    QCOMPARE(form.statusLabel()->text(), QString("查询中…"));
    // Usable meanwhile: page 1 stays, and the next click asks anew.
    QCOMPARE(form.page(), 1);
    QCOMPARE(rowId(form.table(), 0), 300);
    // Asks for page 2 while page 3 is still held.
    form.goToPage(2);
    // Releasing the lock lets both reads finish.
    QCOMPARE(locker.execute("unlock tables", ignored), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!form.pagePending(), 15000);
    // Only page 2 was shown: the answer for page 3 never reached the table.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toInt(), 2);
    QCOMPARE(form.pageLabel()->text(), QString("2/3"));
    QCOMPARE(rowId(form.table(), 0), 200);
    QCOMPARE(rowId(form.table(), 99), 101);
    // Answers come in the order of the asks: the older one was dropped before.
    QVERIFY(!form.statusLabel()->isVisibleTo(&form));
}

// The first and the last page, and any page between, show what the offset
// pages hold; a page number past the last shows the last.
void TestLogPages::directFirstLastAndOtherPages()
{
    // Jumps to given pages on the direct path, including one past the end.
    useLogServer(true);
    OvTalkLogInfoForm form(*m_log.logs);
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(form.table()->objectName(), QString("fLogTable"));
    QTRY_VERIFY(!form.countPending());
    form.goToPage(3);
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(form.pageLabel()->text(), QString("3/3"));
    QCOMPARE(form.table()->rowCount(), 100);
    // Page 3 holds ids 100 down to 1.
    QCOMPARE(rowId(form.table(), 0), 100);
    QCOMPARE(rowId(form.table(), 99), 1);
    form.goToPage(1);
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(rowId(form.table(), 0), 300);
    // Page 99 lies past the last page, so page 3 is shown.
    form.goToPage(99);
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(form.page(), 3);
    QCOMPARE(rowId(form.table(), 0), 100);
    form.goToPage(2);
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(form.pageLabel()->text(), QString("2/3"));
    QCOMPARE(rowId(form.table(), 0), 200);
    QCOMPARE(rowId(form.table(), 99), 101);
    QVERIFY(!form.statusLabel()->isVisibleTo(&form));
}

// The first password matches the account made below; the second does not.
void TestLogPages::accountOverride_data()
{
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("connects");
    QTest::newRow("second account") << QByteArray("Le5er") << true;
    QTest::newRow("wrong password") << QByteArray("wrong") << false;
}

// "Setting/LogDbUser" / "Setting/LogDbPasswd" name the account the pages,
// their count and the export read the log database as.
void TestLogPages::accountOverride()
{
    // Reads the log as a second account named through config.ini, or fails to log in with a wrong
    // password.
    QFETCH(QByteArray, password);
    QFETCH(bool, connects);
    // "if not exists" lets both data rows run this; the grant gives read access only.
    QVERIFY(!m_log.db
                 ->sql("create user if not exists 'reader'@'127.0.0.1' identified by 'Le5er'; "
                       "grant select on talkbacklog.* to 'reader'@'127.0.0.1'")
                 .isNull());
    useLogServer(true);
    std::unique_ptr<OvTalkLogInfoForm> form;
    // The page is built inside withConfigLines so its connection logs in as reader; config.ini is
    // restored right after.
    withConfigLines("LogDbUser=reader\nLogDbPasswd=" + password + "\n",
                    [&] { form = std::make_unique<OvTalkLogInfoForm>(*m_log.logs); });
    QVERIFY(form->isDirect());
    QTRY_VERIFY(!form->pagePending());
    if (!connects) {
        QCOMPARE(m_messages, QStringList{"Talkback log server connect error!"});
        QVERIFY(form->statusLabel()->isVisibleTo(form.get()));
        QCOMPARE(form->table()->rowCount(), 0);
        // The log has rows: the export says the database refused, not that it is empty.
        m_messages.clear();
        // The export tries to read and reports the refused login, not an empty log.
        form->slot_downloadClicked();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().startsWith(
                     "日志数据库读取失败！\n日志数据库拒绝登录（用户名或密码错误）\n"),
                 qPrintable(m_messages.first()));
        QVERIFY(!form->exportDialog());
        return;
    }
    QVERIFY(m_messages.isEmpty());
    // The page's own connection (it stays open) is the reader's.
    QVERIFY(m_log.db->sql("select user from information_schema.processlist where user = 'reader'")
                .contains("reader"));
    QCOMPARE(form->table()->rowCount(), 100);
    QCOMPARE(rowId(form->table(), 0), 300);
    QTRY_VERIFY(!form->countPending());
    QCOMPARE(form->pageLabel()->text(), QString("1/3"));
    form->slot_nextClicked();
    QTRY_VERIFY(!form->pagePending());
    QCOMPARE(rowId(form->table(), 0), 200);
    QVERIFY(!form->statusLabel()->isVisibleTo(form.get()));
    // The export reads as the same account.
    const QString out = m_log.dir.filePath("reader-export");
    QVERIFY(QDir().mkpath(out));
    // The export reads the account again at its click, so the lines are added once more around it.
    withConfigLines("LogDbUser=reader\nLogDbPasswd=" + password + "\n",
                    [&] { form->slot_downloadClicked(); });
    LogExportDialog *dialog = form->exportDialog();
    QVERIFY(dialog);
    dialog->directoryBox()->setEditText(out);
    QSignalSpy done(dialog, &LogExportDialog::exportDone);
    dialog->exportButton()->click();
    QVERIFY(done.wait(60000));
    // At least 301 CRLF lines: a header line and the 300 talk rows.
    QVERIFY(fileBytes(out + "/ov_talkback_log.csv").count("\r\n") >= 301);
}

// Exports the talk log from the page and checks the file, the stored folder and the next dialog's
// folder.
void TestLogPages::exportFromThePage()
{
    useLogServer(true);
    OvTalkLogInfoForm form(*m_log.logs);
    QTRY_VERIFY(!form.pagePending());
    form.slot_downloadClicked();
    LogExportDialog *dialog = form.exportDialog();
    QVERIFY(dialog);
    // The dialog proposes a file name derived from the log.
    QCOMPARE(dialog->fileNameEdit()->text(), QString("ov_talkback_log"));
    QVERIFY(!dialog->progressBar()->isVisibleTo(dialog));
    const QString out = m_log.dir.filePath("exports");
    QVERIFY(QDir().mkpath(out));
    dialog->directoryBox()->setEditText(out);
    // A name ending in ".CSV" still gets ".csv" added, giving calls.CSV.csv.
    dialog->fileNameEdit()->setText("calls.CSV");
    QSignalSpy done(dialog, &LogExportDialog::exportDone);
    dialog->exportButton()->click();
    // The export button is off while the export runs.
    QVERIFY(!dialog->exportButton()->isEnabled());
    QVERIFY(done.wait(60000));
    // The talk log holds names with a character GBK lacks: the closing
    // message counts them.
    const QString message = done.at(0).at(0).toString();
    QVERIFY(message.startsWith("日志下载完成！"));
    QVERIFY2(message.contains("个字符无法以 GBK 保存"), qPrintable(message));
    QVERIFY(QFile::exists(out + "/calls.CSV.csv"));
    QCOMPARE(fileBytes(out + "/calls.CSV.csv").count("\r\n") >= 301, true);
    // The folder used is stored in config.ini under Setting/LogLastFilePath.
    QCOMPARE(configfile::text(m_log.dir.filePath("config.ini"), "Setting", "LogLastFilePath")
                 .value_or(QString()),
             out);
    // targetPath joins folder and file name with a slash.
    QCOMPARE(LogExportDialog::targetPath("/d", "a.csv"), QString("/d/a.csv"));
    // A second dialog starts in the stored directory.
    QTRY_VERIFY(!form.exportDialog());
    form.slot_downloadClicked();
    QVERIFY(form.exportDialog());
    QCOMPARE(form.exportDialog()->directoryBox()->currentText(), out);
    form.exportDialog()->close();
}

// A file that cannot be written lets the operator try again; a database
// that cannot be reached and an empty log end the dialog's attempts.
void TestLogPages::exportDialogEndings()
{
    // Drives the export dialog alone, with a one-column header, through a missing folder, an
    // unwritable file, a good export and an unreachable database.
    LogDbAccount account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = m_log.db->port();
    LogExportDialog dialog(logdb::Talk, {"序号"}, "ov_talkback_log", account);
    // A folder that is not there says so, and nothing starts.
    dialog.directoryBox()->setEditText(m_log.dir.filePath("no/such/dir"));
    QSignalSpy done(&dialog, &LogExportDialog::exportDone);
    dialog.exportButton()->click();
    QVERIFY(dialog.statusLabel()->isVisibleTo(&dialog));
    QCOMPARE(dialog.statusLabel()->text(),
             "无法写入目录 " + m_log.dir.filePath("no/such/dir") + "\n文件夹不存在");
    QVERIFY(!dialog.isExporting());
    QVERIFY(dialog.exportButton()->isEnabled());
    // A new choice leaves the old status behind.
    dialog.directoryBox()->setEditText(m_log.dir.path());
    QVERIFY(!dialog.statusLabel()->isVisibleTo(&dialog));
    // A file that cannot be replaced (here a folder of its name) is the
    // operator's to close.
    QVERIFY(QDir().mkpath(m_log.dir.filePath("blocked.csv")));
    dialog.fileNameEdit()->setText("blocked");
    dialog.exportButton()->click();
    QTRY_VERIFY(dialog.statusLabel()->isVisibleTo(&dialog));
    // The file and the system's reason.
    QVERIFY2(dialog.statusLabel()->text().startsWith("打开文件失败：" + m_log.dir.filePath("blocked.csv")
                                                     + "\n"),
             qPrintable(dialog.statusLabel()->text()));
    QVERIFY(dialog.exportButton()->isEnabled());
    QVERIFY(!dialog.progressBar()->isVisibleTo(&dialog));
    QTRY_VERIFY(!dialog.isExporting());
    // The retry with a usable name completes.
    dialog.fileNameEdit()->setText("ov_talkback_log");
    dialog.exportButton()->click();
    QVERIFY(done.wait(60000));
    QVERIFY(QFile::exists(m_log.dir.filePath("ov_talkback_log.csv")));

    // Port 1: the database cannot be reached.
    account.port = 1;
    LogExportDialog offline(logdb::Talk, {"序号"}, "x", account);
    offline.directoryBox()->setEditText(m_log.dir.path());
    offline.exportButton()->click();
    QTRY_VERIFY2(offline.statusLabel()->text().startsWith("数据库连接失败！\n无法连接日志数据库\n"),
                 qPrintable(offline.statusLabel()->text()));
    // After a connection failure the dialog can only be closed: cancel reads "退出" and export is
    // hidden.
    QCOMPARE(offline.cancelButton()->text(), QString("退出"));
    QVERIFY(!offline.exportButton()->isVisibleTo(&offline));
    // No file is created when the database cannot be read.
    QVERIFY(!QFile::exists(m_log.dir.filePath("x.csv")));
    QTRY_VERIFY(!offline.isExporting());
}

// Each row is the answer to the replace question.
void TestLogPages::exportAsksBeforeReplacing_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("取消 keeps the earlier export") << int(QDialog::Rejected);
    QTest::newRow("确认 replaces it") << int(QDialog::Accepted);
}

// An existing export file makes the dialog ask first; refusing keeps the old file and starts
// nothing.
void TestLogPages::exportAsksBeforeReplacing()
{
    QFETCH(int, answer);
    LogDbAccount account;
    account.host = QStringLiteral("127.0.0.1");
    account.port = m_log.db->port();
    // A folder per answer, so the two rows never share a file.
    const QString out = m_log.dir.filePath("replace-%1").arg(answer);
    QVERIFY(QDir().mkpath(out));
    const QString target = out + "/ov_talkback_log.csv";
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier export\r\n");
    }
    LogExportDialog dialog(logdb::Talk, {"序号"}, "ov_talkback_log", account);
    dialog.directoryBox()->setEditText(out);
    QSignalSpy done(&dialog, &LogExportDialog::exportDone);
    m_questionAnswer = answer;
    dialog.exportButton()->click();
    // The question names the full path of the file.
    QCOMPARE(m_messages.value(0), target + "\n文件已存在，是否替换？");
    if (answer == QDialog::Rejected) {
        // Nothing started and nothing failed: the dialog is as it was.
        QVERIFY(!dialog.isExporting());
        QVERIFY(!dialog.statusLabel()->isVisibleTo(&dialog));
        QVERIFY(dialog.exportButton()->isEnabled());
        QCOMPARE(fileBytes(target), QByteArray("earlier export\r\n"));
        QCOMPARE(m_messages.size(), 1);
        return;
    }
    QVERIFY(done.wait(60000));
    // The new export is far longer than the earlier one-line file.
    QVERIFY(fileBytes(target).size() > 100);
}

// The dialog's start folder falls back to home when the stored folder is gone, and the desktop
// button makes the desktop folder only after a yes.
void TestLogPages::exportStartsInAFolderThatExists()
{
    // A home without a desktop folder, and a stored folder that is gone.
    QTemporaryDir home;
    // HOME is saved, then pointed at an empty temporary folder, so the desktop location reported
    // by QStandardPaths does not exist.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QVERIFY(!QFileInfo::exists(desktop));
    const QString ini = m_log.dir.filePath("config.ini");
    // The stored folder is saved, then replaced by one that does not exist.
    const QString stored = configfile::text(ini, "Setting", "LogLastFilePath").value_or(QString());
    QVERIFY(configfile::writeText(ini, "Setting", "LogLastFilePath", m_log.dir.filePath("gone")));
    {
        LogExportDialog dialog(logdb::User, {"序号"}, "ov_user_log", LogDbAccount());
        // A stored folder that is gone gives way to the home folder.
        QCOMPARE(dialog.directoryBox()->currentText(), QDir::homePath());
        // The desktop folder is made only when the operator agrees.
        QPushButton *desktopButton = nullptr;
        // The desktop button is found by its text.
        for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
            if (b->text() == QStringLiteral("桌面"))
                desktopButton = b;
        }
        QVERIFY(desktopButton);
        // Refused: the question starts with the desktop path, nothing is created and the folder
        // box is unchanged.
        m_questionAnswer = QDialog::Rejected;
        desktopButton->click();
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages.at(0).startsWith(desktop));
        QVERIFY(!QFileInfo::exists(desktop));
        QCOMPARE(dialog.directoryBox()->currentText(), QDir::homePath());
        // Accepted: the desktop folder is created and chosen.
        m_questionAnswer = QDialog::Accepted;
        desktopButton->click();
        QVERIFY(QFileInfo(desktop).isDir());
        QCOMPARE(dialog.directoryBox()->currentText(), desktop);
    }
    qputenv("HOME", oldHome);
    QVERIFY(configfile::writeText(ini, "Setting", "LogLastFilePath", stored));
}

// The dialog leaves the page usable while the export runs, and its cancel
// button stops the export with the earlier file untouched. A lock on the
// talk log holds the export at its first read until the click is done.
void TestLogPages::exportDialogCancelWhileExporting()
{
    // A lock holds the export at its first read while the page takes a click and the export is
    // cancelled.
    useLogServer(true);
    OvTalkLogInfoForm form(*m_log.logs);
    // The page is shown and exposed so a real mouse click can reach its table.
    form.resize(1180, 620);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(!form.countPending());
    // The export opens only over rows shown: the first page is read beside
    // the count, and may come after it.
    QTRY_VERIFY(form.table()->rowCount() > 0);
    const QString out = m_log.dir.filePath("cancel-export");
    QVERIFY(QDir().mkpath(out));
    // An earlier export file that the cancelled export must not touch.
    const QString target = out + "/ov_talkback_log.csv";
    {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("earlier export\r\n");
    }
    form.slot_downloadClicked();
    LogExportDialog *dialog = form.exportDialog();
    QVERIFY(dialog);
    dialog->directoryBox()->setEditText(out);

    LogDbAccount root;
    root.host = QStringLiteral("127.0.0.1");
    root.port = m_log.db->port();
    OvMySqlConn locker;
    QCOMPARE(locker.connect(root), 0);
    OvMySqlResult ignored;
    // With the lock held, the export's first read cannot finish.
    QCOMPARE(locker.execute("lock tables talklog_bak write", ignored), 0);
    dialog->exportButton()->click();
    QVERIFY(dialog->isExporting());
    // The export runs without a modal dialog, so the page stays usable.
    QVERIFY(!dialog->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The page takes the operator's clicks meanwhile.
    const QRect cell = form.table()->visualItemRect(form.table()->item(2, 0));
    QTest::mouseClick(form.table()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(form.table()->currentRow(), 2);
    QVERIFY(dialog->isExporting());

    QVERIFY(dialog->cancelButton()->isEnabled());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // Cancel is disabled once pressed.
    QVERIFY(!dialog->cancelButton()->isEnabled());
    // Releasing the lock lets the held read return, so the export can end.
    QCOMPARE(locker.execute("unlock tables", ignored), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isExporting(), 30000);
    QCOMPARE(dialog->statusLabel()->text(), QString("导出已取消，原文件未改动。"));
    QVERIFY(dialog->statusLabel()->isVisibleTo(dialog));
    QVERIFY(dialog->exportButton()->isEnabled());
    // The earlier file is unchanged and no other file is left in the folder.
    QCOMPARE(fileBytes(target), QByteArray("earlier export\r\n"));
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"ov_talkback_log.csv"});
    dialog->close();
}

// Each row gives a tip text and how breakTipText breaks it into lines.
void TestLogPages::tipLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("broken");
    // n = 21: a break at 9; the second position, 23, lies past the end.
    QTest::newRow("21 characters") << "录音文件 a.wav 下载中... [0%"
                                   << "录音文件 a.wa\nv 下载中... [0%";
    // n = 30: at 12, then at 29 of the text that already holds the first.
    QTest::newRow("30 characters") << "012345678901234567890123456789"
                                   << "012345678901\n2345678901234567\n89";
    // A short text gets no break.
    QTest::newRow("short") << "abc"
                           << "abc";
}

void TestLogPages::tipLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, broken);
    QCOMPARE(OvTalkRecordForm::breakTipText(text), broken);
}

// Downloads a recording on the DBP path and compares it byte for byte with the file service's
// copy.
void TestLogPages::recordDownload()
{
    useLogServer(false);
    QWidget host;
    host.resize(1366, 768);
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp, &host);
    QTRY_VERIFY(!form.pagePending());
    QCOMPARE(form.hostLabel()->text(), QString("[ 录音主机：本机 ]"));
    QTRY_COMPARE(form.table()->rowCount(), 100);
    const QString local = m_log.dir.filePath("records");
    QVERIFY(QDir().mkpath(local));
    // The folder question is replaced by one that always answers with the test folder.
    form.setDirectoryChooser([&](QWidget *, const QString &) { return local; });
    // Talk row 290: a recording the file service holds.
    // The page is read on its own thread: wait for its rows.
    QTRY_VERIFY(findRow(form.table(), 290) >= 0);
    const int r = findRow(form.table(), 290);
    QVERIFY(r >= 0);
    // Column 8 of a row with a recording reads "双击下载".
    QCOMPARE(form.table()->item(r, 8)->text(), QString("双击下载"));
    const QString name = "20261211_081500_102_2.wav";
    // A double-click on column 7 starts nothing; only column 8 starts a download.
    form.slot_cellDoubleClicked(r, 7);
    QVERIFY(!form.tips()->findTip(name));
    form.slot_cellDoubleClicked(r, 8);
    MsgTips *tip = form.tips()->findTip(name);
    QVERIFY(tip);
    // The tip breaks long lines, so newlines are removed before comparing.
    QVERIFY(tip->labelText().remove('\n').startsWith("录音文件 " + name + " 下载"));
    QTRY_VERIFY_WITH_TIMEOUT(tip->labelText().remove('\n').contains("下载完成！ [100%]"), 20000);
    QCOMPARE(fileBytes(local + "/" + name), fileBytes(m_log.mediaRoot + "/media/talk_record_file/" + name));
    // The folder used is stored in config.ini under Setting/MediaLastFilePath.
    QCOMPARE(configfile::text(m_log.dir.filePath("config.ini"), "Setting", "MediaLastFilePath")
                 .value_or(QString()),
             local);
    // A good download shows no message box.
    QVERIFY(m_messages.isEmpty());
}

// A recording the file service lacks fails, and the local file of the same name is left as it was.
void TestLogPages::missingRecordingKeepsTheLocalFile()
{
    useLogServer(true);
    QWidget host;
    host.resize(1366, 768);
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp, &host);
    QTRY_VERIFY(!form.pagePending());
    QVERIFY(form.isDirect());
    QCOMPARE(form.hostLabel()->text(), QString("[ 录音主机：127.0.0.1 ]"));
    const QString local = m_log.dir.filePath("records2");
    QVERIFY(QDir().mkpath(local));
    const QString name = "20261211_090000_missing.wav";
    {
        QFile f(local + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept from before");
    }
    form.setDirectoryChooser([&](QWidget *, const QString &) { return local; });
    // Talk row 289 (= 17 × 17) names a recording the service does not hold.
    // The page is read on its own thread: wait for its rows.
    QTRY_VERIFY(findRow(form.table(), 289) >= 0);
    const int r = findRow(form.table(), 289);
    QVERIFY(r >= 0);
    form.slot_cellDoubleClicked(r, 8);
    MsgTips *tip = form.tips()->findTip(name);
    QVERIFY(tip);
    QTRY_VERIFY_WITH_TIMEOUT(tip->labelText().remove('\n').contains("下载失败！"), 20000);
    QCOMPARE(fileBytes(local + "/" + name), QByteArray("kept from before"));
    // No partial or temporary file is left beside it.
    QCOMPARE(QDir(local).entryList(QDir::Files), QStringList{name});
}

// A media fault that cuts the transfer makes the download fail while the earlier local copy
// survives.
void TestLogPages::cutDownloadKeepsTheLocalFile()
{
    useLogServer(true);
    QVERIFY(m_log.site.sim->command("media close 100").startsWith("ok"));
    QWidget host;
    host.resize(1366, 768);
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp, &host);
    QTRY_VERIFY(!form.pagePending());
    const QString local = m_log.dir.filePath("records4");
    QVERIFY(QDir().mkpath(local));
    const QString name = "20261211_080000_101_1.wav";
    {
        QFile f(local + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept from before");
    }
    form.setDirectoryChooser([&](QWidget *, const QString &) { return local; });
    // Talk row 293 (type 4) names this recording.
    // The page is read on its own thread: wait for its rows.
    QTRY_VERIFY(findRow(form.table(), 293) >= 0);
    const int r = findRow(form.table(), 293);
    QVERIFY(r >= 0);
    form.slot_cellDoubleClicked(r, 8);
    MsgTips *tip = form.tips()->findTip(name);
    QVERIFY(tip);
    QTRY_VERIFY_WITH_TIMEOUT(tip->labelText().remove('\n').contains("下载失败！"), 20000);
    // The fault is cleared before the checks, as the file service is shared.
    QVERIFY(m_log.site.sim->command("media clear").startsWith("ok"));
    QCOMPARE(fileBytes(local + "/" + name), QByteArray("kept from before"));
    QCOMPARE(QDir(local).entryList(QDir::Files), QStringList{name});
}

// An existing local file makes the page ask before downloading over it.
void TestLogPages::recordingAsksBeforeReplacing()
{
    useLogServer(true);
    QWidget host;
    host.resize(1366, 768);
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp, &host);
    const QString local = m_log.dir.filePath("records-asked");
    QVERIFY(QDir().mkpath(local));
    const QString name = "20261211_080000_101_1.wav";
    {
        QFile f(local + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept from before");
    }
    form.setDirectoryChooser([&](QWidget *, const QString &) { return local; });
    // The first double-click is refused.
    m_questionAnswer = QDialog::Rejected;
    // The page is read on its own thread: wait for its rows.
    QTRY_VERIFY(findRow(form.table(), 293) >= 0);
    const int r = findRow(form.table(), 293);
    QVERIFY(r >= 0);
    form.slot_cellDoubleClicked(r, 8);
    // Asked, naming the file; "取消" keeps it and starts nothing.
    QCOMPARE(m_messages, QStringList{local + "/" + name + "\n文件已存在，是否替换？"});
    // Refusing starts no download, so there is no tip.
    QVERIFY(!form.tips()->findTip(name));
    QCOMPARE(fileBytes(local + "/" + name), QByteArray("kept from before"));

    // Accepting downloads and replaces the local file.
    m_questionAnswer = QDialog::Accepted;
    form.slot_cellDoubleClicked(r, 8);
    MsgTips *tip = form.tips()->findTip(name);
    QVERIFY(tip);
    QTRY_VERIFY_WITH_TIMEOUT(tip->labelText().remove('\n').contains("下载完成！"), 20000);
    QVERIFY(fileBytes(local + "/" + name) != QByteArray("kept from before"));
}

// A row without a recording shows "------", answers a double-click with a message and never asks
// for a folder.
void TestLogPages::rowWithoutRecording()
{
    useLogServer(true);
    // Built without a host widget, as no download starts.
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp);
    QTRY_VERIFY(!form.pagePending());
    bool asked = false;
    form.setDirectoryChooser([&](QWidget *, const QString &) {
        asked = true;
        return QString();
    });
    // Talk row 300 (type 11) has no recording.
    QCOMPARE(rowId(form.table(), 0), 300);
    QCOMPARE(form.table()->item(0, 8)->text(), QString("------"));
    form.slot_cellDoubleClicked(0, 8);
    QCOMPARE(m_messages, QStringList{"录音文件不存在！"});
    QVERIFY(!asked);
}

// A second download of the same recording while the first runs is refused with one message.
void TestLogPages::sameRecordingTwice()
{
    useLogServer(true);
    // A media fault slows the transfer so the first download is still running at the second
    // double-click.
    QVERIFY(m_log.site.sim->command("media split 4096 100").startsWith("ok"));
    QWidget host;
    host.resize(1366, 768);
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp, &host);
    QTRY_VERIFY(!form.pagePending());
    const QString local = m_log.dir.filePath("records3");
    QVERIFY(QDir().mkpath(local));
    form.setDirectoryChooser([&](QWidget *, const QString &) { return local; });
    // Rows 298 and 290 name the same recording.
    const int a = findRow(form.table(), 298);
    const int b = findRow(form.table(), 290);
    QVERIFY(a >= 0 && b >= 0);
    form.slot_cellDoubleClicked(a, 8);
    form.slot_cellDoubleClicked(b, 8);
    // Only the second double-click gave a message; the first download goes on to completion.
    QCOMPARE(m_messages, QStringList{"录音文件下载中，请等待任务完成！"});
    MsgTips *tip = form.tips()->findTip("20261211_081500_102_2.wav");
    QVERIFY(tip);
    QTRY_VERIFY_WITH_TIMEOUT(tip->labelText().remove('\n').contains("下载完成！"), 60000);
    // The fault is cleared for the later tests.
    QVERIFY(m_log.site.sim->command("media clear").startsWith("ok"));
}

// The name reaches the file service inside a JSON request: its quotes are
// escaped there, so the request stays one JSON object.
void TestLogPages::recordingWithAQuoteInItsName()
{
    // A recording whose name holds double quotes, added to the service's folder and to the talk
    // log by hand.
    useLogServer(true);
    const QString name = QStringLiteral("say \"hi\" 通话.wav");
    const QString serverPath = m_log.mediaRoot + "/media/talk_record_file/" + name;
    {
        QFile f(serverPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'r'));
    }
    // Id 5000 is above every sample row, so it heads page 1.
    QVERIFY(!m_log.db
                 ->sql(QStringLiteral(
                           "insert into talklog_bak (id,begin_time,end_time,callerId,calledId,callerName,"
                           "calledName,type,source_name,recordfile) values (5000,'1765500000',"
                           "'1765500060',101,1,'a','b','1','c','%1')")
                           .arg(serverPath))
                 .isNull());
    QWidget host;
    host.resize(1366, 768);
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp, &host);
    QTRY_VERIFY(!form.pagePending());
    const QString local = m_log.dir.filePath("records5");
    QVERIFY(QDir().mkpath(local));
    form.setDirectoryChooser([&](QWidget *, const QString &) { return local; });
    QCOMPARE(rowId(form.table(), 0), 5000);
    form.slot_cellDoubleClicked(0, 8);
    MsgTips *tip = form.tips()->findTip(name);
    QVERIFY(tip);
    // Waits until the tip no longer says it is downloading, then checks it says done, showing the
    // tip's text otherwise.
    QTRY_VERIFY_WITH_TIMEOUT(!tip->labelText().remove('\n').contains("下载中"), 20000);
    QVERIFY2(tip->labelText().remove('\n').contains("下载完成！"), qPrintable(tip->labelText()));
    QCOMPARE(fileBytes(local + "/" + name), QByteArray(5000, 'r'));
    // Removes the added row for the later tests.
    QVERIFY(!m_log.db->sql("delete from talklog_bak where id = 5000").isNull());
}

// Where the media page's transfer table exists, a recording is one of its
// rows: its bar moves, it learns the length, it leaves when done; the tip
// shows the download as well.
void TestLogPages::recordingInTheTransferTable()
{
    // With the media page's transfer controller in place, the recording's download shows as a row
    // of its table.
    useLogServer(true);
    QVERIFY(m_log.site.sim->command("media split 1024 100").startsWith("ok"));
    QTableWidget transferTable;
    // The controller needs a table, the file channel, a notes file and a temporary folder.
    OvDownAndUploadViewCtr transfers(&transferTable, *m_log.ftp, m_log.dir.filePath("UploadAndDownloadNote"),
                                     m_log.dir.filePath("temp_mp3") + "/");
    QWidget host;
    host.resize(1366, 768);
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp, &host);
    QTRY_VERIFY(!form.pagePending());
    // The page finds the existing controller.
    QCOMPARE(form.transferTable(), &transfers);
    const QString local = m_log.dir.filePath("records6");
    QVERIFY(QDir().mkpath(local));
    form.setDirectoryChooser([&](QWidget *, const QString &) { return local; });
    const QString name = "20261211_081500_102_2.wav";
    const qint64 size = QFileInfo(m_log.mediaRoot + "/media/talk_record_file/" + name).size();
    // The recording must be longer than 4096 bytes.
    QVERIFY(size > 4096);
    // The page is read on its own thread: wait for its rows.
    QTRY_VERIFY(findRow(form.table(), 290) >= 0);
    const int r = findRow(form.table(), 290);
    QVERIFY(r >= 0);
    form.slot_cellDoubleClicked(r, 8);
    QCOMPARE(transferTable.rowCount(), 1);
    QCOMPARE(transferTable.item(0, OvDownAndUploadViewCtr::NameColumn)->text(), name);
    QCOMPARE(transfers.transfers().at(0).path2, local + "/" + name);
    // QPointer, because the bar is deleted with its row when the download ends.
    QPointer<QProgressBar> bar =
        qobject_cast<QProgressBar *>(transferTable.cellWidget(0, OvDownAndUploadViewCtr::ProgressColumn));
    QVERIFY(bar);
    // Waits until the bar shows a value strictly between 0 and 100.
    QTRY_VERIFY_WITH_TIMEOUT(bar && bar->value() > 0 && bar->value() < 100, 20000);
    // The size column shows the file's length as formatted by textutil::formatSizeMB.
    QCOMPARE(transferTable.item(0, OvDownAndUploadViewCtr::SizeColumn)->text(), textutil::formatSizeMB(size));
    MsgTips *tip = form.tips()->findTip(name);
    QVERIFY(tip);
    // The row leaves the table once the download completes.
    QTRY_COMPARE_WITH_TIMEOUT(transferTable.rowCount(), 0, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(tip->labelText().remove('\n').contains("下载完成！ [100%]"), 20000);
    QVERIFY(m_log.site.sim->command("media clear").startsWith("ok"));
    QCOMPARE(fileBytes(local + "/" + name), fileBytes(m_log.mediaRoot + "/media/talk_record_file/" + name));
    QVERIFY(m_messages.isEmpty());
}

// A missing recording in the transfer table shows the file service's reason in its progress
// column.
void TestLogPages::missingRecordingInTheTransferTable()
{
    useLogServer(true);
    QTableWidget transferTable;
    OvDownAndUploadViewCtr transfers(&transferTable, *m_log.ftp, m_log.dir.filePath("UploadAndDownloadNote"),
                                     m_log.dir.filePath("temp_mp3") + "/");
    QWidget host;
    host.resize(1366, 768);
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp, &host);
    QTRY_VERIFY(!form.pagePending());
    const QString local = m_log.dir.filePath("records7");
    QVERIFY(QDir().mkpath(local));
    form.setDirectoryChooser([&](QWidget *, const QString &) { return local; });
    const QString name = "20261211_090000_missing.wav";
    // The page is read on its own thread: wait for its rows.
    QTRY_VERIFY(findRow(form.table(), 289) >= 0);
    const int r = findRow(form.table(), 289);
    QVERIFY(r >= 0);
    form.slot_cellDoubleClicked(r, 8);
    MsgTips *tip = form.tips()->findTip(name);
    QVERIFY(tip);
    QCOMPARE(transferTable.rowCount(), 1);
    // The server's own reason, not a network fault.
    QTRY_VERIFY_WITH_TIMEOUT(transferTable.item(0, OvDownAndUploadViewCtr::ProgressColumn)
                                 && transferTable.item(0, OvDownAndUploadViewCtr::ProgressColumn)->text()
                                     == QString("下载失败：服务器：no such file"),
                             20000);
    QCOMPARE(transferTable.item(0, OvDownAndUploadViewCtr::NameColumn)->text(), name);
    QTRY_VERIFY_WITH_TIMEOUT(tip->labelText().remove('\n').contains("下载失败！"), 20000);
    // No earlier copy existed, and none is created by the failed download.
    QCOMPARE(QDir(local).entryList(QDir::Files), QStringList());
}

// Deleting the row cancels the running download: the operator's earlier
// copy stays, and the tip reports the failure.
void TestLogPages::recordingDeletedFromTheTransferTable()
{
    // A download held by a media stall is deleted from the transfer table while it runs.
    useLogServer(true);
    QVERIFY(m_log.site.sim->command("media stall 2000").startsWith("ok"));
    QTableWidget transferTable;
    OvDownAndUploadViewCtr transfers(&transferTable, *m_log.ftp, m_log.dir.filePath("UploadAndDownloadNote"),
                                     m_log.dir.filePath("temp_mp3") + "/");
    QWidget host;
    host.resize(1366, 768);
    OvTalkRecordForm form(*m_log.logs, *m_log.ftp, &host);
    QTRY_VERIFY(!form.pagePending());
    const QString local = m_log.dir.filePath("records8");
    QVERIFY(QDir().mkpath(local));
    const QString name = "20261211_081500_102_2.wav";
    {
        QFile f(local + "/" + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept from before");
    }
    form.setDirectoryChooser([&](QWidget *, const QString &) { return local; });
    form.slot_cellDoubleClicked(findRow(form.table(), 290), 8);
    MsgTips *tip = form.tips()->findTip(name);
    QVERIFY(tip);
    QCOMPARE(transferTable.rowCount(), 1);
    // Waits until at least 2000 bytes have arrived, so the download is really running.
    QTRY_VERIFY_WITH_TIMEOUT(!transfers.transfers().isEmpty() && transfers.transfers().at(0).done >= 2000,
                             20000);
    transferTable.selectRow(0);
    // Deletes the selected row through the controller's own menu action.
    transfers.menuAction(OvDownAndUploadViewCtr::DeleteEntry)->trigger();
    // The row goes at once.
    QCOMPARE(transferTable.rowCount(), 0);
    // At once, not after the stall's time-out.
    QTRY_VERIFY_WITH_TIMEOUT(tip->labelText().remove('\n').contains("下载失败！"), 5000);
    QVERIFY(m_log.site.sim->command("media clear").startsWith("ok"));
    // The earlier local copy survives the cancelled download, and nothing is left beside it.
    QCOMPARE(fileBytes(local + "/" + name), QByteArray("kept from before"));
    QCOMPARE(QDir(local).entryList(QDir::Files), QStringList{name});
}

QTEST_MAIN(TestLogPages)
#include "tst_log_pages.moc"
