#pragma once

#include "framework/BaseMessageDialog.h"
#include "framework/ModalRunner.h"
#include "framework/OvMessageBox.h"

#include <QDialog>
#include <QStringList>

#include <functional>

// Records and confirms every message box; hands other dialogs to `answer`
// (rejected when it is not set).
struct TaskDialogAnswers
{
    QStringList messages;
    std::function<int(QDialog &)> answer;
    bool confirm = true;  // the answer to confirm/cancel boxes
    modal::Hook previous;

    TaskDialogAnswers()
    {
        previous = modal::setHook([this](QDialog &d) {
            if (auto *box = qobject_cast<BaseMessageDialog *>(&d)) {
                messages << box->text();
                return int(confirm || box->type() == BaseMessageDialog::ConfirmOnly ? QDialog::Accepted
                                                                                    : QDialog::Rejected);
            }
            if (auto *box = qobject_cast<OvMessageBox *>(&d)) {
                messages << box->text();
                return int(QDialog::Accepted);
            }
            return answer ? answer(d) : int(QDialog::Rejected);
        });
    }
    ~TaskDialogAnswers() { modal::setHook(previous); }
};
