#pragma once

#include <QString>

class QWidget;

// Asked before the console writes over a local file the operator already
// has (a log export, a downloaded media file or recording, a backup copy):
// nothing is replaced by surprise. "取消" keeps the old file and ends the
// action quietly; it is no failure.
namespace filereplace {

// "<path>\n文件已存在，是否替换？"
QString questionText(const QString &path);

// True when nothing is at `path`, or when the operator agreed to replace it.
bool mayWrite(const QString &path, QWidget *parent);

}  // namespace filereplace
