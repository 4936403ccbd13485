#include "GuiLossPresenter.h"

#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "protocol/OvNetLosssHandle.h"

#include <QApplication>
#include <QPushButton>

GuiLossPresenter::GuiLossPresenter(OvNetLosssHandle &handle) : m_handle(handle)
{
    handle.setPresenter([this](const QString &title, const QString &text) {
        if (!m_quiet)
            showMessageDialog(title, text, BaseMessageDialog::ConfirmOnly);
    });
    handle.setWindowCloser([this] {
        if (!m_quiet)
            QApplication::closeAllWindows();
    });
    handle.setLossPresenter([this](const QString &title, const QString &text) {
        if (m_quiet)
            return OvNetLosssHandle::LossAnswer::Close;
        BaseMessageDialog dialog(title, text, BaseMessageDialog::ConfirmCancel);
        QPushButton *reconnect = dialog.cancelButton();
        reconnect->setText(QStringLiteral("重新连接"));
        reconnect->setObjectName(QStringLiteral("reconnectButton"));
        QObject::disconnect(reconnect, nullptr, &dialog, nullptr);
        QObject::connect(reconnect, &QPushButton::clicked, &dialog,
                         [&dialog] { dialog.done(kReconnectResult); });
        return modal::run(dialog) == kReconnectResult ? OvNetLosssHandle::LossAnswer::Reconnect
                                                      : OvNetLosssHandle::LossAnswer::Close;
    });
}

void GuiLossPresenter::offerReconnect(std::function<bool()> attempt, std::function<void()> lost)
{
    m_handle.setReconnector(std::move(attempt));
    QObject::disconnect(m_lost);
    if (lost)
        m_lost = QObject::connect(&m_handle, &OvNetLosssHandle::connectionLost, std::move(lost));
}
