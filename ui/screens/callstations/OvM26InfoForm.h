#pragma once

#include "screens/callstations/CalleeChoices.h"

#include <QWidget>

#include <functional>
#include <memory>

class OvM26ListMgr;
class OvMic;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class StationTable;

// The page "Call Mic": the M26 call stations of the list manager, kept
// current by its signals, with the settings dialog and the removal of
// offline stations.
class OvM26InfoForm : public QWidget
{
    Q_OBJECT
public:
    enum Column : int { NameColumn, CodeColumn, AecColumn, PptColumn, StatusColumn, IpColumn, ColumnCount };
    // Whom the buttons may call, read when a dialog opens.
    using ChoiceSource = std::function<CalleeChoices()>;

    OvM26InfoForm(OvM26ListMgr &list, ChoiceSource choices, QWidget *parent = nullptr);
    ~OvM26InfoForm() override;

    QTableWidget *table() const;
    int rowOf(int id) const;

public slots:
    void slot_showM26List();
    void slot_updateM26Row(int id);
    void slot_delM26Row(int id);
    void slot_edit_clicked();
    void slot_delete_clicked();
    void widget_item_double_clicked(QTableWidgetItem *item);
    void widget_item_clicked(QTableWidgetItem *item);

private:
    void writeRow(int row, const OvMic &station);
    void tip(const QString &text);

    OvM26ListMgr &m_list;
    ChoiceSource m_choices;
    std::unique_ptr<StationTable> m_table;
    QPushButton *m_edit = nullptr;
};
