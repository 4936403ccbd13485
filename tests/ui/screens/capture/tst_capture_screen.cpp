/*
 * Drives the capture-box page (OvCapInfoForm) and its settings dialog against the simulated server
 * in ScreenSession, whose sim takes text commands to change records, push them, inject faults and
 * log what it received. init builds a fresh CaptureHolder bound to the session for each test. Each
 * test shows a form over that holder, waits until the table holds the three sample rows, then acts
 * through the sim or the form's slots. It then checks the table texts, the holder's copies and the
 * messages that DialogScript caught. DialogScript answers modal dialogs with scripted lambdas, so
 * slot_setNameClicked and delClicked return without a user.
 */
#include "ScreenTestSupport.h"
#include "screens/capture/OvCapInfoForm.h"
#include "screens/capture/OvSetCapDialog.h"
#include "view/CaptureHolder.h"
#include "view/OvCreateViewCtrMgr.h"
#include "view/OvQtViewCtrl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>

// The capture page against the sample installation: 501 idle (礼堂采集, 80,
// 32000), 502 broadcasting (Radio Tuner, 65, 24000), 503 offline (no name,
// 50, 16000).
class TestCaptureScreen : public QObject
{
    Q_OBJECT
private slots:
    // The session must start first, since the holder binds its callbacks to the session's centre
    // after getting a Qt view controller from the factory singleton; a failed start fails the test
    // here.
    void init();
    void cleanup();

    void tableShowsTheBoxes();
    void rowTextsFollowTheRecord_data();
    void rowTextsFollowTheRecord();
    void attributesOnlyForMainUnits();
    void settingsChangeTheRowOnlyOnAcceptance();
    void lateSettingsAnswerShowsTheServersRow();
    void qualityOfAnUnlistedRate_data();
    void qualityOfAnUnlistedRate();
    void emptyNameKeepsTheDialogOpen();
    void changeAndDeletionReachThePage();
    void removalOfflineOnlyAndRefusal();
    void removalAsksWithCancelAsDefault();

private:
    std::unique_ptr<OvCapInfoForm> makeForm();
    QStringList rowTexts(const OvCapInfoForm &form, int id) const;

    // Reused across tests: init starts it and cleanup finishes it, so each test sees the sample
    // installation afresh.
    ScreenSession m_session;
    std::unique_ptr<CaptureHolder> m_holder;
};

void TestCaptureScreen::init()
{
    QVERIFY(m_session.start());
    m_holder = std::make_unique<CaptureHolder>();
    m_holder->setViewCtrl(OvCreateViewCtrMgr::instance().create(OvCreateViewCtrMgr::QtView));
    m_holder->bindCallbacks(m_session.centre.get());
}

// Teardown runs in the reverse of init: stopThread before the holder is reset, and finish last;
// keep that order when adding steps.
void TestCaptureScreen::cleanup()
{
    m_session.stopThread();
    m_holder.reset();
    m_session.finish();
}

// A fixed size and show() give the table real geometry; callers still wait for the rows, which
// arrive through the holder.
std::unique_ptr<OvCapInfoForm> TestCaptureScreen::makeForm()
{
    auto form = std::make_unique<OvCapInfoForm>(*m_holder);
    form->resize(1100, 600);
    form->show();
    return form;
}

// rowOf gives -1 for an unknown id, and the loop condition then yields an empty list, so a missing
// row fails the comparison instead of dereferencing a null item.
QStringList TestCaptureScreen::rowTexts(const OvCapInfoForm &form, int id) const
{
    QStringList texts;
    const int row = form.rowOf(id);
    for (int column = 0; row >= 0 && column < OvCapInfoForm::ColumnCount; ++column)
        texts << form.table()->item(row, column)->text();
    return texts;
}

