/*
 * Registers a factory for each built screen with the ScreenRegistry; each factory returns a newly
 * allocated form wired to the manager singletons it works with. Screens of one kind share one
 * manager through instance(), and some kinds share one too: the four log screens take the service
 * log manager, the four task screens the task data manager. Only the talk record and overview
 * factories read the ScreenContext, for its main window. The task factories go through
 * taskSources, which points the shared file channel at the current server first.
 */
#include "screens/ScreenRegistry.h"

#include "logs/OvServiceLogMgr.h"
#include "managers/callstations/OvM26ListMgr.h"
#include "managers/callstations/OvM48ListMgr.h"
#include "managers/common/DeviceCentre.h"
#include "managers/firealarm/OvFAlarmListMgr.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "managers/m37/OvM37ListMgr.h"
#include "managers/mic/OvMicListMgr.h"
#include "managers/regions/OvRegionListMgr.h"
#include "managers/serverconfig/OvServerConfigMgr.h"
#include "managers/tasks/OvSsTaskDataMgr.h"
#include "managers/terminals/OvPlayTermListMgr.h"
#include "managers/tts/OvTtsListMgr.h"
#include "media/OvFtpClientMgr.h"
#include "media/TcpSocketClient.h"
#include "overview/OverviewModel.h"
#include "protocol/OvManageCenter.h"
#include "screens/callstations/OvM26InfoForm.h"
#include "screens/callstations/OvM48InfoForm.h"
#include "screens/capture/OvCapInfoForm.h"
#include "screens/firealarm/OvFAlarmInfoForm.h"
#include "screens/groups/OvMicGroupInfoForm.h"
#include "screens/logs/OvTalkLogInfoForm.h"
#include "screens/logs/OvTalkRecordForm.h"
#include "screens/logs/OvTermLogInfoForm.h"
#include "screens/logs/OvUserLogInfoForm.h"
#include "screens/m37/OvM37InfoForm.h"
#include "screens/media/OvMediaMgrForm.h"
#include "screens/mic/OvMicInfoForm.h"
#include "screens/overview/OvOverviewForm.h"
#include "screens/regions/OvRegionMgrForm.h"
#include "screens/settings/OvSystemSettingForm.h"
#include "screens/tasks/OvPlanTaskMgrForm.h"
#include "screens/tasks/OvSsTaskMgrForm.h"
#include "screens/tasks/OvTimerTaskMgrForm.h"
#include "screens/terminals/OvPlayerInfoForm.h"
#include "screens/tts/OvTtsInfoForm.h"
#include "view/CaptureHolder.h"
#include "view/OvSchemeStore.h"

namespace {
// The task dialogs browse the media store through the same file channel as
// the media page; whichever page opens first points it at the server.
TaskDialogSources taskSources()
{
    // The address comes from the device centre; with no centre or an empty address the channel
    // keeps whatever server it had.
    OvManageCenter *centre = deviceCentre();
    if (centre && !centre->serverIpText().isEmpty())
        TcpSocketClient::instance()->setServer(centre->serverIpText(), TcpSocketClient::kDefaultPort);
    // This runs each time a task form is built, so the channel follows the latest known server
    // address.
    return currentTaskDialogSources();
}
}  // namespace

