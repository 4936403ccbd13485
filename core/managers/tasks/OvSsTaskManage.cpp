/*
 * Builds the sound-source list, edit and switch requests, and turns the server's answers,
 * notifications and deletes into TermEvents for the registered sink. Requests carry code 247 for
 * the list and 249 to 253 for the actions (249 plus the action), and answers are matched back by
 * that code. A list answer becomes ListEvent, an ok delete becomes DeleteOkEvent or
 * DeleteRefusedEvent, and any failed action becomes a refusal event.
 */
#include "managers/tasks/OvSsTaskManage.h"

#include "managers/common/RowFields.h"
#include "managers/common/RowSplitter.h"
#include "util/BodyParsers.h"

// Registers the list code and one code per action, with "SoundSource" as the delete type handed to
// the base.
OvSsTaskManage::OvSsTaskManage()
    : OvBaseMgr({ListCode, codeOf(Add), codeOf(Mod), codeOf(Del), codeOf(Start), codeOf(Stop)},
                QByteArray(kDeleteType))
{ }

const char *OvSsTaskManage::actionName(int action)
{
    switch (action) {
    case Add:
        return "Add";
    case Mod:
        return "Mod";
    case Del:
        return "Del";
    case Start:
        return "Start";
    case Stop:
        return "Stop";
    default:
        return nullptr;
    }
}

bool OvSsTaskManage::parseRows(const QByteArray &body, std::vector<SoundSourceTask> &out)
{
    std::vector<SoundSourceTask> list;
    // Rows are collected into a local vector, so out is left untouched when the body does not
    // parse.
    if (!rows::forEachRow(body,
                          [&list](const Json::Value &row) { list.push_back(SoundSourceTask::fromRow(row)); }))
        return false;
    out = std::move(list);
    return true;
}

QByteArray OvSsTaskManage::buildList(int cseq)
{
    return buildListRequest(cseq, kListName, kListSql);
}

QByteArray OvSsTaskManage::buildEdit(int cseq, const SoundSourceTask &t, int action)
{
    const char *name = actionName(action);
    if (!name)
        return QByteArray();
    Json::Value o(Json::objectValue);
    o["Action"] = name;
    // A new task has no id yet: the server gives it.
    o["Id"] = rows::jsonText(QByteArray::number(action == Add ? 0 : t.id));
    if (action == Start || action == Stop)
        return buildTypedPost(cseq, QByteArrayLiteral("SoundSourceSwitch"), body::writeJson(o));
    // Numbers are sent as JSON texts rather than JSON numbers, just like the text fields.
    const auto number = [](qint64 v) { return rows::jsonText(QByteArray::number(v)); };
    o["Name"] = rows::jsonText(t.name);
    o["SourceCategory"] = number(t.category);
    o["SourceType"] = number(t.sourceType);
    o["TimerPlanId"] = number(t.timerPlanId);
    o["SourceContent"] = rows::jsonText(t.sourceContent);
    o["PlayVol"] = number(t.playVolume);
    o["PlayTimes"] = number(t.playTimes);
    o["Duration"] = number(t.duration);
    o["OpenAmp"] = number(t.openAmp);
    o["Week"] = number(t.week);
    o["StartDate"] = number(t.startDate);
    o["EndDate"] = number(t.endDate);
    o["ExecuteTime"] = rows::jsonText(t.executeTime);
    o["TerminalId"] = rows::jsonText(t.terminalText);
    return buildTypedPost(cseq, QByteArrayLiteral("SoundSource"), body::writeJson(o));
}

void OvSsTaskManage::onOk(int requestCode, const QByteArray &body)
{
    TermEvent<SoundSourceTask> event;
    // Ok answers to Add, Mod, Start and Stop raise nothing; the cache learns of those changes from
    // the server's notifications.
    if (requestCode == ListCode) {
        // An empty list is a list too: the cache must learn that every task is gone.
        event.code = ListEvent;
        // A body that fails to parse raises no event, so the cache keeps its previous list.
        if (parseRows(body, event.records))
            m_events.raise(event);
    } else if (requestCode == DeleteCode) {
        // An OK answer that gives a reason is the server declining the
        // delete: the task stays, as for a "400 FAILED" answer.
        if (body.trimmed().isEmpty()) {
            event.code = DeleteOkEvent;
        } else {
            event.code = DeleteRefusedEvent;
            event.refusal.valid = true;
            event.refusal.text = body;
        }
        m_events.raise(event);
    }
}

void OvSsTaskManage::onError(int requestCode, const QByteArray &body)
{
    // Only failures of the five action codes are reported; a failed list request is ignored.
    if (requestCode < codeOf(Add) || requestCode > codeOf(Stop))
        return;
    TermEvent<SoundSourceTask> event;
    // A failed Del shares DeleteRefusedEvent with an ok answer that gives a reason, so the data
    // manager treats both alike.
    event.code = requestCode == DeleteCode ? DeleteRefusedEvent : EditRefusedEvent;
    event.refusal.valid = true;
    event.refusal.text = body;
    m_events.raise(event);
}

bool OvSsTaskManage::onNotify(const QByteArray &key, const QByteArray &body)
{
    // False tells the caller that the key is not this manager's.
    if (key != kChangeKey)
        return false;
    std::vector<SoundSourceTask> changed;
    // The key is still claimed when the body fails to parse, but nothing is raised.
    if (!parseRows(body, changed))
        return true;
    m_events.raiseEach(ChangedEvent, changed);
    return true;
}

void OvSsTaskManage::onDeleted(int id)
{
    // The event carries a record holding only the id, which the data manager reads back as the
    // task's id.
    TermEvent<SoundSourceTask> event = removedEvent<SoundSourceTask>(DeletedEvent, id);
    m_events.raise(event);
}
