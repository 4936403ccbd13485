#pragma once

#include <QByteArray>
#include <QString>

// What the operator reads for a request's result: the page's own error text
// and why (the server's reason for a refusal, or what kept the request from
// an answer). Empty for 0. A late answer is "outcome unknown", not a failure:
// the page reads the task list again (readAgainIfUnknown).
namespace taskresult {

QString why(int result, const QByteArray &serverReason);
QString message(const QString &actionError, int result, const QByteArray &serverReason);

}  // namespace taskresult
