#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the operator reads for a request that did not return 0: why the
// answer is missing or negative (refused, busy, timed out, not connected,
// unreadable), for pages whose managers keep no reason of their own. Empty
// for 0.
namespace requestfailure {

QString why(int result);

// The action's own error text ("Button Call Config Read Error!") with the
// reason on a second line.
QString message(const QString &actionError, const QString &reason);

// A change whose answer did not come within the answer limit may well have
// been applied by the server: neither a failure nor a success.
QString outcomeUnknown();
// An answer that does not parse, or that is not what was asked for.
QString unreadable();

// The server's reason for the refusal of the request that has just
// returned 1 (read right after it, before another request goes out); empty
// when it gave none.
QString serverReason();

// Why an edit (a change sent to the server) did not return 0, read right
// after it returned: a refusal names the server's reason, a late answer
// is "outcome unknown", the rest as why().
QString editWhy(int result);

// Reports an edit's result in one place: nothing for 0; for a late answer
// first `reread` (the affected record or list read again at once, so the
// page shows what the server holds), then "outcome unknown" under "提示";
// any other result as a failure: actionError with editWhy under it.
// Returns result.
int reportEdit(int result, const QString &actionError, QWidget *parent, const std::function<void()> &reread);

}  // namespace requestfailure
