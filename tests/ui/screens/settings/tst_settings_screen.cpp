/*
 * Drives OvSystemSettingForm offscreen against a simulator process, which a fresh SimProcess
 * starts for every test function. init logs an OvManageCenter in as admin and waits for the
 * advanced level. It then points an OvServerConfigMgr at the simulator's file port with 3-second
 * answer limits. Each test builds the page through makeForm: the folder and file pickers and the
 * recording-endpoint setter become fields of the test, and DialogAnswers answers every modal
 * dialog. Outcomes are read from three places: the recorded dialog texts, the requests the
 * simulator logged after clearReceivedLog, and the files left in the temporary directory.
 */
#include "SimProcess.h"
#include "TestWaits.h"
#include "UnwritableFolder.h"
#include "config/ConfigFile.h"
#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "framework/OvAdvancedLevelCtr.h"
#include "framework/OvMessageBox.h"
#include "managers/serverconfig/OvServerConfigMgr.h"
#include "managers/serverconfig/SettingChecks.h"
#include "protocol/OvManageCenter.h"
#include "protocol/OvNetLosssHandle.h"
#include "screens/settings/OvSystemSettingForm.h"
#include "view/ViewRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Answers every dialog: message texts are recorded; a question (confirm and
// cancel) gets the test's answer.
struct DialogAnswers
{
    // Texts of both dialog classes, in the order the dialogs were run.
    QStringList messages;
    // Result returned for every ConfirmCancel dialog; Rejected unless a test sets it, so an
    // unanswered question declines.
    int question = QDialog::Rejected;
    // Whether every question had "取消" as the button Enter presses.
    bool cancelDefault = true;
    // The hook that was installed before; the destructor puts it back, so the answers end with the
    // object's scope.
    modal::Hook previous;

    DialogAnswers()
    {
        // The hook returns a result instead of running the dialog. Any dialog that is neither a
        // BaseMessageDialog nor an OvMessageBox is rejected without its text being recorded.
        previous = modal::setHook([this](QDialog &d) {
            if (auto *box = qobject_cast<BaseMessageDialog *>(&d)) {
                messages << box->text();
                if (box->type() != BaseMessageDialog::ConfirmCancel)
                    return int(QDialog::Accepted);
                // Combined with AND, so a single question with confirm as the default leaves this
                // false for the rest of the object's life.
                cancelDefault =
                    cancelDefault && box->cancelButton()->isDefault() && !box->confirmButton()->isDefault();
                return question;
            }
            if (auto *box = qobject_cast<OvMessageBox *>(&d)) {
                messages << box->text();
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
    }
    ~DialogAnswers() { modal::setHook(previous); }
    bool saw(const QString &text) const { return messages.contains(text); }
};

// Hex of the MD5 digest, lower-case as QByteArray::toHex gives it; an unreadable file gives an
// empty array.
QByteArray fileMd5(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Md5);
    h.addData(&f);
    return h.result().toHex();
}

// The refusal text each change gives without the advanced level; everyChangeNeedsTheLevel expects
// exactly six of them.
const QString kDenied = QStringLiteral("Current user does not have permission to edit!");

}  // namespace

// The system-setting page against the simulator, offscreen: each group's
// checks, what reaches the server and what the operator is told, backups
// that land in the chosen directory and restores that really restore.
class TestSettingsScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void parametersFillTheGroups();
    void settingShownOnlyWhenAccepted();
    void invalidInputNeverReachesTheServer_data();
    void invalidInputNeverReachesTheServer();
    void recordServerReachesTheRecordingEndpoint();
    void everyChangeNeedsTheLevel();
    void passwordChange();
    void refusedPasswordChangeKeepsTheHeldPassword();
    void titleGoesToTheWindowAndConfig();
    void lateChangeIsReadAgain_data();
    void lateChangeIsReadAgain();
    void backupLandsInTheChosenDirectory();
    void upperCaseDigestPasses();
    void corruptedBackupFails();
    void refusedBackupIsReported();
    void existingFileIsReplacedOnlyWhenConfirmed();
    void failedCopyIsReported();
    void unusableBackupNames_data();
    void unusableBackupNames();
    void lateBackupAnswerShowsBackingUp();
    void backupAnswerThatNeverComes();
    void restoreEndsTheSessionAsARestart();
    void refusedRestoreIsAFailure();
    void lateRestoreAnswerIsTakenAsAccepted();
    void failedUploadSendsNoRestore();
    void restoreFileChecks_data();
    void restoreFileChecks();
    void restoreAsksFirst();
    void backupNeverWritesBesideTheProgram();
    void unwritableFolderIsToldBeforeAnything_data();
    void unwritableFolderIsToldBeforeAnything();

private:
    std::unique_ptr<OvSystemSettingForm> makeForm();
    QString runBackup(DialogAnswers &answers);
    // Tests call clearReceivedLog just before an action, so this holds only what that action sent.
    QByteArray logSinceClear() { return m_sim->receivedLog(); }

    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<OvManageCenter> m_centre;
    std::unique_ptr<OvServerConfigMgr> m_mgr;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_restorePath;
    QString m_backupTarget;  // the chosen backup folder; empty: "target"
    QString m_recordHost;
    quint16 m_recordPort = 0;
    // Passed to the page as backupAnswerLimitMs; a test lowers it only before makeForm, since the
    // form takes it when built.
    int m_answerLimitMs = 120000;
};

