#pragma once

class CaptureHolder;
class OvFAlarmListMgr;
class OvM26ListMgr;
class OvM37ListMgr;
class OvM48ListMgr;
class OvMicListMgr;
class OvPlayTermListMgr;
class OvSchemeStore;
class OvSsTaskDataMgr;
class OvTtsListMgr;

// The list managers the overview summarises. Any may be missing (a test
// that watches one family); the process-wide overview takes them all.
struct OverviewSources
{
    OvPlayTermListMgr *player = nullptr;
    OvMicListMgr *mic = nullptr;
    OvM26ListMgr *m26 = nullptr;
    OvM48ListMgr *m48 = nullptr;
    OvM37ListMgr *m37 = nullptr;
    CaptureHolder *capture = nullptr;
    OvTtsListMgr *tts = nullptr;
    OvFAlarmListMgr *fAlarm = nullptr;
    OvSsTaskDataMgr *tasks = nullptr;
    OvSchemeStore *schemes = nullptr;

    // Every process-wide list manager (created here when not yet).
    static OverviewSources processWide();
};
