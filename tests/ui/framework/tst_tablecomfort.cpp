/*
 * Exercises TableComfort, which attaches to a QTableWidget and adds a filter field, header-click
 * sorting, key handling and layout saving, along with the helpers it builds on: pinyin initials,
 * column sort order and bulk row arrangement. Most tests build a Fixture, a shown page holding a
 * four-column, five-row table with TableComfort attached to search columns 0, 1 and 3. A test
 * drives the filter, the header or the keys, then reads what the operator sees through
 * bulkrows::shownOrder and isRowHidden, so it checks the view's order while the model rows stay
 * where the page wrote them. Changes made to the table after attaching are checked with
 * QTRY_COMPARE, because they are expected to take effect later rather than during the write. The
 * layout tests round-trip through a LayoutFile in a temporary directory.
 */
#include "framework/BulkRowLayout.h"
#include "framework/ColumnSortOrder.h"
#include "framework/LayoutFile.h"
#include "framework/OfflineRemoval.h"
#include "framework/OvTerBaseCtr.h"
#include "framework/PinyinInitials.h"
#include "framework/RowCountReporter.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// One table row as a page would write it; name and status are UTF-8 literals and are decoded with
// fromUtf8, while ip goes through fromLatin1.
struct Row
{
    // Shown in column 0, whose cell also carries id as its user-role value, read back with
    // tablehelp::idAt.
    const char *name;
    int id;
    const char *status;
    const char *ip;
};

// Four columns as on the device pages: name (id in its user role), id,
// status, address; the filter searches name, id and address.
const Row kRows[] = {
    {"一号楼大厅", 101, "在线", "192.168.1.10"}, {"二号楼走廊", 102, "离线", "192.168.1.20"},
    {"Lobby East", 203, "在线", "10.0.0.5"},     {"lobby west", 204, "离线", "10.0.0.50"},
    {"操场", 7, "在线", "172.16.0.1"},
};

// The page is a value member and the table is its child, so the table goes when the Fixture goes;
// table and comfort are plain pointers into that page.
struct Fixture
{
    QWidget page;
    QTableWidget *table;
    // Returned by attach; the tests reach the filter field, the sort state and the row counts
    // through it.
    TableComfort *comfort;

    // All five rows are written before attach, so any later write() in a test is a change
    // TableComfort must notice. The column list {0, 1, 3} leaves status out of the search, which
    // the "status is not searched" row relies on. The page is shown because the key, focus and
    // header-click tests need a visible, laid-out header.
    Fixture()
    {
        auto *layout = new QVBoxLayout(&page);
        table = new QTableWidget(&page);
        table->setObjectName(QStringLiteral("fixtureTable"));
        table->setColumnCount(4);
        table->setHorizontalHeaderLabels({"名称", "ID", "状态", "IP"});
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // A stretch factor of 1 gives the table the spare height; the filter field that attach
        // adds must end up above it, as filterFieldKeys checks.
        layout->addWidget(table, 1);
        // std::size on kRows gives 5; the int cast matches setRowCount's parameter type.
        table->setRowCount(int(std::size(kRows)));
        for (int row = 0; row < table->rowCount(); ++row)
            write(row, kRows[row]);
        // attach is also what puts a RowCountReporter among the page's children, since the fixture
        // creates none itself.
        comfort = TableComfort::attach(table, &page, {0, 1, 3});
        page.resize(900, 500);
        page.show();
    }

    // Goes through tablehelp::setCell like a page does; only column 0 carries the row's id, and
    // the other cells pass 0. Tests reuse it to rename rows after attaching.
    void write(int row, const Row &r)
    {
        tablehelp::setCell(table, QString::fromUtf8(r.name), row, 0, r.id);
        tablehelp::setCell(table, QString::number(r.id), row, 1, 0);
        tablehelp::setCell(table, QString::fromUtf8(r.status), row, 2, 0);
        tablehelp::setCell(table, QString::fromLatin1(r.ip), row, 3, 0);
    }

    // The names the operator sees, top to bottom.
    QStringList shownNames(int column = 0) const
    {
        QStringList names;
        // shownOrder lists model rows in display order with hidden rows included, so they are
        // skipped here. After sorting column 1 ascending, model row 4 ("操场", id 7) comes first.
        for (const int row : bulkrows::shownOrder(table)) {
            if (!table->isRowHidden(row))
                names << table->item(row, column)->text();
        }
        return names;
    }

