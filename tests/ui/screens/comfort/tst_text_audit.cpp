// The audit that walks every screen finds what it is there to find: a text
// left in English and a text cut short, and keeps quiet about a Chinese text,
// an allowed name, the server's data and a cut text whose tooltip carries it.
#include "TextAudit.h"

#include "framework/TableHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QtTest>

namespace {

// Exercises TextAudit in two ways. foreignWords is fed strings directly, with a flag saying
// whether the text may hold server data, after addDataTexts has registered the texts that count as
// data. walk runs over real, shown widgets, and its problems() list is matched entry by entry
// against expected fragments. Every window test shows its window and waits for it to be exposed
// before walking, because whether a text is cut depends on laid-out widths. kLong is a Chinese
// phrase that the narrow widths below cut and the 400-pixel widths do not.
const QString kLong = QStringLiteral("话筒呼叫中，等待对方应答");

}  // namespace

class TestTextAudit : public QObject
{
    Q_OBJECT
private slots:
    // The expected lists keep order and duplicates ("is" twice), so foreignWords returns each
    // Latin word as it occurs, with the punctuation around it dropped.
    void words_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mayBeData");
        QTest::addColumn<QStringList>("foreign");
        QTest::newRow("Chinese") << "终端名称" << false << QStringList();
        QTest::newRow("English left") << "Task is runnig, it is not editable!" << false
                                      << QStringList{"Task", "is", "runnig", "it", "is", "not", "editable"};
        // None of these tokens is reported, and "*.WAV" passes just as "*.mp3" does, so the
        // allowed names are matched regardless of case.
        QTest::newRow("allowed names any case")
            << "IP地址 (*.mp3 *.WAV) M48 Ctrl+F" << false << QStringList();
        // Tokens mixing letters with digits ("V3.2.1", "F5") and a lone letter beside Chinese
        // ("A区") yield no word.
        QTest::newRow("a single letter is no word") << "V3.2.1 F5 A区" << false << QStringList();
        // Unlike a single letter, a two-letter code in capitals is still reported.
        QTest::newRow("a code in capitals") << "PT" << false << QStringList{"PT"};
        // With mayBeData true, the registered data texts "Bob Smith" and "Alice" are skipped. The
        // next row shows that the same names are reported when the flag is false.
        QTest::newRow("the server's name") << "Bob Smith 呼叫 Alice" << true << QStringList();
        QTest::newRow("the server's name in a console text")
            << "Bob Smith 呼叫 Alice" << false << QStringList{"Bob", "Smith", "Alice"};
        // Only the part outside the registered data text is reported: "Bob Smith" is skipped and
        // "Idle" is kept.
        QTest::newRow("a word beside data") << "Bob Smith Idle" << true << QStringList{"Idle"};
        // The tags of rich text are not taken for words; only the visible text is checked.
        QTest::newRow("rich text") << "<b>名称</b>" << false << QStringList();
    }
    // Each row builds its own audit, so data texts never carry over from one row to the next.
    void words()
    {
        QFETCH(QString, text);
        QFETCH(bool, mayBeData);
        TextAudit audit;
        // Registered for every row, but they only exempt anything in rows whose mayBeData is true.
        audit.addDataTexts({QStringLiteral("Bob Smith"), QStringLiteral("Alice")});
        QTEST(audit.foreignWords(text, mayBeData), "foreign");
    }

    // One window with a label, a button and a table; each row narrows or
    // changes one of them.
    void window_data()
    {
        // The button's text and the first cell's text are always kLong. The row sets the label's
        // text, fixed width and tooltip, the button's width, column 0's width, the cell's tooltip
        // and the first header's text.
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("labelWidth");
        QTest::addColumn<QString>("labelTip");
        QTest::addColumn<int>("buttonWidth");
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<QString>("cellTip");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("found");  // a part of each problem, in order

        // Baseline: every width is generous and every text Chinese, so nothing is reported.
        QTest::newRow("all whole and Chinese") << "状态" << 200 << "" << 400 << 400 << ""
                                               << "名称" << QStringList();
        QTest::newRow("a label in English") << "Dialog" << 200 << "" << 400 << 400 << ""
                                            << "名称" << QStringList{"\"Dialog\" is not Chinese"};
        QTest::newRow("a header in English") << "状态" << 200 << "" << 400 << 400 << ""
                                             << "Name" << QStringList{"\"Name\" is not Chinese"};
        QTest::newRow("a narrow label") << kLong << 30 << "" << 400 << 400 << ""
                                        << "名称" << QStringList{"label \"" + kLong + "\" is cut"};
        // Same 30-pixel label as the row above, but its tooltip holds the whole text, which
        // silences the report.
        QTest::newRow("a narrow label with its tooltip") << kLong << 30 << kLong << 400 << 400 << ""
                                                         << "名称" << QStringList();
        // A label already ending in an ellipsis counts as cut even at 200 pixels, because no
        // tooltip holds its whole text.
        QTest::newRow("an ellipsis without the whole text")
            << "话筒呼…" << 200 << "" << 400 << 400 << ""
            << "名称" << QStringList{"label \"话筒呼…\" is cut"};
        QTest::newRow("a narrow button") << "状态" << 200 << "" << 20 << 400 << ""
                                         << "名称" << QStringList{"button \"" + kLong + "\" is cut"};
        QTest::newRow("a narrow column") << "状态" << 200 << "" << 400 << 60 << ""
                                         << "名称" << QStringList{"cell \"" + kLong + "\" is cut"};
        // The cell's tooltip covers the cell cut by the 60-pixel column.
        QTest::newRow("a narrow column with tooltips")
            << "状态" << 200 << "" << 400 << 60 << kLong << "名称" << QStringList();
        // The header is also kLong here and is still reported: the tooltip belongs to the cell,
        // not the header.
        QTest::newRow("a narrow header") << "状态" << 200 << "" << 400 << 60 << kLong << kLong
                                         << QStringList{"header \"" + kLong + "\" is cut"};
    }
    void window()
    {
        QFETCH(QString, label);
        QFETCH(int, labelWidth);
        QFETCH(QString, labelTip);
        QFETCH(int, buttonWidth);
        QFETCH(int, columnWidth);
        QFETCH(QString, cellTip);
        QFETCH(QString, header);
        QFETCH(QStringList, found);

        QWidget window;
        window.setWindowTitle(QStringLiteral("窗口"));
        auto *layout = new QHBoxLayout(&window);
        auto *text = new QLabel(label);
        text->setFixedWidth(labelWidth);
        text->setToolTip(labelTip);
        auto *button = new QPushButton(kLong);
        button->setFixedWidth(buttonWidth);
        QStandardItemModel model(1, 2);
        model.setHorizontalHeaderLabels({header, QStringLiteral("备注")});
        auto *cell = new QStandardItem(kLong);
        cell->setToolTip(cellTip);
        model.setItem(0, 0, cell);
        auto *table = new QTableView;
        table->setModel(&model);
        // The last section stretches, so the second column takes the spare room and only column 0
        // follows the row's width.
        table->horizontalHeader()->setStretchLastSection(true);
        table->setColumnWidth(0, columnWidth);
        // Keeps the layout from squeezing the table, so column 0 keeps the width the row asks for.
        table->setMinimumWidth(600);
        layout->addWidget(text);
        layout->addWidget(button);
        layout->addWidget(table);
        // Widths are final only after the window is shown and exposed; an earlier walk would
        // measure widgets that have not been laid out.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        TextAudit audit;
        audit.walk(&window, QStringLiteral("window"));
        // The count must match exactly, and on failure the message lists every problem found; each
        // problem must then contain the fragment at the same position.
        QVERIFY2(audit.problems().size() == found.size(),
                 qPrintable(audit.problems().join(QLatin1Char('\n'))));
        for (int i = 0; i < found.size(); ++i)
            QVERIFY2(audit.problems().at(i).contains(found.at(i)), qPrintable(audit.problems().at(i)));
    }

    void messageText_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        const QString lines =
            QStringLiteral("设备ID冲突，请重新设置!\n\n  ID:1 名称:大厅 IP:10.0.0.1\n  ID:1 "
                           "名称:走廊 IP:10.0.0.2");
        // 400 by 200 leaves room for all three lines, so nothing is reported.
        QTest::newRow("room for the whole text") << QSize(400, 200) << lines << QStringList();
        // Only 40 pixels high, the text area needs a scroll bar, and the audit reports that.
        QTest::newRow("too low: it scrolls")
            << QSize(400, 40) << lines << QStringList{"does not fit, it scrolls"};
        // This text fits, yet it is reported for its language alone.
        QTest::newRow("a message left in English")
            << QSize(400, 200) << QStringLiteral("Delete Error!") << QStringList{"is not Chinese"};
    }
    // A message's text (a read-only text area) shows whole and in Chinese.
    void messageText()
    {
        QFETCH(QSize, size);
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        QWidget window;
        window.setWindowTitle(QStringLiteral("提示"));
        auto *layout = new QHBoxLayout(&window);
        // A read-only text area stands for a message's text; its fixed size decides whether the
        // text fits without scrolling.
        auto *area = new QTextEdit;
        area->setReadOnly(true);
        area->setPlainText(text);
        area->setFixedSize(size);
        layout->addWidget(area);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TextAudit audit;
        audit.walk(&window, QStringLiteral("message"));
        QVERIFY2(audit.problems().size() == found.size(),
                 qPrintable(audit.problems().join(QLatin1Char('\n'))));
        for (int i = 0; i < found.size(); ++i)
            QVERIFY2(audit.problems().at(i).contains(found.at(i)), qPrintable(audit.problems().at(i)));
    }

    // A console table (fitted by the framework) narrowed by hand: its cells
    // still show their whole text on hover, its header does not.
    void narrowedConsoleColumn()
    {
        QTableView table;
        tablehelp::setupTable(&table);
        QStandardItemModel model(1, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("终端编号"), QStringLiteral("名称")});
        model.setItem(0, 0, new QStandardItem(kLong));
        model.setItem(0, 1, new QStandardItem(QStringLiteral("大厅")));
        table.setModel(&model);
        table.resize(600, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Fitted to its texts first.
        QTRY_VERIFY(table.columnWidth(0) >= table.horizontalHeader()->sectionSizeHint(0));
        TextAudit audit;
        audit.walk(&table, QStringLiteral("table"));
        // Fitted columns cut nothing, so this first walk must find no problem at all.
        QVERIFY2(audit.problems().isEmpty(), qPrintable(audit.problems().join(QLatin1Char('\n'))));

        // At 20 pixels both the kLong cell and the header "终端编号" are cut, yet exactly one problem
        // is expected: the header's.
        table.setColumnWidth(0, 20);
        audit.walk(&table, QStringLiteral("table"));
        QCOMPARE(audit.problems().size(), 1);
        QVERIFY2(audit.problems().first().contains(QStringLiteral("header \"终端编号\" is cut")),
                 qPrintable(audit.problems().first()));
    }
};

// Creates the application that the widgets need and runs each private slot, with each _data slot
// feeding its test's rows.
QTEST_MAIN(TestTextAudit)
#include "tst_text_audit.moc"
