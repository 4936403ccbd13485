#pragma once

#include "ScriptedPeer.h"
#include "TestWaits.h"
#include "protocol/OvLoginNetHandle.h"
#include "protocol/OvManageCenter.h"
#include "util/Clock.h"

#include <QtTest>

// Connects a centre to a scripted peer and logs in. On a manual clock the
// first login leaves once the clock has moved past the start second.
inline bool startSession(OvManageCenter &centre, const ScriptedPeer &peer, bool waitForLogin = true,
                         ManualClock *clock = nullptr)
{
    centre.setServerAddress(QStringLiteral("127.0.0.1"), peer.port());
    centre.setCredentials("admin", "admin");
    centre.startReceiveThread();
    if (clock)
        clock->advance(1);
    if (!waitForLogin)
        return true;
    return testwaits::waitFor([&centre] { return centre.state() == ConnectionState::LoggedIn; });
}

// Waits until the receive loop has run `turns` more turns.
inline bool waitTurns(const OvManageCenter &centre, quint64 turns = 3)
{
    const quint64 target = centre.receiveTurns() + turns;
    return testwaits::waitFor([&centre, target] { return centre.receiveTurns() >= target; });
}
