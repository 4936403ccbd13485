#pragma once

#include <QGroupBox>

#include <array>

class OvMic;
class QLineEdit;
class QSlider;
class QSpinBox;

// The "终端属性" box both station dialogs share: the name with its length
// hint and the capture, call, ring and broadcast volumes, each a slider and
// a spin box from 0 to 100 kept equal.
class StationBasics : public QGroupBox
{
    Q_OBJECT
public:
    enum Volume : int { CapVol, CallVol, BellVol, BroVol, VolumeCount };

    explicit StationBasics(QWidget *parent = nullptr);

    void load(const OvMic &station);
    // Name and the four volumes into the record.
    void store(OvMic &station) const;

    QLineEdit *nameEdit() const { return m_name; }
    QSpinBox *volumeBox(Volume v) const { return m_boxes[static_cast<size_t>(v)]; }
    QSlider *volumeSlider(Volume v) const { return m_sliders[static_cast<size_t>(v)]; }

private:
    QLineEdit *m_name;
    std::array<QSlider *, VolumeCount> m_sliders{};
    std::array<QSpinBox *, VolumeCount> m_boxes{};
};
