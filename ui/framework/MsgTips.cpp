/*
 * A toast: a dialog with one word-wrapping label, which the group places in a slot through placeIn
 * while fitText sizes it to its text. showTip starts a Qt object timer. timerEvent passes that
 * timer to expire, which hides the tip, resets its text and style, and emits updateMsgTipsGroup so
 * the group can repack its tips. m_text is kept apart from the label's text: the group finds a tip
 * by it, and expiry clears it.
 */
#include "framework/MsgTips.h"

#include <QLabel>
#include <QTimerEvent>

namespace {
// This style is in effect only until the first setStyle, and it differs from kGreen only in the
// corner radius.
const char *const kGreenFirst = "background-color: #f0f9eb; border: 1px solid #3b4b54; border-radius: 6px;";
const char *const kGreen = "background-color: #f0f9eb; border: 1px solid #3b4b54; border-radius: 10px;";
const char *const kOrange = "background-color: #fdf6ec; border: 1px solid #3b4b54; border-radius: 10px;";
const char *const kLabel =
    "color: #000000; font-size: 14px; border: 0px; margin-top: 10px; margin-left: 10px;";
}  // namespace

MsgTips::MsgTips(QWidget *parent) : QDialog(parent), m_label(new QLabel(this))
{
    // A child window inside the page: not a separate top-level window.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SubWindow);
    setAttribute(Qt::WA_StyledBackground);
    setWindowOpacity(1.0);
    setStyleSheet(QString::fromLatin1(kGreenFirst));
    m_label->setStyleSheet(QString::fromLatin1(kLabel));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    hide();
}

void MsgTips::setStyle(int style)
{
    // Any value other than Orange gives green.
    setStyleSheet(QString::fromLatin1(style == Orange ? kOrange : kGreen));
}

void MsgTips::setLabelText(const QString &text)
{
    m_label->setText(text);
    fitText();
}

QString MsgTips::labelText() const
{
    return m_label->text();
}

void MsgTips::showTip(int timeoutMs)
{
    // The old timer is stopped first, so showing the tip again never leaves two timers running. A
    // negative timeout starts no timer, and the tip stays up.
    stopTimer();
    show();
    raise();
    m_shown = true;
    if (timeoutMs >= 0) {
        m_timeoutMs = timeoutMs;
        m_timerId = startTimer(timeoutMs);
    }
}

void MsgTips::updateTip(const QString &labelText)
{
    // A timer id of 0 means no timer is running, so a tip shown without a timeout keeps none.
    if (m_timerId != 0) {
        stopTimer();
        m_timerId = startTimer(m_timeoutMs);
    }
    setLabelText(labelText);
}

void MsgTips::placeIn(const QRect &slot)
{
    m_slot = slot;
    // The label is kept 20 pixels smaller than the slot each way, and qMax keeps a slot narrower
    // than 20 from giving a negative size.
    m_label->setMinimumSize(qMax(0, slot.width() - 20), qMax(0, slot.height() - 20));
    fitText();
}

void MsgTips::fitText()
{
    // Before the first placeIn there is no slot, so the geometry is left alone.
    if (m_slot.isNull())
        return;
    // A text longer than the slot grows the tip upwards, from the slot's
    // bottom edge: its last line (the outcome) always shows.
    const int needed = m_label->heightForWidth(m_slot.width());
    QRect place = m_slot;
    if (needed > place.height())
        place.setTop(place.bottom() - needed + 1);
    setGeometry(place);
    m_label->setGeometry(0, 0, place.width(), place.height());
}

void MsgTips::timerEvent(QTimerEvent *event)
{
    // Only this tip's own timer ends it; any other timer event is ignored.
    if (event->timerId() == m_timerId)
        expire();
}

void MsgTips::expire()
{
    stopTimer();
    hide();
    m_shown = false;
    // With its text cleared, the group's findTip no longer finds this tip.
    m_text.clear();
    setStyle(Green);
    emit updateMsgTipsGroup();
}

void MsgTips::stopTimer()
{
    if (m_timerId != 0) {
        // m_timerId goes back to 0, so a later updateTip does not restart a stopped timer.
        killTimer(m_timerId);
        m_timerId = 0;
    }
}
