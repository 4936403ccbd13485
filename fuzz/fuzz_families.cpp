// Every family's row reading over rows built from the input. Ids and integer
// members must read as the standard conversions read them (atoi-like and
// clamped for most, std::stoi for a capture box's id, atoll-like over 64 bits
// for a task's dates), an empty name must become the family's default name,
// and member lists must read back as they are written. The same rows, as a
// log answer, go through the log pages' row and count readers.
//
// An input that starts with "[" is a list body and goes through the row
// reader and the log readers. Any other input starts with a selector byte
// that picks a table of keys (modulo 3: 0 the devices, which 0xFF picks, 1 the
// groups, regions, schemes, tasks and parameters, 2 the log rows); the rest
// is cut at 0xFF bytes into members: the first byte of a piece picks the key
// and the kind of value, the rest is the value, so the fuzzer reaches every
// key without having to write JSON.
#include "FuzzSupport.h"

#include <QRegularExpression>

#include "logs/OvLogManage.h"
#include "logs/OvLogRow.h"
#include "managers/callstations/CallStationRows.h"
#include "managers/callstations/OvMicBtnCall.h"
#include "managers/capture/OvCap.h"
#include "managers/common/MemberIds.h"
#include "managers/common/RowFields.h"
#include "managers/common/RowSplitter.h"
#include "managers/firealarm/FAlarmChannels.h"
#include "managers/firealarm/OvFAlarm.h"
#include "managers/groups/MicGroup.h"
#include "managers/m37/OvM37.h"
#include "managers/mic/MicBookEntry.h"
#include "managers/mic/OvMic.h"
#include "managers/regions/OvRegion.h"
#include "managers/schemes/OvScheme.h"
#include "managers/serverconfig/ServerParameter.h"
#include "managers/tasks/SoundSourceTask.h"
#include "managers/terminals/OvTerminal.h"
#include "managers/tts/OvTts.h"
#include "media/LocalFileName.h"
#include "util/BodyParsers.h"

#include <QByteArrayList>

#include <json/writer.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

const char *const kKeys[] = {
    "terminalId",
    "ip",
    "name",
    "type",
    "status",
    "work",
    "exten",
    "ver",
    "broVol",
    "power",
    "ampTemp",
    "localTemp",
    "speaker",
    "input",
    "defaultVolumn",
    "defaultPower",
    "isDefault",
    "warnTempThreshold",
    "fanTempThreshold",
    "maxVol",
    "transportTcp",
    "masterId",
    "capVol",
    "bellVol",
    "callVol",
    "pttMode",
    "ppt",
    "aec",
    "ledColor",
    "switchMode",
    "displayTime",
    "ledTxt",
    "capSamplerate",
    "broadcast",
    "shortCircuit",
    "broadcastTrigger",
    "stopBroadcast",
    "triggerType",
    "startCall",
    "stopCall",
    "mic35Id",
    "groupId",
    "orderId",
    "contactId",
    "contactType",
    "transferId",
    "transferType",
    "monitorId",
    "monitorType",
    "sourceId",
    "regionId",
};
constexpr unsigned kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

const char *const kRecordKeys[] = {
    "groupId",     "name",        "callWaitRule",  "ringTime", "terminalId",  "regionId",
    "timerplanId", "enable",      "comment",       "sourceId", "status",      "sourceCategory",
    "sourceType",  "timerPlanId", "sourceContent", "playVol",  "duration",    "playTimes",
    "openAmp",     "week",        "startDate",     "endDate",  "executeTime", "value",
};
constexpr unsigned kRecordKeyCount = sizeof(kRecordKeys) / sizeof(kRecordKeys[0]);

const char *const kLogKeys[] = {
    "id",         "date",       "content",     "ip",         "name",     "terminalId",
    "type",       "action",     "begin_time",  "end_time",   "callerId", "calledId",
    "callerName", "calledName", "source_name", "recordfile", "count(*)",
};
constexpr unsigned kLogKeyCount = sizeof(kLogKeys) / sizeof(kLogKeys[0]);

QByteArray textOf(const Json::Value &row, const char *key)
{
    return body::memberText(row, key);
}

