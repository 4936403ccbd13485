// The name fields keep the rule their notes show: at most 16 wide, a Chinese
// character two, a Latin one; what is typed or pasted beyond is dropped.
#include "framework/BaseSetNameDialog.h"
#include "framework/NameWidthLimit.h"

#include <QLineEdit>
#include <QtTest>

class TestNameWidthLimit : public QObject
{
    Q_OBJECT
private slots:
    void typed_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("ten Chinese characters") << "一二三四五六七八九十"
                                                << "一二三四五六七八";
        QTest::newRow("seventeen letters") << "abcdefghijklmnopq"
                                           << "abcdefghijklmnop";
        QTest::newRow("mixed, the last one too wide") << "一楼大厅abcdefg北"
                                                      << "一楼大厅abcdefg";
        QTest::newRow("mixed, within") << "1号楼A区广播"
                                       << "1号楼A区广播";
        QTest::newRow("a character beyond the plane fits whole or not at all")
            << QStringLiteral("一二三四五六七") + QString::fromUcs4(U"\U00020000") + QStringLiteral("a")
            << QStringLiteral("一二三四五六七") + QString::fromUcs4(U"\U00020000");
    }
    void typed()
    {
        QFETCH(QString, typed);
        BaseSetNameDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit *edit = dialog.nameEdit();
        edit->setFocus();
        // One character at a time, as the keyboard or the input method
        // commits them.
        for (const uint c : typed.toUcs4())
            edit->insert(QString::fromUcs4(&c, 1));
        QTEST(edit->text(), "kept");
        QVERIFY(NameWidthLimit::widthOf(edit->text()) <= NameWidthLimit::kWidth);
    }

    void pasted()
    {
        BaseSetNameDialog dialog;
        dialog.setName("大厅");
        dialog.nameEdit()->selectAll();
        QLineEdit *edit = dialog.nameEdit();
        edit->insert(QStringLiteral("一二三四五六七八九十"));
        QCOMPARE(edit->text(), QStringLiteral("一二三四五六七八"));
    }
};

QTEST_MAIN(TestNameWidthLimit)
#include "tst_namewidthlimit.moc"
