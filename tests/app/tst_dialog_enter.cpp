// Every dialog class of the console, as an operator meets it: after a click
// on any inner button ("添加", ">>", "向上", "..."), Enter still presses the
// dialog's own confirming button, never the button clicked last.
#include "AppTestSupport.h"
#include "ConsoleResources.h"
#include "LoginDialog.h"

#include "framework/BaseMessageDialog.h"
#include "framework/BaseSetNameDialog.h"
#include "framework/OvMessageBox.h"
#include "managers/callstations/OvMicBtnCall.h"
#include "managers/capture/OvCap.h"
#include "managers/firealarm/OvFAlarm.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/groups/MicGroup.h"
#include "managers/mic/OvMic.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/regions/OvRegion.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/tasks/SoundSourceTask.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "protocol/OvManageCenter.h"
#include "screens/callstations/OvM26SettingDialog.h"
#include "screens/callstations/OvM48SettingDialog.h"
#include "screens/capture/OvSetCapDialog.h"
#include "screens/firealarm/OvFAlarmChannelDialog.h"
#include "screens/firealarm/OvFAlarmSettingDialog.h"
#include "screens/groups/OvMicGroupEditDialog.h"
#include "screens/logs/LogExportDialog.h"
#include "screens/mic/OvM35SettingDialog.h"
#include "screens/regions/OvRegionEditDialog.h"
#include "screens/tasks/OvExecTimeDialog.h"
#include "screens/tasks/OvPlanTaskEditDialog.h"
#include "screens/tasks/OvTimerTaskEditDialog.h"
#include "screens/tasks/QtSchemePropertyDialog.h"
#include "screens/terminals/OvSetAmpFormCtr.h"
#include "screens/terminals/OvSetTCPForm.h"
#include "screens/terminals/OvTerDefaultSetCtr.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Builds a terminal record from the given id, name and type.
OvBaseTerminal terminal(int id, const char *name, const char *type)
{
    OvBaseTerminal t;
    t.id = id;
    t.name = name;
    t.type = type;
    return t;
}

// What the dialogs are built from: a centre that is not connected (every
// request is refused at once) and the list managers over it.
struct Sources
{
    // The centre is declared first, so it is built before the managers that take its address and
    // destroyed after them.
    OvManageCenter centre;
    OvFAlarmListMgr alarms{&centre};
    OvSsTaskDataMgr tasks{&centre};
    OvMicListMgr mics{&centre};
    OvPlayTermListMgr players{&centre};
    OvFAlarm alarm;
    OvCap cap;
    SoundSourceTask timerTask;
    SoundSourceTask planTask;
    OvMic mic;
    // Holds the config files written for the login and log export dialogs; the directory goes when
    // Sources is reset in cleanupTestCase.
    QTemporaryDir dir;
};

using Factory = std::function<QDialog *(Sources &)>;

}  // namespace

// Registers the factory type so that it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Factory)

class TestDialogEnter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        initConsoleResources();
        // One Sources serves the whole run, because the factories build dialogs over the objects
        // it holds.
        m_sources = std::make_unique<Sources>();
        // An export folder below a regular file: the export stops at its
        // check and no thread runs.
        QFile plain(m_sources->dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // The config path is set on the class before any LogExportDialog exists, so the dialog
        // built in the data row reads LogLastFilePath under plain.
        LogExportDialog::setConfigPath(
            writeConfig(m_sources->dir,
                        "[Setting]\nLogLastFilePath=" + m_sources->dir.filePath("plain/x").toUtf8() + "\n"));
        // Whatever a confirming button opens is answered "取消".
        m_previous = modal::setHook([](QDialog &) { return int(QDialog::Rejected); });
    }
    void cleanupTestCase()
    {
        modal::setHook(m_previous);
        m_sources.reset();
    }

    void enterPressesTheOwnButton_data();
    void enterPressesTheOwnButton();

private:
    std::unique_ptr<Sources> m_sources;
    modal::Hook m_previous;
};