// QtTest reuses one object for all test functions, so every field is reset here and the simulator
// and directory are new.
void TestSettingsScreen::init()
{
    m_sim = std::make_unique<SimProcess>();
    QVERIFY2(m_sim->isRunning(), qPrintable(m_sim->errorString()));
    m_centre = std::make_unique<OvManageCenter>();
    ViewRegistry::create(m_centre.get());
    m_centre->setServerAddress(QStringLiteral("127.0.0.1"), m_sim->dbpPort());
    m_centre->setCredentials("admin", "admin");
    m_centre->startReceiveThread();
    // Login may take up to 15 s; the level probe then has up to 10 s to see the advanced level
    // granted.
    QTRY_VERIFY_WITH_TIMEOUT(m_centre->state() == ConnectionState::LoggedIn, 15000);
    OvAdvancedLevelCtr probe;
    QTRY_VERIFY_WITH_TIMEOUT(probe.permitted(), 10000);
    m_mgr = std::make_unique<OvServerConfigMgr>(m_centre.get());
    m_mgr->setFileEndpoint(QStringLiteral("127.0.0.1"), m_sim->mediaPort());
    MediaTimeouts t;
    // Both answer limits are 3000 ms: the "fault delay 3500" and "fault delay 4000" cases exceed
    // them and so exercise late answers.
    t.answerLong = 3000;
    t.answerShort = 3000;
    m_mgr->setTransferTimeouts(t);
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // "target" is the default backup folder; the tests check that only expected files appear
    // there.
    QVERIFY(QDir().mkpath(m_dir->filePath("download")) && QDir().mkpath(m_dir->filePath("target")));
    m_restorePath.clear();
    m_backupTarget.clear();
    m_recordHost.clear();
    m_recordPort = 0;
    m_answerLimitMs = 120000;
}

void TestSettingsScreen::cleanup()
{
    // The receive thread stops before the manager and the centre are destroyed; the registry is
    // cleared before the centre it points to goes.
    if (m_centre)
        m_centre->stopReceiveThread();
    m_mgr.reset();
    ViewRegistry::create(nullptr);
    m_centre.reset();
    m_sim.reset();
    m_dir.reset();
}

std::unique_ptr<OvSystemSettingForm> TestSettingsScreen::makeForm()
{
    OvSystemSettingForm::Environment env;
    env.configPath = m_dir->filePath("config.ini");
    env.setRecordEndpoint = [this](const QString &host, quint16 port) {
        m_recordHost = host;
        m_recordPort = port;
    };
    // The folder is fixed when the form is built, so m_backupTarget must be set before makeForm;
    // the restore picker instead reads m_restorePath each time it is called.
    const QString target = m_backupTarget.isEmpty() ? m_dir->filePath("target") : m_backupTarget;
    env.chooseBackupDirectory = [target](QWidget *, const QString &) { return target; };
    env.chooseRestoreFile = [this](QWidget *, const QString &) { return m_restorePath; };
    env.backupAnswerLimitMs = m_answerLimitMs;
    auto form = std::make_unique<OvSystemSettingForm>(*m_mgr, env);
    form->resize(1100, 650);
    form->show();
    return form;
}

// Matches a widget's "text" or its "title", so the same helper finds buttons by caption and group
// boxes by heading; the first match in findChildren order wins, and nullptr means none.
template <typename T> T *child(QWidget &form, const QString &text)
{
    for (T *w : form.findChildren<T *>()) {
        if (w->property("text").toString() == text || w->property("title").toString() == text)
            return w;
    }
    return nullptr;
}

// Searches only inside the named group, because captions such as "设置" recur in several groups.
QPushButton *groupButton(QWidget &form, const QString &group, const QString &caption)
{
    QGroupBox *g = child<QGroupBox>(form, group);
    for (QPushButton *b : g->findChildren<QPushButton *>()) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

QList<QLineEdit *> groupFields(QWidget &form, const QString &group)
{
    return child<QGroupBox>(form, group)->findChildren<QLineEdit *>();
}

// The status label is the one whose text starts with '[', as in "[已设置]"; a group without one gives
// nullptr.
QLabel *groupStatus(QWidget &form, const QString &group)
{
    for (QLabel *l : child<QGroupBox>(form, group)->findChildren<QLabel *>()) {
        if (l->text().startsWith('['))
            return l;
    }
    return nullptr;
}

void TestSettingsScreen::parametersFillTheGroups()
{
    auto form = makeForm();
    // The fields fill once the server parameters arrive: 7801 and 7802 are the two servers' ports,
    // 600 the silence time-out.
    QTRY_COMPARE(groupFields(*form, "对讲录音服务器").value(0)->text(), QString("127.0.0.1"));
    QCOMPARE(groupFields(*form, "对讲录音服务器").value(1)->text(), QString("7801"));
    QCOMPARE(groupStatus(*form, "对讲录音服务器")->text(), QString("[已设置]"));
    QCOMPARE(groupFields(*form, "对讲日志服务器").value(1)->text(), QString("7802"));
    QCOMPARE(groupFields(*form, "静音检测").value(0)->text(), QString("600"));
    // The recording endpoint takes the address, and the record download port of config.ini.
    QCOMPARE(m_recordHost, QString("127.0.0.1"));
    // The record host comes from the parameters, while the port 8906 differs from the 7801 shown,
    // per the comment above.
    QCOMPARE(m_recordPort, quint16(8906));
    QCOMPARE(form->titleName(), QString("管理中心"));
    // The backup group is shown.
    QVERIFY(child<QGroupBox>(*form, "备份还原")->isVisible());
}

void TestSettingsScreen::settingShownOnlyWhenAccepted()
{
    DialogAnswers answers;
    auto form = makeForm();
    QTRY_COMPARE(groupFields(*form, "静音检测").value(0)->text(), QString("600"));
    QGroupBox *group = child<QGroupBox>(*form, "静音检测");
    // A group is edited only after it is checked.
    group->setChecked(true);
    groupFields(*form, "静音检测")[0]->setText("100000");
    m_sim->clearReceivedLog();
    groupButton(*form, "静音检测", "设置")->click();
    // 100000 passes the page's own checks and is sent; the server refuses it, the group stays
    // checked, and its status shows the failure.
    QVERIFY(logSinceClear().contains("\"Value\":\"100000\""));
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].startsWith("设置失败！\n服务器：Value must be a number"),
             qPrintable(answers.messages[0]));
    QVERIFY(group->isChecked());
    QCOMPARE(groupStatus(*form, "静音检测")->text(), QString("[设置失败]"));

    // " 300 " is sent trimmed as "300". Success shows no dialog, so the count stays at 1, and the
    // group unchecks.
    groupFields(*form, "静音检测")[0]->setText(" 300 ");
    m_sim->clearReceivedLog();
    groupButton(*form, "静音检测", "设置")->click();
    QVERIFY(logSinceClear().contains("{\"Action\":\"Mod\",\"Name\":\"Vad_Ptt_Time_Out\",\"Value\":\"300\"}"));
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY(!group->isChecked());
    QCOMPARE(groupStatus(*form, "静音检测")->text(), QString("[已设置]"));
}

