/*
 * Builds the 34-pixel title row of a frameless window: an optional icon, a stretching title label,
 * then the buttons chosen by bit flags. The full title lives in m_fullTitle, and the label shows
 * only an elided copy. setTitle and the event filter both call elideTitle to recompute that copy,
 * the filter doing so whenever the label is resized or its font changes. The bar wires no clicks;
 * the owning window takes its buttons through button() and connects them itself.
 */
#include "framework/FrameTitleBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

// buttons is an OR of Button flags, so Minimise | Close (9) builds two buttons; they always appear
// in the order min, max, restore, close.
FrameTitleBar::FrameTitleBar(const QString &iconPath, const QString &title, int buttons, QWidget *parent)
    : QWidget(parent), m_title(new QLabel(this)), m_fullTitle(title)
{
    setObjectName(QStringLiteral("frameTitleBar"));
    setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 4, 0);
    layout->setSpacing(4);
    if (!iconPath.isEmpty()) {
        auto *icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("titleIcon"));
        icon->setPixmap(QPixmap(iconPath).scaled(18, 18, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        layout->addWidget(icon);
    }
    m_title->setObjectName(QStringLiteral("titleLabel"));
    // The title takes the room the bar has and never asks for more: a long
    // title is cut with "…" (whole in its tool tip) instead of widening the window.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_title->setMinimumWidth(0);
    // The label's width is only known after layout, so elision runs on its Resize events rather
    // than here; until the first one the label shows no text.
    m_title->installEventFilter(this);
    layout->addWidget(m_title, 1);
    if (buttons & Minimise)
        layout->addWidget(m_min = makeButton("titleMinButton", "min", tr("Minimize")));
    if (buttons & Maximise)
        layout->addWidget(m_max = makeButton("titleMaxButton", "max", tr("Maximize")));
    if (buttons & Restore)
        layout->addWidget(m_restore = makeButton("titleRestoreButton", "restore", tr("Restore")));
    if (buttons & Close)
        layout->addWidget(m_close = makeButton("titleCloseButton", "close", tr("Close")));
    setFixedHeight(34);
}

QPushButton *FrameTitleBar::makeButton(const char *objectName, const char *image, const QString &toolTip)
{
    auto *b = new QPushButton(this);
    // "close" loads the resource ":/images/title_close.png".
    b->setIcon(QIcon(QStringLiteral(":/images/title_%1.png").arg(QLatin1String(image))));
    b->setIconSize(QSize(14, 14));
    b->setObjectName(QString::fromLatin1(objectName));
    b->setFixedSize(kButtonWidth, kButtonHeight);
    // A click on a title button leaves keyboard focus where it was in the window's content.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(toolTip);
    return b;
}

void FrameTitleBar::setTitle(const QString &title)
{
    m_fullTitle = title;
    elideTitle();
}

QString FrameTitleBar::title() const
{
    return m_fullTitle;
}

bool FrameTitleBar::isTitleElided() const
{
    return m_title->text() != m_fullTitle;
}

void FrameTitleBar::elideTitle()
{
    const QString shown = m_title->fontMetrics().elidedText(m_fullTitle, Qt::ElideRight, m_title->width());
    m_title->setText(shown);
    // The tool tip is set only when something was cut, and cleared otherwise.
    m_title->setToolTip(shown == m_fullTitle ? QString() : m_fullTitle);
}

bool FrameTitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_title && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        elideTitle();
    // The filter never consumes an event; the label still handles its own resize and font change.
    return QWidget::eventFilter(watched, event);
}

QPushButton *FrameTitleBar::button(Button which) const
{
    switch (which) {
    case Minimise:
        return m_min;
    case Maximise:
        return m_max;
    case Restore:
        return m_restore;
    case Close:
        return m_close;
    }
    return nullptr;
}
