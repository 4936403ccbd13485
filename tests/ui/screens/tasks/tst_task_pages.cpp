// Every task page alike: rows, pushes, refusals, running and microphone tasks, the media list.
#include "TaskScreenFixture.h"

// Before each test init starts the site and after it cleanup stops it, so simulator faults and
// data changes made by one test are gone for the next.
class TestTaskPages : public TaskScreenFixture
{
    Q_OBJECT
private slots:
    void init() { startSite(); }
    void cleanup() { stopSite(); }

    void pagesShowTheirRows_data();
    void pagesShowTheirRows();
    void taskThatLeavesAPageLeavesItsTable();
    void runningAndMicTasksRefused();
    void refusalsShowTheServersReason();
    void deleteRefusalsKeepTheRow_data();
    void deleteRefusalsKeepTheRow();
    void lateSwitchIsNotAFailure();
    void mediaListBrowsesTheStore();
    void dialogOpensBeforeTheMediaListAnswers_data();
    void dialogOpensBeforeTheMediaListAnswers();
    void statusPushesKeepTheRowAndMovesTakeIt_data();
    void statusPushesKeepTheRowAndMovesTakeIt();
    void micSourceRefusedOnEveryPage_data();
    void micSourceRefusedOnEveryPage();
    void startAndStopReadIdsFirst();
};

// Each row gives a page category, its task ids in display order, the columns that must be hidden
// and the object names of the buttons that must be visible, in the same order the test collects
// them.
void TestTaskPages::pagesShowTheirRows_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QList<int>>("hiddenColumns");
    QTest::addColumn<QStringList>("buttons");
    // Plan ids descend, 4 to 1, so the newest plan is on top.
    QTest::newRow("plans, newest on top") << 1 << QList<int>{4, 3, 2, 1} << QList<int>{IdColumn, StartColumn}
                                          << QStringList{"addBtn", "editBtn", "deleteBtn", "stopBtn"};
    QTest::newRow("fire-alarm and manual")
        << 2 << QList<int>{12, 8, 7} << QList<int>{StartColumn}
        << QStringList{"addBtn", "editBtn", "deleteBtn", "startBtn", "stopBtn"};
    // The timer page orders rows by start time, and task 20 starts earlier than 21.
    QTest::newRow("timer, scheme 1 by start time")
        << 3 << QList<int>{20, 21} << QList<int>{IdColumn}
        << QStringList{"addBtn", "editBtn", "deleteBtn", "startBtn", "stopBtn"};
    QTest::newRow("integration: start and stop only")
        << 4 << QList<int>{30} << QList<int>{IdColumn, StartColumn, VolumeColumn, PlayColumn, ContentColumn}
        << QStringList{"startBtn", "stopBtn"};
}

void TestTaskPages::pagesShowTheirRows()
{
    QFETCH(int, category);
    QFETCH(QList<int>, hiddenColumns);
    QFETCH(QStringList, buttons);
    std::unique_ptr<OvBaseTaskMgrForm> page;
    // Category 1 gets the plan form and 3 the timer form with its schemes. Any other category gets
    // the generic form, which is told its category number.
    if (category == 1)
        page = std::make_unique<OvPlanTaskMgrForm>(*m_tasks, sources());
    else if (category == 3)
        page = std::make_unique<OvTimerTaskMgrForm>(*m_tasks, *m_schemes, sources());
    else
        page = std::make_unique<OvSsTaskMgrForm>(*m_tasks, category, sources());
    page->show();
    QTEST(ids(page->table()), "rows");
    // Every column is checked both ways: hidden exactly when it is listed, visible otherwise.
    for (int c = 0; c < ColumnCount; ++c)
        QCOMPARE(page->table()->isColumnHidden(c), hiddenColumns.contains(c));
    QStringList visible;
    // Buttons are visited in a fixed order, so the list of visible names can be compared to the
    // expected list in order.
    for (QPushButton *b : {page->addButton(), page->editButton(), page->deleteButton(), page->startButton(),
                           page->stopButton()}) {
        if (b->isVisible())
            visible << b->objectName();
    }
    QCOMPARE(visible, buttons);
    // The scheme name label appears on the timer page only.
    QCOMPARE(page->schemeNameLabel()->isVisible(), category == 3);
    if (category == 2) {
        // Task 8 of the site's data is looked up by id, not by row, so its cells are read from
        // wherever the sort placed it.
        const int row = page->rowOf(8);
        QCOMPARE(page->table()->item(row, StateColumn)->text(), QStringLiteral("Running"));
        QCOMPARE(page->table()->item(row, PlayColumn)->text(), QStringLiteral("00:02:00"));
        QCOMPARE(page->table()->item(row, TypeColumn)->text(), QStringLiteral("TTS Broadcast"));
    }
    if (category == 3) {
        // Row 0 of the timer page is task 20, the earlier of the two.
        QCOMPARE(page->table()->item(0, StartColumn)->text(), QStringLiteral("06:30:00"));
        QCOMPARE(page->schemeNameLabel()->text(), QStringLiteral("默认方案"));
    }
}

