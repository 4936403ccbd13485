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
// Where the console keeps its working files (the converted uploads waiting
// for their transfer, the transfer record), ending in "/": "./" beside a
// config.ini in the working directory, as sites have it; otherwise
// $XDG_CACHE_HOME/talkback-console/ (~/.cache), so that a console started
// from the menu leaves nothing in the home directory.
QString workingFilesDir();

}  // namespace configlocation
