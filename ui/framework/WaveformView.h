// The waveform of a whole file, drawn as the decoder hands its envelope
// over, with the play position as a line; a click asks to seek there.
#pragma once

#include <QVector>
#include <QWidget>

class WaveformView : public QWidget
{
    Q_OBJECT
public:
    explicit WaveformView(QWidget *parent = nullptr);

    void clear();
    // Values 0..1, each covering sliceMs, appended in order.
    void appendPeaks(const QVector<float> &peaks, int sliceMs);
    // The file's length once known: the envelope is laid over it, so a
    // waveform still decoding grows from the left at its final scale.
    void setDurationMs(qint64 ms);
    void setPositionMs(qint64 ms);

    int peakCount() const { return m_peaks.size(); }
    qint64 durationMs() const { return m_durationMs; }
    qint64 positionMs() const { return m_positionMs; }
    // The time under x (the whole span when the length is not yet known:
    // what has been decoded so far).
    qint64 timeAt(int x) const;

    QSize sizeHint() const override { return QSize(400, 56); }
    QSize minimumSizeHint() const override { return QSize(120, 36); }

signals:
    void seekRequested(qint64 ms);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    qint64 spanMs() const;

    QVector<float> m_peaks;
    int m_sliceMs = 10;
    qint64 m_durationMs = 0;
    qint64 m_positionMs = 0;
};
