#include "screens/tasks/TaskResultText.h"

#include "protocol/RequestResult.h"

namespace taskresult {

QString why(int result, const QByteArray &serverReason)
{
    switch (result) {
    case Done:
        return QString();
    case Refused:
        return serverReason.isEmpty() ? QStringLiteral("服务器拒绝了此操作")
                                      : QStringLiteral("服务器：") + QString::fromUtf8(serverReason);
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

QString message(const QString &actionError, int result, const QByteArray &serverReason)
{
    if (result == Done)
        return QString();
    return actionError + QLatin1Char('\n') + why(result, serverReason);
}

} // namespace taskresult