void TestTaskPages::taskThatLeavesAPageLeavesItsTable()
{
    // Both pages share one task store, so a single server change can be seen to move a task off
    // one page and onto the other.
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    OvTimerTaskMgrForm timer(*m_tasks, *m_schemes, sources());
    QCOMPARE(ids(timer.table()), QList<int>({20, 21}));
    // Task 7 becomes a timer task of scheme 1, task 21 moves to scheme 2.
    QVERIFY(m_site.sim
                ->command("sql UPDATE soundsource SET sourceCategory=3, timerPlanId=1, "
                          "executeTime='x#$%3600' WHERE sourceId=7")
                .startsWith("ok"));
    QCOMPARE(m_site.sim->command("push soundsource 7"), QStringLiteral("ok"));
    QCOMPARE(m_site.sim->command("set soundsource 21 timerPlanId 2"), QStringLiteral("ok"));
    // The manual page drops 7 and keeps 12 and 8 in their order. The timer page gains 7, sorted
    // before 20, and loses 21 to scheme 2.
    QTRY_COMPARE(ids(manual.table()), QList<int>({12, 8}));
    QTRY_COMPARE(ids(timer.table()), QList<int>({7, 20}));
    // Back again: a row update in place for a task that stays.
    QCOMPARE(m_site.sim->command("set soundsource 20 playVol 33"), QStringLiteral("ok"));
    QTRY_COMPARE(timer.table()->item(timer.rowOf(20), VolumeColumn)->text(), QStringLiteral("33"));
    QCOMPARE(ids(timer.table()), QList<int>({7, 20}));
}

void TestTaskPages::runningAndMicTasksRefused()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    OvPlanTaskMgrForm plans(*m_tasks, sources());
    TaskDialogAnswers answers;
    bool opened = false;
    // Any dialog that opens flips opened and is rejected. The test expects none to open, because
    // every action here must be refused before its dialog.
    answers.answer = [&opened](QDialog &) {
        opened = true;
        return int(QDialog::Rejected);
    };
    // Task 12 gets a microphone source on the manual page.
    QCOMPARE(m_site.sim->command("set soundsource 12 sourceType 4"), QStringLiteral("ok"));
    QTRY_COMPARE(manual.table()->item(manual.rowOf(12), TypeColumn)->text(), QStringLiteral("Mic Broadcast"));
    // Clears the log so the final check sees only what these clicks might have sent.
    m_site.sim->clearReceivedLog();
    // Editing running task 8 gives the running warning. Editing 12 and plan 4, both microphone
    // tasks, gives the microphone warning twice. Deleting 8 asks the question and then reports the
    // running refusal in its summary.
    QVERIFY(selectIds(manual, {8}));
    manual.slot_editClicked();
    QVERIFY(selectIds(manual, {12}));
    manual.slot_editClicked();
    QVERIFY(selectIds(plans, {4}));
    plans.slot_editClicked();
    QVERIFY(selectIds(manual, {8}));
    manual.slot_deleteClicked();
    // A source type this console does not know is not rewritten either.
    QCOMPARE(m_site.sim->command("set soundsource 7 sourceType 9"), QStringLiteral("ok"));
    QTRY_COMPARE(m_tasks->findCopy(7)->sourceType, 9);
    QVERIFY(selectIds(manual, {7}));
    manual.slot_editClicked();
    const QString running = QStringLiteral("Task is runnig, it is not editable!");
    const QString mic = QStringLiteral("Mic broadcast it is not editable!");
    // Expected order: running, mic, mic, then the delete question, the delete summary and, last,
    // the warning for task 7's unknown source type.
    QCOMPARE(answers.messages.mid(0, 3), QStringList({running, mic, mic}));
    QCOMPARE(answers.messages.size(), 6);  // the delete question, the summary, the unknown type
    QVERIFY(answers.messages.at(4).contains(running));
    QCOMPARE(answers.messages.at(5), QStringLiteral("不支持的音源类型，不可编辑!"));
    QVERIFY(!opened);
    // No SoundSource request of any kind reached the server.
    QVERIFY(!m_site.sim->receivedLog().contains("SoundSource"));
    // The refused delete leaves running task 8 on the page.
    QCOMPARE(ids(manual.table()), QList<int>({12, 8, 7}));
}

