/*
 * Checks the helpers behind group and region member lists: parsing and joining a blank-separated
 * id text, merging an edited checklist into an existing member order, and applying one pushed edit
 * to a TermListCache. Each check is table-driven: a _data slot adds named rows and the matching
 * slot fetches them by column name, so the expected behaviour can be read off the rows. The edit
 * checks seed a list holding ids 3 and 12 in received order, then compare the returned EditApplied
 * value, the ids left and the name stored for id 3.
 */
#include "managers/common/EditRule.h"
#include "managers/common/MemberIds.h"

#include <QtTest>

#include <set>

namespace {

// The smallest record the cache is instantiated with here: an id that findCopy looks records up
// by, and a name that shows whether an edit overwrote the stored copy.
struct Rec
{
    int id = 0;
    QByteArray name;
};

// Copies the ids in the cache's current order, reading them through the object lockList returns,
// which is kept alive for the whole loop.
std::vector<int> idsOf(const TermListCache<Rec> &cache)
{
    std::vector<int> out;
    const auto locked = cache.lockList();
    for (const Rec &r : locked.records())
        out.push_back(r.id);
    return out;
}

}  // namespace

// Registers std::vector<int> with Qt's meta-type system so it can be a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(std::vector<int>)

// Member lists of groups and regions, and how an edit changes a cached list.
class TestGroupEdits : public QObject
{
    Q_OBJECT
private slots:
    void parseIds_data();
    void parseIds();
    void mergeKeepsOrderAndUnlistedMembers_data();
    void mergeKeepsOrderAndUnlistedMembers();
    void changeRule_data();
    void changeRule();
};

void TestGroupEdits::parseIds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::vector<int>>("ids");
    // Ids come back in written order, not sorted.
    QTest::newRow("three in order") << QByteArray("105 103 101") << std::vector<int>{105, 103, 101};
    QTest::newRow("empty") << QByteArray("") << std::vector<int>{};
    // Runs of blanks and a trailing blank add no empty entries.
    QTest::newRow("double and trailing blanks") << QByteArray("4  7 ") << std::vector<int>{4, 7};
    // Only the leading digits of a piece count, so "12x" gives 12.
    QTest::newRow("leading digits") << QByteArray("12x 9") << std::vector<int>{12, 9};
}

void TestGroupEdits::parseIds()
{
    QFETCH(QByteArray, text);
    QFETCH(std::vector<int>, ids);
    QCOMPARE(members::parseIds(text), ids);
    // The round trip through joinIds is only checked where the text is already in single-blank
    // form, because rows with double blanks, a trailing blank or an "x" cannot be rebuilt byte for
    // byte.
    if (!text.contains("  ") && !text.contains('x') && !text.endsWith(' '))
        QCOMPARE(members::joinIds(ids), text);
}

// Columns: the current member order, the ids the table showed, the ids checked there, and the
// order mergeEdited must return.
void TestGroupEdits::mergeKeepsOrderAndUnlistedMembers_data()
{
    QTest::addColumn<std::vector<int>>("before");
    QTest::addColumn<std::vector<int>>("listed");
    QTest::addColumn<std::vector<int>>("checked");  // in table order
    QTest::addColumn<std::vector<int>>("after");
    // A fixed-order group 105, 103, 101 shown in ascending table order.
    QTest::newRow("rename keeps the ring order")
        << std::vector<int>{105, 103, 101} << std::vector<int>{101, 102, 103, 104, 105}
        << std::vector<int>{101, 103, 105} << std::vector<int>{105, 103, 101};
    // 105 and 103 keep their places, and the newly checked 101 and 104 follow in table order,
    // giving 105, 103, 101, 104.
    QTest::newRow("new members follow in table order")
        << std::vector<int>{105, 103} << std::vector<int>{101, 102, 103, 104, 105}
        << std::vector<int>{101, 103, 104, 105} << std::vector<int>{105, 103, 101, 104};
    // 103 and 105 were shown but left unchecked, so they are dropped.
    QTest::newRow("unchecked members leave")
        << std::vector<int>{105, 103, 101} << std::vector<int>{101, 103, 105} << std::vector<int>{101}
        << std::vector<int>{101};
    // 900 and 901 were never shown, so no edit touched them and they stay. 103 was shown unchecked
    // and leaves, and 101 is appended.
    QTest::newRow("unlisted members stay in place")
        << std::vector<int>{900, 103, 901} << std::vector<int>{101, 103} << std::vector<int>{101}
        << std::vector<int>{900, 901, 101};
    QTest::newRow("nothing listed: a failed fetch keeps everyone")
        << std::vector<int>{5, 3, 8} << std::vector<int>{} << std::vector<int>{} << std::vector<int>{5, 3, 8};
}

void TestGroupEdits::mergeKeepsOrderAndUnlistedMembers()
{
    QFETCH(std::vector<int>, before);
    QFETCH(std::vector<int>, listed);
    QFETCH(std::vector<int>, checked);
    QFETCH(std::vector<int>, after);
    // mergeEdited learns which ids were shown only through this predicate, which here is a set
    // lookup.
    const std::set<int> shown(listed.begin(), listed.end());
    QCOMPARE(members::mergeEdited(
                 before, [&shown](int id) { return shown.count(id) > 0; }, checked),
             after);
}

void TestGroupEdits::changeRule_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("applied");
    QTest::addColumn<std::vector<int>>("ids");
    QTest::addColumn<QByteArray>("nameOf3");
    // The enums go through int so they fit plain int columns.
    const int add = int(EditAction::Add), mod = int(EditAction::Mod), del = int(EditAction::Del);
    const std::vector<int> unchanged{3, 12};
    // Add on an id already cached changes nothing: the name stays "old".
    QTest::newRow("found, Add") << 3 << add << int(EditApplied::Nothing) << unchanged << QByteArray("old");
    QTest::newRow("found, Mod") << 3 << mod << int(EditApplied::Changed) << unchanged << QByteArray("new");
    QTest::newRow("found, Del") << 3 << del << int(EditApplied::Deleted) << std::vector<int>{12}
                                << QByteArray();
    // With AsReceived order the unknown id 20 is appended after 3 and 12.
    QTest::newRow("not found, Add") << 20 << add << int(EditApplied::Changed) << std::vector<int>{3, 12, 20}
                                    << QByteArray("old");
    // Mod of an unknown id adds it, just as Add does.
    QTest::newRow("not found, Mod") << 20 << mod << int(EditApplied::Changed) << std::vector<int>{3, 12, 20}
                                    << QByteArray("old");
    // Deleting an id that is not cached reports Nothing and keeps both records.
    QTest::newRow("not found, Del") << 20 << del << int(EditApplied::Nothing) << unchanged
                                    << QByteArray("old");
}

void TestGroupEdits::changeRule()
{
    QFETCH(int, id);
    QFETCH(int, action);
    QFETCH(int, applied);
    QFETCH(std::vector<int>, ids);
    QFETCH(QByteArray, nameOf3);
    TermListCache<Rec> cache(TermListCache<Rec>::Order::AsReceived);
    cache.replaceAll({Rec{3, "old"}, Rec{12, "twelve"}});
    // Every edit carries the name "new", so nameOf3 shows whether record 3 was overwritten.
    QCOMPARE(int(applyEdit(cache, Rec{id, "new"}, EditAction(action))), applied);
    QCOMPARE(idsOf(cache), ids);
    const std::optional<Rec> three = cache.findCopy(3);
    QCOMPARE(three ? three->name : QByteArray(), nameOf3);
}

QTEST_MAIN(TestGroupEdits)
#include "tst_groupedits.moc"
