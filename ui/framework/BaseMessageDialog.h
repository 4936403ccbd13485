#pragma once

#include "framework/FramedDialog.h"

class QPushButton;
class QTextEdit;
class QTimer;

// The message dialog of the console. Type 1: confirm only; 2: cancel only;
// 4: no buttons, closes itself (rejected) 1.5 s after construction; any
// other type: confirm and cancel. The caller runs it modally.
class BaseMessageDialog : public FramedDialog
{
    Q_OBJECT
public:
    enum Type : int { ConfirmOnly = 1, CancelOnly = 2, SelfClosing = 4, ConfirmCancel = 0 };
    static constexpr int kSelfCloseMs = 1500;
    // The dialog grows to its text up to this width (or nine tenths of the
    // screen); longer lines wrap and the dialog grows downwards.
    static constexpr int kMaxWidth = 900;
    static constexpr int kMinTextWidth = 300;
    static constexpr int kMinDialogWidth = 380;
    static constexpr int kMinTextHeight = 80;

    BaseMessageDialog(const QString &title, const QString &text, int type, QWidget *parent = nullptr);

    // The text as laid out in the text area: short texts get an extra line
    // break so that they appear vertically centred.
    static QString layoutText(const QString &text);

    QString title() const;
    QString text() const { return m_text; }
    int type() const { return m_type; }
    QPushButton *confirmButton() const { return m_confirm; }
    QTextEdit *textArea() const { return m_area; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Enter presses "取消": for a question whose "确认" destroys something.
    void makeCancelDefault();

private:
    void fitToText();

    QString m_text;
    int m_type;
    QTextEdit *m_area;
    QPushButton *m_confirm;
    QPushButton *m_cancel;
    QTimer *m_timer;
};

// Builds a BaseMessageDialog and runs it modally (through modal::run).
int showMessageDialog(const QString &title, const QString &text, int type, QWidget *parent = nullptr);

// The question before something is deleted, replaced or overwritten: "确认"
// and "取消", "取消" the default, so that neither Enter nor Esc destroys
// anything. Accepted only when "确认" was pressed.
int askBeforeDestroying(const QString &title, const QString &text, QWidget *parent = nullptr);
