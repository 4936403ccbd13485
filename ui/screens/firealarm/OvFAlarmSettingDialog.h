#pragma once

#include "framework/FramedDialog.h"
#include "managers/firealarm/OvFAlarm.h"
#include "managers/tasks/SoundSourceTask.h"

#include <vector>

class OvFAlarmListMgr;
class OvSsTaskDataMgr;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The settings of one fire-alarm interface: its name and trigger type, and
// the task each of its input channels starts. It edits the page's copy of
// the record; what it sends goes through the list manager.
class OvFAlarmSettingDialog : public FramedDialog
{
    Q_OBJECT
public:
    enum Column : int { ChannelColumn, NameColumn, StateColumn, TaskColumn, ColumnCount };
    static constexpr int kMaxNameLength = 32;

    OvFAlarmSettingDialog(OvFAlarm &record, OvFAlarmListMgr &list, const OvSsTaskDataMgr &tasks,
                          QWidget *parent = nullptr);

    // The fire-alarm / manual tasks (category 2), copied from a snapshot of
    // the task list in its order.
    static std::vector<SoundSourceTask> fireTaskChoices(const OvSsTaskDataMgr &tasks);

    // Whether something was stored on the server: the page then asks for the
    // list again.
    bool changed() const { return m_changed; }
    const std::vector<SoundSourceTask> &taskChoices() const { return m_taskChoices; }

    QLineEdit *nameEdit() const { return m_name; }
    QCheckBox *regularBox() const { return m_regular; }
    QCheckBox *fireBox() const { return m_fire; }
    QTableWidget *channelTable() const { return m_table; }
    QPushButton *confirmButton() const { return m_confirm; }
    QPushButton *configureButton() const { return m_configure; }
    QPushButton *clearButton() const { return m_clear; }

public slots:
    void slot_ok_clicked();
    void slot_editChannelClicked();
    void slot_delChannelClicked();

private:
    void fillChannels();
    void writeChannel(int row, int taskId, const QString &name);
    // False (with the message shown) when the row's channel is triggered.
    bool channelIdle(int row);
    int sendChannel(int row, const QString &name, int taskId);
    // Tells a result that is not 0 as an edit's (the reason, or outcome
    // unknown); returns it.
    int told(int result, const QString &error);
    void tip(const QString &text);

    OvFAlarm &m_record;
    // Name and trigger type as the server last confirmed them: a failed
    // save must not make the next OK look like nothing changed.
    QByteArray m_savedName;
    int m_savedType;
    OvFAlarmListMgr &m_list;
    std::vector<SoundSourceTask> m_taskChoices;
    bool m_changed = false;
    QLineEdit *m_name;
    QCheckBox *m_regular;
    QCheckBox *m_fire;
    QTableWidget *m_table;
    QPushButton *m_configure;
    QPushButton *m_clear;
    QPushButton *m_confirm;
};
