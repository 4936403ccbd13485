/*
 * Checks TermListCache<Row>, the id-keyed list cache: that no list exists before the first
 * replaceAll, the three orders a list is kept in, and how single changes, removals and in-place
 * edits keep both the order and the lookups by id correct. Lists are read back through lockList
 * with idsOf, and records are looked up with findCopy, which returns a copy that is empty when no
 * record has the id.
 */
#include "managers/common/TermListCache.h"

#include <QtTest>

namespace {

struct Row
{
    int id = 0;
    QByteArray name;
};

using Cache = TermListCache<Row>;
using Order = Cache::Order;

// Each row is named "r" plus its id, so id 5 gets "r5", which the lookup checks expect.
std::vector<Row> rowsOf(std::initializer_list<int> ids)
{
    std::vector<Row> out;
    for (const int id : ids)
        out.push_back(Row{id, "r" + QByteArray::number(id)});
    return out;
}

QList<int> idsOf(const Cache &cache)
{
    QList<int> ids;
    const auto list = cache.lockList();
    // Before the first list, the locked view reports no list, and idsOf returns an empty list
    // without reading records.
    if (list.exists()) {
        for (const Row &r : list.records())
            ids.append(r.id);
    }
    return ids;
}

}  // namespace

// Registers Order so it can be a QTest data column.
Q_DECLARE_METATYPE(Order)

// The cache behind every family's list manager: order, lookups, patching.
class TestTermListCache : public QObject
{
    Q_OBJECT
private slots:
    void absentUntilTheFirstList();
    void listOrder_data();
    void listOrder();
    void changes_data();
    void changes();
    void lookupsFollowEveryChange_data();
    void lookupsFollowEveryChange();
    void duplicateIdsActOnTheFirst_data();
    void duplicateIdsActOnTheFirst();
};

void TestTermListCache::absentUntilTheFirstList()
{
    Cache cache(Order::AscendingId);
    QVERIFY(!cache.lockList().exists());
    QVERIFY(!cache.findCopy(1));
    // A change with no list is refused as NoList rather than starting a list.
    QCOMPARE(cache.applyChange(Row{1, "x"}), Cache::Applied::NoList);
    QVERIFY(!cache.replaceEntry(Row{1, "x"}));
    // Taking the lock again shows none of these left it held.
    QVERIFY(!cache.exists());

    // Even an empty replaceAll creates a list: it now exists, with size 0.
    cache.replaceAll({});
    QVERIFY(cache.lockList().exists());
    QCOMPARE(cache.size(), size_t(0));
}

void TestTermListCache::listOrder_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<QList<int>>("expected");
    // The list is received as 5, 1, 9, 2 and kept sorted or as received depending on the order.
    QTest::newRow("ascending") << Order::AscendingId << QList<int>{1, 2, 5, 9};
    QTest::newRow("descending") << Order::DescendingId << QList<int>{9, 5, 2, 1};
    QTest::newRow("as received") << Order::AsReceived << QList<int>{5, 1, 9, 2};
}

void TestTermListCache::listOrder()
{
    QFETCH(Order, order);
    QFETCH(QList<int>, expected);
    Cache cache(order);
    cache.replaceAll(rowsOf({5, 1, 9, 2}));
    QCOMPARE(idsOf(cache), expected);
    // A second list replaces the first whole.
    cache.replaceAll(rowsOf({3}));
    QCOMPARE(idsOf(cache), QList<int>{3});
}

void TestTermListCache::changes_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<int>("changedId");
    QTest::addColumn<int>("applied");
    QTest::addColumn<QList<int>>("expected");
    const int replaced = int(Cache::Applied::Replaced);
    const int added = int(Cache::Applied::Added);
    // The list is received as 9, 1, 5. In sorted orders a known id is replaced where it stands.
    QTest::newRow("ascending: known id stays put")
        << Order::AscendingId << 5 << replaced << QList<int>{1, 5, 9};
    QTest::newRow("ascending: new id in the middle")
        << Order::AscendingId << 4 << added << QList<int>{1, 4, 5, 9};
    QTest::newRow("ascending: new id first") << Order::AscendingId << 0 << added << QList<int>{0, 1, 5, 9};
    QTest::newRow("ascending: new id last") << Order::AscendingId << 12 << added << QList<int>{1, 5, 9, 12};
    QTest::newRow("descending: new id in the middle")
        << Order::DescendingId << 4 << added << QList<int>{9, 5, 4, 1};
    // With AsReceived, a known id is taken out and appended, so 9, 1, 5 becomes 9, 5, 1.
    QTest::newRow("as received: known id moves to the end")
        << Order::AsReceived << 1 << replaced << QList<int>{9, 5, 1};
    QTest::newRow("as received: new id appended")
        << Order::AsReceived << 4 << added << QList<int>{9, 1, 5, 4};
}

