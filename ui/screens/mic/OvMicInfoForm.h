#pragma once

#include "framework/OvTermTbCtrl.h"
#include "screens/mic/MicBookChoices.h"

#include <QWidget>

class OvMic;
class OvMicListMgr;
class QPushButton;
class QTableWidget;

// The page of the M35 paging microphones: the cache of the list manager as a
// table in ascending id order, kept current by its signals; removal of
// offline microphones; selecting a row fetches that microphone's details and
// enables "属性", which (like a double-click) opens the settings dialog.
class OvMicInfoForm : public QWidget
{
    Q_OBJECT
public:
    enum Column : int { NameColumn, CodeColumn, StatusColumn, IpColumn, ColumnCount };

    // `choices` gives what the settings dialog offers in the books (by default
    // the process-wide list managers); the microphones come from `list`.
    explicit OvMicInfoForm(OvMicListMgr &list, MicBookChoiceSource choices = currentMicBookChoices,
                           QWidget *parent = nullptr);
    ~OvMicInfoForm() override;

    QTableWidget *table() const { return m_table; }
    QPushButton *settingsButton() const { return m_settings; }
    // The row showing this id, -1 when none does.
    int rowOf(int id) const;

public slots:
    void slot_showM35List();
    void slot_delM35Row(int id);
    void slot_updateM35Row(int id);
    void micTableSelected();
    void slot_delMicClicked();
    void setMicClicked();
    void slot_editClicked();

private:
    void writeRow(int row, const OvMic &mic);

    OvMicListMgr &m_list;
    MicBookChoiceSource m_choices;
    QTableWidget *m_table = nullptr;
    OvTermTbCtrl m_ctrl;
    QPushButton *m_settings = nullptr;
    QPushButton *m_remove = nullptr;
};
