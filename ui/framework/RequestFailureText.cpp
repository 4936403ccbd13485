#include "framework/RequestFailureText.h"

#include "protocol/RequestResult.h"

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
    default:
        return QStringLiteral("请求无法发出");
    }
}

QString message(const QString &actionError, const QString &reason)
{
    return reason.isEmpty() ? actionError : actionError + QLatin1Char('\n') + reason;
}

}  // namespace requestfailure