void TestTaskPages::refusalsShowTheServersReason()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    manual.show();  // the page in view shows refusals nobody else reported
    TaskDialogAnswers answers;
    // The fault makes the server refuse both the start/stop switch and the task edit and delete
    // requests.
    QVERIFY(m_site.sim->command("fault refuse SoundSourceSwitch,SoundSource").startsWith("ok"));
    QVERIFY(selectIds(manual, {7, 12}));
    // Starting 7 and 12 together yields one summary box that names both tasks with the server's
    // reason, not one box per task.
    manual.slot_startTaskClicked();
    QCOMPARE(answers.messages.size(), 1);
    const QString summary = answers.messages.first();
    QVERIFY2(summary.contains(QStringLiteral("Pump room alarm (12)"))
                 && summary.contains(QStringLiteral("(7)"))
                 && summary.count(QStringLiteral("refused by fault injection")) == 2,
             qPrintable(summary));
    answers.messages.clear();
    // The answer hook presses OK in the edit dialog, so the edit actually sends a request for the
    // server to refuse. The static_cast assumes the dialog opened is a timer edit dialog.
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<OvTimerTaskEditDialog &>(d);
        dialog.slot_okClicked();
        return dialog.result();
    };
    QVERIFY(selectIds(manual, {7}));
    manual.slot_editClicked();
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages.first().startsWith(QStringLiteral("Edit Error!\n"))
                 && answers.messages.first().contains(QStringLiteral("refused by fault injection")),
             qPrintable(answers.messages.first()));
    answers.messages.clear();
    QVERIFY(selectIds(manual, {7}));
    manual.slot_deleteClicked();
    // One box asks the question and one reports the result.
    QCOMPARE(answers.messages.size(), 2);  // the question and the one result
    QVERIFY(answers.messages.at(1).contains(QStringLiteral("refused by fault injection")));
    // The manager's queued refusal must not bring a second box.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(answers.messages.size(), 2);
    QCOMPARE(ids(manual.table()), QList<int>({12, 8, 7}));
    // After the refused start, edit and delete, task 7 is still on the page and still idle.
    QCOMPARE(status(manual, 7), QStringLiteral("Idle"));
}

void TestTaskPages::deleteRefusalsKeepTheRow_data()
{
    // Both ways a server can refuse must lead to the same box and the same kept row.
    QTest::addColumn<QString>("fault");
    QTest::newRow("400 FAILED") << "refuse SoundSource";
    // A server that declines in an OK answer with a reason.
    QTest::newRow("200 OK with a reason") << "ok-refuse SoundSource/Del";
}

void TestTaskPages::deleteRefusalsKeepTheRow()
{
    QFETCH(QString, fault);
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    manual.show();
    TaskDialogAnswers answers;
    QVERIFY(m_site.sim->command("fault " + fault).startsWith("ok"));
    QVERIFY(selectIds(manual, {12}));
    manual.slot_deleteClicked();
    QCOMPARE(answers.messages.size(), 2);  // the question and the one result
    // The result box starts with its own heading, then names the task by id, then gives the
    // server's reason after a full-width colon.
    QVERIFY2(answers.messages.at(1).startsWith(QStringLiteral("Delete Error!\n"))
                 && answers.messages.at(1).contains(
                     QStringLiteral("(12)：服务器：refused by fault injection")),
             qPrintable(answers.messages.at(1)));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(answers.messages.size(), 2);
    QCOMPARE(ids(manual.table()), QList<int>({12, 8, 7}));
    QVERIFY(m_tasks->findCopy(12));
    // The server still holds it.
    QCOMPARE(serverCopy(12).id, 12);
}

