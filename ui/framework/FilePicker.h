#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The console's file and folder pickers, run through modal::run like every
// other dialog. Each starts in a folder: a file's path given as the start
// opens its folder with no name filled in (a name there would turn the
// folder picker's choice into that file), and a start that is not there
// opens the home folder.
namespace filepick {

// The folder to start in for `start` (a folder or a file's path).
QString startFolder(const QString &start);

// An existing folder; empty when the operator cancels.
QString folder(QWidget *parent, const QString &caption, const QString &start);
// Existing files matching one of `filters` ("音频文件 (*.mp3 *.wav)"), the
// first offered first; empty when the operator cancels.
QStringList files(QWidget *parent, const QString &caption, const QString &start, const QStringList &filters);
QString file(QWidget *parent, const QString &caption, const QString &start, const QStringList &filters);

}  // namespace filepick