// The C library's reading of a decimal text, clamped to int.
int atoiClamped(const QByteArray &text)
{
    const std::string s(text.constData(), static_cast<size_t>(text.size()));
    errno = 0;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

int atoiOf(const Json::Value &row, const char *key)
{
    return atoiClamped(textOf(row, key));
}

// The C library's atoll over the text up to its first zero byte; beyond 64
// bits strtoll stays at the limit.
qint64 atollOf(const QByteArray &text)
{
    const std::string s(text.constData(), static_cast<size_t>(text.size()));
    return static_cast<qint64>(std::strtoll(s.c_str(), nullptr, 10));
}

// A blank-separated id list as atoi reads each part.
std::vector<int> idsOf(const QByteArray &text)
{
    std::vector<int> ids;
    for (const QByteArray &part : text.split(' ')) {
        if (!part.isEmpty())
            ids.push_back(atoiClamped(part));
    }
    return ids;
}

std::optional<int> stoiOf(const QByteArray &text)
{
    try {
        return std::stoi(std::string(text.constData(), static_cast<size_t>(text.size())));
    } catch (const std::invalid_argument &) {
    } catch (const std::out_of_range &) { }
    return std::nullopt;
}

QByteArray nameOr(const Json::Value &row, const QByteArray &fallback)
{
    const QByteArray name = textOf(row, "name");
    return name.isEmpty() ? fallback : name;
}

void checkTerminal(const Json::Value &row)
{
    const OvTerminal t = OvTerminal::fromRow(row);
    const QByteArray idText = textOf(row, "terminalId");
    FUZZ_CHECK(t.id == atoiClamped(idText));
    FUZZ_CHECK(t.name == nameOr(row, idText));
    FUZZ_CHECK(t.status == atoiOf(row, "status"));
    FUZZ_CHECK(t.speaker == atoiOf(row, "speaker"));
    FUZZ_CHECK(t.maxVol == (rows::has(row, "maxVol") ? atoiOf(row, "maxVol") : -1));
    FUZZ_CHECK(t.master_id == (rows::has(row, "masterId") ? atoiOf(row, "masterId") : 0));
    (void)t.toString();
}

void checkMicrophones(const Json::Value &row)
{
    const int id = atoiOf(row, "terminalId");
    const OvMic mic = OvMic::fromMicRow(row);
    FUZZ_CHECK(mic.id == id);
    FUZZ_CHECK(mic.name == nameOr(row, "M35_" + QByteArray::number(id)));
    FUZZ_CHECK(mic.pttMode == (rows::has(row, "pttMode") ? atoiOf(row, "pttMode") : -1));
    (void)mic.toString();

    const OvMic playing = OvMic::fromPlayingRow(row);
    const QByteArray exten = textOf(row, "exten");
    const QByteArray prefix = exten.isEmpty() || exten == "--" ? textOf(row, "type") : exten;
    FUZZ_CHECK(playing.name == nameOr(row, prefix + '_' + QByteArray::number(id)));

    const OvMic m26 = callstations::m26FromRow(row);
    FUZZ_CHECK(m26.id == id);
    FUZZ_CHECK(m26.name == nameOr(row, "M26_" + QByteArray::number(id)));
    FUZZ_CHECK(m26.ppt == atoiOf(row, "ppt"));

    // An M48 without a name is called after its extended model code, or
    // "M48" when it has none ("--").
    const OvMic m48 = callstations::m48FromRow(row);
    FUZZ_CHECK(m48.id == id);
    FUZZ_CHECK(m48.name
               == nameOr(row, (exten == "--" ? QByteArray("M48") : exten) + '_' + QByteArray::number(id)));
    FUZZ_CHECK(m48.ledTxt == textOf(row, "ledTxt"));

    const OvMicBtnCall call = OvMicBtnCall::fromRow(row);
    FUZZ_CHECK(call.terminalId == id);
    FUZZ_CHECK(call.mic35Id == atoiOf(row, "mic35Id"));

    for (int book : {266, 270, 272, 274, 276, 0}) {
        const MicBookEntry e = MicBookEntry::fromRow(book, row);
        FUZZ_CHECK(e.terminalId == id);
        FUZZ_CHECK(book != 0 || (e.targetId == 0 && e.targetType == 0));
    }
}

void checkOtherFamilies(const Json::Value &row)
{
    const QByteArray idText = textOf(row, "terminalId");

    // A capture box's id is read strictly: a text std::stoi refuses gives no box.
    const std::optional<OvCap> cap = OvCap::fromRow(row);
    const std::optional<int> strict = stoiOf(idText);
    FUZZ_CHECK(cap.has_value() == strict.has_value());
    if (cap) {
        FUZZ_CHECK(cap->id == *strict);
        FUZZ_CHECK(cap->name == nameOr(row, "Cap_" + idText));
        FUZZ_CHECK(cap->capSamplerate == atoiOf(row, "capSamplerate"));
    }

    const OvTts tts = OvTts::fromRow(row);
    FUZZ_CHECK(tts.id == atoiClamped(idText));
    FUZZ_CHECK(tts.name == nameOr(row, idText));

    const OvM37 m37 = OvM37::fromRow(row);
    FUZZ_CHECK(m37.id == atoiClamped(idText));
    FUZZ_CHECK(m37.name == nameOr(row, "M37_" + QByteArray::number(m37.id)));

    const OvFAlarm alarm = OvFAlarm::fromRow(row);
    FUZZ_CHECK(alarm.id == atoiClamped(idText));
    FUZZ_CHECK(alarm.name == nameOr(row, "FAlarm_" + idText));
    // The mask is 32 channel bits: a plain decimal text is taken as the
    // unsigned value or as the signed reading of the same bits.
    const QByteArray maskText = textOf(row, "shortCircuit");
    static const QRegularExpression plainDecimal(QStringLiteral("^(-?)([0-9]{1,10})$"));
    const QRegularExpressionMatch plain = plainDecimal.match(QString::fromLatin1(maskText));
    if (plain.hasMatch()) {
        const long long magnitude = plain.captured(2).toLongLong();
        if (plain.captured(1).isEmpty() && magnitude <= 0xffffffffLL)
            FUZZ_CHECK(alarm.shortCircuit == static_cast<quint32>(magnitude));
        else if (!plain.captured(1).isEmpty() && magnitude <= 0x80000000LL)
            FUZZ_CHECK(alarm.shortCircuit == static_cast<quint32>(static_cast<qint32>(-magnitude)));
    }
    for (int channel = -1; channel <= 33; ++channel) {
        const bool expected = channel >= 1 && channel <= 32
            && ((static_cast<quint32>(alarm.shortCircuit) >> (channel - 1)) & 1u) != 0;
        FUZZ_CHECK(alarm.channelTriggered(channel) == expected);
    }
    const QVector<FAlarmChannel> channels = parseFAlarmChannels(alarm.broadcast);
    FUZZ_CHECK(!channels.isEmpty());
    for (int i = 0; i < channels.size(); ++i)
        FUZZ_CHECK(channels[i].number == i + 1);
}

void checkGroupsAndRegions(const Json::Value &row)
{
    const std::vector<int> ids = idsOf(textOf(row, "terminalId"));

    const MicGroup group = MicGroup::fromRow(row);
    FUZZ_CHECK(group.id == atoiOf(row, "groupId"));
    FUZZ_CHECK(group.name == textOf(row, "name"));
    FUZZ_CHECK(group.ringRule == atoiOf(row, "callWaitRule"));
    FUZZ_CHECK(group.ringTime == atoiOf(row, "ringTime"));
    FUZZ_CHECK(group.members == ids);
    // What an edit sends back reads as the same members in the same order.
    FUZZ_CHECK(members::parseIds(members::joinIds(group.members)) == group.members);

    const OvRegion region = OvRegion::fromRow(row);
    FUZZ_CHECK(region.id == atoiOf(row, "regionId"));
    FUZZ_CHECK(region.name == textOf(row, "name"));
    FUZZ_CHECK(region.memberIds() == ids);
}

void checkSchemeAndParameter(const Json::Value &row)
{
    const OvScheme scheme = OvScheme::fromRow(row);
    FUZZ_CHECK(scheme.id == atoiOf(row, "timerplanId"));
    FUZZ_CHECK(scheme.name == nameOr(row, "Scheme_" + textOf(row, "terminalId")));
    FUZZ_CHECK(scheme.enabled == atoiOf(row, "enable"));
    FUZZ_CHECK(scheme.isEnabled() == (scheme.enabled == 1));
    FUZZ_CHECK(scheme.comment == textOf(row, "comment"));
    (void)scheme.toString();

    const ServerParameter parameter = ServerParameter::fromRow(row);
    FUZZ_CHECK(parameter.name == textOf(row, "name"));
    FUZZ_CHECK(parameter.value == textOf(row, "value"));
    static const QByteArray kNamed[] = {"Record_Server", "Talk_Log_Server", "Vad_Ptt_Time_Out",
                                        "System_Name"};
    bool named = false;
    for (const QByteArray &n : kNamed)
        named = named || parameter.name == n;
    FUZZ_CHECK((parameter.kind != ServerParameter::Other) == named);
}

void checkTask(const Json::Value &row)
{
    const SoundSourceTask task = SoundSourceTask::fromRow(row);
    FUZZ_CHECK(task.id == atoiOf(row, "sourceId"));
    FUZZ_CHECK(task.name == textOf(row, "name"));
    FUZZ_CHECK(task.status == atoiOf(row, "status"));
    FUZZ_CHECK(task.category == atoiOf(row, "sourceCategory"));
    FUZZ_CHECK(task.sourceType == atoiOf(row, "sourceType"));
    FUZZ_CHECK(task.timerPlanId == atoiOf(row, "timerPlanId"));
    FUZZ_CHECK(task.sourceContent == textOf(row, "sourceContent"));
    FUZZ_CHECK(task.playVolume == atoiOf(row, "playVol"));
    FUZZ_CHECK(task.duration == atoiOf(row, "duration"));
    FUZZ_CHECK(task.playTimes == atoiOf(row, "playTimes"));
    FUZZ_CHECK(task.openAmp == atoiOf(row, "openAmp"));
    FUZZ_CHECK(task.week == atoiOf(row, "week"));
    FUZZ_CHECK(task.startDate == atollOf(textOf(row, "startDate")));
    FUZZ_CHECK(task.endDate == atollOf(textOf(row, "endDate")));
    FUZZ_CHECK(task.terminalText == textOf(row, "terminalId"));
    FUZZ_CHECK(task.terminals == idsOf(task.terminalText));
    FUZZ_CHECK(task.displayName() == (task.name.isEmpty() ? "Task_" + task.terminalText : task.name));

    // The terminals and execution times an edit sends back read as they are.
    SoundSourceTask edited;
    edited.setTerminals(task.terminals);
    FUZZ_CHECK(SoundSourceTask::readTerminals(edited.terminalText) == task.terminals);
    for (const ExecTime &e : task.execTimes) {
        FUZZ_CHECK(e.name.size() <= 31);
        FUZZ_CHECK(task.executeTime.contains(e.name));
    }
    FUZZ_CHECK(SoundSourceTask::readExecTimes(SoundSourceTask::writeExecTimes(task.execTimes))
               == task.execTimes);
    FUZZ_CHECK(SoundSourceTask::statusName(task.status) != nullptr);
    FUZZ_CHECK(SoundSourceTask::sourceTypeName(task.sourceType) != nullptr);
    (void)task.toString();
}

void checkRow(const Json::Value &row)
{
    checkTerminal(row);
    checkMicrophones(row);
    checkOtherFamilies(row);
    checkGroupsAndRegions(row);
    checkSchemeAndParameter(row);
    checkTask(row);
}

// The log readers' decimal reading: leading blanks (space, tab) and a sign,
// the digits up to the first other byte, clamped. Compared with atoi where
// the two agree, that is unless another white-space byte leads.
void checkLogNumber(int read, const QByteArray &text)
{
    int i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && text[i] >= '\n' && text[i] <= '\r')
        return;
    FUZZ_CHECK(read == atoiClamped(text));
}

