#pragma once

#include "framework/OvBaseDialog.h"
#include "managers/callstations/OvMicBtnCall.h"
#include "managers/mic/OvMic.h"
#include "screens/callstations/CalleeChoices.h"

#include <array>
#include <optional>
#include <vector>

class ButtonCallRow;
class QGroupBox;
class QRadioButton;
class StationBasics;

// "Mic Setting" of an M26 call station: name and volumes, whom its three
// buttons call, and the backup ("报警配置") choice. It sends nothing itself;
// after OK the page sends station() and, when there is one, buttonCalls().
class OvM26SettingDialog : public OvBaseDialog
{
    Q_OBJECT
public:
    // `bindings` are the station's own button calls as fetched (the page
    // opens the dialog only on a fetch that was read for this station).
    OvM26SettingDialog(const OvMic &station, const CalleeChoices &choices, std::vector<OvMicBtnCall> bindings,
                       QWidget *parent = nullptr);
    ~OvM26SettingDialog() override;

    // After OK: the record with the new name and volumes.
    const OvMic &station() const { return m_result; }
    // After OK: the four records to commit, or none.
    const std::optional<std::vector<OvMicBtnCall>> &buttonCalls() const { return m_calls; }

    StationBasics *basics() const { return m_basics; }
    QGroupBox *callBox() const { return m_callBox; }
    ButtonCallRow *buttonRow(int index) const { return m_rows[static_cast<size_t>(index)]; }
    QRadioButton *backupOn() const { return m_backupOn; }
    QRadioButton *backupOff() const { return m_backupOff; }

public slots:
    void slot_ok_clicked();
    void slot_setRedLeftGroupStateChanged(int state);
    void slot_setRedLeftMicStateChanged(int state);
    void slot_setRedRightGroupStateChanged(int state);
    void slot_setRedRightMicStateChanged(int state);
    void slot_setBlueGroupStateChanged(int state);
    void slot_setBlueMicStateChanged(int state);

private:
    void presetBindings();

    OvMic m_station;
    std::vector<OvMicBtnCall> m_bindings;
    bool m_fetchedBackupOn = false;
    StationBasics *m_basics;
    QGroupBox *m_callBox;
    std::array<ButtonCallRow *, 3> m_rows{};
    QRadioButton *m_backupOn;
    QRadioButton *m_backupOff;
    OvMic m_result;
    std::optional<std::vector<OvMicBtnCall>> m_calls;
};