void TestSettingsScreen::invalidInputNeverReachesTheServer_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    // The field text expected after the click: the typed text stays, except for the 299 row, where
    // the server's 600 is put back.
    QTest::addColumn<QString>("fieldAfter");
    QTest::newRow("both address fields empty") << "对讲录音服务器"
                                               << ""
                                               << ""
                                               << "IP地址格式不正确！"
                                               << "";
    QTest::newRow("malformed address") << "对讲日志服务器"
                                       << "10.0.0.300"
                                       << "7802"
                                       << "IP地址格式不正确！"
                                       << "10.0.0.300";
    QTest::newRow("port 0") << "对讲录音服务器"
                            << "10.0.0.3"
                            << "0"
                            << "端口必须是1到65535之间的整数！"
                            << "10.0.0.3";
    QTest::newRow("port 65536") << "对讲日志服务器"
                                << "10.0.0.3"
                                << "65536"
                                << "端口必须是1到65535之间的整数！"
                                << "10.0.0.3";
    QTest::newRow("time-out 300s") << "静音检测"
                                   << "300s"
                                   << ""
                                   << "超时时间必须是整数秒！"
                                   << "300s";
    QTest::newRow("time-out abc") << "静音检测"
                                  << "abc"
                                  << ""
                                  << "超时时间必须是整数秒！"
                                  << "abc";
    QTest::newRow("time-out overflow") << "静音检测"
                                       << "4294967296"
                                       << ""
                                       << "超时时间必须是整数秒！"
                                       << "4294967296";
    // 299 is a valid integer but below the 300-second minimum, so it is refused locally and the
    // field gets the held value back.
    QTest::newRow("time-out 299 gets the server's value back") << "静音检测"
                                                               << "299"
                                                               << ""
                                                               << "超时时间必须大于或者等于300秒"
                                                               << "600";
}

void TestSettingsScreen::invalidInputNeverReachesTheServer()
{
    QFETCH(QString, group);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    QFETCH(QString, fieldAfter);
    DialogAnswers answers;
    auto form = makeForm();
    // The silence field showing 600 signals that the parameters have arrived, whatever group the
    // row tests.
    QTRY_COMPARE(groupFields(*form, "静音检测").value(0)->text(), QString("600"));
    const QString before = groupStatus(*form, group)->text();
    child<QGroupBox>(*form, group)->setChecked(true);
    QList<QLineEdit *> fields = groupFields(*form, group);
    fields[0]->setText(first);
    if (fields.size() > 1)
        fields[1]->setText(second);
    m_sim->clearReceivedLog();
    groupButton(*form, group, "设置")->click();
    // Exactly one dialog with the expected text, no SystemParameter request, and the status
    // unchanged.
    QCOMPARE(answers.messages, QStringList{message});
    QVERIFY(!logSinceClear().contains("SystemParameter"));
    QCOMPARE(fields[0]->text(), fieldAfter);
    QCOMPARE(groupStatus(*form, group)->text(), before);
}

void TestSettingsScreen::recordServerReachesTheRecordingEndpoint()
{
    DialogAnswers answers;
    auto form = makeForm();
    QTRY_COMPARE(m_recordHost, QString("127.0.0.1"));
    child<QGroupBox>(*form, "对讲录音服务器")->setChecked(true);
    groupFields(*form, "对讲录音服务器")[0]->setText("rec.campus.local");
    // An empty port is sent as 7801 and then written back into the field; the endpoint setter
    // receives the new host.
    groupFields(*form, "对讲录音服务器")[1]->clear();  // the default port shown as placeholder
    m_sim->clearReceivedLog();
    groupButton(*form, "对讲录音服务器", "设置")->click();
    QVERIFY(answers.messages.isEmpty());
    QVERIFY(logSinceClear().contains("\"Name\":\"Record_Server\",\"Value\":\"rec.campus.local:7801\""));
    QCOMPARE(m_recordHost, QString("rec.campus.local"));
    QCOMPARE(groupFields(*form, "对讲录音服务器")[1]->text(), QString("7801"));
}

void TestSettingsScreen::everyChangeNeedsTheLevel()
{
    DialogAnswers answers;
    auto form = makeForm();
    QTRY_COMPARE(groupFields(*form, "静音检测").value(0)->text(), QString("600"));
    // The simulator takes the advanced level away; the probe waits until the console sees it,
    // before any click.
    QCOMPARE(m_sim->command("levels 1:高级设置:0:4,2:终端操作:1:5"), QString("ok"));
    OvAdvancedLevelCtr probe;
    QTRY_VERIFY(!probe.permitted());
    const QStringList groups{"对讲录音服务器", "对讲日志服务器", "用户密码修改", "静音检测"};
    for (const QString &g : groups) {
        child<QGroupBox>(*form, g)->setChecked(true);
        groupFields(*form, g).last()->setText("7000");
    }
    m_sim->clearReceivedLog();
    for (const QString &g : groups)
        groupButton(*form, g, "设置")->click();
    child<QGroupBox>(*form, "修改名称")->setChecked(true);
    groupButton(*form, "修改名称", "保存")->click();
    child<QPushButton>(*form, "...")->click();
    child<QPushButton>(*form, "备份")->click();
    // Each click is refused the same way, and no POST reaches the simulator.
    QCOMPARE(answers.messages, QStringList(QVector<QString>(6, kDenied).toList()));
    QVERIFY(!logSinceClear().contains("POST"));
}

