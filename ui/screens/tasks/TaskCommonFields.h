#pragma once

#include "managers/common/OvBaseTerminal.h"
#include "managers/tasks/SoundSourceTask.h"

#include <QWidget>

#include <vector>

class OvFtpClientMgr;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QSlider;
class QSpinBox;
class QTimeEdit;
class TaskSourcePages;

// The fields both task dialogs edit: name, volume, play mode (a play time or
// a play count), source type and the source page of that type.
class TaskCommonFields : public QWidget
{
    Q_OBJECT
public:
    // The texts each dialog shows for its refusals.
    struct Messages
    {
        QString emptyName;
        QString zeroTime;
        QString zeroCount;
    };

    TaskCommonFields(const SoundSourceTask &task, bool isNew, const QString &newName, OvFtpClientMgr *media,
                     const std::vector<OvBaseTerminal> &captures, bool mediaButtons,
                     QWidget *parent = nullptr);

    // Name, volume and play mode into `task`; the message of the first
    // refusal, or empty.
    QString storeBasics(SoundSourceTask &task, const Messages &messages) const;

    int sourceType() const;

    QLineEdit *nameEdit() const { return m_name; }
    QSpinBox *volumeBox() const { return m_volume; }
    QSlider *volumeSlider() const { return m_slider; }
    QCheckBox *playTimeBox() const { return m_timeBox; }
    QTimeEdit *playTimeEdit() const { return m_time; }
    QCheckBox *playCountBox() const { return m_countBox; }
    QLineEdit *playCountEdit() const { return m_count; }
    QComboBox *sourceTypeCombo() const { return m_type; }
    TaskSourcePages *sourcePages() const { return m_pages; }
    // The row of labels and editors above the source page, for the dialogs' layouts.
    QWidget *basicsWidget() const { return m_basics; }

public slots:
    void slot_timeBoxToggled(bool on);
    void slot_countBoxToggled(bool on);

private:
    QWidget *m_basics;
    QLineEdit *m_name;
    QSpinBox *m_volume;
    QSlider *m_slider;
    QCheckBox *m_timeBox;
    QTimeEdit *m_time;
    QCheckBox *m_countBox;
    QLineEdit *m_count;
    QComboBox *m_type;
    TaskSourcePages *m_pages;
};
