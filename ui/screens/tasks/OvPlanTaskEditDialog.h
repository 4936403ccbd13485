#pragma once

#include "framework/OvBaseDialog.h"
#include "managers/tasks/SoundSourceTask.h"
#include "screens/tasks/TaskDialogSources.h"

class TaskCommonFields;

// Edits a plan (category 1) in place: name, volume, play mode and source.
class OvPlanTaskEditDialog : public OvBaseDialog
{
    Q_OBJECT
public:
    OvPlanTaskEditDialog(SoundSourceTask &task, const TaskTargets &targets, OvFtpClientMgr *media,
                         QWidget *parent = nullptr);

    TaskCommonFields *fields() const { return m_fields; }

public slots:
    void slot_okClicked();

private:
    SoundSourceTask &m_task;
    TaskCommonFields *m_fields;
};
