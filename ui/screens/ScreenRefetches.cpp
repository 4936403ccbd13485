#include "screens/ScreenRegistry.h"

#include "framework/BaseMessageDialog.h"
#include "framework/RequestFailureText.h"
#include "framework/StaleMark.h"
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
#include "protocol/RequestResult.h"
#include "protocol/UnreadableAnswer.h"
#include "screens/logs/LogPageBase.h"
#include "screens/media/OvMediaMgrForm.h"
#include "screens/media/OvMediaViewCtrl.h"
#include "view/CaptureHolder.h"
#include "view/OvSchemeStore.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

namespace {

// Fetches a list whose manager raises its list signal for every list it
// took, an empty one too: answered 0 without that signal, the answer did not
// read, and the rows on the page are still the old ones.
template <typename Manager, typename Signal> int fetchTaken(Manager &manager, Signal gotList)
{
    bool taken = false;
    const QMetaObject::Connection c = QObject::connect(&manager, gotList, [&taken] { taken = true; });
    const int result = manager.fetchList();
    // The manager hands its signal over queued: it has been posted when
    // the answer was taken, before the request returned.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QObject::disconnect(c);
    return result == Done && !taken ? kUnreadableAnswer : result;
}

// A list that was not read again is said to be the old one, and its rows
// stay marked as such until a list is read (F5 again, or, with the
// manager's list signal, whenever a list is taken).
void tellNotRefreshed(int result, QWidget *screen)
{
    if (result == Done) {
        StaleMark::clear(screen);
        return;
    }
    const QString why = requestfailure::why(result);
    StaleMark::mark(screen, why);
    showMessageDialog(QStringLiteral("提示"), StaleMark::toolTipText(why), BaseMessageDialog::ConfirmOnly,
                      screen);
}

template <typename Manager, typename Signal>
void refetchTold(Manager &manager, Signal gotList, QWidget *screen)
{
    const int result = fetchTaken(manager, gotList);
    tellNotRefreshed(result, screen);
    if (result != Done)
        StaleMark::markUntil(screen, requestfailure::why(result), &manager, gotList);
}

}  // namespace

// The pages show their list manager's cache and redraw on its list signal,
// so asking the list manager again is all a page needs after a new login.
// One line per family whose list manager fetches a whole list; the pages
// that list something else say how they list it again. A list that could
// not be read again (refused, unanswered, an answer that does not parse) is
// told: the page keeps its old rows.
void registerScreenRefetches(ScreenRegistry &registry)
{
    registry.registerRefetch(ScreenId::Player, [](QWidget *screen) {
        refetchTold(OvPlayTermListMgr::instance(), &OvPlayTermListMgr::gotPlayTermList, screen);
    });
    registry.registerRefetch(ScreenId::Mic, [](QWidget *screen) {
        refetchTold(OvMicListMgr::instance(), &OvMicListMgr::gotMicList, screen);
    });
    // The call stations', the TTS boxes' and the capture boxes' managers
    // raise nothing for an empty list: only a refused or unanswered fetch
    // is told (and marked).
    registry.registerRefetch(ScreenId::M26, [](QWidget *screen) {
        tellNotRefreshed(OvM26ListMgr::instance().fetchList(), screen);
    });
    registry.registerRefetch(ScreenId::M48, [](QWidget *screen) {
        tellNotRefreshed(OvM48ListMgr::instance().fetchList(), screen);
    });
    registry.registerRefetch(ScreenId::M37, [](QWidget *screen) {
        refetchTold(OvM37ListMgr::instance(), &OvM37ListMgr::gotM37List, screen);
    });
    registry.registerRefetch(ScreenId::FAlarm, [](QWidget *screen) {
        refetchTold(OvFAlarmListMgr::instance(), &OvFAlarmListMgr::gotFAlarmList, screen);
    });
    registry.registerRefetch(ScreenId::MicGroup, [](QWidget *screen) {
        refetchTold(OvMicGroupListMgr::instance(), &OvMicGroupListMgr::gotGroupList, screen);
    });
    registry.registerRefetch(ScreenId::Region, [](QWidget *screen) {
        refetchTold(OvRegionListMgr::instance(), &OvRegionListMgr::gotRegionList, screen);
    });
    registry.registerRefetch(ScreenId::Tts, [](QWidget *screen) {
        tellNotRefreshed(OvTtsListMgr::instance().fetchList(), screen);
    });
    registry.registerRefetch(ScreenId::Capture, [](QWidget *screen) {
        tellNotRefreshed(CaptureHolder::instance().fetchAgain(), screen);
    });
    // The four task pages share one task list; the timer page also shows the
    // timer schemes (family 0).
    for (ScreenId task : {ScreenId::PlanTask, ScreenId::ManualTask, ScreenId::SdkTask}) {
        registry.registerRefetch(task, [](QWidget *screen) {
            refetchTold(OvSsTaskDataMgr::instance(), &OvSsTaskDataMgr::gotTaskList, screen);
        });
    }
    registry.registerRefetch(ScreenId::TimerTask, [](QWidget *screen) {
        refetchTold(OvSsTaskDataMgr::instance(), &OvSsTaskDataMgr::gotTaskList, screen);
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
