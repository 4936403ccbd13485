#pragma once

#include "overview/DeviceFamily.h"

#include <QByteArray>

// One line of the overview's event list: what changed, when, and on what.
// The page words it; the model keeps only what it needs to.
struct OverviewEvent
{
    enum Kind : int {
        Offline,
        Online,
        Added,
        Removed,
        FireTriggered,
        FireCleared,
        ShortCircuit,
        ShortCleared,
        TaskStarted,
        TaskStopped,
        ConnectionLost,
        ConnectionRestored,
    };

    qint64 msecs = 0;  // local time, milliseconds since 1970
    Kind kind = Offline;
    int family = -1;  // a DeviceFamily, or -1 for a task or the connection
    int id = 0;
    QByteArray name;
    quint32 channels = 0;  // FireTriggered: the channels that triggered now
};