    // Clicks the middle of the section in header viewport coordinates; sectionViewportPosition
    // takes the logical column and allows for scrolling and moved sections.
    void clickHeader(int column)
    {
        QHeaderView *header = table->horizontalHeader();
        const QPoint middle(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                            header->height() / 2);
        // A real mouse event on the viewport, so TableComfort sees the same input as an operator's
        // click rather than a direct sortBy call.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    }
};

// Decodes each literal explicitly with fromUtf8, so it compares equal to the texts that shownNames
// reads back.
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out << QString::fromUtf8(n);
    return out;
}

}  // namespace

// Each slot ending in _data supplies rows for the slot of the same name, which QtTest runs once
// per row.
class TestTableComfort : public QObject
{
    Q_OBJECT
private slots:
    void filterKeepsMatchingRows_data();
    void filterKeepsMatchingRows();
    void pinyinInitials_data();
    void pinyinInitials();
    void rowsChangedWhileFiltered();
    void hiddenRowsAreNeverSelected();
    void filterFieldKeys();
    void secondListKeepsCtrlFOnTheMainOne();
    void sortOrders_data();
    void sortOrders();
    void headerClicksCycleAndKeepTheModel();
    void sortedRowsFollowChanges();
    void pinnedRowsStayOnTop();
    void layoutRoundTrip();
    void brokenLayoutEntriesIgnored_data();
    void brokenLayoutEntriesIgnored();
    void manyRowsRearrangedAtOnce();
    void arrangementsGoThroughTheHeaderAtOnce();
};

void TestTableComfort::filterKeepsMatchingRows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("shown");
    const QStringList all = names({"一号楼大厅", "二号楼走廊", "Lobby East", "lobby west", "操场"});
    QTest::newRow("empty shows all") << QString() << all;
    // Text made only of blanks counts as no filter at all.
    QTest::newRow("blanks only show all") << QStringLiteral("   ") << all;
    QTest::newRow("name, any case") << QStringLiteral("LOBBY") << names({"Lobby East", "lobby west"});
    QTest::newRow("name inside") << QStringLiteral("bby w") << names({"lobby west"});
    QTest::newRow("Chinese part") << QStringLiteral("号楼") << names({"一号楼大厅", "二号楼走廊"});
    QTest::newRow("Chinese exact") << QStringLiteral("操场") << names({"操场"});
    QTest::newRow("id") << QStringLiteral("204") << names({"lobby west"});
    QTest::newRow("id or address digits")
        << QStringLiteral("20") << names({"二号楼走廊", "Lobby East", "lobby west"});
    QTest::newRow("address prefix") << QStringLiteral("10.0.0.5") << names({"Lobby East", "lobby west"});
    QTest::newRow("whole address") << QStringLiteral("192.168.1.10") << names({"一号楼大厅"});
    QTest::newRow("pinyin initials") << QStringLiteral("yhl") << names({"一号楼大厅"});
    // Initials are matched as a substring without regard to case: HLZ falls inside the initials of
    // 二号楼走廊, and hl inside those of both 号楼 names.
    QTest::newRow("pinyin initials, any case") << QStringLiteral("HLZ") << names({"二号楼走廊"});
    QTest::newRow("pinyin initials of two") << QStringLiteral("hl") << names({"一号楼大厅", "二号楼走廊"});
    QTest::newRow("status is not searched") << QStringLiteral("在线") << QStringList();
    QTest::newRow("no match") << QStringLiteral("zzz") << QStringList();
    // Each cell is matched on its own, so a name followed by its id matches nothing.
    QTest::newRow("no match across cells") << QStringLiteral("操场7") << QStringList();
}

// Besides the names, three counts must agree: TableComfort's shownRows, the reporter's shownRows
// and a total of 5. The id check afterwards shows that filtering only hides rows and never moves
// or rewrites them.
void TestTableComfort::filterKeepsMatchingRows()
{
    QFETCH(QString, text);
    QFETCH(QStringList, shown);
    Fixture f;
    // findChild searches the page recursively and finds the reporter that attach created.
    auto *reporter = f.page.findChild<RowCountReporter *>();
    QVERIFY(reporter);
    f.comfort->filterField()->setText(text);
    QCOMPARE(f.shownNames(), shown);
    QCOMPARE(f.comfort->shownRows(), shown.size());
    QCOMPARE(reporter->shownRows(), shown.size());
    QCOMPARE(reporter->totalRows(), 5);
    // The model is untouched: ids stay in the first cells.
    for (int row = 0; row < 5; ++row)
        QCOMPARE(tablehelp::idAt(f.table, row, 0), kRows[row].id);
}

