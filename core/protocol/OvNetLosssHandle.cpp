#include "protocol/OvNetLosssHandle.h"

#include "protocol/OvManageCenter.h"
#include "util/BodyParsers.h"
#include "util/ByteSearch.h"

#include <mutex>

// What the centre's callbacks hold instead of the handle itself: the handle
// clears it when it goes, and a callback running meanwhile finishes first.
struct OvNetLosssHandle::Link
{
    std::mutex lock;
    OvNetLosssHandle *handle = nullptr;
};

OvNetLosssHandle::OvNetLosssHandle(OvManageCenter *centre, QObject *parent)
    : QObject(parent), m_centre(centre), m_link(std::make_shared<Link>())
{
    connect(this, &OvNetLosssHandle::netloss_signal, this, &OvNetLosssHandle::slot_netloss);
    connect(this, &OvNetLosssHandle::device_conflict_signal, this, &OvNetLosssHandle::slot_device_conflict);
    if (!centre)
        return;
    m_link->handle = this;
    // Both run on the receive thread; the signals cross to the GUI thread queued.
    std::shared_ptr<Link> link = m_link;
    // The generation and cause are read here, on the receive thread, as the
    // connection ends: by the time the slot runs a new one may have started.
    centre->setLossCallback([link, centre] {
        const int generation = centre->connectionGeneration();
        const int end = static_cast<int>(centre->connectionEnd());
        std::lock_guard<std::mutex> guard(link->lock);
        if (link->handle)
            emit link->handle->netloss_signal(generation, end);
    });
    centre->setConflictCallback([link](int, const QByteArray &body) {
        const QString text = QString::fromUtf8(body);
        std::lock_guard<std::mutex> guard(link->lock);
        if (link->handle)
            emit link->handle->device_conflict_signal(text);
    });
}

OvNetLosssHandle::~OvNetLosssHandle()
{
    std::lock_guard<std::mutex> guard(m_link->lock);
    m_link->handle = nullptr;
}

QString OvNetLosssHandle::lossText(ConnectionEnd end)
{
    switch (end) {
    case ConnectionEnd::ServerClosed:
        return QStringLiteral("与服务器的连接已断开");
    case ConnectionEnd::ServerRestarting:
        return QStringLiteral("数据已恢复，服务器正在重启…");
    default:
        return QStringLiteral("连接超时，请重新登陆!");
    }
}

void OvNetLosssHandle::slot_netloss(int generation, int end)
{
    const auto cause = static_cast<ConnectionEnd>(end);
    // A connection that never logged in is reported by the login that
    // started it; one this console ended is no loss; and the report of an
    // older connection is stale once a newer one has started.
    if (!isSessionLoss(cause) || m_lossOpen)
        return;
    if (m_centre && generation != m_centre->connectionGeneration())
        return;
    emit connectionLost(end);
    if (m_lossTaker) {
        m_lossTaker(cause);
        return;
    }
    m_lossOpen = true;
    if (m_presenter)
        m_presenter(QStringLiteral("提示"), lossText(cause));
    m_lossOpen = false;
    if (m_closer)
        m_closer();
}

QString OvNetLosssHandle::conflictMessage(const QString &jsonText)
{
    QString text = QStringLiteral("设备ID冲突，请重新设置!\r\n") + QStringLiteral("\r\n");
    Json::Value root;
    if (!body::parseJson(jsonText.toUtf8(), root) || !root.isArray())
        return text;
    for (const Json::Value &element : root) {
        const QByteArray idText = body::memberText(element, "terminalId");
        QByteArray name = body::memberText(element, "name");
        if (name.isEmpty())
            name = idText;
        const int id = leadingDecimal32(idText.constData(), 0, idText.size());
        text += QStringLiteral("  ID:") + QString::number(id) + QStringLiteral(" 名称:")
            + QString::fromUtf8(name) + QStringLiteral(" IP:")
            + QString::fromUtf8(body::memberText(element, "ip")) + QStringLiteral("\r\n");
    }
    return text;
}

void OvNetLosssHandle::slot_device_conflict(QString json_str)
{
    if (m_conflictOpen)
        return;
    m_conflictOpen = true;
    if (m_presenter)
        m_presenter(QStringLiteral("提示"), conflictMessage(json_str));
    m_conflictOpen = false;
}