// A text member of a log row, where the row holds a JSON string.
void checkLogText(const QString &read, const Json::Value &row, const char *key)
{
    if (row[key].isString())
        FUZZ_CHECK(read == QString::fromUtf8(textOf(row, key)));
}

void checkLogRow(int code, const OvLogRow &read, const Json::Value &row)
{
    checkLogNumber(read.id, textOf(row, "id"));
    if (code == OvLogManage::kFirstCode + OvLogManage::UserPage) {
        checkLogText(read.date, row, "date");
        checkLogText(read.content, row, "content");
        checkLogText(read.name, row, "name");
        checkLogText(read.ip, row, "ip");
    } else if (code == OvLogManage::kFirstCode + OvLogManage::TermPage) {
        checkLogNumber(read.terminalId, textOf(row, "terminalId"));
        checkLogText(read.content, row, "action");
        checkLogText(read.type, row, "type");
    } else {
        checkLogNumber(read.callerId, textOf(row, "callerId"));
        checkLogNumber(read.calledId, textOf(row, "calledId"));
        checkLogText(read.date, row, "begin_time");
        checkLogText(read.endTime, row, "end_time");
        checkLogText(read.content, row, "source_name");
        checkLogText(read.recordFile, row, "recordfile");
        // A recording's local name is one plain name or nothing.
        const QString local = LocalFileName::fromServerName(read.recordFile);
        FUZZ_CHECK(local.isEmpty()
                   || (!local.contains(QLatin1Char('/')) && !local.contains(QLatin1Char('\\'))
                       && !local.contains(QLatin1Char(':')) && local != QLatin1String(".")
                       && local != QLatin1String("..") && read.recordFile.endsWith(local)));
        FUZZ_CHECK(!logrow::talkTypeText(read.type).isEmpty());
        // The export names a type as the page does, or marks it unknown.
        const QString exported = logrow::talkTypeExportText(read.type);
        FUZZ_CHECK(exported == QLatin1String("UNKNOW") || exported == logrow::talkTypeText(read.type));
    }
    // A time that is no number is shown as it is.
    bool isNumber = false;
    read.date.trimmed().toLongLong(&isNumber);
    const QString shown = logrow::formatTime(read.date);
    FUZZ_CHECK(isNumber || shown == read.date);
}

