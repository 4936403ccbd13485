/*
 * Shows the base task list for the given category, naming the form after it, and opens the timer
 * task dialog to edit a task.
 */
#include "screens/tasks/OvSsTaskMgrForm.h"

#include "framework/ModalRunner.h"
#include "screens/tasks/OvTimerTaskEditDialog.h"

OvSsTaskMgrForm::OvSsTaskMgrForm(OvSsTaskDataMgr &tasks, int category, TaskDialogSources sources,
                                 QWidget *parent)
    : OvBaseTaskMgrForm(tasks, category, parent), m_sources(std::move(sources))
{
    setObjectName(category == 4 ? QStringLiteral("OvSdkTaskMgrForm") : QStringLiteral("OvSsTaskMgrForm"));
    slot_showTaskList();
}

bool OvSsTaskMgrForm::runEditDialog(SoundSourceTask &task, bool)
{
    // Category 4 tasks are never edited here; false reports that nothing changed.
    if (category() == 4)
        return false;
    OvTimerTaskEditDialog dialog(task, m_sources.fetch(), m_sources.media, this);
    return modal::run(dialog) == QDialog::Accepted;
}
