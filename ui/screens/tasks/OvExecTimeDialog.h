#pragma once

#include "framework/OvBaseDialog.h"
#include "managers/tasks/SoundSourceTask.h"

#include <QTime>

class QLineEdit;
class QTimeEdit;

// One execution time: a name (at most 31 bytes, without the server's
// separators) and a time of day.
class OvExecTimeDialog : public OvBaseDialog
{
    Q_OBJECT
public:
    // A new entry: name "执行时间", the time three minutes from `now`, seconds 0.
    explicit OvExecTimeDialog(const QTime &now = QTime::currentTime(), QWidget *parent = nullptr);
    // An existing entry, preset with its name and time.
    OvExecTimeDialog(const ExecTime &entry, QWidget *parent);

    // After OK.
    const ExecTime &entry() const { return m_entry; }
    QLineEdit *nameEdit() const { return m_name; }
    QTimeEdit *timeEdit() const { return m_time; }

    static QTime defaultTime(const QTime &now);

public slots:
    void slot_okClicked();

private:
    void build(const QString &name, const QTime &time);

    ExecTime m_entry;
    QLineEdit *m_name = nullptr;
    QTimeEdit *m_time = nullptr;
};