void TestCaptureScreen::tableShowsTheBoxes()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QTRY_COMPARE(table->rowCount(), 3);
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, QStringList({"ID", "Name", "CapVol", "Samplerate", "Status", "IP"}));
    // Ascending ids from the holder's descending list; the id is the row's item data.
    for (int row = 0; row < 3; ++row)
        QCOMPARE(table->item(row, 0)->data(Qt::UserRole).toInt(), 501 + row);
    // Rates map to quality names: 32000 is "Advanced", 24000 is "Medium " with a trailing space,
    // and 16000 is "General"; the texts must match exactly.
    QCOMPARE(rowTexts(*form, 501),
             QStringList({"501", "礼堂采集", "80", "Advanced", "Idle", "192.168.50.11"}));
    QCOMPARE(rowTexts(*form, 502),
             QStringList({"502", "Radio Tuner", "65", "Medium ", "Broadcasting", "192.168.50.12"}));
    // Box 503 has no name, so the Name column falls back to "Cap_" followed by the id.
    QCOMPARE(rowTexts(*form, 503),
             QStringList({"503", "Cap_503", "50", "General", "Off Line", "192.168.50.13"}));
}

// Status codes 0, 1 and 2 show as "Off Line", "Idle" and "Broadcasting"; the last row checks the
// fallbacks, where code 7 shows "Off Line" and unlisted rate 11025 shows "General".
void TestCaptureScreen::rowTextsFollowTheRecord_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QString>("rateName");
    QTest::newRow("idle at 16000") << 1 << 16000 << "Idle"
                                   << "General";
    QTest::newRow("broadcasting at 24000") << 2 << 24000 << "Broadcasting"
                                           << "Medium ";
    QTest::newRow("offline at 32000") << 0 << 32000 << "Off Line"
                                      << "Advanced";
    QTest::newRow("unknown state, unlisted rate") << 7 << 11025 << "Off Line"
                                                  << "General";
}

void TestCaptureScreen::rowTextsFollowTheRecord()
{
    QFETCH(int, status);
    QFETCH(int, rate);
    QFETCH(QString, statusText);
    QFETCH(QString, rateName);
    auto form = makeForm();
    QTRY_COMPARE(form->table()->rowCount(), 3);
    // Both changes go through the sim, which answers "ok"; the QTRY checks below wait for the
    // pushed change to reach the row.
    QCOMPARE(m_session.sim->command(QStringLiteral("set 501 capSamplerate %1").arg(rate)),
             QStringLiteral("ok"));
    QCOMPARE(m_session.sim->command(QStringLiteral("set 501 status %1").arg(status)), QStringLiteral("ok"));
    const int row = form->rowOf(501);
    QTRY_COMPARE(form->table()->item(row, OvCapInfoForm::StatusColumn)->text(), statusText);
    QTRY_COMPARE(form->table()->item(row, OvCapInfoForm::SamplerateColumn)->text(), rateName);
    // An update rewrites the existing row in place rather than adding one.
    QCOMPARE(form->table()->rowCount(), 3);
}

void TestCaptureScreen::attributesOnlyForMainUnits()
{
    auto form = makeForm();
    QTRY_COMPARE(form->table()->rowCount(), 3);
    // Box 20003 is inserted straight into the capm59 table, and the push below announces it; a box
    // the page has not seen lands at row 0.
    QVERIFY(m_session.sim
                ->command("sql insert into capm59(terminalId, status, name, type, ip, capVol, capSamplerate)"
                          " values(20003, 1, 'Sub unit', 'Cap', '10.0.0.3', 40, 16000)")
                .startsWith("ok"));
    QVERIFY(m_session.sim->command("push capm59 20003").startsWith("ok"));
    QTRY_COMPARE(form->rowOf(20003), 0);

    QVERIFY(selectIds(*form, {20003}));
    // The attributes button follows the selection: it is disabled for 20003 and enabled for main
    // unit 501.
    QVERIFY(!form->attributesButton()->isEnabled());
    QVERIFY(selectIds(*form, {501}));
    QVERIFY(form->attributesButton()->isEnabled());

    // A double-click opens the settings of either.
    DialogScript script;
    QList<QByteArray> opened;
    script.on<OvSetCapDialog>([&](OvSetCapDialog &d) {
        opened << d.nameEdit()->text().toUtf8();
        // Rejecting leaves both records untouched; only the names the dialogs opened with are
        // collected, in the order of the loop.
        return int(QDialog::Rejected);
    });
    for (const int id : {20003, 501}) {
        QVERIFY(selectIds(*form, {id}));
        emit form->table()->cellDoubleClicked(form->rowOf(id), 1);
    }
    QCOMPARE(opened, QList<QByteArray>({"Sub unit", "礼堂采集"}));
}

