#include "screens/ScreenRegistry.h"

#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/regions/OvRegionListMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"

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
}
