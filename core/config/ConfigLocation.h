#pragma once

#include <QString>

// Where "config.ini" (and "layout.ini" beside it) lives. A "config.ini" in
// the working directory wins, as sites keep the console in a folder of its
// own and start it from there. Started from a desktop menu the working
// directory is the home directory, which is no place for settings: then the
// file is $XDG_CONFIG_HOME/talkback-console/config.ini (~/.config when the
// variable is unset or not absolute), and its directory is made by the
// first save. The console and talkback-ctl follow the same rule.
namespace configlocation {

QString configPath();
// $XDG_CONFIG_HOME/talkback-console, without a final "/".
QString userConfigDir();
// Whether the config.ini in use is the working directory's: then the
// console's working files (converted uploads, the transfer record) go
// beside it, as sites have them.
bool inWorkingDirectory();

}  // namespace configlocation