void TestCaptureScreen::settingsChangeTheRowOnlyOnAcceptance()
{
    auto form = makeForm();
    QTRY_COMPARE(form->table()->rowCount(), 3);
    DialogScript script;
    script.on<OvSetCapDialog>([](OvSetCapDialog &d) {
        // The box opens with its own values; slider and spin box move together.
        if (d.nameEdit()->text() != QStringLiteral("礼堂采集") || d.volumeBox()->value() != 80
            || !d.highButton()->isChecked() || !d.highButton()->isEnabled())
            return int(QDialog::Rejected);
        d.nameEdit()->setText(QStringLiteral("Stage"));
        d.volumeSlider()->setValue(66);
        d.mediumButton()->click();
        d.confirmButton()->click();
        return d.result();
    });

    // The first round: the sim refuses CapM59Set, so the request is sent but the page keeps its
    // old values.
    QVERIFY(m_session.sim->command("fault refuse CapM59Set").startsWith("ok"));
    // Clearing the log makes the contains check below see only this request.
    m_session.sim->clearReceivedLog();
    QVERIFY(selectIds(*form, {501}));
    form->slot_setNameClicked();
    QCOMPARE(script.messages, QStringList({"Setting Error!\n服务器：refused by fault injection"}));
    // The request carries the dialog's edits: the slider's 66 as CapVol, and the medium button as
    // rate 24000.
    QVERIFY(m_session.sim->receivedLog().contains(
        R"({"CapSamplerate":"24000","CapVol":"66","Id":"501","Name":"Stage"})"));
    // Queued updates get their chance to land before the row is checked to be unchanged.
    QCoreApplication::processEvents();
    QCOMPARE(rowTexts(*form, 501),
             QStringList({"501", "礼堂采集", "80", "Advanced", "Idle", "192.168.50.11"}));
    QCOMPARE(m_holder->findCopy(501)->name, QByteArray("礼堂采集"));

    // The second round, with faults cleared: no message, and the row shows the new name, volume
    // and quality at once.
    QVERIFY(m_session.sim->command("fault clear").startsWith("ok"));
    script.messages.clear();
    QVERIFY(selectIds(*form, {501}));
    form->slot_setNameClicked();
    QVERIFY(script.messages.isEmpty());
    // Rewritten on the page's own result, before the server's change arrives.
    QCOMPARE(rowTexts(*form, 501), QStringList({"501", "Stage", "66", "Medium ", "Idle", "192.168.50.11"}));
    QCOMPARE(form->table()->rowCount(), 3);
}

void TestCaptureScreen::lateSettingsAnswerShowsTheServersRow()
{
    auto form = makeForm();
    QTRY_COMPARE(form->table()->rowCount(), 3);
    DialogScript script;
    script.on<OvSetCapDialog>([](OvSetCapDialog &d) {
        d.nameEdit()->setText(QStringLiteral("Stage"));
        d.confirmButton()->click();
        return d.result();
    });
    // The server takes the settings and answers after the answer limit.
    QVERIFY(m_session.sim->command("fault delay 3500").startsWith("ok"));
    QVERIFY(selectIds(*form, {501}));
    form->slot_setNameClicked();
    // A late answer gives neither success nor error but the unknown-result message.
    QCOMPARE(script.messages, QStringList({"服务器没有及时应答，结果未知"}));
    QTRY_COMPARE_WITH_TIMEOUT(rowTexts(*form, 501).value(1), QStringLiteral("Stage"), 15000);
    QVERIFY(m_session.sim->command("fault clear").startsWith("ok"));
}

