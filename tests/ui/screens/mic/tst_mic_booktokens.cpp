/*
 * Checks micbooktokens::compose, which builds the list text the settings dialog commits for one
 * book. Each data row gives a book code, the tokens of the table's checked rows, the entries read
 * as "type:id" strings, the ids the table has rows for, and the text expected. The test turns the
 * strings into MicBookEntry values owned by microphone 101 and passes compose a predicate that
 * answers whether an entry's targetId has a row. Entries without a row are expected after the
 * table's tokens, in read order; listed entries appear only through the table.
 */
#include "managers/mic/MicBookEntry.h"
#include "screens/mic/MicBookTokens.h"

#include <QtTest>

#include <set>
#include <vector>

namespace {

// "type:id" per entry of microphone 101's book, in the order read.
std::vector<MicBookEntry> entries(const QStringList &texts)
{
    std::vector<MicBookEntry> out;
    int order = 0;
    for (const QString &t : texts) {
        const QStringList parts = t.split(QLatin1Char(':'));
        // The position is pre-incremented, so entries are numbered from 1 in read order. The id is
        // the part after the colon and the type the part before it, so "6:1" gives type 6 and id
        // 1.
        out.push_back({101, ++order, parts.value(1).toInt(), parts.value(0).toInt()});
    }
    return out;
}

}  // namespace

// The list text the settings dialog commits: the tokens of its table (the
// checked rows), then the entries read that the table has no row for, in
// their book's form and order.
class TestMicBookTokens : public QObject
{
    Q_OBJECT
private slots:
    void entriesWithoutARowCarriedAfterTheTable_data();
    void entriesWithoutARowCarriedAfterTheTable();
};

void TestMicBookTokens::entriesWithoutARowCarriedAfterTheTable_data()
{
    QTest::addColumn<int>("book");
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("read");
    QTest::addColumn<QList<int>>("listed");  // the ids the table has rows for
    QTest::addColumn<QByteArray>("committed");
    const int call = MicBookEntry::CallBook;
    // 102 has a row but is not among the table's tokens, so it is dropped. 6:1 has no row and is
    // carried as "IP_1" after the two table tokens.
    QTest::newRow("call book: an IP contact after the table")
        << call << QByteArray("Mic26_201 Mic48_301") << QStringList({"3:102", "2:201", "4:301", "6:1"})
        << QList<int>({102, 201, 301}) << QByteArray("Mic26_201 Mic48_301 IP_1");
    // 299 and 499 have no row and keep their read order after the table, each in its own type's
    // form.
    QTest::newRow("call book: an uncached terminal")
        << call << QByteArray("Mic35_102") << QStringList({"2:299", "3:102", "8:499"}) << QList<int>({102})
        << QByteArray("Mic35_102 Mic26_299 M37_499");
    // An empty table with every read entry listed commits an empty text, so unchecking the only
    // contact removes it.
    QTest::newRow("call book: a listed contact unchecked goes")
        << call << QByteArray() << QStringList({"3:102"}) << QList<int>({102}) << QByteArray();
    QTest::newRow("call book: nothing read, the table alone")
        << call << QByteArray("Mic35_103") << QStringList() << QList<int>({103}) << QByteArray("Mic35_103");
    QTest::newRow("transfer book: an uncached group and microphone")
        << int(MicBookEntry::TransferBook) << QByteArray("Mic35_102 CallSerGroup_1")
        << QStringList({"3:102", "10:9", "3:150", "10:1"}) << QList<int>({102, 1})
        << QByteArray("Mic35_102 CallSerGroup_1 Mic35_150 CallSerGroup_9");
    // The listed ids 1 and 2 do not include 9, so group 9 is carried even though nothing is
    // checked.
    QTest::newRow("transfer book: only an uncached group, nothing checked")
        << int(MicBookEntry::TransferBook) << QByteArray() << QStringList({"10:9"}) << QList<int>({1, 2})
        << QByteArray("CallSerGroup_9");
    QTest::newRow("monitor list: an uncached amplifier and station")
        << int(MicBookEntry::MonitorList) << QByteArray("Mic26_201")
        << QStringList({"6:77", "2:201", "4:399"}) << QList<int>({201})
        << QByteArray("Mic26_201 IpAmp_77 Mic48_399");
    // Plan entries are bare ids with no type prefix. The table's own order "8 7" is kept, and the
    // unlisted 99 follows it.
    QTest::newRow("plans: an unknown plan after the chosen order")
        << int(MicBookEntry::PlanList) << QByteArray("8 7") << QStringList({"0:7", "0:99", "0:8"})
        << QList<int>({7, 8}) << QByteArray("8 7 99");
    QTest::newRow("regions: an uncached region, the table empty")
        << int(MicBookEntry::Regions) << QByteArray() << QStringList({"0:9"}) << QList<int>({1, 2, 3})
        << QByteArray("9");
}

void TestMicBookTokens::entriesWithoutARowCarriedAfterTheTable()
{
    QFETCH(int, book);
    QFETCH(QByteArray, table);
    QFETCH(QStringList, read);
    QFETCH(QList<int>, listed);
    QFETCH(QByteArray, committed);
    const std::set<int> rows(listed.begin(), listed.end());
    const std::vector<MicBookEntry> asRead = entries(read);
    // The predicate only looks the targetId up in the listed set; compose receives neither the set
    // nor the type.
    const QByteArray text = micbooktokens::compose(table, book, asRead, [&rows](const MicBookEntry &e) {
        return rows.count(e.targetId) != 0;
    });
    QCOMPARE(text, committed);
}

// No application object is created, since compose needs no widgets or event loop.
QTEST_APPLESS_MAIN(TestMicBookTokens)
#include "tst_mic_booktokens.moc"
