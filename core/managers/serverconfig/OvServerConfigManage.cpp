/*
 * Builds the system-parameter, password, backup and restore requests and turns their answers into
 * ConfigResult values for the one installed callback. Two atomics record the cseq of the latest
 * parameter list and of the pending DataBackup. They are set in the build step before the text
 * leaves and cleared by compare-and-swap, so onLateAnswer takes a timed-out answer only when it
 * matches, and only once.
 */
#include "managers/serverconfig/OvServerConfigManage.h"

#include "managers/common/RowFields.h"
#include "managers/common/RowSplitter.h"
#include "util/BodyParsers.h"

#include <mutex>

namespace {

// Any other code gives an empty name, which buildChange takes to mean "not a plain parameter".
QByteArray parameterName(int code)
{
    switch (code) {
    case OvServerConfigManage::SystemNameCode:
        return QByteArrayLiteral("System_Name");
    case OvServerConfigManage::RecordServerCode:
        return QByteArrayLiteral("Record_Server");
    case OvServerConfigManage::VadTimeoutCode:
        return QByteArrayLiteral("Vad_Ptt_Time_Out");
    case OvServerConfigManage::TalkLogServerCode:
        return QByteArrayLiteral("Talk_Log_Server");
    default:
        return QByteArray();
    }
}

// A refusal carries the server's reason as its body (text, or a JSON object
// with a reason member); anything unreadable gives the raw text trimmed.
QByteArray refusalReason(const QByteArray &body)
{
    Json::Value root;
    if (body::parseJson(body, root) && root.isObject()) {
        for (const char *key : {"Reason", "reason", "Error", "error", "Message"}) {
            const QByteArray text = body::memberText(root, key);
            if (!text.isEmpty())
                return text;
        }
    }
    return body.trimmed().left(512);
}

}  // namespace

OvServerConfigManage::OvServerConfigManage() : OvBaseMgr({}) { }

void OvServerConfigManage::setResultCallback(ResultCallback callback)
{
    std::lock_guard<std::mutex> guard(m_callbackLock);
    m_callback = std::move(callback);
}

int OvServerConfigManage::deliver(const ConfigResult &result)
{
    // The callback is copied under the lock and run outside it, so a long callback does not hold
    // up setResultCallback.
    ResultCallback callback;
    {
        std::lock_guard<std::mutex> guard(m_callbackLock);
        callback = m_callback;
    }
    return callback ? callback(result) : 0;
}

QByteArray OvServerConfigManage::buildQuery(int cseq, int code)
{
    if (code == ParameterListCode) {
        // Entered before the text leaves: the latest list is taken however
        // late it comes (after a change whose outcome is unknown it is how
        // the page learns what the server holds).
        m_listCSeq.store(cseq);
        return m_request.buildSqlConfig(cseq, "SystemParameter", "select * from parameter");
    }
    if (code == LogServerQueryCode)
        return m_request.buildSqlConfig(cseq, "TbLogServer",
                                        "select value from parameter where name = 'Talk_Log_Server'");
    return QByteArray();
}

QByteArray OvServerConfigManage::buildChange(int cseq, const ConfigRequest &request)
{
    Json::Value object(Json::objectValue);
    QByteArray packetType;
    const QByteArray name = parameterName(request.code);
    // Codes 173, 176, 177 and 179 become a SystemParameter Mod of the named row, with text1 as the
    // value.
    if (!name.isEmpty()) {
        packetType = "SystemParameter";
        object["Action"] = rows::jsonText("Mod");
        object["Name"] = rows::jsonText(name);
        object["Value"] = rows::jsonText(request.text1);
    } else if (request.code == AdminPasswordCode) {
        packetType = "ModTalkManagerInfo";
        object["Action"] = rows::jsonText("Mod");
        object["Name"] = rows::jsonText(kAdminAccount);
        object["PassWord"] = rows::jsonText(request.text1);
    } else if (request.code == BackupCode) {
        packetType = "DataBackup";
        object["BackupFile"] = rows::jsonText(request.text1);
        // Entered before the text leaves, so an answer however late finds it.
        m_backupCSeq.store(cseq);
    } else if (request.code == RecoveryCode) {
        packetType = "DataRecovery";
        // For a restore, text1 is the file on the server and text2 is its MD5 digest.
        object["Md5"] = rows::jsonText(request.text2);
        object["RecoveryFile"] = rows::jsonText(request.text1);
    } else {
        return QByteArray();
    }
    return m_request.buildPost(cseq, packetType, body::writeJson(object));
}

bool OvServerConfigManage::parseParameterRows(const QByteArray &body, std::vector<ServerParameter> &out)
{
    // Filled locally so that out is left untouched when the rows cannot be read.
    std::vector<ServerParameter> list;
    if (!rows::readRows(body,
                        [&list](const rows::Row &row) { list.push_back(ServerParameter::fromRow(row)); }))
        return false;
    out = std::move(list);
    return true;
}

void OvServerConfigManage::onOk(int requestCode, const QByteArray &body)
{
    // Codes outside 162 to 186 belong to other managers.
    if (requestCode < kFirstCode || requestCode > kLastCode)
        return;
    ConfigResult result;
    result.code = requestCode;
    if (requestCode == ParameterListCode || requestCode == LogServerQueryCode) {
        // Rows that cannot be read produce no result at all.
        if (parseParameterRows(body, result.parameters))
            deliver(result);
        return;
    }
    if (requestCode == RecoveryCode) {
        deliver(result);  // the server restarts now
        return;
    }
    // A successful parameter or password change delivers nothing; only refusals of those reach the
    // callback.
    if (requestCode != BackupCode)
        return;
    // Cleared first, so onLateAnswer does not take a late copy of this answer a second time.
    m_backupCSeq.store(0);
    Json::Value root;
    if (!body::parseJson(body, root))
        return;
    result.record.name = body::memberText(root, "BackupFile");
    result.record.value = body::memberText(root, "Md5");
    result.record.kind = ServerParameter::BackupAnswer;
    deliver(result);
}

void OvServerConfigManage::onError(int requestCode, const QByteArray &body)
{
    if (requestCode < kFirstCode || requestCode > kLastCode)
        return;
    if (requestCode == BackupCode)
        m_backupCSeq.store(0);
    ConfigResult result;
    result.code = requestCode;
    result.ok = false;
    result.reason = refusalReason(body);
    deliver(result);
}

bool OvServerConfigManage::onLateAnswer(int cseq, bool ok, const QByteArray &body)
{
    int latestList = cseq;
    // Example: lists asked for with cseq 12 and then 15 leave 15 stored. A late answer for 15
    // swaps it to 0 and is read; a late one for 12 fails the swap and falls through. A late list
    // refusal is claimed but delivered to nobody.
    if (cseq != 0 && m_listCSeq.compare_exchange_strong(latestList, 0)) {
        if (ok)
            onOk(ParameterListCode, body);
        return true;
    }
    int expected = cseq;
    // cseq 0 is the cleared state, so it never matches a pending request.
    if (cseq == 0 || !m_backupCSeq.compare_exchange_strong(expected, 0))
        return false;
    if (ok)
        onOk(BackupCode, body);
    else
        onError(BackupCode, body);
    return true;
}
