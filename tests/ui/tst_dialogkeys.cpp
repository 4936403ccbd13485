/*
 * Checks the keyboard rules shared by dialog frames: Enter and keypad Enter must press the
 * confirming button so its slot runs, and Esc must reject. keys() builds the same page content
 * inside a FramedDialog and an OvBaseDialog. Its data rows give, for each key, the result and the
 * number of confirm clicks to expect. The other two functions cover a dialog that picks its own
 * default, a frame with no confirming caption, and the message dialog's button types.
 */
#include "ConsoleResources.h"
#include "framework/BaseMessageDialog.h"
#include "framework/BaseSetNameDialog.h"
#include "framework/DialogKeys.h"
#include "framework/FramedDialog.h"
#include "framework/OvBaseDialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {
// A dialog as a page builds one: an edit, "确定" and "取消", no default named.
void addButtons(QDialog &d, QLayout *into, QLineEdit *&edit, QPushButton *&ok, int &okClicks)
{
    edit = new QLineEdit(&d);
    ok = new QPushButton(QStringLiteral("确定"), &d);
    auto *cancel = new QPushButton(QStringLiteral("取消"), &d);
    // Neither button is marked default here, so when the test later finds ok->isDefault() true,
    // the frame itself must have chosen it.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    into->addWidget(edit);
    into->addWidget(ok);
    into->addWidget(cancel);
    // The confirming slot checks before it accepts: Enter must go through it.
    QObject::connect(ok, &QPushButton::clicked, &d, [&d, &okClicks] {
        // keys() compares this count: 1 after Enter shows the click path ran, 0 after Esc shows
        // the confirming slot was not reached.
        ++okClicks;
        d.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
}
}  // namespace

// Every dialog frame closes on Esc and accepts on Enter.
class TestDialogKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initConsoleResources(); }

    // Two frames times three keys gives six rows; Return and keypad Enter are both expected to
    // accept with exactly one click, Esc to reject with none.
    void keys_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("okClicks");
        for (const char *frame : {"framed", "base"}) {
            QTest::addRow("%s Enter", frame)
                << QString::fromLatin1(frame) << int(Qt::Key_Return) << int(QDialog::Accepted) << 1;
            QTest::addRow("%s keypad Enter", frame)
                << QString::fromLatin1(frame) << int(Qt::Key_Enter) << int(QDialog::Accepted) << 1;
            QTest::addRow("%s Esc", frame)
                << QString::fromLatin1(frame) << int(Qt::Key_Escape) << int(QDialog::Rejected) << 0;
        }
    }
    void keys()
    {
        QFETCH(QString, frame);
        QFETCH(int, key);
        QLineEdit *edit = nullptr;
        QPushButton *ok = nullptr;
        // Declared before the dialog so it is destroyed after it; the lambda in addButtons holds a
        // reference to it for the dialog's lifetime.
        int okClicks = 0;
        std::unique_ptr<QDialog> dialog;
        if (frame == QLatin1String("framed")) {
            auto *d = new FramedDialog(QStringLiteral(":/images/info18x18.png"), QStringLiteral("编辑"),
                                       FrameTitleBar::Close);
            dialog.reset(d);
            addButtons(*d, d->body(), edit, ok, okClicks);
        } else {
            auto *d = new OvBaseDialog;
            dialog.reset(d);
            auto *layout = new QVBoxLayout(d->content());
            addButtons(*d, layout, edit, ok, okClicks);
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        // enterButton() is expected to return ok although the page named no default, and once
        // shown, ok must carry the default flag.
        QCOMPARE(dialogkeys::enterButton(*dialog), ok);
        QVERIFY(ok->isDefault());
        edit->setFocus();
        // Typing into the line edit first means Enter arrives while an editor holding text has
        // focus, not the dialog itself.
        QTest::keyClicks(edit, QStringLiteral("north"));
        QTest::keyClick(edit, Qt::Key(key));
        QTEST(dialog->result(), "result");
        QTEST(okClicks, "okClicks");
        // Accepted and rejected alike, the dialog must end hidden.
        QVERIFY(!dialog->isVisible());
    }

    void ownDefaultButtonIsKept()
    {
        // The name dialog names its own default, which stays the one Enter presses.
        BaseSetNameDialog dialog;
        dialog.show();
        QPushButton *before = dialogkeys::enterButton(dialog);
        QVERIFY(before && before->isDefault());
        FramedDialog plain(QStringLiteral(":/images/info18x18.png"), QStringLiteral("x"),
                           FrameTitleBar::Close);
        auto *apply = new QPushButton(QStringLiteral("应用"), &plain);
        plain.body()->addWidget(apply);
        plain.show();
        // No confirming caption: Enter is never a bare accept().
        QTest::keyClick(&plain, Qt::Key_Return);
        // Anything but Accepted passes: the frame may leave the dialog open or reject it.
        QVERIFY(plain.result() != int(QDialog::Accepted));
        // Shown again because Enter may have closed it, so Esc is checked on a visible dialog.
        plain.show();
        QTest::keyClick(&plain, Qt::Key_Escape);
        QVERIFY(!plain.isVisible());
    }

    void messageDialogEnterConfirms()
    {
        // Without makeCancelDefault(), Enter on a ConfirmCancel dialog must accept.
        BaseMessageDialog confirm(QStringLiteral("提示"), QStringLiteral("删除所选终端?"),
                                  BaseMessageDialog::ConfirmCancel);
        confirm.show();
        QTest::keyClick(&confirm, Qt::Key_Return);
        QCOMPARE(confirm.result(), int(QDialog::Accepted));
        // A question whose "确认" destroys something: Enter and Esc keep it.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            BaseMessageDialog question(QStringLiteral("提示"), QStringLiteral("删除所选终端?"),
                                       BaseMessageDialog::ConfirmCancel);
            question.makeCancelDefault();
            question.show();
            // Both buttons stay visible, so the Rejected result comes from cancel being the
            // default rather than from a missing confirm button.
            QVERIFY(!question.cancelButton()->isHidden() && !question.confirmButton()->isHidden());
            QTest::keyClick(&question, key);
            QCOMPARE(question.result(), int(QDialog::Rejected));
        }
        BaseMessageDialog cancelOnly(QStringLiteral("提示"), QStringLiteral("x"),
                                     BaseMessageDialog::CancelOnly);
        cancelOnly.show();
        QTest::keyClick(&cancelOnly, Qt::Key_Escape);
        QCOMPARE(cancelOnly.result(), int(QDialog::Rejected));
        QVERIFY(!cancelOnly.isVisible());
    }
};

QTEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
