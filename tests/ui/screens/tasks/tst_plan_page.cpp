// The plan task page and its dialog.
#include "TaskScreenFixture.h"

class TestPlanPage : public TaskScreenFixture
{
    Q_OBJECT
private slots:
    void init() { startSite(); }
    void cleanup() { stopSite(); }

    void planAddRoundTrip();
    void planAddByDurationReadBack();
    void planEditReadBack();
};

void TestPlanPage::planAddRoundTrip()
{
    // Built directly rather than through makePage; the plan page owns categories 1.
    OvPlanTaskMgrForm page(*m_tasks, sources());
    TaskDialogAnswers answers;
    // The cast assumes that the one dialog opened is the plan edit dialog.
    answers.answer = [](QDialog &d) {
        auto &dialog = static_cast<OvPlanTaskEditDialog &>(d);
        TaskCommonFields *f = dialog.fields();
        f->nameEdit()->setText(QStringLiteral("Assembly"));
        f->playCountEdit()->setText(QStringLiteral("4"));
        // No source type is chosen, so it stays 1 (files). The paths are stored in order, joined
        // by "@#$%".
        f->sourcePages()->addPlayPath(QStringLiteral("/media/a.mp3"));
        f->sourcePages()->addPlayPath(QStringLiteral("/media/sub/b.mp3"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    page.slot_addClicked();
    QCOMPARE(answers.messages, QStringList());
    // Four sample plans plus the new one.
    QTRY_COMPARE(page.table()->rowCount(), 5);
    // Row 0 holds the newest task; its id sits in the name column's id role.
    const int id = page.table()->item(0, NameColumn)->data(tablehelp::kIdRole).toInt();
    const SoundSourceTask t = *m_tasks->findCopy(id);
    QCOMPARE(t.name, QByteArray("Assembly"));
    QCOMPARE(t.category, 1);
    // The volume was not touched, so the default of 75 is kept.
    QCOMPARE(t.playVolume, 75);
    QCOMPARE(t.playTimes, 4);
    QCOMPARE(t.sourceType, 1);
    QCOMPARE(t.sourceContent, QByteArray("/media/a.mp3@#$%/media/sub/b.mp3"));
    // Read back into the dialog: the play list is rebuilt in order.
    SoundSourceTask copy = t;
    // A dialog opened on the stored task must rebuild the play list from that content.
    OvPlanTaskEditDialog dialog(copy, sampleTargets(), nullptr);
    QCOMPARE(dialog.fields()->sourcePages()->playList(),
             QStringList({QStringLiteral("/media/a.mp3"), QStringLiteral("/media/sub/b.mp3")}));
    // The play table shows the file name, while the list keeps the full path.
    QCOMPARE(dialog.fields()->sourcePages()->playTable()->item(1, 0)->text(), QStringLiteral("b.mp3"));
}

void TestPlanPage::planAddByDurationReadBack()
{
    auto page = makePage(1);
    TaskDialogAnswers answers;
    DialogsByClass dialogs;
    dialogs.plan = [](OvPlanTaskEditDialog &dialog) {
        TaskCommonFields *f = dialog.fields();
        f->nameEdit()->setText(QStringLiteral("疏散演练"));
        f->volumeBox()->setValue(88);
        // Checking the time box with 5 minutes stores duration 300 and playTimes 0.
        f->playTimeBox()->setChecked(true);
        f->playTimeEdit()->setTime(QTime(0, 5, 0));
        // Combo index 2 is source type 3, text content.
        f->sourceTypeCombo()->setCurrentIndex(2);
        f->sourcePages()->textEdit()->setPlainText(QStringLiteral("请沿楼梯有序撤离"));
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.answer = std::ref(dialogs);
    page->slot_addClicked();
    QCOMPARE(answers.messages, QStringList());
    QTRY_COMPARE(page->table()->rowCount(), 5);
    const int id = ids(page->table()).first();
    const SoundSourceTask back = serverCopy(id);
    QCOMPARE(back.name, QByteArray("疏散演练"));
    QCOMPARE(back.category, 1);
    QCOMPARE(back.timerPlanId, -1);
    QCOMPARE(back.playVolume, 88);
    QCOMPARE(back.playTimes, 0);
    QCOMPARE(back.duration, 300);
    QCOMPARE(back.sourceType, 3);
    QCOMPARE(back.sourceContent, QByteArray("请沿楼梯有序撤离"));
    // A plan stores no terminals and no execution times.
    QCOMPARE(back.terminalText, QByteArray());
    QCOMPARE(back.executeTime, QByteArray());
    // The play column shows the duration as hh:mm:ss.
    QCOMPARE(page->table()->item(page->rowOf(id), PlayColumn)->text(), QStringLiteral("00:05:00"));
}

void TestPlanPage::planEditReadBack()
{
    // Plan 2: text to speech for 60 s at volume 90.
    auto page = makePage(1);
    TaskDialogAnswers answers;
    Expectations seen;
    DialogsByClass dialogs;
    dialogs.plan = [&seen](OvPlanTaskEditDialog &dialog) {
        TaskCommonFields *f = dialog.fields();
        // The dialog must come up preset with plan 2 as the server holds it.
        seen.same(f->nameEdit()->text(), QStringLiteral("Evacuation notice"), "name");
        seen.same(f->volumeBox()->value(), 90, "volume");
        seen.same(f->playTimeBox()->isChecked(), true, "time box");
        seen.same(f->playTimeEdit()->time(), QTime(0, 1, 0), "time");
        seen.same(f->sourceTypeCombo()->currentIndex(), 2, "type");
        seen.same(f->sourcePages()->textEdit()->toPlainText(), QStringLiteral("请各位同学有序撤离到操场"),
                  "text");
        f->nameEdit()->setText(QStringLiteral("撤离通知"));
        f->volumeBox()->setValue(95);
        // Switching to the count box stores playTimes 3 and duration 0.
        f->playCountBox()->setChecked(true);
        f->playCountEdit()->setText(QStringLiteral("3"));
        // Combo index 1 is source type 2, a capture box. Clicking row 0 picks "Radio Tuner", so
        // the content becomes its id "502".
        f->sourceTypeCombo()->setCurrentIndex(1);
        emit f->sourcePages()->captureTable()->itemClicked(f->sourcePages()->captureTable()->item(0, 0));
        dialog.slot_okClicked();
        return dialog.result();
    };
    answers.answer = std::ref(dialogs);
    QVERIFY(selectIds(*page, {2}));
    page->slot_editClicked();
    QCOMPARE(seen.problems, QStringList());
    QCOMPARE(answers.messages, QStringList());
    // The test waits until the pushed change reaches the local copy before fetching.
    QTRY_COMPARE(m_tasks->findCopy(2)->sourceType, 2);
    const SoundSourceTask back = serverCopy(2);
    QCOMPARE(back.name, QByteArray("撤离通知"));
    QCOMPARE(back.category, 1);
    QCOMPARE(back.playVolume, 95);
    QCOMPARE(back.playTimes, 3);
    QCOMPARE(back.duration, 0);
    QCOMPARE(back.sourceType, 2);
    QCOMPARE(back.sourceContent, QByteArray("502"));
    QCOMPARE(back.timerPlanId, -1);
    // Editing keeps the descending id order of the four plans.
    QCOMPARE(ids(page->table()), QList<int>({4, 3, 2, 1}));
    // With a play count, the play column shows the count itself.
    QCOMPARE(page->table()->item(page->rowOf(2), PlayColumn)->text(), QStringLiteral("3"));
}

QTEST_MAIN(TestPlanPage)
#include "tst_plan_page.moc"
