/*
 * Renders an OvPlayTask as one line of key=value pairs. Every scalar field is written in decimal
 * and the texts in double quotes, followed by the four lists in brackets. Two tasks with equal
 * fields therefore give the same text.
 */
#include "managers/tasks/DBPTask.h"

namespace {

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

}  // namespace

QByteArray OvPlayTask::toString() const
{
    QByteArray s;
    // The five TTS settings after the quoted text are joined by "/" in the order role, speed,
    // volume, tone, sample, and the outputs as em/ev/emm/emv/elm/elv.
    s += "id=" + number(id) + " type=" + number(type) + " name=\"" + name + "\" mode=" + number(mode)
        + " dur=" + number(duration) + " power=" + number(power) + " user=" + number(user)
        + " lv=" + number(level) + " tts=\"" + ttsText + "\"/" + number(ttsRole) + "/" + number(ttsSpeed)
        + "/" + number(ttsVolume) + "/" + number(ttsTone) + "/" + number(ttsSample) + " rule=" + number(rule)
        + " bdate=" + number(beginDate) + " edate=" + number(endDate) + " week=" + number(week)
        + " src=" + number(sourceType) + " outputs=" + number(em) + "/" + number(ev) + "/" + number(emm) + "/"
        + number(emv) + "/" + number(elm) + "/" + number(elv) + " fsrc=" + number(fileSource)
        + " echannel=" + number(eChannel) + " ei=" + number(ei) + " mgr=" + number(manager) + " user_code="
        + number(userCode) + " en=" + number(enabled) + " exe=" + number(executing) + " btime="
        + number(beginTime) + " scheme=" + number(schemeId) + " tvol=" + number(terminalsVolume) + " files=[";
    // Every list entry ends with a comma, the last one included: two files give "[a,b,]" and an
    // empty list gives "[]".
    for (const TaskFile &f : files)
        s += number(f.id) + ":\"" + f.name + "\"|\"" + f.path + "\":" + number(f.rule) + ":" + number(f.type)
            + ",";
    s += "] terms=[";
    // Terminal ids and volumes are printed as separate lists, since they are filled independently
    // and need not have the same length.
    for (qint32 terminal : terminalIds)
        s += number(terminal) + ",";
    s += "] vols=[";
    for (qint32 v : terminalVolumes)
        s += number(v) + ",";
    s += "] exec=[";
    for (const TaskExecTime &e : execTimes)
        s += number(e.time) + ":\"" + e.name + "\":" + number(e.rule) + ",";
    return s + "]";
}
