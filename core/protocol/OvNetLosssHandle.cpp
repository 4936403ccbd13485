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
    centre->setLossCallback([link] {
        std::lock_guard<std::mutex> guard(link->lock);
        if (link->handle)
            emit link->handle->netloss_signal();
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

void OvNetLosssHandle::slot_netloss()
{
    // A failed reconnection ends its connection too: that loss is answered
    // by the message already being handled, not by a second one.
    if (m_lossOpen || (m_centre && m_centre->connectionGeneration() == m_answeredGeneration))
        return;
    m_lossOpen = true;
    emit connectionLost();
    const QString title = QStringLiteral("提示");
    const QString text = QStringLiteral("连接超时，请重新登陆!");
    bool close = true;
    if (m_lossPresenter && m_reconnector) {
        while (m_lossPresenter(title, text) == LossAnswer::Reconnect) {
            if (m_reconnector()) {
                close = false;
                break;
            }
            if (m_centre)
                m_answeredGeneration = m_centre->connectionGeneration();
        }
    } else if (m_presenter) {
        m_presenter(title, text);
    }
    m_lossOpen = false;
    if (close && m_closer)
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