// Data for pinyin::initials. A Chinese character gives its lower-case initial, Latin letters and
// digits are kept in lower case and spaces are dropped, so 大厅LED 2号 gives d, t, led, 2, h. A rare
// character and a code outside the two-byte range add nothing. Text with no Chinese at all gives
// an empty string, even when it has Latin letters and digits.
void TestTableComfort::pinyinInitials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("initials");
    QTest::newRow("common characters") << QStringLiteral("教学楼") << QStringLiteral("jxl");
    QTest::newRow("first and last of the table") << QStringLiteral("阿座") << QStringLiteral("az");
    QTest::newRow("five") << QStringLiteral("广播室主控") << QStringLiteral("gbszk");
    QTest::newRow("Latin and digits kept, lower case")
        << QStringLiteral("大厅LED 2号") << QStringLiteral("dtled2h");
    QTest::newRow("a rare character gives no letter") << QStringLiteral("鑫源") << QStringLiteral("y");
    QTest::newRow("outside the two-byte codes")
        << QString::fromUtf8("\xf0\xa0\x80\x80楼") << QStringLiteral("l");
    QTest::newRow("no Chinese, no initials") << QStringLiteral("Lobby 7") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestTableComfort::pinyinInitials()
{
    QFETCH(QString, text);
    QFETCH(QString, initials);
    QCOMPARE(pinyin::initials(text), initials);
}

// Every change here comes after the filter is set, so results are checked with QTRY_COMPARE, which
// retries until the deferred re-filter has run.
void TestTableComfort::rowsChangedWhileFiltered()
{
    Fixture f;
    f.comfort->setFilterText(QStringLiteral("lobby"));
    QCOMPARE(f.shownNames(), names({"Lobby East", "lobby west"}));

    // A hidden row renamed to match comes into view; a shown one renamed
    // away leaves it.
    f.write(1, {"Lobby North", 102, "在线", "192.168.1.20"});
    f.write(2, {"East hall", 203, "在线", "10.0.0.5"});
    // Row 1 now matches "lobby" and comes into view; row 2, renamed "East hall", is hidden.
    QTRY_COMPARE(f.shownNames(), names({"Lobby North", "lobby west"}));

    // New top rows, as a page inserts them on a notification.
    f.table->insertRow(0);
    f.write(0, {"大堂 lobby", 301, "在线", "10.1.0.1"});
    f.table->insertRow(0);
    f.write(0, {"车库", 302, "在线", "10.1.0.2"});
    QTRY_COMPARE(f.shownNames(), names({"大堂 lobby", "Lobby North", "lobby west"}));
    QCOMPARE(f.comfort->shownRows(), 3);
    // totalRows counts hidden rows as well: the five original rows plus the two inserted ones.
    QCOMPARE(f.comfort->totalRows(), 7);

    // A removed row takes nothing else with it.
    f.table->removeRow(3);  // "Lobby North"
    QTRY_COMPARE(f.shownNames(), names({"大堂 lobby", "lobby west"}));
    // Row 0 is still 车库 (id 302) and still hidden, so hidden states moved with their rows when row
    // 3 was removed.
    QCOMPARE(tablehelp::idAt(f.table, 0, 0), 302);
    QVERIFY(f.table->isRowHidden(0));

    // Clearing the filter shows every row again, in the page's order.
    f.comfort->filterField()->clear();
    // With no sort set, the order is the model's, with the two inserted rows on top.
    QCOMPARE(f.shownNames(), names({"车库", "大堂 lobby", "一号楼大厅", "East hall", "lobby west", "操场"}));
}

// OvTerBaseCtr is built over the table so the test can read the current id through it and hand it
// to removal::selectedIdsLastFirst.
void TestTableComfort::hiddenRowsAreNeverSelected()
{
    Fixture f;
    OvTerBaseCtr ctrl(f.table);
    f.table->setCurrentCell(0, 0);
    f.table->selectAll();
    f.comfort->setFilterText(QStringLiteral("lobby"));
    // selectAll had selected all five rows; once "lobby" hides the others, only model rows 2 and 3
    // are still selected.
    QCOMPARE(tablehelp::selectedVisibleRows(f.table), QVector<int>({2, 3}));
    // What the filter hid left the selection, and the current row went with it.
    for (const QModelIndex &index : f.table->selectionModel()->selectedRows())
        QVERIFY(!f.table->isRowHidden(index.row()));
    // The current row was 0, which the filter hid, so currentRow falls to -1 and the controller
    // reports id -1.
    QCOMPARE(f.table->currentRow(), -1);
    QCOMPARE(ctrl.rows().currentId(), -1);

    // Selecting everything again while filtered still acts on what is shown.
    f.table->selectAll();
    QCOMPARE(tablehelp::selectedVisibleRows(f.table), QVector<int>({2, 3}));
    // Ids come from the last selected row to the first: row 3 (204), then row 2 (203).
    QCOMPARE(removal::selectedIdsLastFirst(ctrl), QVector<int>({204, 203}));

    // A selected row renamed out of the filter is not acted on either.
    f.write(3, {"west wing", 204, "离线", "10.0.0.50"});
    // Renaming row 3 to "west wing" hides it once the re-filter runs, and its id 204 leaves the
    // result.
    QTRY_COMPARE(removal::selectedIdsLastFirst(ctrl), QVector<int>({203}));
}

