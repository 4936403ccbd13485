#pragma once

#include "framework/FramedDialog.h"
#include "managers/tasks/SoundSourceTask.h"

#include <vector>

class OvSelectTableCtrl;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Names one channel of a fire-alarm interface and chooses the task it starts
// (one of the fire-alarm / manual tasks, or none).
class OvFAlarmChannelDialog : public FramedDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxNameLength = 32;

    // `label` ("通道" and the number) is the name kept when the field is left empty.
    OvFAlarmChannelDialog(const std::vector<SoundSourceTask> &taskChoices, int currentTaskId,
                          const QString &channelName, const QString &label, QWidget *parent = nullptr);

    // After "确定": the channel's name and the chosen task (0: none).
    QString name() const { return m_result; }
    int taskId() const { return m_taskId; }

    QTableWidget *taskTable() const { return m_table; }
    QLineEdit *nameEdit() const { return m_name; }
    QPushButton *confirmButton() const { return m_confirm; }
    OvSelectTableCtrl &picker() const { return *m_picker; }

public slots:
    void slot_ok_clicked();

private:
    QString m_label;
    QTableWidget *m_table;
    OvSelectTableCtrl *m_picker;
    QLineEdit *m_name;
    QPushButton *m_confirm;
    QString m_result;
    int m_taskId = 0;
};
