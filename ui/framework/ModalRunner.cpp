#include "framework/ModalRunner.h"

#include "framework/StallMeter.h"

#include <QDialog>

namespace modal {

namespace {
Hook &currentHook()
{
    static Hook hook;
    return hook;
}
}  // namespace

int run(QDialog &dialog)
{
    // A stall while the dialog is built into view, or inside it, is told by
    // the dialog's name.
    const QString name = dialog.windowTitle().isEmpty()
        ? QString::fromLatin1(dialog.metaObject()->className())
        : dialog.windowTitle();
    const StallMeter::Action action(name, QStringLiteral("对话框"));
    if (const Hook hook = currentHook())
        return hook(dialog);
    return dialog.exec();
}

Hook setHook(Hook hook)
{
    Hook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

}  // namespace modal
