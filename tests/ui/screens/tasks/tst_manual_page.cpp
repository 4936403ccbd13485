// The manual and integration task pages.
#include "TaskScreenFixture.h"

class TestManualPage : public TaskScreenFixture
{
    Q_OBJECT
private slots:
    // Each test function starts a fresh simulator, so an inserted task 40 or a deleted scheme 3
    // never reaches the next test.
    void init() { startSite(); }
    void cleanup() { stopSite(); }

    void startAndStopFollowThePushes();
    void deleteReadsIdsFirst();
    void integrationPageStartsAndStops();
    void manualAddAndEditReadBack();
    void addAndStopRefusalsShown();
};

void TestManualPage::startAndStopFollowThePushes()
{
    // Category 2 is the manual page; the sample's manual tasks are 7, 8 and 12.
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    TaskDialogAnswers answers;
    // The log is cleared so that the Start count below covers only this click.
    m_site.sim->clearReceivedLog();
    // 8 runs already: Start goes to 7 and 12 only.
    QVERIFY(selectIds(manual, {7, 8, 12}));
    manual.slot_startTaskClicked();
    QCOMPARE(answers.messages, QStringList());
    const QByteArray log = m_site.sim->receivedLog();
    // Exactly two Start requests go out, for 7 and 12; task 8 is already running and is skipped.
    QCOMPARE(log.count("\"Action\":\"Start\""), 2);
    QVERIFY(!log.contains("\"Id\":\"8\""));
    // QTRY waits for the server's status push to reach the row.
    QTRY_COMPARE(status(manual, 7), QStringLiteral("Running"));
    QTRY_COMPARE(status(manual, 12), QStringLiteral("Running"));
    QVERIFY(selectIds(manual, {7, 8}));
    manual.slot_stopTaskClicked();
    // Stop asks one confirmation question; Start asked none.
    QCOMPARE(answers.messages, QStringList({QStringLiteral("停止选择任务？")}));
    QTRY_COMPARE(status(manual, 7), QStringLiteral("Idle"));
    QTRY_COMPARE(status(manual, 8), QStringLiteral("Idle"));
    // Task 12 was not selected, so a plain compare checks that it keeps running.
    QCOMPARE(status(manual, 12), QStringLiteral("Running"));
}

void TestManualPage::deleteReadsIdsFirst()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    TaskDialogAnswers answers;
    // While the first delete waits a new manual task arrives on top and
    // renumbers every row; the deletes still go to 7 and 12.
    QVERIFY(selectIds(manual, {7, 12}));
    // The push is held until the first delete request arrives: it lands
    // while the page waits for that answer, which follows once the row is in.
    QVERIFY(m_site.sim->command("fault hold SoundSource").startsWith("ok"));
    // Inserts manual task 40 with status 2, and the held push then announces it while the delete
    // is waiting.
    QVERIFY(m_site.sim
                ->command(
                    "sql INSERT INTO soundsource(sourceId, name, status, sourceCategory, sourceType, "
                    "timerPlanId, sourceContent, playVol, duration, playTimes, openAmp, week, startDate, "
                    "endDate, executeTime, terminalId) VALUES (40, 'New', 2, 2, 1, -1, 'n.mp3', 70, 0, 1, 0, "
                    "0, 0, 0, '', '1')")
                .startsWith("ok"));
    QCOMPARE(m_site.sim->command("push soundsource 40"), QStringLiteral("ok"));
    // The simulator is released only once row 40 exists. By then the rows are renumbered under the
    // pending delete, which tests that the page read the ids 7 and 12 before sending.
    releaseWhen(*m_site.sim, &manual, [&manual] { return manual.rowOf(40) >= 0; });
    manual.slot_deleteClicked();
    // Only 7 and 12 were deleted; the new task 40 sits on top of 8.
    QTRY_COMPARE(ids(manual.table()), QList<int>({40, 8}));
    // Task 40 is still held by the data manager.
    QVERIFY(m_tasks->findCopy(40));
}

void TestManualPage::integrationPageStartsAndStops()
{
    // Category 4 is the integration page, with sample task 30.
    OvSsTaskMgrForm page(*m_tasks, 4, sources());
    TaskDialogAnswers answers;
    QVERIFY(selectIds(page, {30}));
    // Edit and delete must change nothing here: no message other than the stop confirmation below,
    // and task 30 still listed.
    page.slot_editClicked();
    page.slot_deleteClicked();
    page.slot_startTaskClicked();
    QTRY_COMPARE(status(page, 30), QStringLiteral("Running"));
    page.slot_stopTaskClicked();
    QTRY_COMPARE(status(page, 30), QStringLiteral("Idle"));
    QCOMPARE(answers.messages, QStringList({QStringLiteral("停止选择任务？")}));
    QCOMPARE(ids(page.table()), QList<int>({30}));
}

