#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

// The right-aligned confirm and cancel buttons every edit dialog ends with:
// confirm ("okBtn") calls the dialog's own check-and-accept slot, cancel
// ("cancelBtn") rejects. Captions default to the Chinese ones; dialogs whose
// captions go through the translation file pass their own.
template <typename Dialog>
QHBoxLayout *okCancelRow(Dialog *dialog, QWidget *parent, void (Dialog::*ok)(),
                         const QString &okText = QStringLiteral("确定"),
                         const QString &cancelText = QStringLiteral("取消"))
{
    auto *confirm = new QPushButton(okText, parent);
    confirm->setObjectName(QStringLiteral("okBtn"));
    auto *cancel = new QPushButton(cancelText, parent);
    cancel->setObjectName(QStringLiteral("cancelBtn"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(confirm);
    row->addWidget(cancel);
    QObject::connect(confirm, &QPushButton::clicked, dialog, ok);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}
