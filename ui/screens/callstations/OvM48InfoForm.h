#pragma once

#include "framework/VolumeRepeat.h"
#include "screens/callstations/CallStationPage.h"

class OvM48ListMgr;
class QLabel;
class QSlider;
class QTableWidgetItem;

// The page "Emergency Phone": the M48 LED call stations of the list manager,
// kept current by its signals, with the settings dialog, the removal of
// offline stations and the external loudspeaker volume of the selected
// stations.
class OvM48InfoForm : public CallStationPage
{
    Q_OBJECT
public:
    enum Column : int {
        NameColumn,
        CodeColumn,
        StatusColumn,
        VolumeColumn,
        IpColumn,
        MoveModeColumn,
        ColourColumn,
        TextColumn,
        ColumnCount
    };

    OvM48InfoForm(OvM48ListMgr &list, ChoiceSource choices, QWidget *parent = nullptr);
    OvM48InfoForm(OvM48ListMgr &list, ChoiceSource choices, VolumeRepeat::Timing timing,
                  QWidget *parent = nullptr);
    ~OvM48InfoForm() override;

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
    void writeRow(int row, const OvMic &station) override;
    void applyVolume(int volume);

    OvM48ListMgr &m_list;
    QSlider *m_slider = nullptr;
    QLabel *m_value = nullptr;
    VolumeRepeat *m_volume = nullptr;
};
