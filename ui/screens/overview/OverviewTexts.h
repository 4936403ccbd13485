#pragma once

#include "overview/AlarmList.h"
#include "overview/DeviceFamily.h"
#include "overview/OverviewEvent.h"
#include "screens/ScreenId.h"

#include <QString>

// The overview's words: family names as the main window's buttons name
// them, the alarm kinds, the event lines and the task categories.
namespace overviewtexts {

QString familyName(DeviceFamily family);
// The page of the family (its button in the main window).
ScreenId screenOf(DeviceFamily family);
QString alarmKind(Alarm::Kind kind);
QString alarmDetail(const Alarm &alarm);
// "通道 1、3"
QString channels(quint32 mask);
// "08:01:02 教学楼3F功放 离线"
QString eventLine(const OverviewEvent &event);
QString taskCategory(int category);

}  // namespace overviewtexts
