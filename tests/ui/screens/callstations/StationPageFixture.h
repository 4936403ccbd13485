#pragma once

#include "ScreenTestSupport.h"
#include "SimProcess.h"
#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "framework/OvMessageBox.h"
#include "framework/OvTermTbCtrl.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "protocol/OvManageCenter.h"
#include "screens/callstations/CalleeChoices.h"
#include "view/ViewRegistry.h"

#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

// Answers every modal dialog: message boxes are confirmed and their texts
// recorded; a settings dialog of type Dialog goes to `edit`, whose result
// is the dialog's (Rejected when no edit is given).
template <typename Dialog> struct DialogAnswers
{
    QStringList messages;
    std::function<int(Dialog &)> edit;
    int dialogsSeen = 0;
    modal::Hook previous;

    DialogAnswers()
    {
        previous = modal::setHook([this](QDialog &d) {
            if (auto *box = qobject_cast<BaseMessageDialog *>(&d))
                messages << box->text();
            if (auto *box = qobject_cast<OvMessageBox *>(&d))
                messages << box->text();
            if (auto *dialog = qobject_cast<Dialog *>(&d)) {
                ++dialogsSeen;
                return edit ? edit(*dialog) : int(QDialog::Rejected);
            }
            return int(QDialog::Accepted);
        });
    }
    ~DialogAnswers() { modal::setHook(previous); }
};

// The simulator's sample installation, a logged-in centre, and the caches
// the button choices come from (groups 1-2, microphones 101-106, mobile
// devices 401-403).
struct StationPageFixture
{
    std::unique_ptr<SimProcess> sim;
    std::unique_ptr<OvManageCenter> centre;
    std::unique_ptr<OvMicGroupListMgr> groups;
    std::unique_ptr<OvMicListMgr> mics;
    std::unique_ptr<OvM37ListMgr> mobiles;

    bool start()
    {
        sim = std::make_unique<SimProcess>();
        if (!sim->isRunning())
            return false;
        centre = std::make_unique<OvManageCenter>();
        ViewRegistry::create(centre.get());
        centre->setServerAddress(QStringLiteral("127.0.0.1"), sim->dbpPort());
        centre->setCredentials("admin", "admin");
        centre->startReceiveThread();
        if (!QTest::qWaitFor([this] { return centre->state() == ConnectionState::LoggedIn; }, 15000))
            return false;
        OvTermTbCtrl probe;
        if (!QTest::qWaitFor([&probe] { return probe.permitted(); }, 10000))
            return false;
        groups = std::make_unique<OvMicGroupListMgr>(centre.get());
        mics = std::make_unique<OvMicListMgr>(centre.get());
        mobiles = std::make_unique<OvM37ListMgr>(centre.get());
        if (mics->fetchList() != 0 || mobiles->fetchList() != 0)
            return false;
        return QTest::qWaitFor(
            [this] { return choices().callees.size() == 9 && choices().groups.size() >= 2; }, 10000);
    }

    CalleeChoices choices() const { return CalleeChoices::fromCaches(*groups, *mics, *mobiles); }

    // The receive thread stops before any list manager goes.
    void stop()
    {
        if (centre)
            centre->stopReceiveThread();
        groups.reset();
        mics.reset();
        mobiles.reset();
    }
    void finish()
    {
        ViewRegistry::create(nullptr);
        centre.reset();
        sim.reset();
    }

    // Selects the rows of these ids (and makes the first current).
    static bool select(QTableWidget *table, const std::function<int(int)> &rowOf, const QList<int> &ids)
    {
        return selectRows(table, rowOf, ids);
    }

    // How often the console sent a request of this Packet-Type since the log was cleared.
    int sent(const char *packetType)
    {
        return sim->receivedLog().count(QByteArray("Packet-Type:") + packetType + "\r\n");
    }
};
