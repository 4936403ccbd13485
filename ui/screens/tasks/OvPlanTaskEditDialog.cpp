/*
 * Edits a category-1 task through a shared TaskCommonFields widget, laid out under a heading and
 * above an OK / Cancel row. The task is held by reference. OK works on a copy, and only when both
 * the basic fields and the sound source pass their checks is the copy written back into the
 * caller's task and the dialog accepted. Cancel or a refused OK leaves the task as it was.
 */
#include "screens/tasks/OvPlanTaskEditDialog.h"

#include "framework/BaseMessageDialog.h"
#include "framework/OkCancelRow.h"
#include "screens/tasks/OvTaskMediaListViewCtrl.h"
#include "screens/tasks/TaskCommonFields.h"
#include "screens/tasks/TaskSourceCheck.h"
#include "screens/tasks/TaskSourcePages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

OvPlanTaskEditDialog::OvPlanTaskEditDialog(SoundSourceTask &task, const TaskTargets &targets,
                                           OvFtpClientMgr *media, QWidget *parent)
    : OvBaseDialog(parent), m_task(task)
{
    // An id of 0 marks a task not yet saved, which picks the new-task titles.
    const bool isNew = task.id == 0;
    setWindowTitle(isNew ? tr("New") : tr("Edit"));
    setTitle(windowTitle());
    auto *heading = new QLabel(isNew ? tr("New Sound Source Task") : tr("Sound Source Task Edit"), content());
    heading->setObjectName(QStringLiteral("dialogHeading"));
    m_fields = new TaskCommonFields(task, isNew, QString(), media, targets.captures, false, content());
    auto *layout = new QVBoxLayout(content());
    layout->addWidget(heading);
    layout->addWidget(m_fields, 1);
    layout->addLayout(
        okCancelRow(this, content(), &OvPlanTaskEditDialog::slot_okClicked, tr("OK"), tr("Cancel")));
    // The media list starts loading as soon as the dialog is built and shows its reading line
    // until the answer comes.
    m_fields->sourcePages()->mediaView()->showRoot();
    resize(760, 560);
}

void OvPlanTaskEditDialog::slot_okClicked()
{
    SoundSourceTask edited = m_task;
    QString problem = m_fields->storeBasics(edited,
                                            {tr("The name cannot be empty!"), tr("Play time con't be 0!"),
                                             tr("Play counts con't be 0!")});
    // The source is checked only after the basics pass, so the operator sees just the first
    // problem.
    if (problem.isEmpty())
        problem = tasksource::store(edited, *m_fields,
                                    {tr("Please select play file!"), tr("Please select terminal!"),
                                     tr("Tts content can't be empty!")});
    if (!problem.isEmpty()) {
        showMessageDialog(tr("Tips"), problem, BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    m_task = edited;
    accept();
}