void TestManualPage::manualAddAndEditReadBack()
{
    auto page = makePage(2);
    TaskDialogAnswers answers;
    Expectations seen;
    DialogsByClass dialogs;
    // The manual page uses the timer edit dialog, with its schedule hidden.
    dialogs.timer = [&seen](OvTimerTaskEditDialog &dialog) {
        TaskCommonFields *f = dialog.fields();
        // A manual task has week days and no schedule.
        seen.same(dialog.scheduleWidget()->isHidden(), true, "schedule hidden");
        f->nameEdit()->setText(QStringLiteral("手动广播"));
        f->volumeBox()->setValue(66);
        f->playCountEdit()->setText(QStringLiteral("2"));
        // Days 0 and 1 are checked, so the week is 1 + 2 = 3.
        for (int day = 0; day < 7; ++day)
            dialog.weekBox(day)->setChecked(day < 2);
        // Rows 0 and 3 are terminals 1 and 4, and the region "Sports Area" adds its members 5 and
        // 6, giving "1 4 5 6".
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(0, 0));
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(3, 0));
        emit dialog.regionTable()->itemClicked(dialog.regionTable()->item(0, 0));
        // Combo index 2 is source type 3, text content.
        f->sourceTypeCombo()->setCurrentIndex(2);
        f->sourcePages()->textEdit()->setPlainText(QStringLiteral("手动任务"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    // std::ref keeps answers pointing at this object, so reassigning dialogs.timer below changes
    // the answer for the edit.
    answers.answer = std::ref(dialogs);
    page->slot_addClicked();
    QCOMPARE(seen.problems, QStringList());
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(page->table()->rowCount(), 4);
    const int id = ids(page->table()).first();
    // The table lists ids in descending order, with the new task first.
    QCOMPARE(ids(page->table()), QList<int>({id, 12, 8, 7}));
    // serverCopy fetches the whole list again, so these values are what the server stored.
    SoundSourceTask back = serverCopy(id);
    QCOMPARE(back.name, QByteArray("手动广播"));
    QCOMPARE(back.category, 2);
    QCOMPARE(back.timerPlanId, -1);
    QCOMPARE(back.playVolume, 66);
    QCOMPARE(back.playTimes, 2);
    // The count box was used, so the duration stays 0.
    QCOMPARE(back.duration, 0);
    QCOMPARE(back.week, 3);
    QCOMPARE(back.openAmp, 0);
    // A manual task carries no dates and no execution times.
    QCOMPARE(back.startDate, qint64(0));
    QCOMPARE(back.endDate, qint64(0));
    QCOMPARE(back.executeTime, QByteArray());
    QCOMPARE(back.terminalText, QByteArray("1 4 5 6"));
    QCOMPARE(back.sourceType, 3);
    QCOMPARE(back.sourceContent, QByteArray("手动任务"));

    // Task 12: two files played twice on terminals 9 and 10, which the
    // dialog does not list and keeps.
    dialogs.timer = [&seen](OvTimerTaskEditDialog &dialog) {
        TaskCommonFields *f = dialog.fields();
        seen.same(f->nameEdit()->text(), QStringLiteral("Pump room alarm"), "name 12");
        seen.same(f->playCountEdit()->text(), QStringLiteral("2"), "count 12");
        seen.same(f->volumeBox()->value(), 85, "volume 12");
        seen.same(f->sourcePages()->playList(), QStringList({"alarm.mp3", "bell.mp3"}), "play list 12");
        // Task 12's terminals 9 and 10 are not in sampleTargets, so nothing shows as selected.
        seen.same(dialog.terminalSelect()->selectedIds(), QVector<int>(), "terminals 12");
        f->nameEdit()->setText(QStringLiteral("泵房报警"));
        f->volumeBox()->setValue(30);
        // The time box takes over: playTimes becomes 0 and the duration 45 s.
        f->playTimeBox()->setChecked(true);
        f->playTimeEdit()->setTime(QTime(0, 0, 45));
        // All seven days checked gives 127.
        for (int day = 0; day < 7; ++day)
            dialog.weekBox(day)->setChecked(true);
        // Moving row 1 (bell.mp3) up puts it first in the stored content.
        f->sourcePages()->playTable()->setCurrentCell(1, 0);
        f->sourcePages()->slot_moveUp();
        // Row 1 is terminal 2, appended after the kept 9 and 10.
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(1, 0));
        dialog.slot_okClicked();
        return dialog.result();
    };
    QVERIFY(selectIds(*page, {12}));
    page->slot_editClicked();
    QCOMPARE(seen.problems, QStringList());
    QCOMPARE(answers.messages, QStringList());
    // The test waits for the renamed push before fetching the list again.
    QTRY_COMPARE(m_tasks->findCopy(12)->name, QByteArray("泵房报警"));
    back = serverCopy(12);
    QCOMPARE(back.category, 2);
    QCOMPARE(back.playVolume, 30);
    QCOMPARE(back.playTimes, 0);
    QCOMPARE(back.duration, 45);
    QCOMPARE(back.week, 127);
    QCOMPARE(back.openAmp, 0);
    QCOMPARE(back.executeTime, QByteArray());
    QCOMPARE(back.terminalText, QByteArray("9 10 2"));
    QCOMPARE(back.sourceType, 1);
    QCOMPARE(back.sourceContent, QByteArray("bell.mp3@#$%alarm.mp3"));
    // Editing does not reorder the rows.
    QCOMPARE(ids(page->table()), QList<int>({id, 12, 8, 7}));
}