void TestDialogEnter::enterPressesTheOwnButton_data()
{
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("own");  // the caption of the button Enter must press

    // Two targets in the first list and empty other lists.
    const TaskTargets targets{{terminal(1, "一楼", "6"), terminal(2, "二楼", "6")}, {}, {}};
    // One group and one callee, so the M26 and M48 dialogs have content. Disabled buttons are
    // skipped by the test loop anyway.
    const CalleeChoices callees{{{1, QStringLiteral("一组")}}, {{101, QStringLiteral("门卫")}}};
    MicBookChoices books;
    books.m26 = {terminal(21, "M26", "2")};
    books.m35 = {terminal(31, "M35", "3")};
    const RegionTerminals region{{terminal(1, "一楼", "6"), terminal(2, "二楼", "6")}, {}, {}};
    const std::vector<OvBaseTerminal> mics{terminal(101, "门卫", "3"), terminal(102, "教务", "3")};

    QTest::newRow("BaseMessageDialog") << Factory([](Sources &) {
        return new BaseMessageDialog(QStringLiteral("提示"), QStringLiteral("x"),
                                     BaseMessageDialog::ConfirmCancel);
    }) << "确认";
    // A question whose "确认" destroys something: Enter keeps it.
    QTest::newRow("BaseMessageDialog asking before deleting") << Factory([](Sources &) {
        auto *d = new BaseMessageDialog(QStringLiteral("提示"), QStringLiteral("x"),
                                        BaseMessageDialog::ConfirmCancel);
        // makeCancelDefault gives Enter to the cancel button, which is why this row expects a
        // different caption.
        d->makeCancelDefault();
        return d;
    }) << "取消";
    QTest::newRow("BaseSetNameDialog") << Factory([](Sources &) {
        auto *d = new BaseSetNameDialog;
        d->setName("名称");
        return d;
    }) << "确认";
    QTest::newRow("OvMessageBox") << Factory([](Sources &) {
        OvMessageBox &d = OvMessageBox::instance();
        // The box is one instance for the process; prepare sets its text and buttons before each
        // use.
        d.prepare(QStringLiteral("x"), OvMessageBox::Ok | OvMessageBox::Cancel);
        return static_cast<QDialog *>(&d);
    }) << "OK";
    QTest::newRow("LoginDialog") << Factory([](Sources &s) {
        // Should Enter press the connect button, the attempt goes to closedPort(), where nothing
        // listens.
        return new LoginDialog(s.centre, writeConfig(s.dir, settingsFor(closedPort())), {});
    }) << "连接";
    QTest::newRow("LogExportDialog") << Factory([](Sources &) {
        return new LogExportDialog(2, {QStringLiteral("序号")}, QStringLiteral("ov_talkback_log"),
                                   LogDbAccount());
    }) << "下载";
    QTest::newRow("OvFAlarmSettingDialog")
        << Factory([](Sources &s) { return new OvFAlarmSettingDialog(s.alarm, s.alarms, s.tasks); })
        << "确定";
    QTest::newRow("OvFAlarmChannelDialog") << Factory([](Sources &) {
        return new OvFAlarmChannelDialog({}, 0, QStringLiteral("通道1"), QStringLiteral("火警"));
    }) << "确定";
    QTest::newRow("OvExecTimeDialog")
        << Factory([](Sources &) { return new OvExecTimeDialog(QTime(7, 0)); }) << "OK";
    QTest::newRow("OvPlanTaskEditDialog")
        << Factory([targets](Sources &s) { return new OvPlanTaskEditDialog(s.planTask, targets, nullptr); })
        << "OK";
    QTest::newRow("OvTimerTaskEditDialog")
        << Factory([targets](Sources &s) { return new OvTimerTaskEditDialog(s.timerTask, targets, nullptr); })
        << "OK";
    QTest::newRow("QtSchemePropertyDialog")
        << Factory([](Sources &) { return new QtSchemePropertyDialog(QStringLiteral("方案")); }) << "OK";
    QTest::newRow("OvTerDefaultSetCtr")
        << Factory([](Sources &s) { return new OvTerDefaultSetCtr(s.players); }) << "确定";
    QTest::newRow("OvSetTCPForm") << Factory([](Sources &s) { return new OvSetTCPForm(s.players); })
                                  << "确定";
    QTest::newRow("OvSetAmpFormCtr") << Factory([](Sources &s) { return new OvSetAmpFormCtr(s.players); })
                                     << "确定";
    QTest::newRow("OvRegionEditDialog")
        << Factory([region](Sources &) { return new OvRegionEditDialog(OvRegion(), true, region); }) << "OK";
    QTest::newRow("OvSetCapDialog") << Factory([](Sources &s) { return new OvSetCapDialog(s.cap); })
                                    << "确定";
    QTest::newRow("OvM26SettingDialog")
        << Factory([callees](Sources &s) { return new OvM26SettingDialog(s.mic, callees, {}); }) << "确定";
    QTest::newRow("OvM48SettingDialog")
        << Factory([callees](Sources &s) { return new OvM48SettingDialog(s.mic, callees, {}); }) << "确定";
    QTest::newRow("OvM35SettingDialog") << Factory([books](Sources &s) {
        return new OvM35SettingDialog(s.mic, MicFetchedBooks(), books, s.mics);
    }) << "确定";
    QTest::newRow("OvMicGroupEditDialog")
        << Factory([mics](Sources &) { return new OvMicGroupEditDialog(MicGroup(), true, mics); }) << "OK";
}