void TestTaskPages::lateSwitchIsNotAFailure()
{
    OvSsTaskMgrForm manual(*m_tasks, 2, sources());
    TaskDialogAnswers answers;
    // The server starts the task and answers after the answer limit.
    QVERIFY(m_site.sim->command("fault delay 3500").startsWith("ok"));
    QVERIFY(selectIds(manual, {12}));
    manual.slot_startTaskClicked();
    QCOMPARE(answers.messages,
             QStringList{QStringLiteral("服务器没有及时应答，结果未知：\nPump room alarm (12)")});
    // The row shows what the server holds: running.
    QTRY_COMPARE_WITH_TIMEOUT(status(manual, 12), QStringLiteral("Running"), 15000);
    QVERIFY(m_site.sim->command("fault clear").startsWith("ok"));
}

void TestTaskPages::mediaListBrowsesTheStore()
{
    // A separate client thread is pointed at the simulator's media port, so this test has its own
    // media manager.
    TcpSocketClientThread thread;
    TcpSocketClient *worker = thread.client();
    worker->setServer(QStringLiteral("127.0.0.1"), m_site.sim->mediaPort());
    OvFtpClientMgr media(worker);
    TaskSourcePages pages(&media, {}, true);
    QTableWidget *table = pages.mediaTable();
    // The root is asked for first; the listing follows its answer.
    OvTaskMediaListViewCtrl *view = pages.mediaView();
    const auto shown = [view] { return view->state() == OvTaskMediaListViewCtrl::State::Shown; };
    view->showRoot();
    QTRY_VERIFY_WITH_TIMEOUT(shown(), 10000);
    // The root is learned from the first answer. A non-empty value shows the root request was
    // answered before the listing was shown.
    const QString root = media.client()->knownMediaRoot();
    QVERIFY(!root.isEmpty());
    QList<QTableWidgetItem *> music = table->findItems(QStringLiteral("背景音乐"), Qt::MatchExactly);
    QCOMPARE(music.size(), 1);
    QVERIFY(pages.mediaView()->isDirRow(music.first()->row()));
    emit table->itemDoubleClicked(music.first());
    QTRY_VERIFY_WITH_TIMEOUT(shown(), 10000);
    // A subdirectory listing begins with ".." in row 0, so the search for a file starts at row 1
    // and stops at the first non-directory row.
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral(".."));
    int fileRow = -1;
    for (int row = 1; row < table->rowCount() && fileRow < 0; ++row) {
        if (!pages.mediaView()->isDirRow(row))
            fileRow = row;
    }
    QVERIFY(fileRow > 0);
    const QString name = table->item(fileRow, 0)->text();
    // Double-clicking a file adds its full path, root plus directory plus name, to the play list.
    // content(1) returns the same path as UTF-8 bytes.
    emit table->itemDoubleClicked(table->item(fileRow, 0));
    QCOMPARE(pages.playList(), QStringList({root + QStringLiteral("/背景音乐/") + name}));
    QCOMPARE(pages.content(1), (root + QStringLiteral("/背景音乐/") + name).toUtf8());
    // ".." goes back to the root listing.
    emit table->itemDoubleClicked(table->item(0, 0));
    QTRY_VERIFY_WITH_TIMEOUT(shown(), 10000);
    QCOMPARE(table->findItems(QStringLiteral("背景音乐"), Qt::MatchExactly).size(), 1);
    // An empty relative path means the view is back at the root.
    QVERIFY(pages.mediaView()->relPath().isEmpty());
}

void TestTaskPages::dialogOpensBeforeTheMediaListAnswers_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("answered");
    // A listing delayed by 1.5 s must still show. A listing that never comes must end in the
    // failed state.
    QTest::newRow("listing answered late") << "media delay 1500 GetFileList" << true;
    QTest::newRow("listing never answered") << "media noanswer GetFileList" << false;
}

