#pragma once

#include "config/AlertSettings.h"

#include <QGroupBox>

class QCheckBox;

// The desktop alerts the operator wants: one box per event, kept in
// "config.ini" (through its one writer) as soon as it is ticked. A setting
// of this console only: nothing goes to the server, so no level is asked.
class AlertChoiceGroup : public QGroupBox
{
    Q_OBJECT
public:
    AlertChoiceGroup(const QString &configPath, QWidget *parent = nullptr);

    QCheckBox *fireAlarmBox() const { return m_fireAlarm; }
    QCheckBox *offlineBox() const { return m_offline; }
    QCheckBox *lostBox() const { return m_lost; }
    QCheckBox *restoredBox() const { return m_restored; }
    AlertSettings shown() const;

signals:
    // Stored: the alerts read the file again.
    void changed();

private:
    void store();

    QString m_configPath;
    QCheckBox *m_fireAlarm;
    QCheckBox *m_offline;
    QCheckBox *m_lost;
    QCheckBox *m_restored;
};
