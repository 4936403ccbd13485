/*
 * A mouse event filter that moves its window so the pressed point stays under the cursor, never
 * consuming an event.
 */
#include "framework/WindowDragger.h"

#include <QMouseEvent>
#include <QWidget>

WindowDragger::WindowDragger(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

// Installs no filter itself; its creator installs it on the handle.
WindowDragger::WindowDragger(QWidget *window, QObject *parent)
    : QObject(parent), m_window(window), m_onHandle(true)
{ }

bool WindowDragger::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_onHandle && watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (m_onHandle || e->button() == Qt::LeftButton) {
            m_dragging = true;
            // With the frame at (100,100) and a press at (130,110) the offset is (30,10); a move
            // to (200,300) puts the frame at (170,290).
            m_pressPos = e->globalPos() - m_window->frameGeometry().topLeft();
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragging)
            m_window->move(static_cast<QMouseEvent *>(event)->globalPos() - m_pressPos);
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return false;
}
