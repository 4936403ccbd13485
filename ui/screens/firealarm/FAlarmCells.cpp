/*
 * Maps fire-alarm records and channel data to the fixed texts and colours that the fire-alarm page
 * and its two dialogs show. Nothing here touches the list or the server.
 */
#include "screens/firealarm/FAlarmCells.h"

#include "managers/firealarm/OvFAlarm.h"
#include "managers/tasks/SoundSourceTask.h"

namespace falarmcells {

QColor alarmColour()
{
    return QColor(252, 65, 54);
}

QColor boundColour()
{
    return QColor(240, 240, 240);
}

State stateOf(const OvFAlarm &alarm)
{
    // The checks run in order: offline comes first, then no triggered channel, then the trigger
    // type. For example, status 1, shortCircuit 1 and triggerType 1 read "短路触发".
    if (alarm.status == 0)
        return {QStringLiteral("断线"), Qt::black};
    if (alarm.shortCircuit == 0)
        return {QStringLiteral("空闲"), Qt::black};
    if (alarm.triggerType == OvFAlarm::RegularTrigger)
        return {QStringLiteral("短路触发"), Qt::black};
    return {QStringLiteral("消防报警"), alarmColour()};
}

QString channelLabel(int channel)
{
    return QStringLiteral("通道") + QString::number(channel);
}

QString taskName(int taskId, const std::vector<SoundSourceTask> &choices)
{
    if (taskId == 0)
        return QStringLiteral("[未配置]");
    // The choices are searched in order, and the first task with the id gives the name.
    for (const SoundSourceTask &task : choices) {
        if (task.id == taskId)
            return QString::fromLocal8Bit(task.displayName());
    }
    return QStringLiteral("[任务不存在]");
}

QString channelNameProblem(const QString &name)
{
    // Either separator inside a name would split the server's channel table in the wrong place.
    if (name.contains(QLatin1String("!!!")) || name.contains(QLatin1String("#$%")))
        return QStringLiteral("通道名称不能包含“!!!”或“#$%”！");
    return QString();
}

}  // namespace falarmcells