void TestTermListCache::changes()
{
    QFETCH(Order, order);
    QFETCH(int, changedId);
    QFETCH(int, applied);
    QFETCH(QList<int>, expected);
    Cache cache(order);
    cache.replaceAll(rowsOf({9, 1, 5}));
    QCOMPARE(int(cache.applyChange(Row{changedId, "changed"})), applied);
    QCOMPARE(idsOf(cache), expected);
    // In every row, findCopy afterwards returns the changed record.
    QCOMPARE(cache.findCopy(changedId)->name, QByteArray("changed"));
}

void TestTermListCache::lookupsFollowEveryChange_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("ascending") << Order::AscendingId << QList<int>{5, 10, 15, 20, 40};
    QTest::newRow("descending") << Order::DescendingId << QList<int>{40, 20, 15, 10, 5};
    // Traced with AsReceived: 10, 20, 30, 40, then 15 and 5 are appended, 30 is removed, and
    // replaceEntry moves 40 to the end, giving 10, 20, 15, 5, 40.
    QTest::newRow("as received") << Order::AsReceived << QList<int>{10, 20, 15, 5, 40};
}

void TestTermListCache::lookupsFollowEveryChange()
{
    // After inserts and removals in the middle, every id still finds its own
    // record (nothing is left pointing at shifted rows).
    QFETCH(Order, order);
    Cache cache(order);
    // The descending case is given its list already descending.
    cache.replaceAll(order == Order::DescendingId ? rowsOf({40, 30, 20, 10}) : rowsOf({10, 20, 30, 40}));
    cache.applyChange(Row{15, "r15"});
    cache.applyChange(Row{5, "r5"});
    QVERIFY(cache.remove(30));
    // A second remove of the same id finds nothing and returns false.
    QVERIFY(!cache.remove(30));
    QVERIFY(cache.replaceEntry(Row{40, "forty"}));
    // modify edits the stored record in place and reports whether the id was found.
    QVERIFY(cache.modify(20, [](Row &r) { r.name = "twenty"; }));
    QVERIFY(!cache.modify(30, [](Row &) {}));
    QTEST(idsOf(cache), "expected");
    const QByteArrayList names{"r5", "r10", "r15", "twenty", "forty"};
    const QList<int> ids{5, 10, 15, 20, 40};
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(cache.findCopy(ids[i])->name, names[i]);
    // Lookups below the first id, between two ids, on the removed id and above the last must all
    // find nothing.
    for (const int missing : {0, 7, 30, 41})
        QVERIFY(!cache.findCopy(missing));
}

void TestTermListCache::duplicateIdsActOnTheFirst_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<QList<int>>("expected");
    // Both records with id 2 are kept, neither merged nor dropped.
    QTest::newRow("ascending") << Order::AscendingId << QList<int>{1, 2, 2};
    QTest::newRow("descending") << Order::DescendingId << QList<int>{2, 2, 1};
    QTest::newRow("as received") << Order::AsReceived << QList<int>{2, 1, 2};
}

void TestTermListCache::duplicateIdsActOnTheFirst()
{
    QFETCH(Order, order);
    Cache cache(order);
    std::vector<Row> list{{2, "first"}, {1, "one"}, {2, "second"}};
    cache.replaceAll(std::move(list));
    QTEST(idsOf(cache), "expected");
    // With duplicates, findCopy returns the first one received, and remove takes only that one,
    // leaving "second" to be found.
    QCOMPARE(cache.findCopy(2)->name, QByteArray("first"));
    QVERIFY(cache.remove(2));
    QCOMPARE(cache.findCopy(2)->name, QByteArray("second"));
}

QTEST_APPLESS_MAIN(TestTermListCache)
#include "tst_termlistcache.moc"
