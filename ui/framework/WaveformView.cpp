/*
 * Paints a peak envelope that grows as slices are appended, scaled over the file length when known
 * or over the decoded part otherwise, with played columns darker and a red position line. spanMs
 * is the shared time scale: painting maps columns to slices with it, and timeAt maps a click back
 * to milliseconds for seekRequested.
 */
#include "framework/WaveformView.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

WaveformView::WaveformView(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void WaveformView::clear()
{
    m_peaks.clear();
    m_durationMs = 0;
    m_positionMs = 0;
    update();
}

void WaveformView::appendPeaks(const QVector<float> &peaks, int sliceMs)
{
    // One slice length holds for all peaks, and each call replaces it.
    m_sliceMs = qMax(1, sliceMs);
    m_peaks += peaks;
    update();
}

void WaveformView::setDurationMs(qint64 ms)
{
    m_durationMs = qMax<qint64>(0, ms);
    update();
}

void WaveformView::setPositionMs(qint64 ms)
{
    // An unchanged position skips the repaint.
    if (ms == m_positionMs)
        return;
    m_positionMs = ms;
    update();
}

qint64 WaveformView::spanMs() const
{
    const qint64 decoded = qint64(m_peaks.size()) * m_sliceMs;
    return m_durationMs > 0 ? qMax(m_durationMs, decoded) : decoded;
}

qint64 WaveformView::timeAt(int x) const
{
    const int w = qMax(1, width());
    // x is clamped to the widget; with a 60000 ms span, width 600 and x 150 the result is 15000
    // ms.
    return spanMs() * qBound(0, x, w) / w;
}

void WaveformView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xf4, 0xf6, 0xf9));
    const qint64 span = spanMs();
    const int w = width();
    const int mid = height() / 2;
    const int half = qMax(1, mid - 2);
    p.setPen(QColor(0xc8, 0xcf, 0xd8));
    p.drawLine(0, mid, w, mid);
    if (span <= 0 || m_peaks.isEmpty())
        return;
    // One column per pixel: the loudest slice that falls in it, so a short
    // click in a long recording is not lost between the columns.
    const int played = int(qMin<qint64>(w, m_positionMs * w / span));
    for (int x = 0; x < w; ++x) {
        // With a 60000 ms span, width 600 and 10 ms slices, column 0 covers slices 0 to 9; when
        // the span is shorter than the width, to is raised to from + 1 so each column still reads
        // one slice.
        const qint64 from = span * x / w / m_sliceMs;
        const qint64 to = qMax(from + 1, span * (x + 1) / w / m_sliceMs);
        // Columns past the decoded slices stay empty, which is how a known duration shows the
        // undecoded rest.
        if (from >= m_peaks.size())
            break;
        const auto first = m_peaks.constBegin() + from;
        const auto last = m_peaks.constBegin() + qMin<qint64>(to, m_peaks.size());
        const float level = *std::max_element(first, last);
        const int h = qRound(level * half);
        p.setPen(x < played ? QColor(0x1f, 0x6f, 0xd1) : QColor(0x7a, 0x9c, 0xc6));
        p.drawLine(x, mid - h, x, mid + h);
    }
    p.setPen(QColor(0xd9, 0x3b, 0x3b));
    p.drawLine(played, 0, played, height());
}

void WaveformView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && spanMs() > 0)
        emit seekRequested(timeAt(event->pos().x()));
    QWidget::mousePressEvent(event);
}
