// The timer task page and its scheme panel.
#include "TaskScreenFixture.h"

class TestTimerPage : public TaskScreenFixture
{
    Q_OBJECT
private slots:
    // QtTest calls init before each test function and cleanup after it, so every test starts its
    // own site and stops it at the end.
    void init() { startSite(); }
    void cleanup() { stopSite(); }

    void schemeChoiceSwitchesRows();
    void timerAddAndEditRoundTrip();
    void schemePanelEdits();
    void schemePanelChecksPermission();
    void disabledSchemeRefusesStart();
    void timerEditEveryFieldReadBack();
    void timerMediaSourceSavedThroughTheServer();
    void schemeEditRoundTrip();
    void schemeRefusalsShowTheServersReason_data();
    void schemeRefusalsShowTheServersReason();
    void schemeListComforts();
    void lateSchemeChangeShowsTheServersList_data();
    void lateSchemeChangeShowsTheServersList();
};

// After setCurrentCell, showTask is the call that loads the chosen scheme's tasks into the page,
// so both calls are needed for the page to follow the panel.
void TestTimerPage::schemeChoiceSwitchesRows()
{
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    QtSchemeInfo *panel = page.schemePanel();
    // The site holds three schemes, and row 2 is shown as disabled; that scheme's task list turns
    // out empty at the end of this test.
    QCOMPARE(panel->schemeTable()->rowCount(), 3);
    QCOMPARE(panel->schemeTable()->item(2, QtSchemeInfo::StateColumn)->text(), QStringLiteral("禁用"));
    panel->schemeTable()->setCurrentCell(1, 0);
    panel->showTask();
    // Panel row 1 is scheme id 2, so rows and ids differ; currentScheme reports the id.
    QCOMPARE(page.currentScheme(), 2);
    QCOMPARE(ids(page.table()), QList<int>({22, 23}));
    QCOMPARE(page.schemeNameLabel()->text(), QStringLiteral("周末作息"));
    // Task 23's name cell holds a placeholder text that names its terminals 12 and 15.
    QCOMPARE(page.table()->item(1, NameColumn)->text(), QStringLiteral("未命名任务（终端 12、15）"));
    panel->schemeTable()->setCurrentCell(2, 0);
    panel->showTask();
    // Switching to the scheme without tasks empties the table instead of keeping scheme 2's rows.
    QCOMPARE(ids(page.table()), QList<int>());
}

