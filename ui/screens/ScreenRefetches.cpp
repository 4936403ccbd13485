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
#include "screens/logs/LogPageBase.h"
#include "screens/media/OvMediaMgrForm.h"
#include "screens/media/OvMediaViewCtrl.h"
#include "view/CaptureHolder.h"
#include "view/OvSchemeStore.h"

#include <QPushButton>

// The pages show their list manager's cache and redraw on its list signal,
// so asking the list manager again is all a page needs after a new login.
// One line per family whose list manager fetches a whole list; the pages
// that list something else say how they list it again.
void registerScreenRefetches(ScreenRegistry &registry)
{
    registry.registerRefetch(ScreenId::Player, [](QWidget *) { OvPlayTermListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::Mic, [](QWidget *) { OvMicListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::M26, [](QWidget *) { OvM26ListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::M48, [](QWidget *) { OvM48ListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::M37, [](QWidget *) { OvM37ListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::FAlarm, [](QWidget *) { OvFAlarmListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::MicGroup,
                             [](QWidget *) { OvMicGroupListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::Region, [](QWidget *) { OvRegionListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::Tts, [](QWidget *) { OvTtsListMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::Capture, [](QWidget *) { CaptureHolder::instance().fetchAgain(); });
    // The four task pages share one task list; the timer page also shows the
    // timer schemes (family 0).
    for (ScreenId task : {ScreenId::PlanTask, ScreenId::ManualTask, ScreenId::SdkTask})
        registry.registerRefetch(task, [](QWidget *) { OvSsTaskDataMgr::instance().fetchList(); });
    registry.registerRefetch(ScreenId::TimerTask, [](QWidget *) {
        OvSsTaskDataMgr::instance().fetchList();
        OvSchemeStore::instance().fetchList(0);
    });
    // The media page lists its current directory again; a log page asks
    // for its current page again, as its own refresh button does. The
    // settings page offers refetchList() (the registry's fallback).
    registry.registerRefetch(ScreenId::Media, [](QWidget *screen) {
        if (auto *media = qobject_cast<OvMediaMgrForm *>(screen))
            media->view()->refresh();
    });
    for (ScreenId log : {ScreenId::UserLog, ScreenId::TalkLog, ScreenId::TermLog, ScreenId::TalkRecord}) {
        registry.registerRefetch(log, [](QWidget *screen) {
            auto *page = qobject_cast<LogPageBase *>(screen);
            if (page && page->refreshButton()->isEnabled())
                page->refreshButton()->click();
        });
    }
}
