/*
 * Table-driven tests of textutil: name validation, formatting of durations, sizes and times,
 * counting and cutting names in width units where a Chinese character counts two, and UTF-8/GBK
 * conversion in both a buffer form and a QByteArray form. initTestCase pins the time zone to UTC
 * before any data function runs, so the date rows can compare fixed strings. It runs without an
 * application object, as nothing here needs widgets.
 */
#include "framework/TextUtils.h"

#include <QtTest>

#include <cstdlib>
#include <cstring>
#include <ctime>

class TestTextUtils : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // formatDateTime shows local time: pin the zone so the rows hold anywhere.
        qputenv("TZ", "UTC");
        // tzset makes the C time functions re-read TZ; setting the variable alone does not change
        // the zone they already use.
        tzset();
    }

    void validName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("letters digits blanks") << QStringLiteral("Hall 2 north") << true;
        QTest::newRow("chinese") << QStringLiteral("一楼大厅") << true;
        // An empty name is accepted.
        QTest::newRow("empty") << QString() << true;
        // Each of these eleven characters gets its own row, put between "a" and "b", so it is
        // rejected inside a name.
        const QString forbidden = QStringLiteral("/\\:*?\"<>|'&");
        for (const QChar c : forbidden)
            QTest::newRow(qPrintable(QStringLiteral("holds %1").arg(c)))
                << (QStringLiteral("a") + c + "b") << false;
    }
    void validName()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(textutil::isValidName(name), valid);
    }

    void formats_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // 3725 s = 1 h 2 min 5 s, each field padded to two digits.
        QTest::newRow("duration 3725 s") << textutil::formatDuration(3725) << QStringLiteral("01:02:05");
        QTest::newRow("duration zero") << textutil::formatDuration(0) << QStringLiteral("00:00:00");
        // 257 h shows as 01: hours wrap at 256 (257 - 256 = 1).
        QTest::newRow("duration hours wrap at 256")
            << textutil::formatDuration(257 * 3600 + 1) << QStringLiteral("01:00:01");
        // 1572864 bytes is 1.5 × 1048576, so a megabyte here is 1048576 bytes.
        QTest::newRow("size 1.5 MiB") << textutil::formatSizeMB(1572864) << QStringLiteral("1.50MB");
        QTest::newRow("size zero") << textutil::formatSizeMB(0) << QStringLiteral("0.00MB");
        // 10486 / 1048576 ≈ 0.0100002, which shows as 1.01 at two decimals.
        QTest::newRow("size rounds") << textutil::formatSizeMB(1048576 + 10486) << QStringLiteral("1.01MB");
        QTest::newRow("date epoch") << textutil::formatDateTime(0) << QStringLiteral("1970/1/1 0:00:00");
        // Month, day and hour carry no leading zero while minutes and seconds do.
        QTest::newRow("date no leading zeros in date and hour")
            << textutil::formatDateTime(1704164645) << QStringLiteral("2024/1/2 3:04:05");
    }
    void formats()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    void nameUnits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("units");
        QTest::addColumn<QString>("cutTo5");
        QTest::newRow("letters") << QStringLiteral("abcdefg") << 7 << QStringLiteral("abcde");
        QTest::newRow("Chinese count two") << QStringLiteral("广播中心") << 8 << QStringLiteral("广播");
        // "ab广播" is 2 + 2 + 2 = 6 units; the second 广播 character would bring the cut to 6 > 5, so
        // the cut keeps "ab广" at 4.
        QTest::newRow("a Chinese one does not fit half")
            << QStringLiteral("ab广播") << 6 << QStringLiteral("ab广");
        QTest::newRow("odd room left") << QStringLiteral("abc广播") << 7 << QStringLiteral("abc广");
        QTest::newRow("blanks and digits") << QStringLiteral("1 2 3") << 5 << QStringLiteral("1 2 3");
        // A character outside the basic plane is one pair, never cut in two.
        QTest::newRow("surrogate pair")
            << QStringLiteral("abcd") + QString::fromUcs4(U"\U0001F3B5") << 6 << QStringLiteral("abcd");
        QTest::newRow("empty") << QStringLiteral("") << 0 << QStringLiteral("");
    }
    void nameUnits()
    {
        QFETCH(QString, text);
        QFETCH(int, units);
        QFETCH(QString, cutTo5);
        QCOMPARE(textutil::nameUnits(text), units);
        QCOMPARE(textutil::cutToUnits(text, 5), cutTo5);
        // Every row also checks the cut never exceeds the limit.
        QVERIFY(textutil::nameUnits(textutil::cutToUnits(text, 5)) <= 5);
    }

    void gbkRoundTrip()
    {
        const QByteArray utf8 = QStringLiteral("广播日志 log").toUtf8();
        char gbk[64];
        const int n =
            textutil::utf8ToGbk(utf8.constData(), static_cast<size_t>(utf8.size()), gbk, sizeof gbk);
        QCOMPARE(n, 12);  // four two-byte characters, a blank and three letters
        QCOMPARE(QByteArray(gbk, 2), QByteArray("\xb9\xe3"));
        // The buffer form writes a terminating zero after the n bytes it reports.
        QCOMPARE(gbk[n], '\0');
        char back[64];
        const int m = textutil::gbkToUtf8(gbk, static_cast<size_t>(n), back, sizeof back);
        // The byte count returned for the way back selects exactly the original UTF-8.
        QCOMPARE(QByteArray(back, m), utf8);
        QCOMPARE(textutil::gbkToUtf8(textutil::utf8ToGbk(utf8)), utf8);
    }

    void gbkSingleByteEuroGrowsToThreeBytes()
    {
        // GBK 0x80 is the euro sign: one byte in, three bytes of UTF-8 out.
        const QByteArray euro = QStringLiteral("€").toUtf8();
        QCOMPARE(textutil::gbkToUtf8(QByteArray("\x80")), euro);
        QCOMPARE(textutil::gbkToUtf8(QByteArray("\x80\x80"
                                                "a")),
                 euro + euro + "a");
        QCOMPARE(textutil::utf8ToGbk(euro + euro), QByteArray("\x80\x80"));
    }

    void gbkFailures()
    {
        const QByteArray utf8 = QStringLiteral("广播").toUtf8();
        char small[4];  // needs 4 bytes plus the terminating zero
        std::memset(small, 'x', sizeof small);
        // Two characters need 4 bytes plus the zero, one more than the buffer holds, so the call
        // fails with -1.
        QCOMPARE(textutil::utf8ToGbk(utf8.constData(), static_cast<size_t>(utf8.size()), small, sizeof small),
                 -1);
        // After the failure the buffer is all zeros, with no partial output left in it.
        QCOMPARE(QByteArray(small, sizeof small), QByteArray(4, '\0'));
        const QByteArray broken("\xe5\xb9", 2);  // a cut UTF-8 sequence
        char out[16];
        QCOMPARE(textutil::utf8ToGbk(broken.constData(), 2, out, sizeof out), -1);
        // A cut sequence fails in both forms: -1 from the buffer form, an empty array from the
        // QByteArray form.
        QVERIFY(textutil::utf8ToGbk(broken).isEmpty());
    }
};

// No application object is created: these tests use no widgets.
QTEST_APPLESS_MAIN(TestTextUtils)
#include "tst_textutils.moc"
