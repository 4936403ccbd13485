#pragma once

// The screens of the main window: the twenty of its slots in their order,
// then the overview.
enum class ScreenId : int {
    Player,
    Mic,
    Tts,
    Capture,
    M26,
    M48,
    M37,
    FAlarm,
    Media,
    MicGroup,
    Region,
    SystemSetting,
    PlanTask,
    ManualTask,
    TimerTask,
    SdkTask,
    UserLog,
    TalkLog,
    TermLog,
    TalkRecord,
    Overview,
    Count
};

constexpr int kScreenCount = static_cast<int>(ScreenId::Count);
