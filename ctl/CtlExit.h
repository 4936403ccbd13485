#pragma once

// The exit codes of talkback-ctl, the same for every command, so a cron job
// or a monitoring system can tell the cases apart (see talkback-ctl(1)).
namespace ctlexit {

constexpr int Ok = 0;
// The server could not be reached, or it refused the login.
constexpr int NoLogin = 1;
// status: more terminals offline than --fail-if-offline allows.
constexpr int Threshold = 2;
// The command itself failed: a refused request, a failed transfer, a
// digest that does not match, a file that cannot be written, no log
// database.
constexpr int Failed = 3;
// Wrong use: an unknown command or option, a bad value, a password the
// rules do not take.
constexpr int Usage = 4;

}  // namespace ctlexit

#include <QString>

namespace ctlexit {

// A request's result as the operator reads it.
inline QString resultText(int result)
{
    switch (result) {
    case 0:
        return QStringLiteral("done");
    case 1:
        return QStringLiteral("refused by the server");
    case 2:
        return QStringLiteral("the connection stayed busy");
    case 3:
        return QStringLiteral("no answer in time");
    case 4:
        return QStringLiteral("not connected");
    default:
        return QStringLiteral("not available");
    }
}

}  // namespace ctlexit
