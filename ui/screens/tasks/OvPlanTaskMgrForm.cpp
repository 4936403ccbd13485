/*
 * Shows the base task list for category 1 and, for a new or edited plan, opens the plan dialog,
 * reporting whether it was accepted.
 */
#include "screens/tasks/OvPlanTaskMgrForm.h"

#include "framework/ModalRunner.h"
#include "screens/tasks/OvPlanTaskEditDialog.h"

OvPlanTaskMgrForm::OvPlanTaskMgrForm(OvSsTaskDataMgr &tasks, TaskDialogSources sources, QWidget *parent)
    : OvBaseTaskMgrForm(tasks, 1, parent), m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("OvPlanTaskMgrForm"));
    slot_showTaskList();
}

bool OvPlanTaskMgrForm::runEditDialog(SoundSourceTask &task, bool)
{
    OvPlanTaskEditDialog dialog(task, m_sources.fetch(), m_sources.media, this);
    return modal::run(dialog) == QDialog::Accepted;
}