void TestCaptureScreen::qualityOfAnUnlistedRate_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("rate");
    QTest::addColumn<bool>("qualityEnabled");
    QTest::addColumn<QByteArray>("sent");  // the CapSamplerate of the request
    QTest::addColumn<QString>("shownRate");  // after the server's answer
    // An idle box with a rate that is none of the three takes the middle one.
    QTest::newRow("idle, unlisted rate") << 501 << 22050 << true << QByteArray("24000") << "Medium ";
    // A box on air cannot change quality: its own rate goes back, and the
    // server's refusal of that rate is told.
    QTest::newRow("broadcasting, unlisted rate") << 502 << 22050 << false << QByteArray("22050") << "General";
    // On air with listed rate 32000: one button is checked but disabled, 32000 is sent and
    // accepted, and the row shows "Advanced".
    QTest::newRow("broadcasting, listed rate") << 502 << 32000 << false << QByteArray("32000") << "Advanced";
}

void TestCaptureScreen::qualityOfAnUnlistedRate()
{
    QFETCH(int, id);
    QFETCH(int, rate);
    QFETCH(bool, qualityEnabled);
    QFETCH(QByteArray, sent);
    QFETCH(QString, shownRate);
    auto form = makeForm();
    QTRY_COMPARE(form->table()->rowCount(), 3);
    QCOMPARE(m_session.sim->command(QStringLiteral("set %1 capSamplerate %2").arg(id).arg(rate)),
             QStringLiteral("ok"));
    // Waiting for the holder's copy makes the dialog open with the new rate.
    QTRY_COMPARE(m_holder->findCopy(id)->capSamplerate, rate);

    DialogScript script;
    // Sentinels that fail both comparisons if the dialog never opens: checked is -1, and enabled
    // starts opposite to the expected value.
    int checked = -1;
    bool enabled = !qualityEnabled;
    script.on<OvSetCapDialog>([&](OvSetCapDialog &d) {
        checked = int(d.highButton()->isChecked()) + int(d.mediumButton()->isChecked())
            + int(d.generalButton()->isChecked());
        enabled = d.generalButton()->isEnabled();
        d.confirmButton()->click();
        return d.result();
    });
    m_session.sim->clearReceivedLog();
    QVERIFY(selectIds(*form, {id}));
    form->slot_setNameClicked();
    QCOMPARE(enabled, qualityEnabled);
    // An unlisted rate such as 22050 checks none of the three buttons; a listed one checks exactly
    // one.
    QCOMPARE(checked, rate == 22050 ? 0 : 1);
    QVERIFY2(m_session.sim->receivedLog().contains("\"CapSamplerate\":\"" + sent + "\""),
             m_session.sim->receivedLog().constData());
    // Refusal is expected exactly when the raw unlisted rate was sent.
    const bool refused = sent == "22050";
    // A refusal names the server's reason.
    QCOMPARE(script.messages.size(), refused ? 1 : 0);
    if (refused)
        QVERIFY2(script.messages.first().startsWith("Setting Error!\n服务器："),
                 qPrintable(script.messages.first()));
    QTRY_COMPARE(form->table()->item(form->rowOf(id), OvCapInfoForm::SamplerateColumn)->text(), shownRate);
    // Traced for idle 501 at 22050: quality is enabled, 24000 is sent and accepted, and the copy
    // holds 24000. For broadcasting 502, 22050 is sent, refused and kept.
    QCOMPARE(m_holder->findCopy(id)->capSamplerate, refused ? rate : sent.toInt());
}

void TestCaptureScreen::emptyNameKeepsTheDialogOpen()
{
    auto form = makeForm();
    QTRY_COMPARE(form->table()->rowCount(), 3);
    DialogScript script;
    bool stayedOpen = false;
    script.on<OvSetCapDialog>([&](OvSetCapDialog &d) {
        d.nameEdit()->clear();
        d.confirmButton()->click();
        // With an empty name, confirming leaves the dialog unaccepted; the lambda then rejects it
        // to close it.
        stayedOpen = d.result() != QDialog::Accepted;
        return int(QDialog::Rejected);
    });
    m_session.sim->clearReceivedLog();
    QVERIFY(selectIds(*form, {503}));
    form->slot_setNameClicked();
    QVERIFY(stayedOpen);
    QCOMPARE(script.messages, QStringList({"The name cannot be empty！"}));
    // The empty name never produces a CapM59Set request.
    QVERIFY(!m_session.sim->receivedLog().contains("CapM59Set"));
}

