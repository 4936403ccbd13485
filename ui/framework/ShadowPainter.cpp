/*
 * Paints a frameless window's border: eight shadow pixmaps around a white interior, or a plain
 * one-pixel grey frame on white. The style is fixed at construction, and pixmaps are loaded only
 * for the shadow style.
 */
#include "framework/ShadowPainter.h"

#include "framework/Translucency.h"

#include <QColor>
#include <QPainter>

ShadowPainter::ShadowPainter() : ShadowPainter(translucency::available() ? Style::Shadow : Style::Plain) { }

ShadowPainter::ShadowPainter(Style style) : m_style(style)
{
    if (m_style != Style::Shadow)
        return;
    // Entry i is loaded into m_pieces[i], and paint looks pieces up by their Piece value, so this
    // order must follow the Piece numbering.
    static const char *const names[PieceCount] = {
        ":/images/shadow/shadow-left",        ":/images/shadow/shadow-right",
        ":/images/shadow/shadow-top",         ":/images/shadow/shadow-bottom",
        ":/images/shadow/shadow-left-top",    ":/images/shadow/shadow-right-top",
        ":/images/shadow/shadow-left-bottom", ":/images/shadow/shadow-right-bottom",
    };
    for (int i = 0; i < PieceCount; ++i)
        m_pieces[static_cast<size_t>(i)].load(QString::fromLatin1(names[i]));
}

void ShadowPainter::paint(QPainter &painter, const QSize &size) const
{
    const int w = size.width();
    const int h = size.height();
    if (m_style == Style::Plain) {
        painter.setPen(QColor(0x8a, 0x9b, 0xb0));
        painter.setBrush(Qt::white);
        // A rectangle drawn with a pen covers one pixel more to the right and bottom, so w - 1 and
        // h - 1 keep the frame inside the widget.
        painter.drawRect(QRect(0, 0, w - 1, h - 1));
        return;
    }
    const int b = kBorder;
    auto piece = [this](Piece p) -> const QPixmap & { return m_pieces[static_cast<size_t>(p)]; };
    painter.drawPixmap(0, 0, b, b, piece(LeftTop));
    painter.drawPixmap(w - b, 0, b, b, piece(RightTop));
    painter.drawPixmap(0, h - b, b, b, piece(LeftBottom));
    painter.drawPixmap(w - b, h - b, b, b, piece(RightBottom));
    // Corners keep their b by b size; the four edges stretch over what lies between them.
    painter.drawPixmap(0, b, b, h - 2 * b, piece(Left));
    painter.drawPixmap(w - b, b, b, h - 2 * b, piece(Right));
    painter.drawPixmap(b, 0, w - 2 * b, b, piece(Top));
    painter.drawPixmap(b, h - b, w - 2 * b, b, piece(Bottom));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // A point-to-point QRect is inclusive: with b = 6 and w = 100 the interior covers x 6 to 93,
    // meeting the right edge at 94.
    painter.drawRect(QRect(QPoint(b, b), QPoint(w - b - 1, h - b - 1)));
}
