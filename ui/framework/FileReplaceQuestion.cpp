#include "framework/FileReplaceQuestion.h"

#include "framework/BaseMessageDialog.h"

#include <QDialog>
#include <QFileInfo>

namespace filereplace {

QString questionText(const QString &path)
{
    return path + QStringLiteral("\n文件已存在，是否替换？");
}

bool mayWrite(const QString &path, QWidget *parent)
{
    // A dangling link is something the operator has there, too.
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    return askBeforeDestroying(QStringLiteral("提示"), questionText(path), parent) == QDialog::Accepted;
}

}  // namespace filereplace
