#pragma once

#include "screens/callstations/CallStationPage.h"

class OvM26ListMgr;
class QTableWidgetItem;

// The page "Call Mic": the M26 call stations of the list manager, kept
// current by its signals, with the settings dialog and the removal of
// offline stations.
class OvM26InfoForm : public CallStationPage
{
    Q_OBJECT
public:
    enum Column : int { NameColumn, CodeColumn, AecColumn, PptColumn, StatusColumn, IpColumn, ColumnCount };

    OvM26InfoForm(OvM26ListMgr &list, ChoiceSource choices, QWidget *parent = nullptr);
    ~OvM26InfoForm() override;

public slots:
    void slot_showM26List();
    void slot_updateM26Row(int id);
    void slot_delM26Row(int id);
    void slot_edit_clicked();
    void slot_delete_clicked();
    void widget_item_double_clicked(QTableWidgetItem *item);
    void widget_item_clicked(QTableWidgetItem *item);

private:
    void writeRow(int row, const OvMic &station) override;

    OvM26ListMgr &m_list;
};