// setKeyButtons ties Delete and Enter on the table to the two buttons; the counters record their
// clicks.
void TestTableComfort::filterFieldKeys()
{
    Fixture f;
    auto *remove = new QPushButton(&f.page);
    auto *edit = new QPushButton(&f.page);
    int removes = 0;
    int edits = 0;
    remove->show();
    edit->show();
    QObject::connect(remove, &QPushButton::clicked, [&] { ++removes; });
    QObject::connect(edit, &QPushButton::clicked, [&] { ++edits; });
    f.comfort->setKeyButtons(remove, edit);
    QLineEdit *field = f.comfort->filterField();
    QCOMPARE(field->placeholderText(), QStringLiteral("筛选…"));
    QVERIFY(field->isVisible());
    // Above the table.
    QVERIFY(field->mapTo(&f.page, QPoint()).y() < f.table->mapTo(&f.page, QPoint()).y());
    // Focus changes and the Ctrl+F shortcut need an active window, so the test waits until the
    // page is active.
    QApplication::setActiveWindow(&f.page);
    QVERIFY(QTest::qWaitForWindowActive(&f.page));

    f.table->setFocus();
    // Ctrl+F pressed on the table moves focus into the filter field.
    QTest::keyClick(f.table, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(field->hasFocus());
    QTest::keyClicks(field, QStringLiteral("west"));
    QCOMPARE(f.shownNames(), names({"lobby west"}));
    // Delete inside the field edits the text, it removes no record.
    QTest::keyClick(field, Qt::Key_Home);
    QTest::keyClick(field, Qt::Key_Delete);
    // Home followed by Delete removes the leading "w" of "west", leaving "est", and no remove
    // click is counted.
    QCOMPARE(field->text(), QStringLiteral("est"));
    QCOMPARE(removes, 0);
    // Escape clears the field, and with it the filter, so all five rows are shown again.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(field->text().isEmpty());
    QCOMPARE(f.comfort->shownRows(), 5);

    // On the table, Delete and Enter press the page's buttons.
    f.table->setFocus();
    f.table->setCurrentCell(2, 0);
    // With the table focused and a current row, Delete clicks the remove button once; Return and
    // keypad Enter each click edit, giving 2.
    QTest::keyClick(f.table, Qt::Key_Delete);
    QCOMPARE(removes, 1);
    QTest::keyClick(f.table, Qt::Key_Return);
    QTest::keyClick(f.table, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(edits, 2);
    // A disabled button is not pressed; Enter without a current row opens nothing.
    remove->setEnabled(false);
    QTest::keyClick(f.table, Qt::Key_Delete);
    QCOMPARE(removes, 1);
    // Clearing the current cell leaves Enter with nothing to open, so edits stays at 2.
    f.table->setCurrentCell(-1, -1);
    QTest::keyClick(f.table, Qt::Key_Return);
    QCOMPARE(edits, 2);

    // A row opener takes Enter on the rows it opens (the media page's
    // directories); on the others Enter presses the edit button.
    QList<int> opened;
    // The opener returns true for the rows it handles. For even rows it returns false, and Enter
    // falls back to the edit button: row 1 is opened and edits stays at 2, while row 2 raises
    // edits to 3.
    f.comfort->setRowOpener([&opened](int row) {
        if (row % 2 == 0)
            return false;
        opened << row;
        return true;
    });
    f.table->setCurrentCell(1, 0);
    QTest::keyClick(f.table, Qt::Key_Return);
    QCOMPARE(opened, QList<int>({1}));
    QCOMPARE(edits, 2);
    f.table->setCurrentCell(2, 0);
    QTest::keyClick(f.table, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(opened, QList<int>({1}));
    QCOMPARE(edits, 3);
}

// A page with a second list (the members of the selected entry): each list
// filters on its own, and Ctrl+F still reaches the main list's field.
void TestTableComfort::secondListKeepsCtrlFOnTheMainOne()
{
    // A second table is added to the same page and attached with an empty column list;
    // setSecondary is what keeps Ctrl+F on the main list's field.
    Fixture f;
    auto *members = new QTableWidget(3, 1, &f.page);
    members->setObjectName(QStringLiteral("memberTable"));
    f.page.layout()->addWidget(members);
    for (int row = 0; row < 3; ++row)
        members->setItem(row, 0, new QTableWidgetItem(QStringList{"操场东侧", "操场西侧", "Gym Hall"}[row]));
    // Attaching to a different table gives a different TableComfort, which is checked next.
    TableComfort *second = TableComfort::attach(members, &f.page, {}, false);
    QVERIFY(second && second != f.comfort);
    second->setSecondary();
    QApplication::setActiveWindow(&f.page);
    QVERIFY(QTest::qWaitForWindowActive(&f.page));

    second->setFilterText(QStringLiteral("操场"));
    // applyPending applies the filter now, so plain QVERIFY can read the hidden states without
    // retrying.
    second->applyPending();
    // 操场东侧 and 操场西侧 contain 操场 and stay shown; Gym Hall does not and is hidden.
    QVERIFY(!members->isRowHidden(0) && !members->isRowHidden(1) && members->isRowHidden(2));
    QCOMPARE(f.comfort->shownRows(), 5);  // the main list is not filtered by it

    members->setFocus();
    QTest::keyClick(members, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.comfort->filterField()->hasFocus());
    // The main field has focus here, so this Escape leaves the second list's filter text as it
    // was.
    QTest::keyClick(second->filterField(), Qt::Key_Escape);
    QCOMPARE(second->filterText(), QStringLiteral("操场"));  // Esc went to the focused field only
    second->filterField()->setFocus();
    QTest::keyClick(second->filterField(), Qt::Key_Escape);
    QVERIFY(second->filterText().isEmpty());
    QVERIFY(!members->isRowHidden(2));
}

void TestTableComfort::sortOrders_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("numbers as numbers")
        << QStringList({"10", "9", "100", "-1", "2.5"}) << int(Qt::AscendingOrder)
        << QStringList({"-1", "2.5", "9", "10", "100"});
    QTest::newRow("numbers descending")
        << QStringList({"10", "9", "100"}) << int(Qt::DescendingOrder) << QStringList({"100", "10", "9"});
    QTest::newRow("addresses as addresses")
        << QStringList({"192.168.1.10", "192.168.1.9", "10.0.0.1", "192.168.1.100", "192.168.2.1"})
        << int(Qt::AscendingOrder)
        << QStringList({"10.0.0.1", "192.168.1.9", "192.168.1.10", "192.168.1.100", "192.168.2.1"});
    QTest::newRow("empty cells first")
        << QStringList({"5", "", "3"}) << int(Qt::AscendingOrder) << QStringList({"", "3", "5"});
    QTest::newRow("Chinese by pinyin")
        << names({"张三", "阿明", "李四", "王五", "陈六"}) << int(Qt::AscendingOrder)
        << names({"阿明", "陈六", "李四", "王五", "张三"});
    QTest::newRow("Latin, case aside") << QStringList({"beta", "Alpha", "gamma"}) << int(Qt::AscendingOrder)
                                       << QStringList({"Alpha", "beta", "gamma"});
    QTest::newRow("not all addresses: text")
        << QStringList({"10.0.0.2", "unknown", "10.0.0.10"}) << int(Qt::AscendingOrder)
        << QStringList({"10.0.0.10", "10.0.0.2", "unknown"});
    QTest::newRow("a bad octet is text") << QStringList({"10.0.0.256", "9.0.0.1"}) << int(Qt::AscendingOrder)
                                         << QStringList({"10.0.0.256", "9.0.0.1"});
}

// sortedRows returns indices into texts in sorted order; mapping them back gives the texts to
// compare.
void TestTableComfort::sortOrders()
{
    QFETCH(QStringList, texts);
    QFETCH(int, order);
    QFETCH(QStringList, sorted);
    const QVector<int> rows = columnsort::sortedRows(texts.toVector(), Qt::SortOrder(order));
    QStringList got;
    for (int row : rows)
        got << texts[row];
    QCOMPARE(got, sorted);
}

// Three clicks on one header cycle ascending, descending and page order, and page order clears the
// sort indicator (section -1).
void TestTableComfort::headerClicksCycleAndKeepTheModel()
{
    Fixture f;
    const QStringList pageOrder = names({"一号楼大厅", "二号楼走廊", "Lobby East", "lobby west", "操场"});
    // Ids as numbers: 7 before 101.
    f.clickHeader(1);
    QCOMPARE(f.shownNames(1), QStringList({"7", "101", "102", "203", "204"}));
    QCOMPARE(f.table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    f.clickHeader(1);
    QCOMPARE(f.shownNames(1), QStringList({"204", "203", "102", "101", "7"}));
    QCOMPARE(f.table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    f.clickHeader(1);
    QCOMPARE(f.shownNames(), pageOrder);
    QCOMPARE(f.comfort->sort(), TableComfort::Sort::PageOrder);
    QCOMPARE(f.table->horizontalHeader()->sortIndicatorSection(), -1);

    // Addresses: 10.0.0.5 < 10.0.0.50 < 172.16.0.1 < 192.168.1.10 < 192.168.1.20.
    f.clickHeader(3);
    QCOMPARE(f.shownNames(3),
             QStringList({"10.0.0.5", "10.0.0.50", "172.16.0.1", "192.168.1.10", "192.168.1.20"}));
    // Another column starts ascending again.
    f.clickHeader(0);
    QCOMPARE(f.comfort->sortColumn(), 0);
    QCOMPARE(f.comfort->sort(), TableComfort::Sort::Ascending);
    // Only the view's order changed: the model rows, their ids and the
    // row a page would look up are where the page put them.
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(f.table->item(row, 0)->text(), QString::fromUtf8(kRows[row].name));
        QCOMPARE(tablehelp::idAt(f.table, row, 0), kRows[row].id);
    }
    // Filter and sort together.
    f.comfort->setFilterText(QStringLiteral("楼"));
    // Filter and name sort combine: of the two 楼 names, 二 (er) sorts before 一 (yi) by pinyin.
    QCOMPARE(f.shownNames(), names({"二号楼走廊", "一号楼大厅"}));
}

// The sort is set first; inserting and rewriting rows afterwards must re-sort, which QTRY_COMPARE
// waits for.
void TestTableComfort::sortedRowsFollowChanges()
{
    Fixture f;
    f.comfort->sortBy(1, TableComfort::Sort::Descending);
    f.table->insertRow(0);
    f.write(0, {"新楼", 150, "在线", "10.2.0.1"});
    QTRY_COMPARE(f.shownNames(1), QStringList({"204", "203", "150", "102", "101", "7"}));
    // After the insert, the row with id 7 is model row 5; renumbering it to 500 moves it from the
    // bottom to the top.
    f.write(5, {"操场", 500, "在线", "172.16.0.1"});  // the row of id 7 takes a new number
    QTRY_COMPARE(f.shownNames(1), QStringList({"500", "204", "203", "150", "102", "101"}));
    // A whole new list, as a page fills it.
    tablehelp::clearTable(f.table);
    // After clearTable, the new rows are sorted numerically when filled in, so 30 comes before 4.
    f.table->setRowCount(3);
    f.write(0, {"a", 2, "", "1.1.1.1"});
    f.write(1, {"b", 30, "", "1.1.1.2"});
    f.write(2, {"c", 4, "", "1.1.1.3"});
    QTRY_COMPARE(f.shownNames(1), QStringList({"30", "4", "2"}));
}

// The pinned row (lobby west, id 204) stays first in both sort directions and stays shown under a
// filter it does not match, ahead of the matching 102 and 101.
void TestTableComfort::pinnedRowsStayOnTop()
{
    Fixture f;
    // The page pins its fourth row, as the media page its way up.
    f.comfort->setPinned(
        [&f](int row) { return f.table->item(row, 0)->text() == QLatin1String("lobby west"); });
    f.comfort->sortBy(1, TableComfort::Sort::Ascending);
    QCOMPARE(f.shownNames(1), QStringList({"204", "7", "101", "102", "203"}));
    f.comfort->sortBy(1, TableComfort::Sort::Descending);
    QCOMPARE(f.shownNames(1), QStringList({"204", "203", "102", "101", "7"}));
    f.comfort->setFilterText(QStringLiteral("号楼"));
    QCOMPARE(f.shownNames(1), QStringList({"204", "102", "101"}));
    // A pinned row written anew stays shown though it does not match.
    f.write(3, {"lobby west", 204, "在线", "10.0.0.51"});
    QTRY_COMPARE(f.shownNames(3), QStringList({"10.0.0.51", "192.168.1.20", "192.168.1.10"}));
}

void TestTableComfort::layoutRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layout.ini"));
    // The section name carries the table's object name; entries under another section are ignored,
    // as the last row of brokenLayoutEntriesIgnored_data checks.
    const QString section = QStringLiteral("s/fixtureTable");
    {
        Fixture f;
        // With last-section stretching off, the header keeps the set widths rather than resizing
        // the last column to fill the view.
        f.table->horizontalHeader()->setStretchLastSection(false);
        // The operator drags a column border: press on the handle, the
        // section takes its new width, release.
        QHeaderView *header = f.table->horizontalHeader();
        const QPoint handle(header->sectionViewportPosition(1) + header->sectionSize(1) - 1,
                            header->height() / 2);
        // Press, resize and release stand in for a border drag; the release lands beside the press
        // point, and the sort check below shows that TableComfort did not take it as a click.
        QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, handle);
        header->resizeSection(1, 141);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, Qt::NoModifier, handle + QPoint(41, 0));
        QCOMPARE(f.comfort->sort(), TableComfort::Sort::PageOrder);  // a drag is not a click
        f.comfort->sortBy(3, TableComfort::Sort::Descending);
        // Each call builds a fresh LayoutFile from the current state, so QTRY_COMPARE can poll
        // until the saved width reads 141.
        const auto saved = [&] {
            LayoutFile file;
            f.comfort->saveLayout(file, section);
            return file;
        };
        // Widths is a comma-separated list with one entry per column; entry 1 is the dragged
        // column.
        QTRY_COMPARE(saved().value(section, QStringLiteral("Widths")).split(QLatin1Char(',')).value(1),
                     QStringLiteral("141"));
        QVERIFY(saved().write(path));
    }
    // A new Fixture built after the first one is gone, restored only from the file on disk.
    Fixture again;
    again.table->horizontalHeader()->setStretchLastSection(false);
    again.comfort->restoreLayout(LayoutFile::read(path), section);
    QCOMPARE(again.table->columnWidth(1), 141);
    QCOMPARE(again.comfort->sortColumn(), 3);
    QCOMPARE(again.comfort->sort(), TableComfort::Sort::Descending);
    // The restored descending address sort is applied to the view straight away.
    QCOMPARE(again.shownNames(3),
             QStringList({"192.168.1.20", "192.168.1.10", "172.16.0.1", "10.0.0.50", "10.0.0.5"}));
    // A page that fits its columns to a new list keeps the operator's width.
    again.table->resizeColumnsToContents();
    again.table->setRowCount(6);
    QTRY_COMPARE(again.table->columnWidth(1), 141);
}

