#include "framework/DialogKeys.h"

#include <QDialog>
#include <QPushButton>

namespace dialogkeys {

QPushButton *enterButton(const QDialog &dialog)
{
    const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    for (QPushButton *b : buttons) {
        if (b->isDefault())
            return b;
    }
    static const char *const kConfirming[] = {"确定", "确认", "保存", "OK"};
    for (const char *caption : kConfirming) {
        for (QPushButton *b : buttons) {
            // Hidden buttons count by their own flag: the dialog itself may not be shown yet.
            if (!b->isHidden() && b->isEnabled() && b->text() == QString::fromUtf8(caption))
                return b;
        }
    }
    return nullptr;
}

void ensureDefault(QDialog &dialog)
{
    QPushButton *enter = enterButton(dialog);
    // An auto-default button makes itself the default while it has the focus,
    // so Enter after a click on it would press it again.
    for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
        if (b != enter)
            b->setAutoDefault(false);
    }
    if (enter && !enter->isDefault())
        enter->setDefault(true);
}

}  // namespace dialogkeys
