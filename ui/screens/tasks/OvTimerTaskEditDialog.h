#pragma once

#include "framework/OvBaseDialog.h"
#include "managers/tasks/SoundSourceTask.h"
#include "screens/tasks/TaskDialogSources.h"

#include <unordered_map>
#include <vector>

class OvExecTimeViewCtrl;
class OvSelectTableCtrl;
class QCheckBox;
class QDateEdit;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;
class QWidget;
class TaskCommonFields;

// Edits a fire-alarm / manual task (category 2) or a timer task (category 3)
// in place: the common fields, the schedule (the timer task's only; a manual
// task keeps just its week days), the terminals (regions check their
// members) and the source.
class OvTimerTaskEditDialog : public OvBaseDialog
{
    Q_OBJECT
public:
    OvTimerTaskEditDialog(SoundSourceTask &task, const TaskTargets &targets, OvFtpClientMgr *media,
                          QWidget *parent = nullptr);
    ~OvTimerTaskEditDialog() override;

    TaskCommonFields *fields() const { return m_fields; }
    QSpinBox *openAmpBox() const { return m_openAmp; }
    QTableWidget *execTable() const { return m_execTable; }
    OvExecTimeViewCtrl &execTimes() const { return *m_exec; }
    QDateEdit *startDateEdit() const { return m_start; }
    QCheckBox *endDateBox() const { return m_endBox; }
    QDateEdit *endDateEdit() const { return m_end; }
    QCheckBox *weekBox(int day) const { return m_week.at(static_cast<size_t>(day)); }  // 0 Monday .. 6 Sunday
    // The terminal and region tabs are filled when first shown (or asked
    // for here): thousands of terminals cost the opening nothing.
    QTableWidget *terminalTable();
    QTableWidget *regionTable();
    OvSelectTableCtrl *terminalSelect();
    QWidget *scheduleWidget() const { return m_schedule; }

public slots:
    void slot_okClicked();
    void slot_addExecTime();
    void slot_editExecTime();
    void slot_delExecTime();
    void slot_regionTableItemClicked(QTableWidgetItem *item);

private:
    QWidget *buildSchedule(const SoundSourceTask &task, bool isNew);
    void buildTargets();

    SoundSourceTask &m_task;
    TaskTargets m_targets;
    TaskCommonFields *m_fields = nullptr;
    QWidget *m_schedule = nullptr;
    QSpinBox *m_openAmp = nullptr;
    QTableWidget *m_execTable = nullptr;
    OvExecTimeViewCtrl *m_exec = nullptr;
    QDateEdit *m_start = nullptr;
    QCheckBox *m_endBox = nullptr;
    QDateEdit *m_end = nullptr;
    std::vector<QCheckBox *> m_week;
    QWidget *m_terminalTab = nullptr;
    QWidget *m_regionTab = nullptr;
    QTableWidget *m_terminals = nullptr;
    QTableWidget *m_regions = nullptr;
    OvSelectTableCtrl *m_terminalSelect = nullptr;
    OvSelectTableCtrl *m_regionSelect = nullptr;
    std::unordered_map<int, int> m_terminalRow;  // terminal id -> row
};
