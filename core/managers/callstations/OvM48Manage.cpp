/*
 * Gives the shared OvCallStationManage the M48 LED family's table names, SQL text, codes and row
 * reader, and adds three M48-only request builders. Each builder fills a JSON object, passing
 * every value through rows::jsonText and converting numbers with QByteArray::number first. It then
 * wraps the object with buildTypedPost under its own message type.
 */
#include "managers/callstations/OvM48Manage.h"

#include "managers/callstations/CallStationRows.h"
#include "managers/common/RowFields.h"
#include "util/BodyParsers.h"

namespace {

// The order follows the Family fields: delete type, change key, list name and SQL, button-call
// name and SQL, then the four codes and the row reader.
const OvCallStationManage::Family kM48 = {
    QByteArrayLiteral("M48"),
    QByteArrayLiteral("SqlConfig_mic48"),
    QByteArrayLiteral("M48List"),
    QByteArrayLiteral("select * from Mic48"),
    QByteArrayLiteral("M48ButtonCall"),
    QByteArrayLiteral("select * from m48buttoncall where terminalId = %1"),
    OvM48Manage::ListCode,
    OvM48Manage::SettingsCode,
    OvM48Manage::DeletedEvent,
    OvM48Manage::ButtonCallsCode,
    &callstations::m48FromRow,
};

}  // namespace

// Ten consecutive codes are handed to the base class along with the family.
OvM48Manage::OvM48Manage() : OvCallStationManage(kM48, {238, 239, 240, 241, 242, 243, 244, 245, 246, 247}) { }

QByteArray OvM48Manage::buildNameAndVolume(int cseq, const OvMic &station)
{
    Json::Value object(Json::objectValue);
    // Of the volumes, only BroVol goes into this message; BellVol, CallVol and CapVol go with
    // buildSettings.
    object["BroVol"] = rows::jsonText(QByteArray::number(station.broVol));
    object["Id"] = rows::jsonText(QByteArray::number(station.id));
    object["Name"] = rows::jsonText(station.name);
    return buildTypedPost(cseq, QByteArrayLiteral("IpAmpSet"), body::writeJson(object));
}

QByteArray OvM48Manage::buildLed(int cseq, const OvMic &station)
{
    Json::Value object(Json::objectValue);
    // Every LED field comes straight from the station record, so the caller must fill all of them,
    // not only the one being changed.
    object["DisplayTime"] = rows::jsonText(QByteArray::number(station.displayTime));
    object["Id"] = rows::jsonText(QByteArray::number(station.id));
    object["LedColor"] = rows::jsonText(QByteArray::number(station.ledColor));
    object["LedTxt"] = rows::jsonText(station.ledTxt);
    object["SwitchMode"] = rows::jsonText(QByteArray::number(station.switchMode));
    return buildTypedPost(cseq, QByteArrayLiteral("ModM48Led"), body::writeJson(object));
}

QByteArray OvM48Manage::buildCommitButtonCall(int cseq, int stationId, const OvMicBtnCall &call)
{
    Json::Value object(Json::objectValue);
    object["Action"] = "Mod";
    object["CallServiceGroup"] = rows::jsonText(QByteArray::number(call.groupId));
    // The Id comes from stationId, not from call.terminalId. There is no alarm binding in the M48
    // form.
    object["Id"] = rows::jsonText(QByteArray::number(stationId));
    object["Mic35"] = rows::jsonText(QByteArray::number(call.mic35Id));
    object["StartCall"] = rows::jsonText(call.startCall);
    object["StopCall"] = rows::jsonText(call.stopCall);
    return buildTypedPost(cseq, QByteArrayLiteral("M48ButtonCall"), body::writeJson(object));
}
