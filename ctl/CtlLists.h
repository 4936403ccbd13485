#pragma once

#include "CtlTable.h"

#include <QString>
#include <QStringList>

class CtlSession;

// The lists talkback-ctl prints, each fetched through its family's list
// manager as the console's pages fetch them.
namespace ctllists {

// Every family `list` takes, in the order of the console's categories.
QStringList families();
// The device families: the ones with an online state, which `status` counts.
QStringList deviceFamilies();

// Fetches the family's list into `table`. Returns the request's result
// (0 done); `error` says what failed.
int fetch(CtlSession &session, const QString &family, CtlTable &table, QString &error);

}  // namespace ctllists
