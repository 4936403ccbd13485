/*
 * Opens modal file dialogs and returns the chosen paths. folder, files and file differ only in the
 * file mode and filters they pass to run. A dialog that is not accepted gives an empty list, so
 * the single-path forms return an empty string.
 */
#include "framework/FilePicker.h"

#include "framework/ModalRunner.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace filepick {

namespace {

QStringList run(QWidget *parent, const QString &caption, const QString &start, QFileDialog::FileMode mode,
                const QStringList &filters)
{
    QFileDialog dialog(parent, caption, startFolder(start));
    dialog.setFileMode(mode);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The dirs-only option is set just for the directory mode.
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (modal::run(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

}  // namespace

QString startFolder(const QString &start)
{
    // A start that is a folder opens there. A file path opens its folder when that folder exists.
    // Anything else, including an empty start, opens the home folder.
    if (!start.isEmpty()) {
        const QFileInfo info(start);
        if (info.isDir())
            return info.absoluteFilePath();
        if (QFileInfo(info.absolutePath()).isDir())
            return info.absolutePath();
    }
    return QDir::homePath();
}

QString folder(QWidget *parent, const QString &caption, const QString &start)
{
    // value(0) gives an empty string when nothing was chosen.
    return run(parent, caption, start, QFileDialog::Directory, {}).value(0);
}

QStringList files(QWidget *parent, const QString &caption, const QString &start, const QStringList &filters)
{
    return run(parent, caption, start, QFileDialog::ExistingFiles, filters);
}

QString file(QWidget *parent, const QString &caption, const QString &start, const QStringList &filters)
{
    return run(parent, caption, start, QFileDialog::ExistingFile, filters).value(0);
}

}  // namespace filepick