// Each entry is checked on its own: a bad Widths line is dropped while a valid sort is still used.
// Widths must be exactly four positive numbers, SortColumn must name an existing column with a
// known direction, and -1 means page order. Broken lines around the section are skipped.
void TestTableComfort::brokenLayoutEntriesIgnored_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("widthsUsed");
    QTest::addColumn<int>("sortColumn");
    const QByteArray head = "[s/fixtureTable]\n";
    QTest::newRow("whole") << head + "Widths=90,141,80,120\nSortColumn=1\nSortOrder=ascending\n" << true << 1;
    QTest::newRow("a width not a number")
        << head + "Widths=90,abc,80,120\nSortColumn=1\nSortOrder=ascending\n"
        << false << 1;
    QTest::newRow("too few widths") << head + "Widths=90,141,80\n" << false << -1;
    QTest::newRow("a zero width") << head + "Widths=90,0,80,120\n" << false << -1;
    QTest::newRow("no such column") << head + "SortColumn=9\nSortOrder=ascending\n" << false << -1;
    QTest::newRow("unknown direction") << head + "SortColumn=2\nSortOrder=sideways\n" << false << -1;
    QTest::newRow("page order kept") << head + "SortColumn=-1\nSortOrder=ascending\n" << false << -1;
    QTest::newRow("broken lines around") << QByteArray("garbage\n[s/fixtureTable\nWidths=1\n") + head
            + "=x\nWidths=90,141,80,120\nSortColumn=0\n"
              "SortOrder=descending\n\xff\xfe\n"
                                         << true << 0;
    QTest::newRow("another table's entries") << QByteArray("[s/other]\nWidths=90,141,80,120\nSortColumn=1\n"
                                                           "SortOrder=ascending\n")
                                             << false << -1;
}

