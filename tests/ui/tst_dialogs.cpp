/*
 * Exercises the framework's dialogs and popups: when frames get a see-through shadow or a plain
 * one-pixel line, and how frames are dragged. It also covers how message dialogs lay out text,
 * pick buttons and close, how the set-name dialog refuses an empty name, and how a group of tips
 * fills and compacts its slots. Mouse events are sent directly with sendEvent, so each assertion
 * sees the result at once. Modal dialogs opened by the code under test are answered through a
 * modal::setHook callback that records them and returns a result.
 */
#include "ConsoleResources.h"
#include "framework/BaseMessageDialog.h"
#include "framework/BaseSetNameDialog.h"
#include "framework/FrameTitleBar.h"
#include "framework/ModalRunner.h"
#include "framework/MsgTips.h"
#include "framework/MsgTipsGroup.h"
#include "framework/OvBaseDialog.h"
#include "framework/ShadowPainter.h"
#include "framework/Translucency.h"
#include "framework/WindowDragger.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

namespace {
void sendMouse(QWidget *to, QEvent::Type type, Qt::MouseButton button, const QPoint &global)
{
    // Taking a global point lets the same spot be sent to a child label or to the dialog, each
    // receiving its own local position.
    const QPoint local = to->mapFromGlobal(global);
    // A release reports no button held, and a move reports no button as its cause but keeps it in
    // the held set, so a drag move has the left button down.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, global, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    // sendEvent delivers synchronously, so the caller can check positions right after.
    QApplication::sendEvent(to, &event);
}

// Records the modal dialogs shown and answers them as rejected.
struct ShownDialogs
{
    QStringList texts;
    modal::Hook previous;
    ShownDialogs()
    {
        // setHook hands back the hook it replaces; it is kept and restored by the destructor, so a
        // test leaves the hook as it found it.
        previous = modal::setHook([this](QDialog &d) {
            // Only message dialogs are recorded, as "title|text"; any other dialog still gets
            // Rejected.
            if (auto *m = qobject_cast<BaseMessageDialog *>(&d))
                texts << m->title() + QStringLiteral("|") + m->text();
            return int(QDialog::Rejected);
        });
    }
    ~ShownDialogs() { modal::setHook(previous); }
};
}  // namespace

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initConsoleResources(); }

    void shadowOnlyWhereWindowsAreSeeThrough_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("compositor");
        QTest::addColumn<bool>("translucent");
        QTest::newRow("X11 without a compositing manager") << "xcb" << false << false;
        QTest::newRow("X11 with a compositing manager") << "xcb" << true << true;
        QTest::newRow("Wayland composes itself") << "wayland" << false << true;
        QTest::newRow("offscreen") << "offscreen" << false << true;
    }
    void shadowOnlyWhereWindowsAreSeeThrough()
    {
        QFETCH(QString, platform);
        QFETCH(bool, compositor);
        int probes = 0;
        // The probe is counted to show that only the xcb platform asks whether a compositing
        // manager runs; wayland and offscreen are expected to be translucent without asking.
        const bool translucent = translucency::decide(platform, [&] {
            ++probes;
            return compositor;
        });
        QTEST(translucent, "translucent");
        QCOMPARE(probes, platform == QLatin1String("xcb") ? 1 : 0);
    }

    void plainBorderIsOnePixel()
    {
        const ShadowPainter plain(ShadowPainter::Style::Plain);
        QCOMPARE(plain.border(), 1);
        QImage image(40, 30, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The painter lives in this block so that it ends before any pixel is read.
            QPainter painter(&image);
            plain.paint(painter, image.size());
        }
        const QRgb line = QColor(0x8a, 0x9b, 0xb0).rgba();
        // The corners (0,0) and (39,29) and the middles of the top, left and right edges of the
        // 40x30 image carry the line colour, so the one-pixel frame runs along the edges.
        for (const QPoint &p : {QPoint(0, 0), QPoint(39, 29), QPoint(20, 0), QPoint(0, 15), QPoint(39, 15)})
            QCOMPARE(image.pixel(p), line);
        // Nothing see-through is left: inside the line it is white.
        for (const QPoint &p : {QPoint(1, 1), QPoint(38, 28), QPoint(20, 15), QPoint(5, 5)})
            QCOMPARE(image.pixel(p), QColor(Qt::white).rgba());
        QCOMPARE(ShadowPainter(ShadowPainter::Style::Shadow).border(), 6);
    }

    void framedDialogLeavesRoomForItsBorder()
    {
        BaseMessageDialog dialog(QStringLiteral("Tips"), QStringLiteral("x"), BaseMessageDialog::ConfirmOnly);
        // The shadow style is expected exactly when translucency is available, and the
        // translucent-background attribute follows the same choice.
        const bool shadow = dialog.frameStyle() == ShadowPainter::Style::Shadow;
        QCOMPARE(shadow, translucency::available());
        QCOMPARE(dialog.testAttribute(Qt::WA_TranslucentBackground), shadow);
        // The margins equal the border on all four sides: 6 for the shadow style and 1 for the
        // plain one, as plainBorderIsOnePixel checks.
        const int b = dialog.frameBorder();
        QCOMPARE(dialog.layout()->contentsMargins(), QMargins(b, b, b, b));
    }

    void dragByAnyPartThatPassesTheMouseOn()
    {
        BaseMessageDialog dialog(QStringLiteral("Tips"), QStringLiteral("x"), BaseMessageDialog::ConfirmOnly);
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint start = dialog.pos();
        // The title label passes the press on to the dialog.
        QLabel *title = dialog.titleBar()->titleLabel();
        const QPoint at = title->mapToGlobal(QPoint(2, 2));
        sendMouse(title, QEvent::MouseButtonPress, Qt::LeftButton, at);
        QVERIFY(dialog.dragger()->isDragging());
        // Moves go to the dialog itself, and it must follow the mouse by the same (30, 20) offset.
        sendMouse(&dialog, QEvent::MouseMove, Qt::LeftButton, at + QPoint(30, 20));
        QCOMPARE(dialog.pos(), start + QPoint(30, 20));
        sendMouse(&dialog, QEvent::MouseButtonRelease, Qt::LeftButton, at + QPoint(30, 20));
        QVERIFY(!dialog.dragger()->isDragging());
        sendMouse(&dialog, QEvent::MouseMove, Qt::NoButton, at + QPoint(90, 90));
        QCOMPARE(dialog.pos(), start + QPoint(30, 20));
        // Only the left button drags.
        sendMouse(title, QEvent::MouseButtonPress, Qt::RightButton, at);
        QVERIFY(!dialog.dragger()->isDragging());
        sendMouse(&dialog, QEvent::MouseMove, Qt::RightButton, at + QPoint(-50, 0));
        QCOMPARE(dialog.pos(), start + QPoint(30, 20));
    }

    void dragADialogByItsHeader()
    {
        OvBaseDialog dialog;
        dialog.resize(400, 300);
        dialog.move(100, 100);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QPoint start = dialog.pos();
        QWidget *header = dialog.header();
        const QPoint at = header->mapToGlobal(QPoint(5, 5));
        // Any button on the header drags; the events go on to the header.
        sendMouse(header, QEvent::MouseButtonPress, Qt::RightButton, at);
        sendMouse(header, QEvent::MouseMove, Qt::RightButton, at + QPoint(25, 15));
        QCOMPARE(dialog.pos(), start + QPoint(25, 15));
        sendMouse(header, QEvent::MouseButtonRelease, Qt::RightButton, at + QPoint(25, 15));
        sendMouse(header, QEvent::MouseMove, Qt::NoButton, at + QPoint(80, 80));
        QCOMPARE(dialog.pos(), start + QPoint(25, 15));
        // The rest of the dialog does not drag it.
        const QPoint below = dialog.mapToGlobal(QPoint(200, 200));
        // A left press at (200, 200), well below the header, starts nothing, so the following move
        // leaves the position from the header drag.
        sendMouse(&dialog, QEvent::MouseButtonPress, Qt::LeftButton, below);
        sendMouse(&dialog, QEvent::MouseMove, Qt::LeftButton, below + QPoint(40, 0));
        QCOMPARE(dialog.pos(), start + QPoint(25, 15));
    }

    void messageLayout_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("gap");
        // Up to 21 characters get a double CRLF between the two four-space indents, and from 22 on
        // a single one; the 21 and 22 rows pin the boundary.
        QTest::newRow("empty") << 0 << QStringLiteral("\r\n\r\n");
        QTest::newRow("21 characters") << 21 << QStringLiteral("\r\n\r\n");
        QTest::newRow("22 characters") << 22 << QStringLiteral("\r\n");
        QTest::newRow("long") << 80 << QStringLiteral("\r\n");
    }
    void messageLayout()
    {
        QFETCH(int, length);
        QFETCH(QString, gap);
        const QString text(length, QChar(0x6d88));  // counted in characters, not bytes
        QCOMPARE(BaseMessageDialog::layoutText(text),
                 QStringLiteral("    ") + gap + QStringLiteral("    ") + text);
    }

    void messageButtons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("cancel");
        // Type values are plain ints: 1 and 2 show one button, 4 none, and 0 and 3 both.
        QTest::newRow("1 confirm only") << 1 << true << false;
        QTest::newRow("2 cancel only") << 2 << false << true;
        QTest::newRow("4 none") << 4 << false << false;
        QTest::newRow("0 both") << 0 << true << true;
        QTest::newRow("3 both") << 3 << true << true;
    }
    void messageButtons()
    {
        QFETCH(int, type);
        QFETCH(bool, confirm);
        QFETCH(bool, cancel);
        BaseMessageDialog dialog(QStringLiteral("提示"), QStringLiteral("text"), type);
        // Both buttons exist for every type, so isHidden() decides; the dialog is never shown
        // here, and isVisible() would be false for all.
        QCOMPARE(!dialog.confirmButton()->isHidden(), confirm);
        QCOMPARE(!dialog.cancelButton()->isHidden(), cancel);
        // The title is both kept for title() and set as the window title.
        QCOMPARE(dialog.title(), QStringLiteral("提示"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("提示"));
    }

    void messageGrowsToItsText_data()
    {
        QTest::addColumn<QString>("text");
        // A 27-character sentence; repeated 8 times, it makes the one row over 200 characters with
        // no line feed, which the last check needs.
        const QString sentence = QStringLiteral("文件上传失败，请检查网络连接与服务器的存储空间后重试。");
        QTest::newRow("short") << QStringLiteral("删除成功！");
        QTest::newRow("one long line") << sentence.repeated(8);
        QStringList lines;
        for (int i = 0; i < 12; ++i)
            lines << QStringLiteral("第%1行：终端 192.168.10.%1 设置失败").arg(i + 1);
        QTest::newRow("many lines") << lines.join(QLatin1Char('\n'));
        QTest::newRow("a path without blanks") << QStringLiteral("文件打开失败：/home/operator/")
                + QStringLiteral("recordings_").repeated(14) + QStringLiteral(".wav");
        QTest::newRow("CR LF lines") << QStringLiteral("下载失败！\r\n") + sentence
                + QStringLiteral("\r\n[0%]");
        QTest::newRow("device conflict") << QStringLiteral(
            "设备ID冲突，请重新设置!\r\n\r\n  ID:7 名称:Library Reading Room IP:192.168.10.17\r\n  "
            "ID:8 名称:图书馆大厅 IP:192.168.10.18\r\n");
    }

    // A message shows its whole text, in the console's look, without a scroll
    // bar and within the screen: long lines wrap and the box grows downwards.
    void messageGrowsToItsText()
    {
        QFETCH(QString, text);
        QFile css(QStringLiteral(":/files/talkback_center.css"));
        QVERIFY(css.open(QIODevice::ReadOnly));
        // The console's style sheet sets fonts and paddings, so sizes are measured as the console
        // would show them. It is cleared after the scope so later functions start without it.
        qApp->setStyleSheet(QString::fromLatin1(css.readAll()));
        {
            BaseMessageDialog dialog(QStringLiteral("提示"), text, BaseMessageDialog::ConfirmOnly);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTextEdit *area = dialog.textArea();
            // Both scroll bar maxima at 0 mean the whole text shows with nothing to scroll.
            QCOMPARE(area->verticalScrollBar()->maximum(), 0);
            QCOMPARE(area->horizontalScrollBar()->maximum(), 0);
            const QRect screen = dialog.screen()->availableGeometry();
            QVERIFY2(dialog.width() <= screen.width() && dialog.height() <= screen.height(),
                     qPrintable(QStringLiteral("%1x%2").arg(dialog.width()).arg(dialog.height())));
            QVERIFY(dialog.width() <= BaseMessageDialog::kMaxWidth);
            // The last line shows: the text area ends above the buttons.
            QVERIFY(area->geometry().bottom() < dialog.confirmButton()->geometry().top());
            // Only the short row has under 20 characters; it must stay narrower than 500 pixels.
            if (text.size() < 20)
                QVERIFY2(dialog.width() < 500, qPrintable(QString::number(dialog.width())));
            // A line the widest box holds is not broken; a longer one fills it.
            for (QTextBlock b = area->document()->begin(); b.isValid(); b = b.next()) {
                // Lines measuring under half of kMaxWidth must not wrap, so a box that stays
                // narrow and breaks them fails here.
                if (area->fontMetrics().horizontalAdvance(b.text()) < BaseMessageDialog::kMaxWidth / 2)
                    QVERIFY2(b.layout()->lineCount() == 1, qPrintable(b.text()));
            }
            // A long single paragraph must push the width past 600.
            if (text.size() > 200 && !text.contains(QLatin1Char('\n')))
                QVERIFY2(dialog.width() > 600, qPrintable(QString::number(dialog.width())));
        }
        qApp->setStyleSheet(QString());
    }

    void confirmAccepts()
    {
        BaseMessageDialog dialog(QStringLiteral("提示"), QStringLiteral("text"), 0);
        // exec() blocks in its own event loop, so the click is queued with a zero timer to run
        // inside it.
        QTimer::singleShot(0, dialog.confirmButton(), &QPushButton::click);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        BaseMessageDialog other(QStringLiteral("提示"), QStringLiteral("text"), 0);
        QTimer::singleShot(0, other.cancelButton(), &QPushButton::click);
        QCOMPARE(other.exec(), int(QDialog::Rejected));
    }

    void selfClosingType()
    {
        // Type 4 shows no buttons. The dialog is expected to close itself as Rejected after at
        // least 1300 ms, while the guard would end it as Accepted at 10 s.
        BaseMessageDialog dialog(QStringLiteral("提示"), QStringLiteral("saved"), 4);
        // A guard in case the dialog never closes: the test fails instead of hanging.
        bool guardFired = false;
        QTimer::singleShot(10000, &dialog, [&] {
            guardFired = true;
            dialog.accept();
        });
        QElapsedTimer elapsed;
        elapsed.start();
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY(!guardFired);
        QVERIFY2(elapsed.elapsed() >= 1300, qPrintable(QString::number(elapsed.elapsed())));
    }

    void setNameEmptyStaysOpen()
    {
        // Declared first so it is destroyed last, restoring the hook after the dialog is gone;
        // meanwhile it answers the error message.
        ShownDialogs shown;
        BaseSetNameDialog dialog;
        // The name goes in as UTF-8 bytes and must show as text in the edit, which caps input at
        // 32.
        dialog.setName(QByteArray("大厅"));
        QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("大厅"));
        QCOMPARE(dialog.nameEdit()->maxLength(), 32);
        dialog.show();
        dialog.nameEdit()->clear();
        dialog.confirmButton()->click();
        // An empty name brings exactly one message, and the dialog stays shown with result 0 and
        // the previous name kept.
        QCOMPARE(shown.texts, QStringList{QStringLiteral("Tips|Setting Error!")});
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
        QCOMPARE(dialog.name(), QByteArray("大厅"));

        dialog.nameEdit()->setText(QStringLiteral("二楼"));
        dialog.confirmButton()->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // name() returns the edit's text as UTF-8 bytes.
        QCOMPARE(dialog.name(), QStringLiteral("二楼").toUtf8());
    }

    void tipsGroupSlots_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        // Slot i sits at x = 800-25-250 = 525 and y = height-65-70*i-65; for 500 px the five slots
        // have y 370, 300, 230, 160 and 90. The count turns from 0 to 1 between 214 and 215
        // pixels, 215 being 80+65+70.
        QTest::newRow("500 px") << 500 << 5;
        QTest::newRow("just one") << 80 + 65 + 70 << 1;
        QTest::newRow("too small") << 80 + 65 + 69 << 0;
    }
    void tipsGroupSlots()
    {
        QFETCH(int, height);
        QFETCH(int, count);
        QWidget page;
        page.resize(800, height);
        MsgTipsGroup group(&page, 250, 65, 25, 80, 65);
        QCOMPARE(group.count(), count);
        for (int i = 0; i < count; ++i)
            QCOMPARE(group.slotRect(i), QRect(800 - 25 - 250, height - 65 - i * 70 - 65, 250, 65));
    }

    void tipsGroupCompacts()
    {
        QWidget page;
        page.resize(800, 500);
        MsgTipsGroup group(&page, 250, 65, 25, 80, 65);
        QCOMPARE(group.count(), 5);
        MsgTips *first = group.tip(0);
        MsgTips *second = group.tip(1);
        MsgTips *third = group.tip(2);
        first->setTipText(QStringLiteral("a"));
        // first and third get -1 and second gets 50; only second is expected to go, within the 5 s
        // wait below.
        first->showTip(-1);
        second->setTipText(QStringLiteral("b"));
        second->showTip(50);
        third->setTipText(QStringLiteral("c"));
        third->showTip(-1);
        // With three tips shown, the first free one is tip(3).
        QCOMPARE(group.freeTip(), group.tip(3));
        QCOMPARE(group.findTip(QStringLiteral("c")), third);

        // The second times out: the two kept tips take slots 0 and 1.
        QTRY_VERIFY_WITH_TIMEOUT(!second->isShown(), 5000);
        // A timed-out tip has its text cleared and the kept tips move down: third takes slot 1,
        // and the freed tip becomes tip(2), the next free one.
        QCOMPARE(second->tipText(), QString());
        QCOMPARE(group.tip(0), first);
        QCOMPARE(group.tip(1), third);
        QCOMPARE(third->geometry(), group.slotRect(1));
        QCOMPARE(first->geometry(), group.slotRect(0));
        QVERIFY(!group.tip(2)->isShown());
        QCOMPARE(group.freeTip(), group.tip(2));
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
