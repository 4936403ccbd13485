#pragma once

#include "logs/LogQueries.h"

#include <QString>
#include <QStringList>

// The column titles of each log as its page shows them (translated), and
// the header line of its export: "序号" followed by those titles. The pages
// and talkback-ctl take them from here, so a file exported either way reads
// the same.
namespace logdb {

QStringList columnTitles(Table table);
QStringList exportHeader(Table table);

}  // namespace logdb