void TestTableComfort::brokenLayoutEntriesIgnored()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, widthsUsed);
    QFETCH(int, sortColumn);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layout.ini"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    Fixture f;
    f.table->horizontalHeader()->setStretchLastSection(false);
    // Column 1 is set to 60 first, so a rejected Widths line shows up as 60 left unchanged.
    f.table->setColumnWidth(1, 60);
    f.comfort->restoreLayout(LayoutFile::read(path), QStringLiteral("s/fixtureTable"));
    QCOMPARE(f.table->columnWidth(1), widthsUsed ? 141 : 60);
    QCOMPARE(f.comfort->sortColumn(), sortColumn);
}

void TestTableComfort::manyRowsRearrangedAtOnce()
{
    // Enough rows that hiding them one by one would take the view seconds.
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *table = new QTableWidget(20000, 2, &page);
    layout->addWidget(table);
    for (int row = 0; row < table->rowCount(); ++row) {
        tablehelp::setCell(table, QStringLiteral("终端%1").arg(row), row, 0, row);
        tablehelp::setCell(table, QStringLiteral("10.%1.%2.1").arg(row / 256).arg(row % 256), row, 1, 0);
    }
    TableComfort *comfort = TableComfort::attach(table, &page, {0, 1});
    page.show();
    const int height = table->rowHeight(5);
    QVERIFY(height > 0);
    // The digits follow 终端 directly, so the substring matches only numbers starting with 19, which
    // is 1111 rows.
    comfort->setFilterText(QStringLiteral("终端19"));  // 19, 190-199, 1900-1999, 19000-19999
    QCOMPARE(comfort->shownRows(), 1 + 10 + 100 + 1000);
    comfort->sortBy(1, TableComfort::Sort::Descending);
    const QVector<int> order = bulkrows::shownOrder(table);
    QVector<int> shown;
    for (int row : order) {
        if (!table->isRowHidden(row))
            shown << row;
    }
    QCOMPARE(shown.size(), 1111);
    QCOMPARE(shown.first(), 19999);
    QCOMPARE(shown.last(), 19);
    // Row 5 is hidden by the filter and reports height 0; its height must come back once the row
    // is shown again.
    QCOMPARE(table->rowHeight(5), 0);
    // Row heights survive being hidden and shown.
    comfort->setFilterText(QString());
    // Sorting column -1 in page order returns the view to model order.
    comfort->sortBy(-1, TableComfort::Sort::PageOrder);
    QCOMPARE(bulkrows::shownOrder(table).mid(0, 3), QVector<int>({0, 1, 2}));
    QCOMPARE(table->rowHeight(5), height);
    QCOMPARE(comfort->shownRows(), 20000);
}