void TestSettingsScreen::passwordChange()
{
    DialogAnswers answers;
    auto form = makeForm();
    QGroupBox *group = child<QGroupBox>(*form, "用户密码修改");
    group->setChecked(true);
    const QList<QLineEdit *> fields = groupFields(*form, "用户密码修改");
    // Three fields; the second and third are the new password and its repetition.
    QCOMPARE(fields.size(), 3);
    QLineEdit *password = fields[1];
    QLineEdit *again = fields[2];
    QCOMPARE(again->echoMode(), QLineEdit::Password);
    groupButton(*form, "用户密码修改", "设置")->click();
    QCOMPARE(answers.messages, QStringList{"密码不能为空！"});
    QTest::keyClicks(password, "ab!c12345");
    // Typing "ab!c12345" leaves "abc123": the field drops the '!' and stops at six characters.
    QCOMPARE(password->text(), QString("abc123"));

    // A mismatch is refused before anything leaves.
    QTest::keyClicks(again, "abc124");
    m_sim->clearReceivedLog();
    groupButton(*form, "用户密码修改", "设置")->click();
    // A mismatch only clears the repetition field; the group stays checked and the held login
    // password is still "admin".
    QCOMPARE(answers.messages.last(), QString("两次输入的密码不一致"));
    QVERIFY(!logSinceClear().contains("ModTalkManagerInfo"));
    QVERIFY(group->isChecked());
    QCOMPARE(password->text(), QString("abc123"));
    QVERIFY(again->text().isEmpty());
    QCOMPARE(m_centre->loginRecord().password, QByteArray("admin"));

    QTest::keyClicks(again, "abc123");
    groupButton(*form, "用户密码修改", "设置")->click();
    // On success the request carries the user name and new password, both fields clear, and the
    // centre's login record takes the new password for reconnecting.
    QVERIFY(logSinceClear().contains("{\"Action\":\"Mod\",\"Name\":\"admin\",\"PassWord\":\"abc123\"}"));
    QCOMPARE(answers.messages.last(), QString("密码修改成功！"));
    QVERIFY(!group->isChecked());
    QVERIFY(password->text().isEmpty());
    QVERIFY(again->text().isEmpty());
    // The console logged in as admin: it reconnects with the new password.
    QCOMPARE(m_centre->loginRecord().name, QByteArray("admin"));
    QCOMPARE(m_centre->loginRecord().password, QByteArray("abc123"));
}

void TestSettingsScreen::refusedPasswordChangeKeepsTheHeldPassword()
{
    DialogAnswers answers;
    // The simulator refuses the password change; the failure dialog appears and the held password
    // stays "admin".
    QCOMPARE(m_sim->command("fault refuse ModTalkManagerInfo").left(2), QString("ok"));
    auto form = makeForm();
    child<QGroupBox>(*form, "用户密码修改")->setChecked(true);
    const QList<QLineEdit *> fields = groupFields(*form, "用户密码修改");
    QTest::keyClicks(fields[1], "new123");
    QTest::keyClicks(fields[2], "new123");
    groupButton(*form, "用户密码修改", "设置")->click();
    QVERIFY(answers.messages.last().startsWith("密码修改失败！"));
    QCOMPARE(m_centre->loginRecord().password, QByteArray("admin"));
}

void TestSettingsScreen::titleGoesToTheWindowAndConfig()
{
    DialogAnswers answers;
    auto form = makeForm();
    // The title of the parameters may be sent while the page is still being
    // built; the main window reads it from the page afterwards.
    QTRY_COMPARE(groupFields(*form, "静音检测")[0]->text(), QString("600"));
    QCOMPARE(form->titleName(), QString("管理中心"));
    // The spy starts after the page is built, so only the save below can emit the title.
    QSignalSpy title(form.get(), &OvSystemSettingForm::sendTitleString);
    child<QGroupBox>(*form, "修改名称")->setChecked(true);
    QLineEdit *name = groupFields(*form, "修改名称")[0];
    name->clear();
    groupButton(*form, "修改名称", "保存")->click();
    // An empty name is refused with a prompt and emits nothing.
    QCOMPARE(answers.messages, QStringList{"请输入名称！"});
    name->setText("第一 中学 广播");
    groupButton(*form, "修改名称", "保存")->click();
    QCOMPARE(title.count(), 1);
    QCOMPARE(title.takeFirst().first().toString(), QString("第一 中学 广播"));
    // The name, inner spaces included, goes both to the signal and to Title in the [Setting]
    // section of config.ini.
    QCOMPARE(configfile::text(m_dir->filePath("config.ini"), "Setting", "Title").value_or(QString()),
             QString("第一 中学 广播"));
    QVERIFY(!child<QGroupBox>(*form, "修改名称")->isChecked());
}

void TestSettingsScreen::lateChangeIsReadAgain_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QStringList>("typed");
    QTest::newRow("recording server") << "对讲录音服务器"
                                      << "设置"
                                      << "Record_Server" << QStringList{"10.0.0.9", "7811"};
    QTest::newRow("log server") << "对讲日志服务器"
                                << "设置"
                                << "Talk_Log_Server" << QStringList{"10.0.0.8", "7812"};
    QTest::newRow("silence detection") << "静音检测"
                                       << "设置"
                                       << "Vad_Ptt_Time_Out" << QStringList{"900"};
    QTest::newRow("name") << "修改名称"
                          << "保存"
                          << "System_Name" << QStringList{"第二中学"};
}