void TestDialogEnter::enterPressesTheOwnButton()
{
    QFETCH(Factory, make);
    QFETCH(QString, own);
    // The message box is the process's one; the others are the test's.
    const auto release = [](QDialog *d) {
        // Deletes only dialogs the factory created, never the shared message box.
        if (d != &OvMessageBox::instance())
            delete d;
    };
    // A fresh dialog for every inner button: pressing the own button may
    // change what the dialog offers (a login under way, an export running).
    for (int i = 0;; ++i) {
        // With release as the deleter, a QVERIFY that returns early still disposes of the dialog.
        std::unique_ptr<QDialog, decltype(release)> dialog(make(*m_sources), release);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QApplication::setActiveWindow(dialog.get());
        // The dialog must be exposed and active before focus and key events are sent to it.
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QPushButton *ownButton = nullptr;
        QList<QPushButton *> inner;
        // Hidden or disabled buttons are left out, since an operator cannot use them.
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (!b->isVisible() || !b->isEnabled())
                continue;
            // The first usable button with the own caption is taken; a later one with the same
            // caption counts as inner.
            if (b->text() == own && !ownButton)
                ownButton = b;
            else if (b->focusPolicy() != Qt::NoFocus)  // title-bar buttons never take the focus
                inner << b;
        }
        QVERIFY2(ownButton, qPrintable(own));
        // A dialog without inner buttons would test nothing, so it fails.
        QVERIFY(!inner.isEmpty());
        // i indexes the inner buttons, so a dialog with N inner buttons is built N + 1 times, the
        // last time only to end the loop.
        if (i >= inner.size())
            break;
        QPushButton *b = inner.at(i);
        // Both spies are made before the key press, so they count only what Enter does.
        QSignalSpy pressed(ownButton, &QPushButton::clicked);
        QSignalSpy wrong(b, &QPushButton::clicked);
        // What a click leaves behind: the focus on the inner button.
        b->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), b);
        // In a QDialog a focused autoDefault button would take Return. The test requires instead
        // that the own button is pressed exactly once and the inner one never.
        QTest::keyClick(b, Qt::Key_Return);
        QVERIFY2(wrong.isEmpty(), qPrintable(b->text() + " took Enter"));
        QVERIFY2(pressed.count() == 1, qPrintable(b->text() + " left Enter to nobody"));
        // Hidden before the deleter runs at the end of the iteration.
        dialog->hide();
    }
}

QTEST_MAIN(TestDialogEnter)
#include "tst_dialog_enter.moc"
