/*
 * Builds request packets for the device families through m_request: list queries carrying SQL,
 * posts with small JSON bodies whose values are all strings, and queries by data name and id.
 */
#include "managers/common/OvTermBaseManage.h"

#include "managers/common/RowFields.h"
#include "util/BodyParsers.h"

OvTermBaseManage::~OvTermBaseManage() = default;

QByteArray OvTermBaseManage::buildListRequest(int cseq, const QByteArray &listName, const QByteArray &sql)
{
    return m_request.buildSqlConfig(cseq, listName, sql);
}

QByteArray OvTermBaseManage::buildIdValue(int cseq, int id, const QByteArray &packetType, const char *key,
                                          int value)
{
    // The id and the value both go out as JSON strings of their decimal text, not as numbers: id
    // 12 and value 1 become "12" and "1".
    Json::Value object(Json::objectValue);
    object["Id"] = rows::jsonText(QByteArray::number(id));
    object[key] = rows::jsonText(QByteArray::number(value));
    return m_request.buildPost(cseq, packetType, body::writeJson(object));
}

QByteArray OvTermBaseManage::buildRemoveDevice(int cseq, int id, const QByteArray &typeText)
{
    Json::Value object(Json::objectValue);
    object["Id"] = rows::jsonText(QByteArray::number(id));
    // The type text is sent byte for byte through jsonText, so it stays in the bytes the caller
    // holds.
    object["Type"] = rows::jsonText(typeText);
    return m_request.buildPost(cseq, QByteArrayLiteral("RemoveDevice"), body::writeJson(object));
}

QByteArray OvTermBaseManage::buildTypedPost(int cseq, const QByteArray &packetType, const QByteArray &body)
{
    // The body must already be serialised; it is passed on as it is.
    return m_request.buildPost(cseq, packetType, body);
}

QByteArray OvTermBaseManage::buildDataIdQuery(int cseq, const QByteArray &dataName, int id)
{
    return m_request.buildDataId(cseq, dataName, id);
}
