#pragma once

#include "SimProcess.h"
#include "TestWaits.h"
#include "protocol/OvManageCenter.h"

#include <QtTest>

#include <functional>
#include <memory>

// The simulator's sample installation and a console centre logged in to it.
struct SimCentre
{
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<OvManageCenter> centre;
    // Called with the centre before it connects: what must see the answers
    // to the login (a page test binds its view registry, which takes the
    // level list that follows it).
    std::function<void(OvManageCenter &)> beforeConnect;

    bool start(const QStringList &simArguments = {})
    {
        sim = std::make_unique<SimProcess>(simArguments);
        if (!sim->isRunning()) {
            qWarning("%s", qPrintable(sim->errorString()));
            return false;
        }
        centre = std::make_unique<OvManageCenter>();
        if (beforeConnect)
            beforeConnect(*centre);
        centre->setServerAddress(QStringLiteral("127.0.0.1"), sim->dbpPort());
        centre->setCredentials("admin", "admin");
        centre->startReceiveThread();
        OvManageCenter *const c = centre.get();
        return testwaits::waitFor([c] { return c->state() == ConnectionState::LoggedIn; }, 15000);
    }

    // The receive thread stops before any list manager goes.
    void stopThread()
    {
        if (centre)
            centre->stopReceiveThread();
    }
};
