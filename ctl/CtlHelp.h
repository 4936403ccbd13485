#pragma once

#include <QString>

// The --help texts of talkback-ctl: the overview, and one per command.
namespace ctlhelp {

// The command's text, or the overview for an empty or unknown command.
QString text(const QString &command);

}  // namespace ctlhelp