// Adds a timer task through its dialog and checks every stored field, then reopens it to check
// each field is shown as stored before changing the source to capture.
void TestTimerPage::timerAddAndEditRoundTrip()
{
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    TaskDialogAnswers answers;
    // answers.answer receives the dialog the page opens, and its return value is taken as that
    // dialog's result, so returning dialog.result() after slot_okClicked reports acceptance only
    // if OK passed validation.
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<OvTimerTaskEditDialog &>(d);
        TaskCommonFields *f = dialog.fields();
        f->nameEdit()->setText(QStringLiteral("晨读"));
        f->volumeBox()->setValue(61);
        f->playTimeBox()->setChecked(true);
        f->playTimeEdit()->setTime(QTime(0, 2, 5));
        dialog.openAmpBox()->setValue(7);
        dialog.startDateEdit()->setDate(QDate(2030, 3, 4));
        dialog.endDateBox()->setChecked(true);
        dialog.endDateEdit()->setDate(QDate(2030, 6, 30));
        // Days 0, 2 and 6 checked give the week mask 1 + 4 + 64 = 69 checked below, so day n is
        // bit n.
        for (int day = 0; day < 7; ++day)
            dialog.weekBox(day)->setChecked(day == 0 || day == 2 || day == 6);
        // Two execution times, the later one first: the table's order is kept.
        dialog.execTimes().addRow({50400, "下午"});
        // 50400 s is 14:00 and 27000 s is 07:30; the afternoon entry goes in first, and the stored
        // string keeps that order.
        dialog.execTimes().addRow({27000, "上午"});
        // A click toggles a terminal row: rows 1 and 4 are stored as terminal ids "2 5".
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(1, 0));
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(4, 0));
        // Combo index 2 is stored as sourceType 3 and index 1 (used in the edit below) as 2: the
        // stored type is the index plus one.
        f->sourceTypeCombo()->setCurrentIndex(2);
        f->sourcePages()->textEdit()->setPlainText(QStringLiteral("请准时到校"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    // The add must raise no message box; any validation or server refusal would land in
    // answers.messages.
    page.slot_addClicked();
    QCOMPARE(answers.messages, QStringList());
    // The new task arrives from the server asynchronously, hence QTRY; two existing tasks plus the
    // new one give three rows.
    QTRY_COMPARE(page.table()->rowCount(), 3);
    std::optional<SoundSourceTask> added;
    for (const SoundSourceTask &t : m_tasks->copyList()) {
        if (t.name == "晨读")
            added = t;
    }
    QVERIFY(added);
    QCOMPARE(added->category, 3);
    QCOMPARE(added->timerPlanId, 1);
    QCOMPARE(added->playVolume, 61);
    // With the play-time box checked, the count is stored as 0 and the time goes to duration:
    // 0:02:05 is 2*60 + 5 = 125 s.
    QCOMPARE(added->playTimes, 0);
    QCOMPARE(added->duration, 125);
    QCOMPARE(added->openAmp, 7);
    QCOMPARE(added->week, 69);
    // Dates are stored as the epoch seconds of local midnight on the chosen day.
    QCOMPARE(added->startDate, QDateTime(QDate(2030, 3, 4), QTime(0, 0)).toSecsSinceEpoch());
    QCOMPARE(added->endDate, QDateTime(QDate(2030, 6, 30), QTime(0, 0)).toSecsSinceEpoch());
    // Each entry is name#$%seconds, entries are joined by !!!, and they stay in dialog order, not
    // time order.
    QCOMPARE(added->executeTime, QByteArray("下午#$%50400!!!上午#$%27000"));
    QCOMPARE(added->terminalText, QByteArray("2 5"));
    QCOMPARE(added->sourceType, 3);
    QCOMPARE(added->sourceContent, QByteArray("请准时到校"));
    // The page shows its first execution time and sorts by it.
    QCOMPARE(page.table()->item(page.rowOf(added->id), StartColumn)->text(), QStringLiteral("14:00:00"));
    // Ordered by that first time, the new task comes after tasks 20 and 21.
    QCOMPARE(ids(page.table()), QList<int>({20, 21, added->id}));

    // Edit: everything shown as stored, changed to a capture source.
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<OvTimerTaskEditDialog &>(d);
        TaskCommonFields *f = dialog.fields();
        // Any field not shown as stored rejects the dialog, so no Mod is sent and the QTRY on
        // sourceType below fails instead of passing on old data.
        if (f->nameEdit()->text() != QStringLiteral("晨读") || f->volumeBox()->value() != 61
            || f->playTimeEdit()->time() != QTime(0, 2, 5) || dialog.execTable()->rowCount() != 2
            || dialog.execTable()->item(1, 0)->text() != QStringLiteral("上午")
            || !dialog.endDateBox()->isChecked()
            || dialog.terminalSelect()->selectedIds() != QVector<int>({2, 5})
            || f->sourceTypeCombo()->currentIndex() != 2
            || f->sourcePages()->textEdit()->toPlainText() != QStringLiteral("请准时到校"))
            return int(QDialog::Rejected);
        // Unchecking the end date is stored as endDate 0, checked below.
        dialog.endDateBox()->setChecked(false);
        f->sourceTypeCombo()->setCurrentIndex(1);
        // Clicking capture row 0 picks that capture source, which is stored as content "502".
        emit f->sourcePages()->captureTable()->itemClicked(f->sourcePages()->captureTable()->item(0, 0));
        dialog.slot_okClicked();
        return dialog.result();
    };
    // The new row must be selected for slot_editClicked to act on it; the QVERIFY stops the test
    // if that id is not shown.
    QVERIFY(selectIds(page, {added->id}));
    // The log is cleared so the Mod check below sees only what this edit sent.
    m_site.sim->clearReceivedLog();
    page.slot_editClicked();
    QCOMPARE(answers.messages, QStringList());
    // QTRY waits until the client's copy of the task shows the capture change.
    QTRY_COMPARE(m_tasks->findCopy(added->id)->sourceType, 2);
    const SoundSourceTask edited = *m_tasks->findCopy(added->id);
    QCOMPARE(edited.sourceContent, QByteArray("502"));
    QCOMPARE(edited.endDate, qint64(0));
    // Fields left untouched in the dialog come back unchanged.
    QCOMPARE(edited.startDate, added->startDate);
    QCOMPARE(edited.executeTime, added->executeTime);
    QVERIFY(m_site.sim->receivedLog().contains("\"Action\":\"Mod\""));
}

