#pragma once

#include "logs/LogDbAccount.h"
#include "logs/LogQueries.h"
#include "logs/OvLogRow.h"

#include <QMetaType>

#include <vector>

// One page read of the direct path as it travels to the page reader's
// thread, and its answer back. The shown page and its rows go along, since
// the neighbouring pages are read from their ids.
struct LogPageAsk
{
    int ticket = 0;
    LogDbAccount account;
    logdb::Table table = logdb::User;
    int target = 1;
    int count = 1;
    int shownPage = 1;
    std::vector<OvLogRow> shown;
};

struct LogPageAnswer
{
    enum Outcome { Read, QueryFailed, ConnectFailed };

    int ticket = 0;
    int target = 1;
    Outcome outcome = Read;
    QString failure;  // the database's reason when the read or connect failed
    std::vector<OvLogRow> rows;
};

Q_DECLARE_METATYPE(LogPageAsk)
Q_DECLARE_METATYPE(LogPageAnswer)