void TestTaskPages::dialogOpensBeforeTheMediaListAnswers()
{
    QFETCH(QString, fault);
    QFETCH(bool, answered);
    TcpSocketClientThread thread;
    TcpSocketClient *worker = thread.client();
    worker->setServer(QStringLiteral("127.0.0.1"), m_site.sim->mediaPort());
    MediaTimeouts limits;
    // Long enough for the late answer on a busy machine, short enough for the silent one.
    limits.answerLong = 6000;
    worker->setTimeouts(limits);
    OvFtpClientMgr media(worker);
    QVERIFY(m_site.sim->command(fault).startsWith("ok"));
    // The first three characters of the reply are dropped, leaving the server's root path.
    const QString root = m_site.sim->command("media root").mid(3);
    QVERIFY(!root.isEmpty());

    SoundSourceTask task;
    // A timer-category task, so the dialog builds source pages whose media list is read through
    // this manager.
    task.category = 3;
    OvTimerTaskEditDialog dialog(task, sampleTargets(), &media);
    // Built without waiting: every answer comes through the event loop,
    // which has not run since.
    TaskSourcePages *pages = dialog.fields()->sourcePages();
    QTableWidget *table = pages->mediaTable();
    OvTaskMediaListViewCtrl *view = pages->mediaView();
    // Right after construction the view is still reading and shows only its single placeholder
    // row.
    QCOMPARE(view->state(), OvTaskMediaListViewCtrl::State::Reading);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("正在读取媒体列表…"));
    // The reading line is no file: adding it adds nothing.
    table->selectAll();
    pages->slot_addSelectedMedia();
    QVERIFY(pages->playList().isEmpty());

    const auto settled = [view] { return view->state() != OvTaskMediaListViewCtrl::State::Reading; };
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 30000);
    // The delayed case ends with the root listing shown. The silent case goes on to check the
    // failure line and a retry.
    if (answered) {
        QCOMPARE(view->state(), OvTaskMediaListViewCtrl::State::Shown);
        QCOMPARE(table->findItems(QStringLiteral("背景音乐"), Qt::MatchExactly).size(), 1);
        return;
    }
    QCOMPARE(view->state(), OvTaskMediaListViewCtrl::State::Failed);
    const QString text = table->item(0, 0)->text();
    // The failure line names the directory as "/", relative to the media root.
    QCOMPARE(text, QStringLiteral("获取目录媒体：/ 失败。双击此处重试。"));
    // The operator's name for the directory, never the server's own.
    QVERIFY2(!text.contains(QFileInfo(root).fileName()), qPrintable(text));
    // Once the service answers again, a double click on the line lists.
    QVERIFY(m_site.sim->command("media clear").startsWith("ok"));
    // The double click starts a new read at once: the state is Reading before any event runs.
    emit table->itemDoubleClicked(table->item(0, 0));
    QCOMPARE(view->state(), OvTaskMediaListViewCtrl::State::Reading);
    QTRY_VERIFY_WITH_TIMEOUT(view->state() == OvTaskMediaListViewCtrl::State::Shown, 30000);
    QCOMPARE(table->findItems(QStringLiteral("背景音乐"), Qt::MatchExactly).size(), 1);
}

void TestTaskPages::statusPushesKeepTheRowAndMovesTakeIt_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("moveColumn");
    QTest::addColumn<int>("moveValue");
    QTest::addColumn<int>("toCategory");
    QTest::addColumn<int>("toScheme");
    // Each row gives the page holding the task, the column and value that move it, and the page it
    // must land on. Scheme -1 stands for pages that have no scheme.
    QTest::newRow("plan, to the manual page") << 1 << -1 << 1 << "sourceCategory" << 2 << 2 << -1;
    QTest::newRow("manual, to the integration page") << 2 << -1 << 7 << "sourceCategory" << 4 << 4 << -1;
    QTest::newRow("timer scheme 1, to scheme 2") << 3 << 1 << 20 << "timerPlanId" << 2 << 3 << 2;
    QTest::newRow("timer scheme 2, to scheme 1") << 3 << 2 << 22 << "timerPlanId" << 1 << 3 << 1;
    QTest::newRow("integration, to the plan page") << 4 << -1 << 30 << "sourceCategory" << 1 << 1 << -1;
}

