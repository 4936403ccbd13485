#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

class QLabel;

// Pieces both station dialogs lay out the same way.
namespace dialogparts {

// The red note that tells why the bindings cannot be changed; hidden until
// given a text.
QLabel *fetchNote(QWidget *parent);
void showFetchNote(QLabel *note, const QString &text);

// "确定" (calling `ok`) and "取消" (rejecting the dialog), right-aligned.
template <typename Dialog>
QHBoxLayout *okCancelRow(Dialog *dialog, QWidget *parent, void (Dialog::*ok)())
{
    auto *confirm = new QPushButton(QStringLiteral("确定"), parent);
    confirm->setObjectName(QStringLiteral("okBtn"));
    auto *cancel = new QPushButton(QStringLiteral("取消"), parent);
    cancel->setObjectName(QStringLiteral("cancelBtn"));
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(confirm);
    row->addWidget(cancel);
    QObject::connect(confirm, &QPushButton::clicked, dialog, ok);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

} // namespace dialogparts
