#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QtTest>

#include <functional>

namespace testwaits {

// Processes events until `done` holds or `ms` have passed; returns `done`.
// For conditions no signal announces (a state another thread sets).
inline bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QTest::qWait(5);
    return done();
}

// A barrier through this thread's event queue: returns once every event
// queued to this thread before the call has been delivered. A list manager
// hands its signals to the GUI thread queued; when the change that would
// have raised one has already been handled (a request that returned, a
// manager called directly), a signal still missing after the barrier was
// never sent. That makes "nothing arrived" a checked fact instead of a
// guess after a sleep.
inline bool drainQueued(int ms = 10000)
{
    bool reached = false;
    QObject marker;
    QMetaObject::invokeMethod(
        &marker, [&reached] { reached = true; }, Qt::QueuedConnection);
    return waitFor([&reached] { return reached; }, ms);
}

}  // namespace testwaits