void TestTimerPage::schemePanelEdits()
{
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    QtSchemeInfo *panel = page.schemePanel();
    TaskDialogAnswers answers;
    m_site.sim->clearReceivedLog();
    panel->schemeTable()->setCurrentCell(0, 0);
    // Row 0 is the default scheme: deleting it is refused locally with a message, before any
    // TimerPlan request is sent.
    panel->delSchemeClicked();
    QCOMPARE(answers.messages, QStringList({QStringLiteral("默认方案不可以删除！")}));
    QVERIFY(!m_site.sim->receivedLog().contains("TimerPlan"));
    answers.messages.clear();
    panel->schemeTable()->setCurrentCell(1, 0);
    // Scheme 2 still holds tasks 22 and 23, so the server refuses after the confirmation question,
    // and the second message ends with the server's reason.
    panel->delSchemeClicked();
    // The refusal is told with the server's own reason.
    QCOMPARE(answers.messages.size(), 2);
    QCOMPARE(answers.messages.at(0), QStringLiteral("确认删除方案？"));
    QVERIFY2(answers.messages.at(1).startsWith(QStringLiteral("删除方案失败，如有任务请先删除!\n服务器："))
                 && answers.messages.at(1).endsWith(QStringLiteral("still holds tasks")),
             qPrintable(answers.messages.at(1)));
    // The refused delete leaves all three rows in place.
    QCOMPARE(panel->schemeTable()->rowCount(), 3);

    answers.messages.clear();
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<QtSchemePropertyDialog &>(d);
        dialog.nameEdit()->setText(QStringLiteral("夏令时"));
        dialog.commentEdit()->setText(QStringLiteral("summer"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    // The new scheme appears as row 3 once the server confirms it, hence QTRY.
    panel->addSchemeClicked();
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(panel->schemeTable()->rowCount(), 4);
    QCOMPARE(panel->schemeTable()->item(3, QtSchemeInfo::NameColumn)->text(), QStringLiteral("夏令时"));
    // Disable it, then delete it (it holds no task).
    panel->schemeTable()->setCurrentCell(3, 0);
    // Toggling the enabled new scheme disables it; the state column follows the server's answer.
    panel->startOrStopSchemeClicked();
    QTRY_COMPARE(panel->schemeTable()->item(3, QtSchemeInfo::StateColumn)->text(), QStringLiteral("禁用"));
    // A scheme without tasks is deleted, and only the confirmation question is shown.
    panel->delSchemeClicked();
    QCOMPARE(panel->schemeTable()->rowCount(), 3);
    QCOMPARE(answers.messages, QStringList({QStringLiteral("确认删除方案？")}));
}

// With editing denied, each of the four scheme actions shows the same refusal, opens no dialog and
// sends no TimerPlan request.
void TestTimerPage::schemePanelChecksPermission()
{
    // The simulator's permission levels are changed so that the current user loses the right to
    // edit.
    QVERIFY(m_site.sim->command("levels 1:高级设置:1:4,2:终端操作:0:5").startsWith("ok"));
    OvTermTbCtrl probe;
    // The probe waits until the client has taken in the new levels; otherwise the page could be
    // built while permission still reads as granted.
    QTRY_VERIFY(!probe.permitted());
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    QtSchemeInfo *panel = page.schemePanel();
    TaskDialogAnswers answers;
    bool opened = false;
    // opened records whether any dialog was shown at all.
    answers.answer = [&opened](QDialog &) {
        opened = true;
        return int(QDialog::Rejected);
    };
    m_site.sim->clearReceivedLog();
    panel->schemeTable()->setCurrentCell(1, 0);
    panel->addSchemeClicked();
    panel->editSchemeClicked();
    panel->delSchemeClicked();
    panel->startOrStopSchemeClicked();
    const QString denied = QStringLiteral("Current user does not have permission to edit!");
    // One message per click, four in all.
    QCOMPARE(answers.messages, QStringList({denied, denied, denied, denied}));
    QVERIFY(!opened);
    QVERIFY(!m_site.sim->receivedLog().contains("TimerPlan"));
}

void TestTimerPage::disabledSchemeRefusesStart()
{
    // The server record is changed directly; QTRY waits for the change to reach the client's task
    // copy before the page is built.
    QCOMPARE(m_site.sim->command("set soundsource 22 timerPlanId 3"), QStringLiteral("ok"));
    QTRY_COMPARE(m_tasks->findCopy(22)->timerPlanId, 3);
    OvTimerTaskMgrForm page(*m_tasks, *m_schemes, sources());
    // Row 2 is scheme 3, the disabled one, which now lists only task 22.
    page.schemePanel()->schemeTable()->setCurrentCell(2, 0);
    page.schemePanel()->showTask();
    QCOMPARE(ids(page.table()), QList<int>({22}));
    TaskDialogAnswers answers;
    m_site.sim->clearReceivedLog();
    QVERIFY(selectIds(page, {22}));
    // The refusal comes before any request: no SoundSourceSwitch reaches the simulator.
    page.slot_startTaskClicked();
    QCOMPARE(answers.messages, QStringList({QStringLiteral("方案已禁用!")}));
    QVERIFY(!m_site.sim->receivedLog().contains("SoundSourceSwitch"));
}

// Opens task 21, checks each field shown, changes every field, and reads the result back from the
// server's record, not the client cache.
void TestTimerPage::timerEditEveryFieldReadBack()
{
    // Task 21 of scheme 1: media files, played once, power 5 s ahead,
    // Tuesday to Saturday, 2025-01-01 to 2099-12-31, 12:00 and 14:00,
    // terminals 1 2 3.
    auto page = makePage(3, 1);
    // The stored dates are kept so that the dialog's dates can be compared in whatever local zone
    // the test runs.
    const SoundSourceTask original = *m_tasks->findCopy(21);
    TaskDialogAnswers answers;
    // QCOMPARE's bare return does not fit a callback that returns a result, so mismatches are
    // collected in seen.problems and checked after the dialog closes.
    Expectations seen;
    DialogsByClass dialogs;
    // DialogsByClass chooses the callback by dialog class: timer for the task dialog, and exec for
    // the execution-time dialogs opened from inside it, which this lambda sets through its
    // reference to dialogs.
    dialogs.timer = [&seen, &original, &dialogs](OvTimerTaskEditDialog &dialog) {
        TaskCommonFields *f = dialog.fields();
        seen.same(f->nameEdit()->text(), QStringLiteral("午休铃"), "name");
        seen.same(f->volumeBox()->value(), 60, "volume");
        seen.same(f->playCountBox()->isChecked(), true, "count box");
        seen.same(f->playCountEdit()->text(), QStringLiteral("1"), "count");
        seen.same(dialog.openAmpBox()->value(), 5, "openAmp");
        for (int day = 0; day < 7; ++day)
            seen.same(dialog.weekBox(day)->isChecked(), day >= 1 && day <= 5, "week");
        seen.same(dialog.startDateEdit()->date(), QDateTime::fromSecsSinceEpoch(original.startDate).date(),
                  "start");
        seen.same(dialog.endDateBox()->isChecked(), true, "end box");
        seen.same(dialog.endDateEdit()->date(), QDateTime::fromSecsSinceEpoch(original.endDate).date(),
                  "end");
        seen.same(dialog.execTable()->rowCount(), 2, "exec rows");
        seen.same(dialog.terminalSelect()->selectedIds(), QVector<int>({1, 2, 3}), "terminals");
        seen.same(f->sourceTypeCombo()->currentIndex(), 0, "source type");
        // For a media-file source, the play list holds the file names in play order.
        seen.same(f->sourcePages()->playList(), QStringList({"午休.mp3", "起床铃.mp3"}), "play list");

        f->nameEdit()->setText(QStringLiteral("午休铃（夏）"));
        f->volumeBox()->setValue(44);
        f->playTimeBox()->setChecked(true);
        f->playTimeEdit()->setTime(QTime(0, 3, 20));
        dialog.openAmpBox()->setValue(12);
        for (int day = 0; day < 7; ++day)
            dialog.weekBox(day)->setChecked(day % 2 == 0);
        dialog.startDateEdit()->setDate(QDate(2031, 1, 2));
        dialog.endDateEdit()->setDate(QDate(2031, 12, 31));
        // The second time edited, the first deleted, a third added.
        dialogs.exec = [](OvExecTimeDialog &exec) {
            exec.nameEdit()->setText(QStringLiteral("起床"));
            exec.timeEdit()->setTime(QTime(14, 10));
            exec.slot_okClicked();
            return exec.result();
        };
        // Row 1 is edited first; deleting row 0 before that would shift the 14:00 row up to row 0.
        dialog.execTable()->setCurrentCell(1, 0);
        // The new time 14:10 is 14*3600 + 10*60 = 51000 s.
        dialog.slot_editExecTime();
        dialog.execTable()->setCurrentCell(0, 0);
        dialog.slot_delExecTime();
        dialogs.exec = [](OvExecTimeDialog &exec) {
            exec.nameEdit()->setText(QStringLiteral("午后"));
            exec.timeEdit()->setTime(QTime(15, 0));
            exec.slot_okClicked();
            return exec.result();
        };
        // 15:00, stored as 54000 s, is appended after the edited entry.
        dialog.slot_addExecTime();
        // Terminal 2 off; the region brings 5 and 6.
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(1, 0));
        emit dialog.regionTable()->itemClicked(dialog.regionTable()->item(0, 0));
        f->sourceTypeCombo()->setCurrentIndex(1);
        emit f->sourcePages()->captureTable()->itemClicked(f->sourcePages()->captureTable()->item(0, 0));
        dialog.slot_okClicked();
        return dialog.result();
    };
    // std::ref makes answers use this same DialogsByClass, so the reassignments of dialogs.exec
    // inside the timer callback take effect.
    answers.answer = std::ref(dialogs);
    QVERIFY(selectIds(*page, {21}));
    m_site.sim->clearReceivedLog();
    page->slot_editClicked();
    QCOMPARE(seen.problems, QStringList());
    QCOMPARE(answers.messages, QStringList());
    QVERIFY(m_site.sim->receivedLog().contains("\"Action\":\"Mod\""));
    // Waits until the client cache holds the saved change before the server copy is read.
    QTRY_COMPARE(m_tasks->findCopy(21)->sourceType, 2);

    // serverCopy reads the record held by the simulator, so a change kept only on the client would
    // not pass.
    const SoundSourceTask back = serverCopy(21);
    QCOMPARE(back.id, 21);
    QCOMPARE(back.name, QByteArray("午休铃（夏）"));
    QCOMPARE(back.status, int(SoundSourceTask::Idle));
    QCOMPARE(back.category, 3);
    QCOMPARE(back.timerPlanId, 1);
    QCOMPARE(back.playVolume, 44);
    QCOMPARE(back.playTimes, 0);
    // 0:03:20 is 200 s.
    QCOMPARE(back.duration, 200);
    QCOMPARE(back.openAmp, 12);
    // Days 0, 2, 4 and 6 give 1 | 4 | 16 | 64 = 85.
    QCOMPARE(back.week, 1 | 4 | 16 | 64);
    QCOMPARE(back.startDate, QDateTime(QDate(2031, 1, 2), QTime(0, 0)).toSecsSinceEpoch());
    QCOMPARE(back.endDate, QDateTime(QDate(2031, 12, 31), QTime(0, 0)).toSecsSinceEpoch());
    // The edited entry keeps its place ahead of the added one.
    QCOMPARE(back.executeTime, QByteArray("起床#$%51000!!!午后#$%54000"));
    QCOMPARE(back.terminalText, QByteArray("1 3 5 6"));
    QCOMPARE(back.sourceType, 2);
    QCOMPARE(back.sourceContent, QByteArray("502"));
    // The row shows it, ordered by its first execution time.
    const int row = page->rowOf(21);
    QCOMPARE(page->table()->item(row, NameColumn)->text(), QStringLiteral("午休铃（夏）"));
    // The first entry, 51000 s, is shown as 14:10:00.
    QCOMPARE(page->table()->item(row, StartColumn)->text(), QStringLiteral("14:10:00"));
    QCOMPARE(page->table()->item(row, TypeColumn)->text(), QStringLiteral("Cap Broadcast"));
    QCOMPARE(page->table()->item(row, PlayColumn)->text(), QStringLiteral("00:03:20"));
    // Task 21 still sorts after task 20.
    QCOMPARE(ids(page->table()), QList<int>({20, 21}));
}

// Adds a task whose file is chosen by browsing the simulator's media store, and checks that the
// full path is stored and shown again.
void TestTimerPage::timerMediaSourceSavedThroughTheServer()
{
    // The TCP worker runs on its own thread; the media manager wraps it and reaches the dialog
    // through the sources' media member.
    TcpSocketClientThread thread;
    TcpSocketClient *worker = thread.client();
    worker->setServer(QStringLiteral("127.0.0.1"), m_site.sim->mediaPort());
    OvFtpClientMgr media(worker);
    TaskDialogSources s = sources();
    s.media = &media;
    auto page = makePage(3, 2, s);
    TaskDialogAnswers answers;
    QString chosen;
    DialogsByClass dialogs;
    dialogs.exec = [](OvExecTimeDialog &exec) {
        exec.timeEdit()->setTime(QTime(9, 15));
        exec.slot_okClicked();
        return exec.result();
    };
    dialogs.timer = [&chosen](OvTimerTaskEditDialog &dialog) {
        // The store is browsed through the file channel: the root first,
        // then a directory, then a file of it goes to the play list.
        TaskSourcePages *pages = dialog.fields()->sourcePages();
        QTableWidget *table = pages->mediaTable();
        OvTaskMediaListViewCtrl *view = pages->mediaView();
        // The media view loads asynchronously, so each step waits for Shown before it reads the
        // table.
        const auto shown = [view] { return view->state() == OvTaskMediaListViewCtrl::State::Shown; };
        // Rejecting on timeout closes the dialog; the checks on chosen and on the row count then
        // report the failure.
        if (!testwaits::waitFor(shown))
            return int(QDialog::Rejected);
        const QList<QTableWidgetItem *> music =
            table->findItems(QStringLiteral("背景音乐"), Qt::MatchExactly);
        if (music.size() != 1)
            return int(QDialog::Rejected);
        emit table->itemDoubleClicked(music.first());
        if (!testwaits::waitFor(shown))
            return int(QDialog::Rejected);
        // Takes the first row that is neither the parent entry nor a directory; the file name is
        // whatever the simulator serves.
        for (int row = 0; row < table->rowCount() && chosen.isEmpty(); ++row) {
            if (table->item(row, 0)->text() != QStringLiteral("..") && !pages->mediaView()->isDirRow(row))
                chosen = table->item(row, 0)->text();
        }
        if (chosen.isEmpty())
            return int(QDialog::Rejected);
        // Double-clicking a file adds it to the play list.
        emit table->itemDoubleClicked(table->findItems(chosen, Qt::MatchExactly).first());
        dialog.fields()->nameEdit()->setText(QStringLiteral("背景音乐任务"));
        emit dialog.terminalTable()->itemClicked(dialog.terminalTable()->item(2, 0));
        // The exec dialog sets only the time and keeps its name field as it opens, so the entry is
        // stored under that name with 9:15 = 33300 s.
        dialog.slot_addExecTime();
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.answer = std::ref(dialogs);
    page->slot_addClicked();
    QCOMPARE(answers.messages, QStringList());
    QVERIFY(!chosen.isEmpty());
    QTRY_COMPARE(page->table()->rowCount(), 3);
    int id = 0;
    for (const SoundSourceTask &t : m_tasks->copyList()) {
        if (t.name == "背景音乐任务")
            id = t.id;
    }
    QVERIFY(id > 0);
    const SoundSourceTask back = serverCopy(id);
    // The stored content is the full path: the known root, then the directory, then the file.
    const QString path = media.client()->knownMediaRoot() + QStringLiteral("/背景音乐/") + chosen;
    QCOMPARE(back.sourceType, 1);
    QCOMPARE(QString::fromUtf8(back.sourceContent), path);
    QCOMPARE(back.category, 3);
    QCOMPARE(back.timerPlanId, 2);
    // Terminal row 2 is stored as id 3.
    QCOMPARE(back.terminalText, QByteArray("3"));
    QCOMPARE(back.executeTime, QByteArray("执行时间#$%33300"));
    QCOMPARE(page->table()->item(page->rowOf(id), TypeColumn)->text(), QStringLiteral("File Play Broadcast"));
    // Opened again, the play list names the file.
    SoundSourceTask copy = back;
    // A new dialog on the stored record lists the full path but shows only the file name in its
    // table.
    OvTimerTaskEditDialog again(copy, sampleTargets(), &media);
    QCOMPARE(again.fields()->sourcePages()->playList(), QStringList({path}));
    QCOMPARE(again.fields()->sourcePages()->playTable()->item(0, 0)->text(), chosen);
}

// Edits scheme 2's name and comment, with an empty name refused first, then checks that a
// refetched list keeps scheme 2 on the page, even while filtered out, and that an unchanged OK
// sends nothing.
void TestTimerPage::schemeEditRoundTrip()
{
    auto page = makePage(3, 2);
    // makePage returns the base page type, and only the timer page has the scheme panel, hence the
    // cast.
    auto *timer = static_cast<OvTimerTaskMgrForm *>(page.get());
    QtSchemeInfo *panel = timer->schemePanel();
    QCOMPARE(page->schemeNameLabel()->text(), QStringLiteral("周末作息"));
    TaskDialogAnswers answers;
    Expectations seen;
    DialogsByClass dialogs;
    dialogs.scheme = [&seen](QtSchemePropertyDialog &dialog) {
        seen.same(dialog.nameEdit()->text(), QStringLiteral("周末作息"), "name");
        seen.same(dialog.commentEdit()->text(), QStringLiteral("Weekend timetable"), "comment");
        // An empty name is refused and the dialog stays open.
        dialog.nameEdit()->clear();
        // With an empty name, OK shows a message and leaves the result Rejected, so the dialog
        // stays open for the next try.
        dialog.slot_okClicked();
        seen.same(dialog.result(), int(QDialog::Rejected), "empty name refused");
        dialog.nameEdit()->setText(QStringLiteral("周末安排"));
        dialog.commentEdit()->setText(QStringLiteral("Saturday and Sunday"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.answer = std::ref(dialogs);
    m_site.sim->clearReceivedLog();
    panel->editSchemeClicked();
    QCOMPARE(seen.problems, QStringList());
    QCOMPARE(answers.messages, QStringList({QStringLiteral("方案名称不可以空!")}));
    // Only the valid try reaches the server: one TimerPlan request.
    QCOMPARE(m_site.sim->receivedLog().count("TimerPlan"), 1);
    QTRY_COMPARE(panel->schemeTable()->item(1, QtSchemeInfo::NameColumn)->text(), QStringLiteral("周末安排"));
    QCOMPARE(panel->schemeTable()->item(1, QtSchemeInfo::CommentColumn)->text(),
             QStringLiteral("Saturday and Sunday"));
    // The page's scheme label follows the rename once the server confirms it.
    QTRY_COMPARE(page->schemeNameLabel()->text(), QStringLiteral("周末安排"));

    // Read from the server again; the list fetched anew keeps the scheme
    // the operator chose.
    QSignalSpy listed(m_schemes->view(0), &OvQtViewSignal::haveTerminals);
    m_schemes->fetchList(0);
    QTRY_VERIFY(listed.count() > 0);
    const OvScheme back = *m_schemes->findScheme(2, 0);
    QCOMPARE(back.name, QByteArray("周末安排"));
    QCOMPARE(back.comment, QByteArray("Saturday and Sunday"));
    QCOMPARE(back.enabled, 1);
    QCOMPARE(panel->currentSchemeId(), 2);
    QCOMPARE(page->currentScheme(), 2);
    QCOMPARE(ids(page->table()), QList<int>({22, 23}));
    // Also while the panel's filter hides it.
    TableComfort::of(panel->schemeTable())->setFilterText(QStringLiteral("默认"));
    QCOMPARE(shownSchemes(panel->schemeTable()), QStringList({"默认方案"}));
    listed.clear();
    m_schemes->fetchList(0);
    QTRY_VERIFY(listed.count() > 0);
    QCOMPARE(page->currentScheme(), 2);
    QCOMPARE(ids(page->table()), QList<int>({22, 23}));
    TableComfort::of(panel->schemeTable())->setFilterText(QString());

    // Nothing changed: nothing sent.
    dialogs.scheme = [](QtSchemePropertyDialog &dialog) {
        dialog.slot_okClicked();
        return dialog.result();
    };
    panel->schemeTable()->setCurrentCell(1, 0);
    m_site.sim->clearReceivedLog();
    panel->editSchemeClicked();
    QVERIFY(!m_site.sim->receivedLog().contains("TimerPlan"));
}

// One row per scheme action, each with its own failure text followed by the server's reason.
void TestTimerPage::schemeRefusalsShowTheServersReason_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("add") << "add"
                         << "方案添加失败!\n服务器：refused by fault injection";
    QTest::newRow("modify") << "modify"
                            << "方案修改失败!\n服务器：refused by fault injection";
    QTest::newRow("enable/disable") << "toggle"
                                    << "方案启用/禁用失败!\n服务器：refused by fault injection";
}

// With TimerPlan requests refused, add, modify and toggle each send their request, show exactly
// one message, and leave the list as the server holds it.
void TestTimerPage::schemeRefusalsShowTheServersReason()
{
    QFETCH(QString, action);
    auto page = makePage(3, 2);
    QtSchemeInfo *panel = static_cast<OvTimerTaskMgrForm *>(page.get())->schemePanel();
    TaskDialogAnswers answers;
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<QtSchemePropertyDialog &>(d);
        dialog.nameEdit()->setText(QStringLiteral("新方案"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    // The simulator refuses TimerPlan requests from here on in this test.
    QVERIFY(m_site.sim->command("fault refuse TimerPlan").startsWith("ok"));
    m_site.sim->clearReceivedLog();
    if (action == QLatin1String("add"))
        panel->addSchemeClicked();
    else if (action == QLatin1String("modify"))
        panel->editSchemeClicked();
    else
        panel->startOrStopSchemeClicked();
    QVERIFY(m_site.sim->receivedLog().contains("TimerPlan"));
    // The messages joined by '|' must equal the row's text, so any extra box fails the row.
    QTEST(answers.messages.join(QLatin1Char('|')), "message");
    // The panel shows what the server has.
    QCoreApplication::processEvents();
    QCOMPARE(shownSchemes(panel->schemeTable()), QStringList({"默认方案", "周末作息", "考试周"}));
    QCOMPARE(panel->schemeTable()->item(1, QtSchemeInfo::StateColumn)->text(), QStringLiteral("启用"));
    // The toggle was refused, so scheme 2 is still enabled in the client's list.
    QCOMPARE(m_schemes->findScheme(2, 0)->enabled, 1);
}

// Rows give the action, the scheme the page opens on, the joined messages, the scheme names
// sorted, and the enabled flag expected for scheme 2.
void TestTimerPage::lateSchemeChangeShowsTheServersList_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QString>("messages");
    QTest::addColumn<QStringList>("names");  // sorted
    QTest::addColumn<int>("enabled");  // of scheme 2
    const QString unknown = QStringLiteral("服务器没有及时应答，结果未知");
    // Add: the new scheme shows even though its answer came late.
    QTest::newRow("add") << "add" << 2 << unknown << QStringList({"周末作息", "新方案", "考试周", "默认方案"})
                         << 1;
    // Modify renames scheme 2 to 新方案, so its old name is gone.
    QTest::newRow("modify") << "modify" << 2 << unknown << QStringList({"新方案", "考试周", "默认方案"}) << 1;
    QTest::newRow("enable/disable") << "toggle" << 2 << unknown
                                    << QStringList({"周末作息", "考试周", "默认方案"}) << 0;
    // Delete acts on scheme 3, which holds no tasks, after the confirmation question; two names
    // remain.
    QTest::newRow("delete") << "delete" << 3 << "确认删除方案？|" + unknown
                            << QStringList({"周末作息", "默认方案"}) << 1;
}

// The server makes the change but answers after the answer limit: the panel
// says the outcome is unknown and then shows the server's list.
void TestTimerPage::lateSchemeChangeShowsTheServersList()
{
    QFETCH(QString, action);
    QFETCH(int, scheme);
    QFETCH(QStringList, names);
    QFETCH(int, enabled);
    auto page = makePage(3, scheme);
    QtSchemeInfo *panel = static_cast<OvTimerTaskMgrForm *>(page.get())->schemePanel();
    TaskDialogAnswers answers;
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<QtSchemePropertyDialog &>(d);
        dialog.nameEdit()->setText(QStringLiteral("新方案"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    // Server answers are delayed past the client's answer limit, while the change itself is still
    // made.
    QVERIFY(m_site.sim->command("fault delay 3500").startsWith("ok"));
    if (action == QLatin1String("add"))
        panel->addSchemeClicked();
    else if (action == QLatin1String("modify"))
        panel->editSchemeClicked();
    else if (action == QLatin1String("toggle"))
        panel->startOrStopSchemeClicked();
    else
        panel->delSchemeClicked();
    // The outcome-unknown message is shown at once for every action.
    QTEST(answers.messages.join(QLatin1Char('|')), "messages");
    const auto shownSorted = [panel] {
        QStringList shown = shownSchemes(panel->schemeTable());
        shown.sort();
        return shown;
    };
    // The long timeouts cover the late answer and the list refresh that follows it.
    QTRY_COMPARE_WITH_TIMEOUT(shownSorted(), names, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(m_schemes->findScheme(2, 0).value_or(OvScheme()).enabled, enabled, 15000);
    // The delay is cleared first so the direct fetch below is not held up by it.
    QVERIFY(m_site.sim->command("fault clear").startsWith("ok"));
    // What the panel shows is what the server holds.
    m_schemes->fetchList(0);
    QStringList stored;
    QTRY_VERIFY_WITH_TIMEOUT(m_schemes->schemeList(0).has_value(), 10000);
    const std::vector<OvScheme> list = m_schemes->schemeList(0).value_or(std::vector<OvScheme>());
    for (const OvScheme &s : list)
        stored << QString::fromUtf8(s.name);
    stored.sort();
    QCOMPARE(stored, names);
}

// Shows the page and checks the scheme table's filter, sorting, saved layout and keys, and how the
// current scheme moves when it is filtered out or removed.
void TestTimerPage::schemeListComforts()
{
    auto page = makePage(3, 1);
    page->resize(1200, 700);
    page->show();
    // The window must be active for the key clicks below to reach the table.
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    QtSchemeInfo *panel = static_cast<OvTimerTaskMgrForm *>(page.get())->schemePanel();
    QTableWidget *table = panel->schemeTable();
    // TableComfort::of returns the helper tied to a table; the scheme table and the task table
    // each have their own.
    TableComfort *comfort = TableComfort::of(table);
    QVERIFY(comfort);
    // A field of its own, in the panel, beside the task list's.
    QVERIFY(comfort->filterField()->isVisible());
    QCOMPARE(comfort->filterField()->placeholderText(), QStringLiteral("筛选…"));
    QVERIFY(panel->isAncestorOf(comfort->filterField()));
    QVERIFY(TableComfort::of(page->table()));
    QVERIFY(comfort->filterField() != TableComfort::of(page->table())->filterField());

    // Name and comment are searched, whatever the case.
    comfort->setFilterText(QStringLiteral("周末"));
    QCOMPARE(shownSchemes(table), QStringList({"周末作息"}));
    // The match ignores case and covers the comment: WEEKEND finds the scheme whose comment is
    // Weekend timetable.
    comfort->setFilterText(QStringLiteral("WEEKEND"));
    QCOMPARE(shownSchemes(table), QStringList({"周末作息"}));
    comfort->setFilterText(QStringLiteral("none such"));
    QCOMPARE(shownSchemes(table), QStringList());
    comfort->setFilterText(QString());
    QCOMPARE(table->rowCount(), 3);

    // A header click sorts the view only: empty comments first.
    emit table->horizontalHeader()->sectionClicked(QtSchemeInfo::CommentColumn);
    QCOMPARE(comfort->sort(), TableComfort::Sort::Ascending);
    QCOMPARE(shownSchemes(table).first(), QStringLiteral("考试周"));
    QCOMPARE(table->item(0, QtSchemeInfo::NameColumn)->text(), QStringLiteral("默认方案"));

    // Remembered with the page's other tables, under the table's own name.
    LayoutFile file;
    // The section joins the page's name with the table's object name, so the page's two tables do
    // not overwrite each other in the file.
    const QString section = TableLayoutEntry::section(QStringLiteral("timerTaskButton"), table->objectName());
    QVERIFY(section
            != TableLayoutEntry::section(QStringLiteral("timerTaskButton"), page->table()->objectName()));
    comfort->saveLayout(file, section);
    auto again = makePage(3, 1);
    QtSchemeInfo *otherPanel = static_cast<OvTimerTaskMgrForm *>(again.get())->schemePanel();
    TableComfort *restored = TableComfort::of(otherPanel->schemeTable());
    // A second page restores the sort column and direction from the same section.
    restored->restoreLayout(file, section);
    QCOMPARE(restored->sortColumn(), int(QtSchemeInfo::CommentColumn));
    QCOMPARE(restored->sort(), TableComfort::Sort::Ascending);

    // Enter opens the properties of the current scheme, Delete removes it
    // (with its question); a filtered-out scheme is never acted on.
    TaskDialogAnswers answers;
    QString editedName;
    answers.answer = [&editedName](QDialog &d) {
        editedName = static_cast<QtSchemePropertyDialog &>(d).nameEdit()->text();
        return int(QDialog::Rejected);
    };
    // PageOrder with column -1 drops the sort, so view row 1 is scheme 2 again.
    comfort->sortBy(-1, TableComfort::Sort::PageOrder);
    table->setCurrentCell(1, 0);
    table->setFocus();
    // Return opens the properties of the current row; the callback records the name and rejects,
    // so nothing changes.
    QTest::keyClick(table, Qt::Key_Return);
    QCOMPARE(editedName, QStringLiteral("周末作息"));
    // "周" hides the default scheme; once the shown current scheme is gone,
    // the next one shown becomes current, never a hidden one.
    comfort->setFilterText(QStringLiteral("周"));
    QCOMPARE(shownSchemes(table), QStringList({"周末作息", "考试周"}));
    // Row 2 is scheme 3, still shown under the filter.
    table->setCurrentCell(2, 0);
    table->setFocus();
    // Delete asks the question and then deletes scheme 3, which holds no tasks.
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(answers.messages, QStringList({QStringLiteral("确认删除方案？")}));
    QTRY_COMPARE(table->rowCount(), 2);
    QVERIFY(!m_schemes->findScheme(3, 0));
    // The next scheme shown, 2, becomes current, not the hidden default.
    QCOMPARE(panel->currentSchemeId(), 2);
    QCOMPARE(page->currentScheme(), 2);
    QCOMPARE(ids(page->table()), QList<int>({22, 23}));
    comfort->setFilterText(QString());
    QCOMPARE(shownSchemes(table), QStringList({"默认方案", "周末作息"}));

    // The scheme the page lists goes elsewhere while the filter hides it:
    // the page moves to the scheme shown.
    comfort->setFilterText(QStringLiteral("默认"));
    // The filter hides scheme 2, so the panel has no current row (-1) while the page still lists
    // scheme 2.
    QCOMPARE(panel->currentSchemeId(), -1);
    // Scheme 2's tasks are removed on the server first so that the scheme itself can be deleted.
    QCOMPARE(m_site.sim->command("sql DELETE FROM soundsource WHERE timerPlanId=2").left(2),
             QStringLiteral("ok"));
    QCOMPARE(m_site.sim->command("delete timerplan 2"), QStringLiteral("ok"));
    QTRY_COMPARE(table->rowCount(), 1);
    // With scheme 2 gone, the page moves to the only scheme shown, the default scheme 1.
    QCOMPARE(page->currentScheme(), 1);
    QCOMPARE(panel->currentSchemeId(), 1);
    QCOMPARE(page->schemeNameLabel()->text(), QStringLiteral("默认方案"));
}

// QTEST_MAIN creates the application and runs the test slots; the moc include supplies the
// meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(TestTimerPage)
#include "tst_timer_page.moc"