void TestTaskPages::statusPushesKeepTheRowAndMovesTakeIt()
{
    QFETCH(int, category);
    QFETCH(int, scheme);
    QFETCH(int, id);
    QFETCH(QString, moveColumn);
    QFETCH(int, moveValue);
    QFETCH(int, toCategory);
    QFETCH(int, toScheme);
    auto page = makePage(category, scheme);
    // A snapshot of the order, used to check that status changes never reorder rows and that a
    // move removes only this id.
    QList<int> before = ids(page->table());
    const int row = page->rowOf(id);
    QVERIFY(row >= 0);
    // Every status the server may send: the row stays where it is, only its
    // state changes (3 and anything unknown read "Illegality").
    const QPair<int, QString> statuses[] = {{0, "Unknow"},
                                            {1, "Running"},
                                            {3, "Illegality"},
                                            {9, "Illegality"},
                                            {2, "Idle"}};
    for (const auto &s : statuses) {
        QCOMPARE(m_site.sim->command(QStringLiteral("set soundsource %1 status %2").arg(id).arg(s.first)),
                 QStringLiteral("ok"));
        // Waits for the raw status value first, so the label check right after it reads the new
        // status.
        QTRY_COMPARE(statusValue(*page, id), s.first);
        QCOMPARE(status(*page, id), s.second);
        QCOMPARE(page->rowOf(id), row);
        QCOMPARE(ids(page->table()), before);
    }
    // A change of category or scheme takes it to the page that shows it now.
    auto target = makePage(toCategory, toScheme);
    // The target page does not show the task before the move.
    QCOMPARE(target->rowOf(id), -1);
    QCOMPARE(m_site.sim->command(
                 QStringLiteral("set soundsource %1 %2 %3").arg(id).arg(moveColumn).arg(moveValue)),
             QStringLiteral("ok"));
    // The task appears on the target page and leaves the source page, whose remaining rows keep
    // their order.
    QTRY_VERIFY(target->rowOf(id) >= 0);
    QTRY_COMPARE(page->rowOf(id), -1);
    before.removeAll(id);
    QCOMPARE(ids(page->table()), before);
    QCOMPARE(status(*target, id), QStringLiteral("Idle"));
}

void TestTaskPages::micSourceRefusedOnEveryPage_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("deleteAllowed");
    // A microphone task can be deleted from the manual and timer pages but not from the plan page.
    // Editing is refused on all three.
    QTest::newRow("plan page") << 1 << 4 << false;
    QTest::newRow("manual page") << 2 << 12 << true;
    QTest::newRow("timer page") << 3 << 20 << true;
}

void TestTaskPages::micSourceRefusedOnEveryPage()
{
    QFETCH(int, category);
    QFETCH(int, id);
    QFETCH(bool, deleteAllowed);
    auto page = makePage(category, 1);
    // The source type is switched to microphone only when the site data does not already have it
    // so. The test then waits until the page shows the change.
    if (m_tasks->findCopy(id)->sourceType != 4) {
        QCOMPARE(m_site.sim->command(QStringLiteral("set soundsource %1 sourceType 4").arg(id)),
                 QStringLiteral("ok"));
        QTRY_COMPARE(page->table()->item(page->rowOf(id), TypeColumn)->text(),
                     QStringLiteral("Mic Broadcast"));
    }
    TaskDialogAnswers answers;
    bool opened = false;
    answers.answer = [&opened](QDialog &) {
        opened = true;
        return int(QDialog::Rejected);
    };
    m_site.sim->clearReceivedLog();
    QVERIFY(selectIds(*page, {id}));
    // A click on the row updates the buttons: edit becomes disabled and delete follows the page's
    // rule.
    emit page->table()->itemClicked(page->table()->item(page->rowOf(id), NameColumn));
    QVERIFY(!page->editButton()->isEnabled());
    QCOMPARE(page->deleteButton()->isEnabled(), deleteAllowed);
    // Both the edit slot and a double click on the row must warn, which gives two microphone
    // warnings and no dialog.
    page->slot_editClicked();
    emit page->table()->itemDoubleClicked(page->table()->item(page->rowOf(id), NameColumn));
    const QString mic = QStringLiteral("Mic broadcast it is not editable!");
    QCOMPARE(answers.messages, QStringList({mic, mic}));
    QVERIFY(!opened);
    QVERIFY(!m_site.sim->receivedLog().contains("SoundSource"));
    // The task's source type is left as it was: nothing was sent to rewrite it.
    QCOMPARE(m_tasks->findCopy(id)->sourceType, 4);
}

