/*
 * Floats a warning strip over its parent. The constructor builds the text and "退出", watches the
 * parent's events and starts hidden; showAttempt fills the text and shows the strip. Its position
 * comes only from the placement callback, which place applies on show, on setPlacement and
 * whenever the parent resizes, and only while the banner is visible.
 */
#include "ReconnectBanner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ReconnectBanner::ReconnectBanner(QWidget *parent)
    : QFrame(parent), m_text(new QLabel(this)), m_quit(new QPushButton(QStringLiteral("退出"), this))
{
    setObjectName(QStringLiteral("reconnectBanner"));
    m_text->setObjectName(QStringLiteral("reconnectBannerText"));
    m_text->setWordWrap(true);
    m_quit->setObjectName(QStringLiteral("reconnectBannerQuit"));
    // Orange as the console's warning tips, so it is seen at once.
    setStyleSheet(QStringLiteral("QFrame#reconnectBanner { background-color: #fdf6ec; border: 1px solid "
                                 "#e6a23c; } QLabel#reconnectBannerText { color: #8a5a00; font-size: 14px; "
                                 "border: 0px; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->addWidget(m_text, 1);
    row->addWidget(m_quit);
    m_quit->setFixedSize(75, 23);
    connect(m_quit, &QPushButton::clicked, this, &ReconnectBanner::quitClicked);
    // Filtering the parent's events is how its resizes reach eventFilter.
    if (parent)
        parent->installEventFilter(this);
    hide();
}

void ReconnectBanner::setPlacement(Placement placement)
{
    m_placement = std::move(placement);
    place();
}

void ReconnectBanner::place()
{
    // Skipped while hidden, because showEvent places the banner once it is shown.
    if (!m_placement || !isVisible())
        return;
    setGeometry(m_placement());
    // raise keeps the banner above the parent's other children.
    raise();
}

bool ReconnectBanner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        place();
    // Returns the base result, so the parent's events still pass on.
    return QFrame::eventFilter(watched, event);
}

void ReconnectBanner::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    place();
}

void ReconnectBanner::showAttempt(const QString &cause, int attempt)
{
    // For a cause "X" and attempt 2 the text reads "X。连接中断，正在重新连接（第 2 次）…".
    m_text->setText(cause + QStringLiteral("。")
                    + QStringLiteral("连接中断，正在重新连接（第 %1 次）…").arg(attempt));
    show();
}

QString ReconnectBanner::text() const
{
    return m_text->text();
}