void TestCaptureScreen::changeAndDeletionReachThePage()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QTRY_COMPARE(table->rowCount(), 3);
    // A renamed record reaches the row through the server's change alone.
    QCOMPARE(m_session.sim->command("set 503 name Backstage"), QStringLiteral("ok"));
    QTRY_COMPARE(table->item(form->rowOf(503), OvCapInfoForm::NameColumn)->text(),
                 QStringLiteral("Backstage"));

    // A box the page has not seen comes in as the top row.
    QVERIFY(m_session.sim
                ->command("sql insert into capm59(terminalId, status, name, type, ip, capVol, capSamplerate)"
                          " values(504, 1, 'Gym', 'Cap', '10.0.0.4', 30, 24000)")
                .startsWith("ok"));
    QVERIFY(m_session.sim->command("push capm59 504").startsWith("ok"));
    QTRY_COMPARE(table->rowCount(), 4);
    // New box 504 lands at row 0, ahead of the ascending rows, and its rate 24000 shows as "Medium
    // ".
    QCOMPARE(form->rowOf(504), 0);
    QCOMPARE(rowTexts(*form, 504), QStringList({"504", "Gym", "30", "Medium ", "Idle", "10.0.0.4"}));

    // The server deletes a box.
    QVERIFY(m_session.sim->command("delete capm59 502").startsWith("ok"));
    // A server-side deletion removes the row; rowOf gives -1 once it is gone.
    QTRY_COMPARE(form->rowOf(502), -1);
    QCOMPARE(table->rowCount(), 3);
}

void TestCaptureScreen::removalOfflineOnlyAndRefusal()
{
    auto form = makeForm();
    QTableWidget *table = form->table();
    QTRY_COMPARE(table->rowCount(), 3);
    QVERIFY(m_session.sim->command("fault refuse RemoveDevice").startsWith("ok"));
    {
        DialogScript script;
        QVERIFY(selectIds(*form, {503}));
        form->delClicked();
        QCOMPARE(script.messages,
                 QStringList(
                     {"Delete current record?", "Delete Error!\n服务器：refused by fault injection"}));
        QCoreApplication::processEvents();
        QCOMPARE(table->rowCount(), 3);
        // After the refused removal, both the row and the holder's copy of 503 remain.
        QVERIFY(m_holder->findCopy(503));
    }
    // Without the server's DELETE message the page drops the row on its own
    // confirmed result.
    QVERIFY(m_session.sim->command("fault clear").startsWith("ok"));
    // The sim now sends no DELETE push, so any row that goes was dropped by the page itself.
    QVERIFY(m_session.sim->command("fault no-delete-push").contains("no-delete-push=1"));
    DialogScript script;
    QVERIFY(selectIds(*form, {501, 503}));
    form->delClicked();
    // One question covers both ids; idle 501 is refused with the offline message, while offline
    // 503 is removed, leaving two rows.
    QCOMPARE(script.messages,
             QStringList({"Delete current record?", "Terminal can not be removed without offline!"}));
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(form->rowOf(503), -1);
    QVERIFY(form->rowOf(501) >= 0);
}

void TestCaptureScreen::removalAsksWithCancelAsDefault()
{
    // The removal every device page shares: asked with "确认" and "取消",
    // "取消" the default; "取消" removes nothing.
    auto form = makeForm();
    QTableWidget *table = form->table();
    QTRY_COMPARE(table->rowCount(), 3);
    DialogScript script;
    // The question is answered as cancelled.
    script.questionAnswer = QDialog::Rejected;
    m_session.sim->clearReceivedLog();
    QVERIFY(selectIds(*form, {503}));
    form->delClicked();
    QCOMPARE(script.messages, QStringList({"Delete current record?"}));
    // cancelDefaultQuestions records each question whose default button was cancel.
    QCOMPARE(script.cancelDefaultQuestions, QStringList({"Delete current record?"}));
    QCoreApplication::processEvents();
    QCOMPARE(table->rowCount(), 3);
    // Cancelling sends no RemoveDevice request.
    QVERIFY(!m_session.sim->receivedLog().contains("RemoveDevice"));
}

// The .moc include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestCaptureScreen)
#include "tst_capture_screen.moc"
