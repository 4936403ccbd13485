#include "screens/ScreenRegistry.h"

#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/regions/OvRegionListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "managers/tts/OvTtsListMgr.h"
#include "view/CaptureHolder.h"
#include "view/OvSchemeStore.h"

// The pages show their list manager's cache and redraw on its list signal,
// so asking the list manager again is all a page needs after a new login.
// One line per family whose list manager fetches a whole list.
void registerScreenRefetches(ScreenRegistry &registry)
{
    registry.registerRefetch(ScreenId::Player, [](QWidget *) { OvPlayTermListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::Mic, [](QWidget *) { OvMicListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::M26, [](QWidget *) { OvM26ListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::M48, [](QWidget *) { OvM48ListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::M37, [](QWidget *) { OvM37ListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::FAlarm, [](QWidget *) { OvFAlarmListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::MicGroup, [](QWidget *) { OvMicGroupListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::Region, [](QWidget *) { OvRegionListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::Tts, [](QWidget *) { OvTtsListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::Capture, [](QWidget *) { CaptureHolder::instance().fetchAgain(); });
    // The four task pages share one task list; the timer page also shows the
    // timer schemes (family 0).
    const auto tasks = [](QWidget *) { OvSsTaskDataMgr::instance().fetchList(); };
    registry.registerRefetch(ScreenId::PlanTask, tasks);
    registry.registerRefetch(ScreenId::ManualTask, tasks);
    registry.registerRefetch(ScreenId::SdkTask, tasks);
    registry.registerRefetch(ScreenId::TimerTask, [](QWidget *) {
        OvSsTaskDataMgr::instance().fetchList();
        OvSchemeStore::instance().fetchList(0);
    });
    // The log, media and settings pages read the server themselves: they
    // offer refetchList() (the registry's fallback).
}