// The server takes a change but answers after the answer limit: the page
// says the outcome is unknown (not a failure) and reads the parameters
// again; that answer, late as well, is taken and fills the group with what
// the server holds.
void TestSettingsScreen::lateChangeIsReadAgain()
{
    QFETCH(QString, group);
    QFETCH(QString, button);
    QFETCH(QString, parameter);
    QFETCH(QStringList, typed);
    DialogAnswers answers;
    auto form = makeForm();
    QTRY_COMPARE(groupFields(*form, "静音检测").value(0)->text(), QString("600"));
    const QString value = typed.join(':');
    // Looks the parameter up in the manager's current list; an empty string if it is absent.
    const auto held = [this, parameter]() {
        for (const ServerParameter &p : m_mgr->parameters()) {
            if (p.name == parameter.toUtf8())
                return QString::fromUtf8(p.value);
        }
        return QString();
    };
    // The typed value must differ from the held one, or the re-read could not show anything.
    QVERIFY(held() != value);
    child<QGroupBox>(*form, group)->setChecked(true);
    const QList<QLineEdit *> fields = groupFields(*form, group);
    for (int i = 0; i < typed.size(); ++i)
        fields[i]->setText(typed[i]);
    // 3500 ms exceeds the 3000 ms answer limit set in init.
    QVERIFY(m_sim->command("fault delay 3500").startsWith("ok"));
    groupButton(*form, group, button)->click();
    QCOMPARE(answers.messages, QStringList{"服务器没有及时应答，结果未知"});
    // What the group shows now is replaced by the server's values once the
    // parameters read again arrive; only they hold the new value.
    for (QLineEdit *field : fields)
        field->clear();
    const auto shown = [&fields, &typed] {
        QStringList texts;
        for (int i = 0; i < typed.size(); ++i)
            texts << fields[i]->text();
        return texts;
    };
    // Up to 20 s for the late re-read answer to arrive and refill the fields with the server's
    // values.
    QTRY_COMPARE_WITH_TIMEOUT(shown(), typed, 20000);
    QCOMPARE(held(), value);
    // Groups without a status label are skipped here.
    if (QLabel *status = groupStatus(*form, group))
        QCOMPARE(status->text(), QString("[已设置]"));
    if (parameter == QLatin1String("System_Name"))
        QCOMPARE(form->titleName(), value);
    QVERIFY(m_sim->command("fault clear").startsWith("ok"));
    // After the fault is cleared a fresh read succeeds and the server still holds the value.
    QCOMPARE(m_mgr->requestParameters(), 0);
    QCOMPARE(held(), value);
}

QString TestSettingsScreen::runBackup(DialogAnswers &answers)
{
    // A fresh form per call, destroyed on return; "..." takes the folder from
    // chooseBackupDirectory.
    auto form = makeForm();
    child<QPushButton>(*form, "...")->click();
    QPushButton *backup = child<QPushButton>(*form, "备份");
    // Returned as text so the caller's comparison fails with a readable value.
    if (!backup->isEnabled())
        return "备份 not enabled";
    const int before = answers.messages.size();
    backup->click();
    QElapsedTimer t;
    t.start();
    // Polls every 20 ms for up to 30 s for the first dialog the click produces; "no message" if
    // none came.
    while (answers.messages.size() == before && t.elapsed() < 30000)
        QTest::qWait(20);
    return answers.messages.value(before, "no message");
}

