#pragma once

#include "framework/OvTerBaseCtr.h"
#include "managers/tasks/SoundSourceTask.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <unordered_map>

class OvSsTaskDataMgr;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// What the four task pages share: the task table of one category (the timer
// page: of one scheme), its buttons and every request the operator makes
// from it. Rows change only through the list manager's signals; a row is
// found through an id -> row index, so one changed task costs one row.
class OvBaseTaskMgrForm : public QWidget
{
    Q_OBJECT
public:
    OvBaseTaskMgrForm(OvSsTaskDataMgr &tasks, int category, QWidget *parent = nullptr);
    ~OvBaseTaskMgrForm() override;

    int category() const { return m_category; }
    int currentScheme() const { return m_currentScheme; }
    QTableWidget *table() const { return m_table; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *startButton() const { return m_start; }
    QPushButton *stopButton() const { return m_stop; }
    QLabel *schemeNameLabel() const { return m_schemeName; }
    // The row of the task, or -1.
    int rowOf(int id);

public slots:
    void slot_showTaskList();
    void slot_updateTaskRow(int id);
    void slot_delTaskRow(int id);
    void slot_delTaskFailed(QString res);
    void slot_addClicked();
    void slot_editClicked();
    void slot_deleteClicked();
    void slot_startTaskClicked();
    void slot_stopTaskClicked();
    void slot_widgetItemClicked(QTableWidgetItem *item);

protected:
    // Opens the page's edit dialog on `task`; true when the operator accepted.
    virtual bool runEditDialog(SoundSourceTask &task, bool isNew) = 0;
    // The timer page refuses Start for a disabled or unknown scheme.
    virtual bool startAllowed() { return true; }
    // Where a page puts a panel beside the table (the timer page's schemes).
    QHBoxLayout *bodyLayout() const { return m_body; }
    void setCurrentScheme(int scheme) { m_currentScheme = scheme; }
    void showSchemeLabels(bool on);
    OvTerBaseCtr &ctrl() { return *m_ctrl; }
    OvSsTaskDataMgr &tasks() { return m_tasks; }
    void tips(const QString &text);

private:
    void rebuildIndex();
    int sortedRowFor(const QString &startText) const;
    void insertRow(const SoundSourceTask &task);
    void updateButtons(int row);
    QList<int> selectedIds() const;
    void switchSelected(int action);
    QString taskLabel(int id) const;
    // After an edit whose answer came too late: the task list read again.
    void readAgainIfUnknown(int result);
    void tellOutcomes(const QString &failedHead, const QStringList &failures, const QStringList &unknown);

    OvSsTaskDataMgr &m_tasks;
    const int m_category;
    int m_currentScheme = -1;
    QTableWidget *m_table = nullptr;
    QHBoxLayout *m_body = nullptr;
    QLabel *m_schemeTitle = nullptr;
    QLabel *m_schemeName = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    std::unique_ptr<OvTerBaseCtr> m_ctrl;
    std::unordered_map<int, int> m_rowOfId;
    bool m_acting = false;  // a multi-row request loop is running
    // The manager reports a refused delete again (taskDeleteFailed, queued):
    // this page shows its own refusals with the result, so it lets those go.
    bool m_deleting = false;
    int m_earlyRefusals = 0;
    int m_ownDeleteRefusals = 0;
};
