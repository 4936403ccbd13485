/*
 * Turns request results into operator text. why maps each code to a reason; editWhy replaces a
 * refusal with the server's own reason and a timeout with an unknown outcome; reportEdit shows the
 * result in a confirm-only dialog.
 */
#include "framework/RequestFailureText.h"

#include "framework/BaseMessageDialog.h"
#include "protocol/OvMgrMsg.h"
#include "protocol/RequestResult.h"
#include "protocol/UnreadableAnswer.h"

namespace requestfailure {

QString why(int result)
{
    switch (result) {
    case Done:
        return QString();
    case Refused:
        return QStringLiteral("服务器拒绝了此请求");
    case Busy:
        return QStringLiteral("服务器忙，请稍后再试");
    case TimedOut:
        return QStringLiteral("等待超时!");
    case NotConnected:
        return QStringLiteral("未连接服务器");
    case kUnreadableAnswer:
        return unreadable();
    // Any code not listed, including unknown ones, reads as a request that could not be sent.
    default:
        return QStringLiteral("请求无法发出");
    }
}

QString message(const QString &actionError, const QString &reason)
{
    return reason.isEmpty() ? actionError : actionError + QLatin1Char('\n') + reason;
}

QString outcomeUnknown()
{
    return QStringLiteral("服务器没有及时应答，结果未知");
}

QString unreadable()
{
    return QStringLiteral("服务器应答无法解析");
}

QString serverReason()
{
    return QString::fromUtf8(OvMgrMsg::instance().reason());
}

QString editWhy(int result)
{
    if (result == Refused) {
        const QString reason = serverReason();
        // A refusal without a server reason falls back to the generic refusal text.
        return reason.isEmpty() ? why(result) : QStringLiteral("服务器：") + reason;
    }
    if (result == TimedOut)
        return outcomeUnknown();
    return why(result);
}

int reportEdit(int result, const QString &actionError, QWidget *parent, const std::function<void()> &reread)
{
    if (result == Done)
        return result;
    if (result == TimedOut) {
        // reread runs first, before the dialog opens, and is skipped when empty.
        if (reread)
            reread();
        showMessageDialog(QStringLiteral("提示"), outcomeUnknown(), BaseMessageDialog::ConfirmOnly, parent);
        return result;
    }
    // For example, Busy with the action error "X" shows "X", then the busy text on a second line.
    showMessageDialog(QStringLiteral("提示"), message(actionError, editWhy(result)),
                      BaseMessageDialog::ConfirmOnly, parent);
    return result;
}

}  // namespace requestfailure
