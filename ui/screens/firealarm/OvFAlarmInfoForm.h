#pragma once

#include "framework/OvTermTbCtrl.h"

#include <QWidget>

class OvFAlarm;
class OvFAlarmListMgr;
class OvSsTaskDataMgr;
class QPushButton;
class QTableWidget;

// The page "消防联动": the fire-alarm interfaces with their alarm state,
// kept current by the list manager's signals; "配置" opens the settings of
// one interface, "Delete" removes offline interfaces.
class OvFAlarmInfoForm : public QWidget
{
    Q_OBJECT
public:
    enum Column : int { NameColumn, CodeColumn, StatusColumn, IpColumn, ColumnCount };

    OvFAlarmInfoForm(OvFAlarmListMgr &list, const OvSsTaskDataMgr &tasks, QWidget *parent = nullptr);
    ~OvFAlarmInfoForm() override;

    QTableWidget *table() const { return m_table; }
    // The row showing this id, -1 when none does.
    int rowOf(int id) const;

public slots:
    void slot_showFAlarmList();
    void slot_delFAlarmRow(int id);
    void slot_updateFAlarmRow(int id);
    void slot_delMicClicked();
    void slot_editClicked();

private:
    void writeRow(int row, const OvFAlarm &alarm);

    OvFAlarmListMgr &m_list;
    const OvSsTaskDataMgr &m_tasks;
    QTableWidget *m_table = nullptr;
    OvTermTbCtrl m_ctrl;
};
