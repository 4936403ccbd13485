/*
 * Builds the name-and-volumes group used by both settings dialogs and copies those fields between
 * it and an OvMic record; load fills the widgets and store writes them back.
 */
#include "screens/callstations/StationBasics.h"

#include "framework/NameWidthLimit.h"
#include "managers/mic/OvMic.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>

StationBasics::StationBasics(QWidget *parent)
    : QGroupBox(QStringLiteral("终端属性"), parent), m_name(new QLineEdit(this))
{
    m_name->setObjectName(QStringLiteral("nameEdit"));
    // Caps the name at 32 characters before NameWidthLimit::apply is attached.
    m_name->setMaxLength(32);
    NameWidthLimit::apply(m_name);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("设备名称："), this), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    auto *hint = new QLabel(QStringLiteral("长度不超过8个中文字符或者16个英文字符！"), this);
    hint->setObjectName(QStringLiteral("nameHint"));
    grid->addWidget(hint, 1, 1, 1, 2);
    const char *const labels[] = {"采集音量：", "通话音量：", "响铃音量：", "广播音量："};
    const char *const names[] = {"capVol", "callVol", "bellVol", "broVol"};
    for (int i = 0; i < VolumeCount; ++i) {
        auto *slider = new QSlider(Qt::Horizontal, this);
        slider->setRange(0, 100);
        slider->setMinimumWidth(200);
        slider->setObjectName(QString::fromLatin1(names[i]) + QStringLiteral("Slider"));
        auto *box = new QSpinBox(this);
        box->setRange(0, 100);
        box->setObjectName(QString::fromLatin1(names[i]) + QStringLiteral("Box"));
        // Slider and box mirror each other; Qt emits valueChanged only on a real change, so the
        // pair settles after one round instead of looping.
        connect(slider, &QSlider::valueChanged, box, &QSpinBox::setValue);
        connect(box, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QSlider::setValue);
        m_sliders[static_cast<size_t>(i)] = slider;
        m_boxes[static_cast<size_t>(i)] = box;
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i + 2, 0);
        grid->addWidget(slider, i + 2, 1);
        grid->addWidget(box, i + 2, 2);
    }
    grid->setColumnStretch(1, 1);
}

void StationBasics::load(const OvMic &station)
{
    // Decoded with fromLocal8Bit to match toLocal8Bit in store.
    m_name->setText(QString::fromLocal8Bit(station.name));
    const int values[] = {station.capVol, station.callVol, station.bellVol, station.broVol};
    // Only the boxes are set, and each slider follows through the constructor's connection. Values
    // are clamped to 0 to 100, so a stored 120 shows as 100 and store then writes back 100.
    for (int i = 0; i < VolumeCount; ++i)
        m_boxes[static_cast<size_t>(i)]->setValue(values[i]);
}

void StationBasics::store(OvMic &station) const
{
    station.name = m_name->text().toLocal8Bit();
    // Read from the boxes, which the sliders keep in step.
    station.capVol = m_boxes[CapVol]->value();
    station.callVol = m_boxes[CallVol]->value();
    station.bellVol = m_boxes[BellVol]->value();
    station.broVol = m_boxes[BroVol]->value();
}
