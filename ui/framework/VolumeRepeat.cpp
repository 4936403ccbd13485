/*
 * Drives a QSlider from held +/- buttons with two timers: a repeating one that steps the slider
 * and a single-shot one that emits apply after the last release.
 */
#include "framework/VolumeRepeat.h"

#include <QEvent>
#include <QSlider>
#include <QTimer>

VolumeRepeat::VolumeRepeat(QSlider *slider, Timing timing, QObject *parent)
    : QObject(parent), m_slider(slider), m_repeat(new QTimer(this)), m_apply(new QTimer(this))
{
    m_repeat->setObjectName(QStringLiteral("volumeRepeatTimer"));
    m_repeat->setInterval(timing.repeatMs);
    m_apply->setObjectName(QStringLiteral("volumeApplyTimer"));
    m_apply->setInterval(timing.applyMs);
    m_apply->setSingleShot(true);
    connect(m_repeat, &QTimer::timeout, this, &VolumeRepeat::tick);
    connect(m_apply, &QTimer::timeout, this, &VolumeRepeat::applyNow);
    m_slider->installEventFilter(this);
}

void VolumeRepeat::pressed(int step)
{
    // A pending apply is cancelled, so nothing is applied while a button is held again.
    m_apply->stop();
    m_step = step;
    m_skipFirstTick = true;
    m_repeat->start();
}

void VolumeRepeat::released()
{
    m_repeat->stop();
    // Held 350 ms at 100 ms, ticks at 100, 200 and 300 give two steps after the skipped first,
    // plus this one: three.
    m_slider->setValue(m_slider->value() + m_step);
    m_apply->start();
}

void VolumeRepeat::tick()
{
    if (m_skipFirstTick) {
        m_skipFirstTick = false;
        return;
    }
    m_slider->setValue(m_slider->value() + m_step);
}

void VolumeRepeat::applyNow()
{
    m_repeat->stop();
    m_apply->stop();
    emit apply(m_slider->value());
}

bool VolumeRepeat::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_slider && event->type() == QEvent::MouseButtonRelease)
        emit apply(m_slider->value());
    return QObject::eventFilter(watched, event);
}
