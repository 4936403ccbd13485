#include "framework/OvTitleMoveEvent.h"

#include <QWidget>

// Without a parent, the filter is owned by the window it moves.
OvTitleMoveEvent::OvTitleMoveEvent(QWidget *window, QObject *parent)
    : WindowDragger(window, parent ? parent : window)
{ }
