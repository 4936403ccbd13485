/*
 * Turns rows of the server's "soundsource" table into task records and keeps each record's two
 * paired forms in step: the lists `terminals` and `execTimes`, and their text forms `terminalText`
 * and `executeTime`. `fromRow` reads the texts and derives the lists from them, and the two
 * setters take a list and rewrite its text, so either way both forms agree. Execution times are
 * written as name "#$%" seconds, joined by "!!!"; terminals are ids separated by blanks. The
 * remaining helpers build names, untranslated labels and a one-line description for display and
 * logs.
 */
#include "managers/tasks/SoundSourceTask.h"

#include "managers/common/RowFields.h"
#include "managers/tasks/TaskText.h"

#include <QList>
#include <QStringList>

namespace {

// Names are cut to 31 bytes on a UTF-8 character boundary, both when set and when read back, so a
// round trip gives the same name.
constexpr int kExecNameBytes = 31;

qint64 integer64(const Json::Value &row, const char *key)
{
    // Read as text and parsed as 64 bits, so dates past 2038 keep their value; non-numeric text
    // gives 0 and an out-of-range number is clamped to the 64-bit limits.
    return tasktext::leadingDecimal(rows::text(row, key).constData());
}

}  // namespace

SoundSourceTask SoundSourceTask::fromRow(const Json::Value &row)
{
    SoundSourceTask t;
    t.id = rows::integer(row, "sourceId");
    t.name = rows::text(row, "name");
    t.status = rows::integer(row, "status");
    t.category = rows::integer(row, "sourceCategory");
    t.sourceType = rows::integer(row, "sourceType");
    // Read whatever the name: a timer task without a name still belongs to its scheme.
    t.timerPlanId = rows::integer(row, "timerPlanId");
    t.sourceContent = rows::text(row, "sourceContent");
    t.playVolume = rows::integer(row, "playVol");
    t.playTimes = rows::integer(row, "playTimes");
    t.duration = rows::integer(row, "duration");
    t.openAmp = rows::integer(row, "openAmp");
    t.week = rows::integer(row, "week");
    t.startDate = integer64(row, "startDate");
    t.endDate = integer64(row, "endDate");
    t.executeTime = rows::text(row, "executeTime");
    t.terminalText = rows::text(row, "terminalId");
    // Both lists are derived from the texts just read, so they match what the row sent.
    t.terminals = readTerminals(t.terminalText);
    t.execTimes = readExecTimes(t.executeTime);
    return t;
}

QByteArray SoundSourceTask::displayName() const
{
    // An empty name with terminal text "12 15" gives "Task_12 15".
    return name.isEmpty() ? QByteArrayLiteral("Task_") + terminalText : name;
}

QString SoundSourceTask::shownName() const
{
    if (!name.isEmpty())
        return QString::fromUtf8(name);
    if (terminals.empty())
        return QStringLiteral("未命名任务");
    QStringList ids;
    for (const qint32 terminal : terminals)
        ids << QString::number(terminal);
    return QStringLiteral("未命名任务（终端 %1）").arg(ids.join(QStringLiteral("、")));
}

void SoundSourceTask::setExecTimes(std::vector<ExecTime> times)
{
    // Each name is cut before it is stored, so the text form never carries more than a later read
    // would keep.
    for (ExecTime &e : times)
        e.name = tasktext::cutUtf8(e.name, kExecNameBytes);
    execTimes = std::move(times);
    executeTime = writeExecTimes(execTimes);
}

void SoundSourceTask::setTerminals(std::vector<qint32> ids)
{
    QByteArray text;
    for (qint32 terminal : ids) {
        if (!text.isEmpty())
            text += ' ';
        // Ids {12, 15} give "12 15"; an empty list gives empty text.
        text += QByteArray::number(terminal);
    }
    terminals = std::move(ids);
    terminalText = text;
}

QByteArray SoundSourceTask::writeExecTimes(const std::vector<ExecTime> &times)
{
    QByteArray out;
    for (const ExecTime &e : times) {
        if (!out.isEmpty())
            out += "!!!";
        // Entries {"A", 3600} and {"B", 7200} give "A#$%3600!!!B#$%7200".
        out += e.name + "#$%" + QByteArray::number(e.time);
    }
    return out;
}

std::vector<ExecTime> SoundSourceTask::readExecTimes(const QByteArray &text)
{
    std::vector<ExecTime> out;
    if (text.isEmpty())
        return out;
    int from = 0;
    // The `<=` lets a final piece after a trailing "!!!" be visited; it is empty and skipped, and
    // `from` then passes the end.
    while (from <= text.size()) {
        int end = text.indexOf("!!!", from);
        if (end < 0)
            end = text.size();
        const QByteArray piece = text.mid(from, end - from);
        const int mark = piece.indexOf("#$%");
        // Only a piece with exactly one marker is kept: "A#$%1#$%2" and a piece with no marker are
        // dropped.
        if (mark >= 0 && piece.indexOf("#$%", mark + 3) < 0) {
            ExecTime e;
            e.name = tasktext::cutUtf8(piece.left(mark), kExecNameBytes);
            // Text after the marker that is not a number gives time 0.
            e.time = tasktext::leadingDecimal(piece.mid(mark + 3).constData());
            out.push_back(std::move(e));
        }
        from = end + 3;
    }
    return out;
}

std::vector<qint32> SoundSourceTask::readTerminals(const QByteArray &text)
{
    std::vector<qint32> out;
    // Repeated blanks give empty parts, which are skipped: "12  15" gives {12, 15}.
    for (const QByteArray &part : text.split(' ')) {
        if (!part.isEmpty())
            out.push_back(rows::decimalValue(part));
    }
    return out;
}

const char *SoundSourceTask::statusName(int status)
{
    switch (status) {
    case Unknown:
        // The text is only marked for translation in context "OvBaseTaskMgrForm"; the untranslated
        // text is returned and translated by the caller.
        return QT_TRANSLATE_NOOP("OvBaseTaskMgrForm", "Unknow");
    case Running:
        return QT_TRANSLATE_NOOP("OvBaseTaskMgrForm", "Running");
    case Idle:
        return QT_TRANSLATE_NOOP("OvBaseTaskMgrForm", "Idle");
    // Illegal (3) and any value outside 0 to 3 land here.
    default:
        return QT_TRANSLATE_NOOP("OvBaseTaskMgrForm", "Illegality");
    }
}

const char *SoundSourceTask::sourceTypeName(int sourceType)
{
    switch (sourceType) {
    case 2:
        return QT_TRANSLATE_NOOP("OvBaseTaskMgrForm", "Cap Broadcast");
    case 3:
        return QT_TRANSLATE_NOOP("OvBaseTaskMgrForm", "TTS Broadcast");
    case 4:
        return QT_TRANSLATE_NOOP("OvBaseTaskMgrForm", "Mic Broadcast");
    // Type 1 and any unlisted value are shown as file play.
    default:
        return QT_TRANSLATE_NOOP("OvBaseTaskMgrForm", "File Play Broadcast");
    }
}

QString SoundSourceTask::toString() const
{
    return QStringLiteral(
               "task %1 \"%2\" status %3 category %4 source %5 scheme %6 terminals \"%7\" exec \"%8\"")
        .arg(id)
        .arg(QString::fromUtf8(name))
        .arg(status)
        .arg(category)
        .arg(sourceType)
        .arg(timerPlanId)
        .arg(QString::fromUtf8(terminalText), QString::fromUtf8(executeTime));
}
