#pragma once

#include "screens/tasks/OvBaseTaskMgrForm.h"
#include "screens/tasks/TaskDialogSources.h"

// The fire-alarm / manual tasks (category 2) or the integration tasks
// (category 4: started and stopped here, edited only by the system that
// made them).
class OvSsTaskMgrForm : public OvBaseTaskMgrForm
{
    Q_OBJECT
public:
    OvSsTaskMgrForm(OvSsTaskDataMgr &tasks, int category, TaskDialogSources sources,
                    QWidget *parent = nullptr);

protected:
    bool runEditDialog(SoundSourceTask &task, bool isNew) override;

private:
    TaskDialogSources m_sources;
};