// A log answer: the pages' rows and the count. Rows are read only from an
// array of objects; a count only from an array whose first member is an
// object, and a plain decimal count is always read.
void checkLogAnswer(const QByteArray &body)
{
    Json::Value root;
    const bool parsed = body::parseJson(body, root);
    bool objects = parsed && root.isArray();
    for (Json::ArrayIndex i = 0; objects && i < root.size(); ++i)
        objects = root[i].isObject();
    for (const int kind :
         {OvLogManage::UserPage, OvLogManage::TalkPage, OvLogManage::TermPage, OvLogManage::RecordPage}) {
        const int code = OvLogManage::kFirstCode + kind;
        std::vector<OvLogRow> rowsRead;
        FUZZ_CHECK(OvLogManage::parseRows(code, body, rowsRead) == objects);
        if (!objects)
            continue;
        FUZZ_CHECK(rowsRead.size() == root.size());
        for (Json::ArrayIndex i = 0; i < root.size(); ++i)
            checkLogRow(code, rowsRead[i], root[i]);
    }

    int count = -7;
    const bool counted = OvLogManage::parseCount(body, &count);
    const bool countable = parsed && root.isArray() && !root.empty() && root[0].isObject();
    FUZZ_CHECK(countable || !counted);
    FUZZ_CHECK(counted ? count >= 0 : count == -7);
    if (countable && root[0]["count(*)"].isString()) {
        static const QRegularExpression plain(QStringLiteral("^[0-9]{1,9}$"));
        const QByteArray text = textOf(root[0], "count(*)").trimmed();
        if (plain.match(QString::fromLatin1(text)).hasMatch())
            FUZZ_CHECK(counted && count == atoiClamped(text));
    }
}

