#pragma once

#include <QObject>

class QSlider;
class QTimer;

// The volume slider with its + and - buttons: a held button steps the
// slider every repeat interval (the first tick is skipped, so a click is
// one step), and the volume is applied once, a pause after the last
// release, or when the slider itself is released. The page decides what
// applying means.
class VolumeRepeat : public QObject
{
    Q_OBJECT
public:
    struct Timing
    {
        int repeatMs = 100;  // while a +/- button is held
        int applyMs = 500;  // after the last release, before the command goes
    };

    VolumeRepeat(QSlider *slider, Timing timing, QObject *parent = nullptr);

    void pressed(int step);
    void released();
    // Stops both timers and applies the slider's value now.
    void applyNow();

    QTimer *repeatTimer() const { return m_repeat; }
    QTimer *applyTimer() const { return m_apply; }

signals:
    void apply(int volume);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tick();

    QSlider *m_slider;
    QTimer *m_repeat;
    QTimer *m_apply;
    int m_step = 0;
    bool m_skipFirstTick = false;
};
