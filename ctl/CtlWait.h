#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

// Runs the event loop until one of the connected signals ends it (they call
// quit on the loop this returns through `loop`) or the limit passes; the
// queued hand-overs of the managers and transfers arrive meanwhile.
// True when a signal ended it.
template <typename Connect> bool waitForSignal(int limitMs, Connect connectSignals)
{
    QEventLoop loop;
    bool signalled = false;
    connectSignals(loop, signalled);
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (limitMs > 0)
        limit.start(limitMs);
    if (!signalled)
        loop.exec();
    return signalled;
}
