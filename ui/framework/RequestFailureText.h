#pragma once

#include <QString>

// What the operator reads for a request that did not return 0: why the
// answer is missing or negative (refused, busy, timed out, not connected),
// for pages whose managers keep no reason of their own. Empty for 0.
namespace requestfailure {

QString why(int result);

// The action's own error text ("Button Call Config Read Error!") with the
// reason on a second line.
QString message(const QString &actionError, const QString &reason);

}  // namespace requestfailure
