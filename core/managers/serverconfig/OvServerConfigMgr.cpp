/*
 * Gives the settings pages one shared object for the server parameters, backup and restore.
 * Requests go through the device centre. Answers come back on the receive thread through onResult,
 * which stores them under m_lock and posts the matching signal to the GUI thread. Getters copy the
 * stored values under the same lock. Backup files move through a lazily created
 * BackupTransferThread, whose signals are filtered by the id of the latest transfer.
 */
#include "managers/serverconfig/OvServerConfigMgr.h"

#include "managers/common/BusyRetry.h"
#include "managers/common/CentreRequest.h"
#include "managers/common/DeviceCentre.h"
#include "managers/serverconfig/BackupTransfer.h"
#include "managers/serverconfig/ServerConfigRequests.h"
#include "media/TcpSocketClient.h"
#include "protocol/OvManageCenter.h"

OvServerConfigMgr &OvServerConfigMgr::instance()
{
    // Created on the first call with the device centre and kept for the life of the program.
    static OvServerConfigMgr *mgr = new OvServerConfigMgr(deviceCentre());
    return *mgr;
}

OvServerConfigMgr::OvServerConfigMgr(OvManageCenter *centre, QObject *parent)
    : QObject(parent), m_centre(centre)
{
    qRegisterMetaType<ServerParameter>();
    // Installed before the first request leaves.
    centreSetConfigCallback(m_centre, [this](const ConfigResult &r) { return onResult(r); });
}

OvServerConfigMgr::~OvServerConfigMgr()
{
    // Clears the callback so that the receive thread no longer calls into this object once it is
    // destroyed.
    centreSetConfigCallback(m_centre, nullptr);
}

int OvServerConfigMgr::onResult(const ConfigResult &r)
{
    // Receive thread: the signals are emitted from the GUI thread's loop.
    if (!r.ok) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Every refusal is kept for lastRefusal; only a backup refusal is also signalled.
            m_lastRefusal = r.reason;
        }
        if (r.code == OvServerConfigManage::BackupCode) {
            const QString reason = QString::fromUtf8(r.reason);
            m_handOver.post([this, reason] { emit backupRefused(reason); });
        }
        return 0;
    }
    switch (r.code) {
    case OvServerConfigManage::ParameterListCode: {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_parameters = QList<ServerParameter>(r.parameters.begin(), r.parameters.end());
        }
        m_handOver.post([this] { emit gotServerList(); });
        break;
    }
    case OvServerConfigManage::LogServerQueryCode: {
        if (r.parameters.empty())
            break;
        // The value is host:port, so logsrv:9000 gives logsrv and 9000. With no colon, or a port
        // that is not a number, the port becomes 0.
        const QList<QByteArray> parts = r.parameters.front().value.split(':');
        bool ok = false;
        const int port = parts.value(1).trimmed().toInt(&ok);
        std::lock_guard<std::mutex> guard(m_lock);
        m_logServerIp = parts.value(0);
        m_logServerPort = ok ? port : 0;
        break;
    }
    case OvServerConfigManage::RecoveryCode:
        // Told on the receive thread, before the server's close is read:
        // the end of this connection is the restart the operator asked for.
        if (m_centre)
            m_centre->expectServerRestart();
        break;
    case OvServerConfigManage::BackupCode: {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_backupAnswer = r.record;
        }
        m_handOver.post([this] { emit gotBackupMd5(); });
        break;
    }
    default:
        break;
    }
    return 0;
}

// Queries and changes both go through retryWhileBusy with the edit pause, and its return value is
// what the caller gets.
int OvServerConfigMgr::sendQuery(int code)
{
    return retryWhileBusy([&] { return centreConfigQuery(m_centre, code); }, kEditPauseMs);
}

int OvServerConfigMgr::sendChange(const ConfigRequest &request)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Cleared before sending so that a refusal stored earlier is not read as this change's
        // reason.
        m_lastRefusal.clear();
    }
    return retryWhileBusy([&] { return centreConfigChange(m_centre, request); }, kEditPauseMs);
}

int OvServerConfigMgr::requestParameters()
{
    return sendQuery(OvServerConfigManage::ParameterListCode);
}

int OvServerConfigMgr::requestLogServer(QByteArray &ip)
{
    // The query's own result is not returned; ip and the port are whatever the last handled 178
    // answer or setParameter stored.
    sendQuery(OvServerConfigManage::LogServerQueryCode);
    std::lock_guard<std::mutex> guard(m_lock);
    ip = m_logServerIp;
    return m_logServerPort;
}