void TestSettingsScreen::backupLandsInTheChosenDirectory()
{
    DialogAnswers answers;
    // The expected file name depends only on today's date.
    const QString name = settingchecks::backupFileName(QDate::currentDate());
    m_sim->clearReceivedLog();
    QCOMPARE(runBackup(answers), name + "下载完成！");
    QVERIFY(logSinceClear().contains("{\"BackupFile\":\"" + name.toUtf8() + "\"}"));
    const QString copy = m_dir->filePath("target/" + name);
    // The copy's digest must equal the one the server gave in its backup answer.
    QCOMPARE(fileMd5(copy), m_mgr->backupAnswer().value);
    // Fetched straight into the chosen folder: no part file stays, and the
    // only file there is the backup.
    QCOMPARE(QDir(m_dir->filePath("target")).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

void TestSettingsScreen::backupNeverWritesBesideTheProgram()
{
    // The program's directory and the working directory as an installed
    // console has them: the backup must not need either.
    const auto snapshot = [](const QString &dir) {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QString program = QCoreApplication::applicationDirPath();
    const QStringList programBefore = snapshot(program);
    const QStringList workBefore = snapshot(QDir::currentPath());
    DialogAnswers answers;
    const QString name = settingchecks::backupFileName(QDate::currentDate());
    QCOMPARE(runBackup(answers), name + "下载完成！");
    QCOMPARE(snapshot(program), programBefore);
    QCOMPARE(snapshot(QDir::currentPath()), workBefore);
    QVERIFY(QFileInfo(m_dir->filePath("target/" + name)).isFile());
}

void TestSettingsScreen::unwritableFolderIsToldBeforeAnything_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("below a file") << int(UnwritableFolder::BelowFile) << "路径中有一项不是文件夹";
    QTest::newRow("missing") << int(UnwritableFolder::Missing) << "文件夹不存在";
    QTest::newRow("read-only disk") << int(UnwritableFolder::ReadOnlyDisk) << "磁盘只读，无法写入";
    QTest::newRow("no permission") << int(UnwritableFolder::NoPermission) << "没有写入权限";
}

// The folder is tried before anything is asked of the server, and the
// operator reads the system's reason.
void TestSettingsScreen::unwritableFolderIsToldBeforeAnything()
{
    QFETCH(int, kind);
    QFETCH(QString, reason);
    // Creates a folder that cannot be written for the given reason; without the right to mount a
    // read-only file system, the test is skipped.
    UnwritableFolder folder{UnwritableFolder::Kind(kind)};
    if (!folder.available())
        QSKIP("no right to mount a read-only file system here");
    m_backupTarget = folder.path();
    DialogAnswers answers;
    m_sim->clearReceivedLog();
    QString told;
    {
        // Only the folder without permission is tried as a user the mode
        // bits stop; the others refuse root as well.
        std::optional<AsNobody> nobody;
        // The lower rights last only for the backup run and are dropped when the block ends,
        // before the checks.
        if (kind == UnwritableFolder::NoPermission)
            nobody.emplace();
        told = runBackup(answers);
    }
    // One dialog naming the folder and the system's reason; no DataBackup request and no media
    // request.
    QCOMPARE(told, "无法写入目录 " + m_backupTarget + "\n" + reason);
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY(!logSinceClear().contains("DataBackup"));
    QCOMPARE(m_sim->command("media requests"), QString("ok 0"));
}

void TestSettingsScreen::upperCaseDigestPasses()
{
    DialogAnswers answers;
    // The simulator answers with an upper-case digest, and the backup must still succeed.
    QCOMPARE(m_sim->command("backup upper on"), QString("ok on"));
    QCOMPARE(runBackup(answers), settingchecks::backupFileName(QDate::currentDate()) + "下载完成！");
}

void TestSettingsScreen::corruptedBackupFails()
{
    DialogAnswers answers;
    // The simulator corrupts the file; the digest check fails and the target folder ends empty.
    QCOMPARE(m_sim->command("backup corrupt on"), QString("ok on"));
    QCOMPARE(runBackup(answers), QString("Md5校验失败！"));
    QCOMPARE(QDir(m_dir->filePath("target")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestSettingsScreen::refusedBackupIsReported()
{
    DialogAnswers answers;
    // The simulator's refusal reason is appended to the failure text, and it is the only dialog.
    QVERIFY(m_sim->command("fault refuse DataBackup").startsWith("ok"));
    QCOMPARE(runBackup(answers), QString("数据备份失败！\nrefused by fault injection"));
    QCOMPARE(answers.messages.size(), 1);
}

void TestSettingsScreen::existingFileIsReplacedOnlyWhenConfirmed()
{
    DialogAnswers answers;
    const QString name = settingchecks::backupFileName(QDate::currentDate());
    const QString copy = m_dir->filePath("target/" + name);
    {
        QFile old(copy);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the operator's older backup");
    }
    answers.question = QDialog::Rejected;
    // Asked naming the file; "取消" keeps it and ends without a failure.
    QCOMPARE(runBackup(answers), copy + "\n文件已存在，是否替换？");
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY(answers.cancelDefault);
    QFile f(copy);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("the operator's older backup"));
    f.close();
    QCOMPARE(QDir(m_dir->filePath("target")).entryList(QDir::Files | QDir::Hidden), QStringList{name});

    answers.messages.clear();
    // Accepting gives two messages, the question and then the completion.
    answers.question = QDialog::Accepted;
    runBackup(answers);
    QTRY_COMPARE(answers.messages.size(), 2);
    QCOMPARE(answers.messages[1], name + "下载完成！");
    // The server's digest is lowered because fileMd5 gives lower-case hex.
    QCOMPARE(fileMd5(copy), m_mgr->backupAnswer().value.toLower());
}

void TestSettingsScreen::failedCopyIsReported()
{
    DialogAnswers answers;
    const QString name = settingchecks::backupFileName(QDate::currentDate());
    // A directory of the backup's name cannot be replaced by the file.
    QVERIFY(QDir().mkpath(m_dir->filePath("target/" + name + "/inside")));
    answers.question = QDialog::Accepted;
    runBackup(answers);
    QTRY_COMPARE(answers.messages.size(), 2);
    QCOMPARE(answers.messages[1], "备份文件复制失败！\n" + m_dir->filePath("target/" + name));
    QVERIFY(QFileInfo(m_dir->filePath("target/" + name + "/inside")).isDir());
    QCOMPARE(QDir(m_dir->filePath("target")).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestSettingsScreen::unusableBackupNames_data()
{
    QTest::addColumn<QString>("answered");
    QTest::addColumn<QString>("message");
    // "none" makes the simulator answer without a file name.
    QTest::newRow("no name") << "none"
                             << "数据备份失败！\n服务器没有给出备份文件名";
    QTest::newRow("climbs out") << "../../evil.backup"
                                << "数据备份失败！\n服务器给出的备份文件名不可用：../../evil.backup";
    QTest::newRow("absolute") << "/etc/evil"
                              << "数据备份失败！\n服务器给出的备份文件名不可用：/etc/evil";
}

void TestSettingsScreen::unusableBackupNames()
{
    QFETCH(QString, answered);
    QFETCH(QString, message);
    DialogAnswers answers;
    QVERIFY(m_sim->command("backup answername " + answered).startsWith("ok"));
    // Each unusable name fails before any transfer: no file in the temporary root or in target,
    // and no media request.
    QCOMPARE(runBackup(answers), message);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(QDir(m_dir->filePath("target")).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(m_sim->command("media requests"), QString("ok 0"));
}

void TestSettingsScreen::lateBackupAnswerShowsBackingUp()
{
    DialogAnswers answers;
    // The answer comes after 5000 ms, beyond the 3000 ms limit but within the page's 120 s wait.
    QCOMPARE(m_sim->command("backup delay 5000"), QString("ok 5000"));
    auto form = makeForm();
    child<QPushButton>(*form, "...")->click();
    child<QPushButton>(*form, "备份")->click();
    // The request has timed out; the page waits for the answer and says so.
    QVERIFY(answers.messages.isEmpty());
    // No dialog yet; the state label reads "备份中…" and the backup button is disabled until the
    // answer.
    QCOMPARE(form->findChild<QLabel *>("backupState")->text(), QString("备份中…"));
    QVERIFY(!child<QPushButton>(*form, "备份")->isEnabled());
    // The rest of the page goes on working meanwhile.
    child<QGroupBox>(*form, "静音检测")->setChecked(true);
    groupFields(*form, "静音检测")[0]->setText("900");
    groupButton(*form, "静音检测", "设置")->click();
    // A parameter change goes through while the backup is still waiting.
    QCOMPARE(groupStatus(*form, "静音检测")->text(), QString("[已设置]"));
    QTRY_VERIFY_WITH_TIMEOUT(!answers.messages.isEmpty(), 30000);
    QCOMPARE(answers.messages.first(), settingchecks::backupFileName(QDate::currentDate()) + "下载完成！");
}

void TestSettingsScreen::backupAnswerThatNeverComes()
{
    DialogAnswers answers;
    QVERIFY(m_sim->command("fault ignore DataBackup").startsWith("ok"));
    // Set before runBackup builds the form; 4000 ms appears in the text as 4 seconds.
    m_answerLimitMs = 4000;
    QCOMPARE(runBackup(answers), QString("数据备份失败！\n服务器在4秒内没有给出备份结果"));
}

void TestSettingsScreen::restoreEndsTheSessionAsARestart()
{
    DialogAnswers answers;
    const QString name = settingchecks::backupFileName(QDate::currentDate());
    QCOMPARE(runBackup(answers), name + "下载完成！");
    // A change made after the backup, which the restore is expected to undo.
    QCOMPARE(m_mgr->setParameter("还原之前", 173), 0);

    QStringList lossMessages;
    OvNetLosssHandle loss(m_centre.get());
    // Connection-loss texts are recorded and the window closer does nothing, so nothing closes
    // during the test.
    loss.setPresenter([&lossMessages](const QString &, const QString &text) { lossMessages << text; });
    loss.setWindowCloser([] {});
    m_restorePath = m_dir->filePath("target/" + name);
    auto form = makeForm();
    QList<QPushButton *> dots;
    for (QPushButton *b : form->findChildren<QPushButton *>()) {
        if (b->text() == "...")
            dots << b;
    }
    answers.messages.clear();
    answers.question = QDialog::Accepted;
    m_sim->clearReceivedLog();
    // The second "..." button is the restore file picker; the first picks the backup folder.
    dots[1]->click();
    child<QPushButton>(*form, "还原")->click();
    // The question comes first, then the completion; the failure text also reports how many
    // DataRecovery requests were seen.
    QTRY_VERIFY_WITH_TIMEOUT(answers.messages.size() >= 2, 30000);
    const QByteArray log = logSinceClear();
    QVERIFY2(answers.messages.first().startsWith("用以下文件恢复服务器数据："),
             qPrintable(answers.messages.first()));
    answers.messages.removeFirst();
    QVERIFY2(answers.messages.first() == QString("数据恢复完成！"),
             qPrintable(answers.messages.join('|')
                        + QString(" requests seen: %1").arg(log.count("DataRecovery"))));
    QCOMPARE(form->restoreMd5(), fileMd5(m_restorePath));
    // The restore request carries the digest of the chosen file and its name.
    QVERIFY(log.contains("{\"Md5\":\"" + fileMd5(m_restorePath) + "\",\"RecoveryFile\":\"" + name.toUtf8()
                         + "\"}"));
    // The operator asked for this end: it is told as the restart it is.
    QTRY_COMPARE_WITH_TIMEOUT(lossMessages, QStringList{"数据已恢复，服务器正在重启…"}, 10000);
    QCOMPARE(m_centre->connectionEnd(), ConnectionEnd::ServerRestarting);

    // The installation is back at the backup's state.
    m_centre->stopReceiveThread();
    m_centre->startReceiveThread();
    QTRY_VERIFY_WITH_TIMEOUT(m_centre->state() == ConnectionState::LoggedIn, 15000);
    QSignalSpy got(m_mgr.get(), &OvServerConfigMgr::gotServerList);
    QCOMPARE(m_mgr->requestParameters(), 0);
    QTRY_COMPARE(got.count(), 1);
    for (const ServerParameter &p : m_mgr->parameters()) {
        if (p.kind == ServerParameter::SystemName)
            QCOMPARE(p.value, QByteArray("管理中心"));
    }
}

void TestSettingsScreen::refusedRestoreIsAFailure()
{
    DialogAnswers answers;
    const QString name = settingchecks::backupFileName(QDate::currentDate());
    QCOMPARE(runBackup(answers), name + "下载完成！");
    QVERIFY(m_sim->command("fault refuse DataRecovery").startsWith("ok"));
    m_restorePath = m_dir->filePath("target/" + name);
    auto form = makeForm();
    answers.messages.clear();
    answers.question = QDialog::Accepted;
    // Called directly instead of clicking "...", to load m_restorePath.
    form->slot_uploadRestoreDirClicked();
    child<QPushButton>(*form, "还原")->click();
    QTRY_COMPARE_WITH_TIMEOUT(answers.messages.size(), 2, 30000);
    // After the question, the refusal is reported, the button is enabled again and the session
    // stays logged in.
    QCOMPARE(answers.messages.at(1), QString("数据恢复失败！\n服务器：refused by fault injection"));
    QVERIFY(child<QPushButton>(*form, "还原")->isEnabled());
    QCOMPARE(m_centre->state(), ConnectionState::LoggedIn);
}

void TestSettingsScreen::lateRestoreAnswerIsTakenAsAccepted()
{
    DialogAnswers answers;
    const QString name = settingchecks::backupFileName(QDate::currentDate());
    QCOMPARE(runBackup(answers), name + "下载完成！");
    QStringList lossMessages;
    OvNetLosssHandle loss(m_centre.get());
    loss.setPresenter([&lossMessages](const QString &, const QString &text) { lossMessages << text; });
    loss.setWindowCloser([] {});
    m_restorePath = m_dir->filePath("target/" + name);
    auto form = makeForm();
    answers.messages.clear();
    form->slot_uploadRestoreDirClicked();
    // The server restores, but its answer comes after the answer limit.
    QVERIFY(m_sim->command("fault delay 4000").startsWith("ok"));
    // The restore is asked first, and the operator goes on.
    answers.question = QDialog::Accepted;
    child<QPushButton>(*form, "还原")->click();
    // The late answer's outcome follows the question.
    QTRY_VERIFY_WITH_TIMEOUT(answers.messages.contains(QString("数据恢复：服务器没有及时应答，结果未知")),
                             30000);
    QCOMPARE(answers.messages.last(), QString("数据恢复：服务器没有及时应答，结果未知"));
    // The outcome is reported as unknown and the button stays disabled; the server's restart then
    // ends the session.
    QVERIFY(!child<QPushButton>(*form, "还原")->isEnabled());
    // It did restore: the restart that follows ends the session.
    QTRY_VERIFY_WITH_TIMEOUT(!lossMessages.isEmpty(), 15000);
    QCOMPARE(m_centre->state(), ConnectionState::Closed);
}

void TestSettingsScreen::failedUploadSendsNoRestore()
{
    DialogAnswers answers;
    // The simulator never answers the upload; the failure is reported and no DataRecovery request
    // follows.
    QVERIFY(m_sim->command("media noanswer PostFile").startsWith("ok"));
    m_restorePath = m_dir->filePath("target/OVN_2021-03-04.backup");
    {
        QFile f(m_restorePath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'x'));
    }
    auto form = makeForm();
    form->slot_uploadRestoreDirClicked();
    m_sim->clearReceivedLog();
    answers.question = QDialog::Accepted;
    child<QPushButton>(*form, "还原")->click();
    QTRY_COMPARE_WITH_TIMEOUT(answers.messages.size(), 2, 30000);
    QVERIFY2(answers.messages.at(1).startsWith("文件上传失败！\n"), qPrintable(answers.messages.at(1)));
    QVERIFY(!logSinceClear().contains("DataRecovery"));
}

void TestSettingsScreen::restoreAsksFirst()
{
    // A restore file as an operator has one, with a known time.
    m_restorePath = m_dir->filePath("OVN_2021-03-04.backup");
    {
        QFile f(m_restorePath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'r'));
    }
    // The file's modification time is set so that the question's date text is predictable.
    const QDateTime when(QDate(2021, 3, 4), QTime(8, 30, 15));
    {
        QFile f(m_restorePath);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    DialogAnswers answers;
    answers.question = QDialog::Rejected;
    auto form = makeForm();
    form->slot_uploadRestoreDirClicked();
    m_sim->clearReceivedLog();
    child<QPushButton>(*form, "还原")->click();
    // The question names the file, its size and time, and what a restore does.
    QCOMPARE(answers.messages.size(), 1);
    const QString question = answers.messages.first();
    // The path appears with native separators, next to the size in bytes, the time and what a
    // restore does.
    for (const QString &part :
         {QDir::toNativeSeparators(m_restorePath), QString("5000 字节"), QString("2021-03-04 08:30:15"),
          QString("替换本系统的全部数据"), QString("重启服务器")})
        QVERIFY2(question.contains(part), qPrintable(question + " lacks " + part));
    QVERIFY(answers.cancelDefault);
    // "取消": nothing uploaded, nothing asked of the server, "还原" still there.
    QTRY_VERIFY(child<QPushButton>(*form, "还原")->isEnabled());
    QCOMPARE(m_sim->command("media requests"), QString("ok 0"));
    QVERIFY(!logSinceClear().contains("DataRecovery"));
    QCOMPARE(answers.messages.size(), 1);
}

void TestSettingsScreen::restoreFileChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("129-byte name") << QString(43, QChar(0x6570)) + ".bk" << qint64(10) << "文件名称超长！";
    QTest::newRow("ampersand") << "a&b.backup" << qint64(10) << "文件名包含非法字符！";
    QTest::newRow("apostrophe") << "a'b.backup" << qint64(10) << "文件名包含非法字符！";
    // 1073741825 is 1024 × 1024 × 1024 + 1 bytes, one byte over the limit.
    QTest::newRow("one byte over 1024 MiB")
        << "big.backup" << qint64(1073741825) << "文件大于1024MB，禁止上传！";
}

void TestSettingsScreen::restoreFileChecks()
{
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, message);
    DialogAnswers answers;
    m_restorePath = m_dir->filePath(name);
    {
        QFile f(m_restorePath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(size));  // sparse: no gigabyte is written
    }
    auto form = makeForm();
    form->slot_uploadRestoreDirClicked();
    m_sim->clearReceivedLog();
    child<QPushButton>(*form, "还原")->click();
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].endsWith(message), qPrintable(answers.messages[0]));
    // Only the over-size message is prefixed with the file's path.
    if (size > settingchecks::kRestoreSizeLimit)
        QCOMPARE(answers.messages[0], m_restorePath + "\n" + message);
    // The name is shown even though the file is refused, and the restore button stays enabled.
    QCOMPARE(form->restoreName(), name);
    QVERIFY(child<QPushButton>(*form, "还原")->isEnabled());
    // An upload starts only from the click itself (the transfer thread gets
    // it queued from there); once the queue is drained nothing of the click
    // is left to reach the file service.
    QVERIFY(testwaits::drainQueued());
    QCOMPARE(m_sim->command("media requests"), QString("ok 0"));
}

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
