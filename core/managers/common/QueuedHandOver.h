#pragma once

#include <QMetaType>
#include <QObject>

#include <functional>

using HandOverWork = std::function<void()>;
Q_DECLARE_METATYPE(HandOverWork)

// Runs work on its owner's thread through a queued signal. A manager raises
// its signals from the receive thread this way: the work travels as the
// signal's argument and is copied into Qt's event, so nothing the receive
// thread made is freed by it after the GUI thread has run the work (a closure
// handed to QMetaObject::invokeMethod is, whichever thread lets go of it last).
// Held as a member of the owner and made on the owner's thread.
class QueuedHandOver final : public QObject
{
    Q_OBJECT
public:
    explicit QueuedHandOver(QObject *owner);

    // Callable from any thread; the work runs later on the owner's thread,
    // and never once the owner is gone.
    void post(HandOverWork work);

signals:
    void posted(HandOverWork work);
};