int OvServerConfigMgr::setParameter(const QByteArray &value, int code)
{
    const int result = sendChange({code, value, QByteArray()});
    // Only a change that sendChange reports as Done updates the stored credentials or the log
    // server.
    if (result == Done && code == OvServerConfigManage::AdminPasswordCode) {
        // The console logged in as the account whose password changed: a
        // later reconnection must use the new password, never the old one.
        const UserRecord account = m_centre ? m_centre->loginRecord() : UserRecord();
        if (m_centre && account.name == OvServerConfigManage::kAdminAccount)
            m_centre->setCredentials(account.name, value);
    }
    if (result == Done && code == OvServerConfigManage::TalkLogServerCode) {
        // The log screens take the new server from here at once.
        const QList<QByteArray> parts = value.split(':');
        std::lock_guard<std::mutex> guard(m_lock);
        m_logServerIp = parts.value(0);
        m_logServerPort = parts.value(1).toInt();
    }
    return result;
}

int OvServerConfigMgr::setParameterPair(int code, const QByteArray &text1, const QByteArray &text2)
{
    // text1 and text2 go into the request as given; for RecoveryCode, buildChange sends them as
    // RecoveryFile and Md5.
    return sendChange({code, text1, text2});
}

int OvServerConfigMgr::setVadTimeout(const QByteArray &value)
{
    return sendChange({OvServerConfigManage::VadTimeoutCode, value, QByteArray()});
}

QList<ServerParameter> OvServerConfigMgr::parameters() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_parameters;
}

ServerParameter OvServerConfigMgr::backupAnswer() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_backupAnswer;
}

QByteArray OvServerConfigMgr::lastRefusal() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_lastRefusal;
}

void OvServerConfigMgr::forgetBackupAnswer()
{
    // Does nothing when the centre holds no server-config manager.
    if (auto *m = centreManager<OvServerConfigManage>(m_centre, OvManageCenter::ServerConfigSlot))
        m->forgetBackupAnswer();
}

void OvServerConfigMgr::setFileEndpoint(const QString &host, quint16 port)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_fileHost = host;
    m_filePort = port;
}

void OvServerConfigMgr::setTransferTimeouts(const MediaTimeouts &timeouts)
{
    // Creates the transfer thread if it does not exist yet.
    transfers().transfer()->setTimeouts(timeouts);
}

BackupTransferThread &OvServerConfigMgr::transfers()
{
    if (!m_transfers) {
        // The connections are made once, with this as receiver, so the handlers run queued on this
        // object's thread rather than on the transfer thread.
        m_transfers = std::make_unique<BackupTransferThread>();
        BackupTransfer *t = m_transfers->transfer();
        // Only the latest transfer speaks; an abandoned one stays silent.
        connect(t, &BackupTransfer::downloaded, this, [this](int id, const QByteArray &md5) {
            if (id != m_transferId)
                return;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_downloadedMd5 = md5;
            }
            emit downloadFinish();
        });
        connect(t, &BackupTransfer::uploaded, this, [this](int id, const QByteArray &md5) {
            if (id != m_transferId)
                return;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_uploadedMd5 = md5;
            }
            emit uploadFinish();
        });
        connect(t, &BackupTransfer::failed, this, [this](int id, const QString &why) {
            if (id == m_transferId)
                emit transferFailed(why);
        });
        connect(t, &BackupTransfer::progress, this, [this](int id, qint64 done, qint64 total) {
            if (id == m_transferId)
                emit transferProgress(done, total);
        });
    }
    return *m_transfers;
}

void OvServerConfigMgr::fetchBackup(const QString &serverPath, const QString &localPath)
{
    startTransfer("download", serverPath, localPath);
}

void OvServerConfigMgr::sendRestoreFile(const QString &localPath, const QString &serverPath)
{
    startTransfer("upload", localPath, serverPath);
}

void OvServerConfigMgr::startTransfer(const char *method, const QString &from, const QString &to)
{
    QString host;
    quint16 port;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // An empty file host falls back to the centre's server address, and a zero port to the
        // socket client's default port.
        host = m_fileHost.isEmpty() && m_centre ? m_centre->serverIpText() : m_fileHost;
        port = m_filePort ? m_filePort : TcpSocketClient::kDefaultPort;
    }
    // Each start bumps the id, so the handlers drop every signal from an earlier transfer that is
    // still running or queued.
    const int id = ++m_transferId;
    // Called by name through a queued connection, so download or upload runs on the transfer
    // thread and this call returns at once; transfers() creates the thread on first use.
    QMetaObject::invokeMethod(transfers().transfer(), method, Qt::QueuedConnection, Q_ARG(int, id),
                              Q_ARG(QString, host), Q_ARG(int, port), Q_ARG(QString, from),
                              Q_ARG(QString, to));
}

QByteArray OvServerConfigMgr::downloadedMd5() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_downloadedMd5;
}

QByteArray OvServerConfigMgr::uploadedMd5() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_uploadedMd5;
}

void OvServerConfigMgr::expectRestartAfterRestore()
{
    // Gives the centre the same restart notice that the 182 answer gives in onResult; without a
    // centre, nothing happens.
    if (m_centre)
        m_centre->expectServerRestart();
}
