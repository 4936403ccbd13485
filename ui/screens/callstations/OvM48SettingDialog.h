#pragma once

#include "framework/OvBaseDialog.h"
#include "managers/callstations/OvMicBtnCall.h"
#include "managers/mic/OvMic.h"
#include "screens/callstations/CalleeChoices.h"

#include <optional>
#include <vector>

class ButtonCallRow;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class StationBasics;

// "Mic Setting" of an M48 LED call station: name and volumes, the LED
// display, and whom its button calls. It sends nothing itself; after OK the
// page sends settingsRecord(), buttonCall() when there is one, and
// ledRecord() when ledChanged().
class OvM48SettingDialog : public OvBaseDialog
{
    Q_OBJECT
public:
    // `bindings` are the station's own button calls as fetched (the page
    // opens the dialog only on a fetch that was read for this station).
    OvM48SettingDialog(const OvMic &station, const CalleeChoices &choices,
                       const std::vector<OvMicBtnCall> &bindings, QWidget *parent = nullptr);
    ~OvM48SettingDialog() override;

    // After OK: the record as opened with the new name and volumes (the LED
    // values are not part of that command, so the cache must not take them
    // with it).
    const OvMic &settingsRecord() const { return m_settings; }
    // After OK: the settings record with the new LED values.
    const OvMic &ledRecord() const { return m_led; }
    bool ledChanged() const;
    const std::optional<OvMicBtnCall> &buttonCall() const { return m_call; }

    StationBasics *basics() const { return m_basics; }
    QLineEdit *ledText() const { return m_ledText; }
    QSpinBox *displayTime() const { return m_displayTime; }
    QComboBox *moveMode() const { return m_moveMode; }
    QRadioButton *colourRadio(int ledColor) const;
    QGroupBox *callBox() const { return m_callBox; }
    ButtonCallRow *buttonRow() const { return m_row; }

public slots:
    void slot_ok_clicked();
    void slot_setBlueGroupStateChanged(int state);
    void slot_setBlueMicStateChanged(int state);

private:
    QGroupBox *buildLedBox();

    OvMic m_station;
    StationBasics *m_basics;
    QLineEdit *m_ledText = nullptr;
    QSpinBox *m_displayTime = nullptr;
    QComboBox *m_moveMode = nullptr;
    QRadioButton *m_red = nullptr;
    QRadioButton *m_green = nullptr;
    QRadioButton *m_yellow = nullptr;
    QGroupBox *m_callBox;
    ButtonCallRow *m_row = nullptr;
    OvMic m_settings;
    OvMic m_led;
    std::optional<OvMicBtnCall> m_call;
};
