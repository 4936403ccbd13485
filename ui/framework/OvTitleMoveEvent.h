#pragma once

#include "framework/WindowDragger.h"

// Event filter on a dialog header: dragging the header (with any button)
// moves the dialog. Events pass on unchanged.
class OvTitleMoveEvent : public WindowDragger
{
    Q_OBJECT
public:
    explicit OvTitleMoveEvent(QWidget *window, QObject *parent = nullptr);
};