// bulkrows::apply takes a display order (empty means model order) and one hidden flag per row. It
// reports AtOnce when the header state is rewritten in a single pass, and Refused when the input
// does not fit the model.
void TestTableComfort::arrangementsGoThroughTheHeaderAtOnce()
{
    // Row by row would be correct too, but quadratic: each of these states
    // of the header must be read and rewritten in one pass.
    QTableWidget table(6, 2);
    table.show();
    const QVector<bool> none(6, false);
    const QVector<bool> some = {false, true, false, true, true, false};
    const QVector<int> reversed = {5, 4, 3, 2, 1, 0};
    using bulkrows::Applied;
    QCOMPARE(bulkrows::apply(&table, {}, none), Applied::AtOnce);  // fresh header, nothing hidden
    QCOMPARE(bulkrows::apply(&table, {}, some), Applied::AtOnce);  // hiding
    QCOMPARE(bulkrows::apply(&table, reversed, some), Applied::AtOnce);  // reordering hidden rows
    QCOMPARE(bulkrows::shownOrder(&table), reversed);
    QCOMPARE(table.isRowHidden(3), true);
    // The page's own hide and insert change the header behind bulkrows' back; apply must still
    // take seven flags at once and show every row in model order.
    table.setRowHidden(0, true);  // the page's own change
    table.insertRow(2);  // and a new row
    const QVector<bool> seven(7, false);
    QCOMPARE(bulkrows::apply(&table, {}, seven), Applied::AtOnce);
    QCOMPARE(bulkrows::shownOrder(&table), QVector<int>({0, 1, 2, 3, 4, 5, 6}));
    for (int row = 0; row < 7; ++row)
        QVERIFY(!table.isRowHidden(row) && table.rowHeight(row) > 0);
    // What does not fit the model changes nothing.
    QCOMPARE(bulkrows::apply(&table, {0, 0, 1, 2, 3, 4, 5}, seven), Applied::Refused);
    QCOMPARE(bulkrows::apply(&table, {}, none), Applied::Refused);
}

// QTEST_MAIN builds the application object these widget tests need; the moc include below compiles
// the Q_OBJECT class defined in this file.
QTEST_MAIN(TestTableComfort)
#include "tst_tablecomfort.moc"