// The row as the server would send it: a one-row list.
QByteArray asAnswer(const Json::Value &row)
{
    Json::Value list(Json::arrayValue);
    list.append(row);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return QByteArray::fromStdString(Json::writeString(writer, list));
}

// One member from a piece of the input: its first byte picks the key and
// whether the value is a text, an integer, a floating-point number or a
// boolean / null.
void addMember(Json::Value &row, const QByteArray &piece, const char *const *keys, unsigned keyCount)
{
    if (piece.isEmpty())
        return;
    const unsigned selector = static_cast<unsigned char>(piece[0]);
    const char *key = keys[selector % keyCount];
    const QByteArray value = piece.mid(1);
    const std::string digits(value.constData(), static_cast<size_t>(value.size()));
    switch ((selector / keyCount) % 4) {
    case 0:
        row[key] = rows::jsonText(value);
        break;
    case 1:
        row[key] = Json::Value(static_cast<Json::Int64>(std::strtoll(digits.c_str(), nullptr, 10)));
        break;
    case 2: {
        const double d = std::strtod(digits.c_str(), nullptr);
        row[key] = std::isfinite(d) ? Json::Value(d) : Json::Value(0.0);
        break;
    }
    default:
        row[key] = value.isEmpty() ? Json::Value() : Json::Value((value[0] & 1) != 0);
        break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzsupport::quietQtLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzsupport::bytesFrom(data, size, 0);
    if (input.startsWith('[')) {
        rows::forEachRow(input, checkRow);
        checkLogAnswer(input);
        return 0;
    }
    if (size == 0)
        return 0;
    const char *const *keys = kKeys;
    unsigned keyCount = kKeyCount;
    if (data[0] % 3 == 1) {
        keys = kRecordKeys;
        keyCount = kRecordKeyCount;
    } else if (data[0] % 3 == 2) {
        keys = kLogKeys;
        keyCount = kLogKeyCount;
    }
    Json::Value row(Json::objectValue);
    for (const QByteArray &piece : fuzzsupport::bytesFrom(data, size, 1).split('\xff'))
        addMember(row, piece, keys, keyCount);
    checkRow(row);
    checkLogAnswer(asAnswer(row));
    return 0;
}
