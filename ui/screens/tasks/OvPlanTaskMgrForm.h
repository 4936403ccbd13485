#pragma once

#include "screens/tasks/OvBaseTaskMgrForm.h"
#include "screens/tasks/TaskDialogSources.h"

// The plans (category 1): new, edit, delete and stop; a plan is started by
// the microphones and fire-alarm inputs that name it, not from here.
class OvPlanTaskMgrForm : public OvBaseTaskMgrForm
{
    Q_OBJECT
public:
    OvPlanTaskMgrForm(OvSsTaskDataMgr &tasks, TaskDialogSources sources, QWidget *parent = nullptr);

protected:
    bool runEditDialog(SoundSourceTask &task, bool isNew) override;

private:
    TaskDialogSources m_sources;
};
