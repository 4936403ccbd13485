#pragma once

#include "framework/VolumeRepeat.h"
#include "screens/callstations/CalleeChoices.h"

#include <QWidget>

#include <functional>
#include <memory>

class OvM48ListMgr;
class OvMic;
class QLabel;
class QPushButton;
class QSlider;
class QTableWidget;
class QTableWidgetItem;
class StationTable;

// The page "Emergency Phone": the M48 LED call stations of the list manager,
// kept current by its signals, with the settings dialog, the removal of
// offline stations and the external loudspeaker volume of the selected
// stations.
class OvM48InfoForm : public QWidget
{
    Q_OBJECT
public:
    enum Column : int {
        NameColumn, CodeColumn, StatusColumn, VolumeColumn, IpColumn, MoveModeColumn, ColourColumn, TextColumn,
        ColumnCount
    };
    using ChoiceSource = std::function<CalleeChoices()>;

    OvM48InfoForm(OvM48ListMgr &list, ChoiceSource choices, QWidget *parent = nullptr);
    OvM48InfoForm(OvM48ListMgr &list, ChoiceSource choices, VolumeRepeat::Timing timing,
                  QWidget *parent = nullptr);
    ~OvM48InfoForm() override;

    QTableWidget *table() const;
    int rowOf(int id) const;
    QSlider *volumeSlider() const { return m_slider; }
    VolumeRepeat &volume() const { return *m_volume; }

public slots:
    void slot_showM48List();
    void slot_updateM48Row(int id);
    void slot_delM48Row(int id);
    void slot_edit_clicked();
    void slot_delete_clicked();
    void widget_item_double_clicked(QTableWidgetItem *item);
    void widget_item_clicked(QTableWidgetItem *item);
    void addVolumnReleased();
    void addVolumnPressed();
    void decVolumnPressed();
    void decVolumnReleased();
    void doChangeVol();
    void slot_sliderChanged(int volumn);

private:
    void writeRow(int row, const OvMic &station);
    void applyVolume(int volume);
    void tip(const QString &text);

    OvM48ListMgr &m_list;
    ChoiceSource m_choices;
    std::unique_ptr<StationTable> m_table;
    QPushButton *m_edit = nullptr;
    QSlider *m_slider = nullptr;
    QLabel *m_value = nullptr;
    VolumeRepeat *m_volume = nullptr;
};
