#pragma once

class QDialog;
class QPushButton;

// Esc closes every dialog (the dialog class's own rejection) and Enter
// accepts it: it presses the dialog's default button. A dialog that named
// none gets its confirming button as default when it is shown, so Enter
// runs the same checks a click would, never a bare accept(). No other button
// of a dialog is an auto-default one: a clicked inner button ("添加", ">>",
// "向上") keeps the focus but never takes Enter from the dialog's own button.
namespace dialogkeys {

// The dialog's default button, else its first visible, enabled button
// captioned "确定", "确认", "保存" or "OK"; nullptr when there is none.
QPushButton *enterButton(const QDialog &dialog);

// Makes enterButton() the dialog's default button and turns auto-default off
// on every other button (the frames call it as they are shown).
void ensureDefault(QDialog &dialog);

}  // namespace dialogkeys