// One line per screen.
void registerBuiltScreens(ScreenRegistry &registry)
{
    registry.registerScreen(ScreenId::Player, [](const ScreenContext &) {
        // The player form gets the terminal list manager singleton.
        return new OvPlayerInfoForm(OvPlayTermListMgr::instance());
    });
    registry.registerScreen(ScreenId::MicGroup, [](const ScreenContext &) {
        return new OvMicGroupInfoForm(OvMicGroupListMgr::instance(), currentGroupMics);
    });
    registry.registerScreen(ScreenId::Region, [](const ScreenContext &) {
        return new OvRegionMgrForm(OvRegionListMgr::instance(), currentRegionTerminals);
    });
    registry.registerScreen(ScreenId::SystemSetting, [](const ScreenContext &) {
        return new OvSystemSettingForm(OvServerConfigMgr::instance());
    });
    registry.registerScreen(ScreenId::UserLog, [](const ScreenContext &) {
        // The log forms take the service log manager by reference, so its instance must exist by
        // the time they are built.
        return new OvUserLogInfoForm(*OvServiceLogMgr::instance());
    });
    registry.registerScreen(ScreenId::TalkLog, [](const ScreenContext &) {
        return new OvTalkLogInfoForm(*OvServiceLogMgr::instance());
    });
    registry.registerScreen(ScreenId::TermLog, [](const ScreenContext &) {
        return new OvTermLogInfoForm(*OvServiceLogMgr::instance());
    });
    registry.registerScreen(ScreenId::TalkRecord, [](const ScreenContext &context) {
        // The talk record form also needs the FTP client manager, and the main window from the
        // context.
        return new OvTalkRecordForm(*OvServiceLogMgr::instance(), *OvFtpClientMgr::instance(),
                                    context.mainWindow);
    });
    registry.registerScreen(ScreenId::Mic, [](const ScreenContext &) {
        return new OvMicInfoForm(OvMicListMgr::instance());
    });
    registry.registerScreen(ScreenId::M37, [](const ScreenContext &) {
        return new OvM37InfoForm(OvM37ListMgr::instance());
    });
    registry.registerScreen(ScreenId::Tts, [](const ScreenContext &) {
        return new OvTtsInfoForm(OvTtsListMgr::instance());
    });
    registry.registerScreen(ScreenId::M26, [](const ScreenContext &) {
        // The M26 and M48 forms are both handed the same cachedCalleeChoices.
        return new OvM26InfoForm(OvM26ListMgr::instance(), cachedCalleeChoices);
    });
    registry.registerScreen(ScreenId::M48, [](const ScreenContext &) {
        return new OvM48InfoForm(OvM48ListMgr::instance(), cachedCalleeChoices);
    });
    registry.registerScreen(ScreenId::Capture, [](const ScreenContext &) {
        // The capture form takes CaptureHolder's instance rather than a list manager.
        return new OvCapInfoForm(CaptureHolder::instance());
    });
    registry.registerScreen(ScreenId::FAlarm, [](const ScreenContext &) {
        // The fire alarm form gets the task data manager beside its own list manager.
        return new OvFAlarmInfoForm(OvFAlarmListMgr::instance(), OvSsTaskDataMgr::instance());
    });
    registry.registerScreen(ScreenId::Media, [](const ScreenContext &) {
        OvManageCenter *centre = deviceCentre();
        // With no device centre the media form is built with an empty server address; the port is
        // TcpSocketClient's default either way.
        return new OvMediaMgrForm(*OvFtpClientMgr::instance(), centre ? centre->serverIpText() : QString(),
                                  TcpSocketClient::kDefaultPort);
    });
    registry.registerScreen(ScreenId::PlanTask, [](const ScreenContext &) {
        // The four task forms share OvSsTaskDataMgr's instance; the manual and SDK screens are one
        // form class told apart by the number passed to it.
        return new OvPlanTaskMgrForm(OvSsTaskDataMgr::instance(), taskSources());
    });
    registry.registerScreen(ScreenId::ManualTask, [](const ScreenContext &) {
        return new OvSsTaskMgrForm(OvSsTaskDataMgr::instance(), 2, taskSources());
    });
    registry.registerScreen(ScreenId::TimerTask, [](const ScreenContext &) {
        // The timer task form also takes the scheme store.
        return new OvTimerTaskMgrForm(OvSsTaskDataMgr::instance(), OvSchemeStore::instance(), taskSources());
    });
    registry.registerScreen(ScreenId::SdkTask, [](const ScreenContext &) {
        return new OvSsTaskMgrForm(OvSsTaskDataMgr::instance(), 4, taskSources());
    });
    registry.registerScreen(ScreenId::Overview, [](const ScreenContext &context) {
        // The overview form gets its model singleton, an opener made from the context's main
        // window, and HourlyChart::directAccount.
        return new OvOverviewForm(OverviewModel::instance(),
                                  overviewnav::mainWindowOpener(context.mainWindow),
                                  HourlyChart::directAccount);
    });
}