void TestTaskPages::startAndStopReadIdsFirst()
{
    // Manual page (12, 8, 7): 7 runs too. While the first Stop waits, task 12
    // above the selection goes: a loop over row numbers would stop 7 twice
    // and never 8.
    auto manual = makePage(2);
    QCOMPARE(m_site.sim->command("set soundsource 7 status 1"), QStringLiteral("ok"));
    QTRY_COMPARE(status(*manual, 7), QStringLiteral("Running"));
    TaskDialogAnswers answers;
    QVERIFY(selectIds(*manual, {8, 7}));
    m_site.sim->clearReceivedLog();
    // The removal is held until the first Stop arrives: it lands while the
    // page waits for that answer, which follows once the row is gone.
    QVERIFY(m_site.sim->command("fault hold SoundSourceSwitch").startsWith("ok"));
    QCOMPARE(m_site.sim->command("delete soundsource 12"), QStringLiteral("ok"));
    // releaseWhen is given the condition for letting the held answer go: row 12 has left the page.
    releaseWhen(*m_site.sim, manual.get(), [&manual] { return manual->rowOf(12) < 0; });
    manual->slot_stopTaskClicked();
    // Only the confirmation question appears, with no error box, even though the rows shifted
    // mid-loop.
    QCOMPARE(answers.messages, QStringList({QStringLiteral("停止选择任务？")}));
    QByteArray log = m_site.sim->receivedLog();
    // Exactly two Stop requests, one for each selected id, so the shift of rows made neither id go
    // twice nor be skipped.
    QCOMPARE(log.count("\"Action\":\"Stop\""), 2);
    QCOMPARE(log.count("{\"Action\":\"Stop\",\"Id\":\"7\"}"), 1);
    QCOMPARE(log.count("{\"Action\":\"Stop\",\"Id\":\"8\"}"), 1);
    // Task 12 is gone, and both stopped tasks end idle.
    QTRY_COMPARE(ids(manual->table()), QList<int>({8, 7}));
    QTRY_COMPARE(status(*manual, 7), QStringLiteral("Idle"));
    QTRY_COMPARE(status(*manual, 8), QStringLiteral("Idle"));

    // Timer page, scheme 1 (20 at 06:30, 21 at 12:00): while the first Start
    // waits, 21 moves to 01:00 and the rows are sorted again.
    QVERIFY(m_site.sim->command("fault clear").startsWith("ok"));
    auto timer = makePage(3, 1);
    QCOMPARE(ids(timer->table()), QList<int>({20, 21}));
    QVERIFY(selectIds(*timer, {20, 21}));
    m_site.sim->clearReceivedLog();
    QVERIFY(m_site.sim->command("fault hold SoundSourceSwitch").startsWith("ok"));
    QVERIFY(m_site.sim->command("sql UPDATE soundsource SET executeTime='x#$%3600' WHERE sourceId=21")
                .startsWith("ok"));
    QCOMPARE(m_site.sim->command("push soundsource 21"), QStringLiteral("ok"));
    // Here the held answer is released once the rows have been sorted again to 21 before 20.
    releaseWhen(*m_site.sim, timer.get(), [&timer] { return ids(timer->table()) == QList<int>({21, 20}); });
    timer->slot_startTaskClicked();
    log = m_site.sim->receivedLog();
    // One Start for each selected id, even though the two rows swapped places while the first
    // answer was held.
    QCOMPARE(log.count("\"Action\":\"Start\""), 2);
    QCOMPARE(log.count("{\"Action\":\"Start\",\"Id\":\"20\"}"), 1);
    QCOMPARE(log.count("{\"Action\":\"Start\",\"Id\":\"21\"}"), 1);
    QTRY_COMPARE(ids(timer->table()), QList<int>({21, 20}));
    QTRY_COMPARE(status(*timer, 20), QStringLiteral("Running"));
    QTRY_COMPARE(status(*timer, 21), QStringLiteral("Running"));
    // answers was never cleared, so this shows that starting asked nothing and reported nothing
    // beyond the earlier stop question.
    QCOMPARE(answers.messages, QStringList({QStringLiteral("停止选择任务？")}));
}

QTEST_MAIN(TestTaskPages)
#include "tst_task_pages.moc"
