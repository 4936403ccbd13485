/*
 * Fills an OverviewSources with each of its ten managers' process-wide instance(), so the overview
 * reads the same caches and receives the same signals as the pages.
 */
#include "overview/OverviewSources.h"

#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "managers/tts/OvTtsListMgr.h"
#include "view/CaptureHolder.h"
#include "view/OvSchemeStore.h"

OverviewSources OverviewSources::processWide()
{
    OverviewSources s;
    s.player = &OvPlayTermListMgr::instance();
    s.mic = &OvMicListMgr::instance();
    s.m26 = &OvM26ListMgr::instance();
    s.m48 = &OvM48ListMgr::instance();
    s.m37 = &OvM37ListMgr::instance();
    s.capture = &CaptureHolder::instance();
    s.tts = &OvTtsListMgr::instance();
    s.fAlarm = &OvFAlarmListMgr::instance();
    s.tasks = &OvSsTaskDataMgr::instance();
    s.schemes = &OvSchemeStore::instance();
    return s;
}
