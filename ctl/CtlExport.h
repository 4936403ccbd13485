#pragma once

#include "logs/LogQueries.h"

#include <QDate>
#include <QString>

#include <optional>

struct CtlOptions;

// `export-logs --kind talk|terminal|user --out FILE [--from YYYY-MM-DD]
// [--to YYYY-MM-DD] [--encoding gbk|utf-8]`: the console's export of a log
// from the log database the server names, limited to whole local days.
namespace ctlexport {

int run(const CtlOptions &options);

// The span from the start of `from` to the end of `to` (local days); an
// absent day does not limit that side.
logdb::TimeRange dayRange(const std::optional<QDate> &from, const std::optional<QDate> &to);

}  // namespace ctlexport
