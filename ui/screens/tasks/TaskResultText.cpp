#include "screens/tasks/TaskResultText.h"

#include "framework/RequestFailureText.h"
#include "protocol/RequestResult.h"

namespace taskresult {

QString why(int result, const QByteArray &serverReason)
{
    // A refusal names the server's own reason where it gave one; every other
    // result reads as on the other pages.
    if (result == Refused)
        return serverReason.isEmpty() ? QStringLiteral("服务器拒绝了此操作")
                                      : QStringLiteral("服务器：") + QString::fromUtf8(serverReason);
    // A change answered too late may have been made: not a failure.
    if (result == TimedOut)
        return requestfailure::outcomeUnknown();
    return requestfailure::why(result);
}

QString message(const QString &actionError, int result, const QByteArray &serverReason)
{
    if (result == Done)
        return QString();
    if (result == TimedOut)
        return requestfailure::outcomeUnknown();
    return actionError + QLatin1Char('\n') + why(result, serverReason);
}

}  // namespace taskresult
