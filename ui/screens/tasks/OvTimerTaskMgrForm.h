/*
 * Declares the timer-task page: the base task form plus a scheme panel, the scheme store it reads
 * names and enabled states from, and the sources handed to each edit dialog.
 */
#pragma once

#include "screens/tasks/OvBaseTaskMgrForm.h"
#include "screens/tasks/TaskDialogSources.h"

class OvSchemeStore;
class QtSchemeInfo;

// The timer tasks (category 3) of the scheme chosen in its scheme panel.
class OvTimerTaskMgrForm : public OvBaseTaskMgrForm
{
    Q_OBJECT
public:
    OvTimerTaskMgrForm(OvSsTaskDataMgr &tasks, OvSchemeStore &schemes, TaskDialogSources sources,
                       QWidget *parent = nullptr);

    QtSchemeInfo *schemePanel() const { return m_panel; }

public slots:
    void slot_showSchemeTasks(int sch_id);

protected:
    bool runEditDialog(SoundSourceTask &task, bool isNew) override;
    bool startAllowed() override;

private:
    void showSchemeName();

    OvSchemeStore &m_schemes;
    TaskDialogSources m_sources;
    QtSchemeInfo *m_panel;
};
