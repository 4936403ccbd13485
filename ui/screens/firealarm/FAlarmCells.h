#pragma once

#include <QColor>
#include <QString>

#include <vector>

class OvFAlarm;
class SoundSourceTask;

// The texts and colours of the fire-alarm page and its dialogs.
namespace falarmcells {

// The red of an alarm: a fire alarm on the page, a triggered channel.
QColor alarmColour();
// The background of a channel row bound to a task.
QColor boundColour();

struct State
{
    QString text;
    QColor colour;
};
// "断线" when offline; "空闲" when no channel is triggered; with a triggered
// channel "短路触发" for a regular trigger (type 1), "消防报警" in red for a
// fire trigger (any other type).
State stateOf(const OvFAlarm &alarm);

// "通道" and the channel number: the name of a channel the server has not
// named, and how every message about a channel begins.
QString channelLabel(int channel);

// "[未配置]" for task 0; the name of the task among the choices; otherwise
// "[任务不存在]".
QString taskName(int taskId, const std::vector<SoundSourceTask> &choices);

// Why a channel name cannot be stored, empty when it can: the server keeps
// the channel table as "name#$%task" pieces joined by "!!!".
QString channelNameProblem(const QString &name);

}  // namespace falarmcells