void TestManualPage::addAndStopRefusalsShown()
{
    auto page = makePage(2);
    TaskDialogAnswers answers;
    DialogsByClass dialogs;
    dialogs.timer = [](OvTimerTaskEditDialog &dialog) {
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(0, 0));
        dialog.fields()->sourceTypeCombo()->setCurrentIndex(2);
        dialog.fields()->sourcePages()->textEdit()->setPlainText(QStringLiteral("t"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.answer = std::ref(dialogs);
    // Both add requests and start/stop requests are refused by the simulator.
    QVERIFY(m_site.sim->command("fault refuse SoundSource,SoundSourceSwitch").startsWith("ok"));
    page->slot_addClicked();
    QCOMPARE(answers.messages,
             QStringList({QStringLiteral("Add Error!\n服务器：refused by fault injection")}));
    // A refused add leaves the list unchanged.
    QCOMPARE(ids(page->table()), QList<int>({12, 8, 7}));

    answers.messages.clear();
    QVERIFY(selectIds(*page, {8}));
    page->slot_stopTaskClicked();
    QCOMPARE(answers.messages,
             QStringList(
                 {QStringLiteral("停止选择任务？"),
                  QStringLiteral("停止任务失败：\n紧急通知 (8)：服务器：refused by fault injection")}));
    // A refused stop leaves task 8 shown as running.
    QCOMPARE(status(*page, 8), QStringLiteral("Running"));

    // The server's own reason: the scheme went away behind the page's back.
    QVERIFY(m_site.sim->command("fault clear").startsWith("ok"));
    auto timer = makePage(3, 3);
    QCOMPARE(timer->currentScheme(), 3);
    // Scheme 3 is removed on the server while the page still shows it as current.
    QVERIFY(m_site.sim->command("sql DELETE FROM timerplan WHERE timerplanId=3").startsWith("ok"));
    // The nested execution-time dialog is accepted with its preset time, because a timer task
    // needs at least one execution time before OK.
    dialogs.exec = [](OvExecTimeDialog &exec) {
        exec.slot_okClicked();
        return exec.result();
    };
    dialogs.timer = [](OvTimerTaskEditDialog &dialog) {
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(0, 0));
        dialog.fields()->sourceTypeCombo()->setCurrentIndex(2);
        dialog.fields()->sourcePages()->textEdit()->setPlainText(QStringLiteral("t"));
        dialog.slot_addExecTime();
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.messages.clear();
    timer->slot_addClicked();
    // The server's own refusal text is shown.
    QCOMPARE(answers.messages, QStringList({QStringLiteral("Add Error!\n服务器：unknown scheme 3")}));
    // Scheme 3 lists no tasks, and the refused add left none behind.
    QCOMPARE(ids(timer->table()), QList<int>());
}

QTEST_MAIN(TestManualPage)
#include "tst_manual_page.moc"
