/*
 * Tests the player-terminal table, where OvPlayerTableCtrl fills a QTableView's model from
 * OvTerminal records and each check reads back what the view would show through the model's roles.
 * The terminal helper fixes the extension, temperature and name, so each case varies only id,
 * type, status, warning and speaker. The cases cover the computed status, temperature and speaker
 * cells with their colours, and the family labels from terminalmodels. They also cover the
 * id-to-row index across updates and removals, the model signals that the view and
 * RowCountReporter rely on, and how defaultsetorder places slaves under their masters.
 */
#include "framework/RowCountReporter.h"
#include "managers/terminals/OvTerminal.h"
#include "screens/terminals/DefaultSetOrder.h"
#include "screens/terminals/OvPlayerTableCtrl.h"
#include "screens/terminals/TerminalModels.h"

#include <QTableView>
#include <QtTest>

namespace {
// Exten "--" makes the type decide the family (see modelLabels), and ampTemp 47 is what a computed
// temperature cell shows as "47 ℃"; the name is "T" plus the id, so id 7 gives "T7".
OvTerminal terminal(int id, const char *type, int status, bool ampWarning = false, int speaker = 1)
{
    OvTerminal t;
    t.id = id;
    t.type = type;
    t.exten = "--";
    t.status = status;
    t.ampWarning = ampWarning;
    t.speaker = speaker;
    t.ampTemp = 47;
    t.name = "T" + QByteArray::number(id);
    return t;
}

// These are compared with the colour of the QBrush under ForegroundRole: black for normal cells,
// red for alarm cells, and grey for the cells of PT rows.
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kGrey(192, 192, 192);

// What the view shows in a cell: its model's answer for the role.
QVariant cell(const QTableView &view, int row, int column, int role = Qt::DisplayRole)
{
    return view.model()->index(row, column).data(role);
}

QString text(const QTableView &view, int row, int column)
{
    return cell(view, row, column).toString();
}
}  // namespace

class TestPlayerTable : public QObject
{
    Q_OBJECT
private slots:
    void computedCells_data();
    void computedCells();
    void modelLabels_data();
    void modelLabels();
    void rowsFoundById();
    void changesReachTheView();
    void defaultSetOrder_data();
    void defaultSetOrder();
};

// Traced from these rows: an offline IP shows × for temperature and speaker and ignores the
// warning. A warning on any other status turns the status to red "Amp Warning" and the speaker to
// a red ×. Speaker codes 0, 2 and 3 read as red faults, and 1 reads as "Pass". Every PT row here
// shows "---" in grey.
void TestPlayerTable::computedCells_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ampWarning");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QColor>("statusColour");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QColor>("temperatureColour");
    QTest::addColumn<QString>("speakerText");
    QTest::addColumn<QColor>("speakerColour");

    // none is what the temperature and speaker cells of the PT rows in this table show.
    const QString none = QStringLiteral("---");
    const QString cross = QStringLiteral("×");
    const QString temp = QStringLiteral("47 ℃");
    QTest::newRow("IP offline") << QByteArray("IP") << 0 << false << 1 << "Off Line" << kBlack << cross
                                << kBlack << cross << kBlack;
    QTest::newRow("IP offline, warning ignored")
        << QByteArray("IP") << 0 << true << 2 << "Off Line" << kBlack << cross << kBlack << cross << kBlack;
    QTest::newRow("IP idle, pass") << QByteArray("IP") << 1 << false << 1 << "Idle" << kBlack << temp
                                   << kBlack << "Pass" << kBlack;
    QTest::newRow("IP broadcasting, open circuit") << QByteArray("IP") << 2 << false << 0 << "Broadcasting"
                                                   << kBlack << temp << kBlack << "Open Circuit" << kRed;
    QTest::newRow("IP mic, short circuit") << QByteArray("IP") << 3 << false << 2 << "Mic Broadcast" << kBlack
                                           << temp << kBlack << "Short Circuit" << kRed;
    QTest::newRow("IP warning, checking")
        << QByteArray("IP") << 4 << false << 3 << "Warning" << kBlack << temp << kBlack << "Checking" << kRed;
    // Status 5 is the only status here whose text turns red without a warning.
    QTest::newRow("IP emergency is red") << QByteArray("IP") << 5 << false << 1 << "EmergencyBroadcast"
                                         << kRed << temp << kBlack << "Pass" << kBlack;
    QTest::newRow("IP idle with amp warning")
        << QByteArray("IP") << 1 << true << 1 << "Amp Warning" << kRed << temp << kBlack << cross << kRed;
    // Status 9 falls back to "Off Line", but unlike status 0 it keeps the temperature and speaker
    // readings.
    QTest::newRow("IP unknown status")
        << QByteArray("IP") << 9 << false << 1 << "Off Line" << kBlack << temp << kBlack << "Pass" << kBlack;
    QTest::newRow("PT idle") << QByteArray("PT") << 1 << false << 1 << "Idle" << kBlack << none << kGrey
                             << none << kGrey;
    QTest::newRow("PT offline") << QByteArray("PT") << 0 << false << 0 << "Off Line" << kBlack << none
                                << kGrey << none << kGrey;
    QTest::newRow("PT amp warning") << QByteArray("PT") << 2 << true << 2 << "Amp Warning" << kRed << none
                                    << kGrey << none << kGrey;
}

// Fills a one-row table and checks text, foreground colour and UserRole for each of the three
// computed columns.
void TestPlayerTable::computedCells()
{
    QFETCH(QByteArray, type);
    QFETCH(int, status);
    QFETCH(bool, ampWarning);
    QFETCH(int, speaker);
    QFETCH(QString, statusText);
    QFETCH(QColor, statusColour);
    QFETCH(QString, temperature);
    QFETCH(QColor, temperatureColour);
    QFETCH(QString, speakerText);
    QFETCH(QColor, speakerColour);
    QTableView table;
    OvPlayerTableCtrl ctrl(&table);
    ctrl.fill({terminal(7, type.constData(), status, ampWarning, speaker)});
    QCOMPARE(table.model()->rowCount(), 1);
    // Grouping column, text and colour lets one loop check the three cells alike.
    const struct
    {
        int column;
        QString text;
        QColor colour;
    } expected[] = {{OvPlayerTableCtrl::StatusColumn, statusText, statusColour},
                    {OvPlayerTableCtrl::TemperatureColumn, temperature, temperatureColour},
                    {OvPlayerTableCtrl::SpeakerColumn, speakerText, speakerColour}};
    for (const auto &e : expected) {
        QCOMPARE(text(table, 0, e.column), e.text);
        QCOMPARE(cell(table, 0, e.column, Qt::ForegroundRole).value<QBrush>().color(), e.colour);
        // These computed columns carry 0 under UserRole, whereas columns 0 to 2 carry the terminal
        // id (see rowsFoundById).
        QCOMPARE(cell(table, 0, e.column, Qt::UserRole), QVariant(0));
    }
}

// modelCode builds a code from type and exten, and familyOf maps it. An exten other than "--" or
// empty wins over the type, so IP with 0917 is a PlayerTerminal. An unmatched exten such as 9999
// gives Other. "--" or an empty exten falls back to the type.
void TestPlayerTable::modelLabels_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("exten");
    QTest::addColumn<int>("family");
    using F = terminalmodels::Family;
    QTest::newRow("IP without exten") << QByteArray("IP") << QByteArray("--") << int(F::IpAmplifier);
    QTest::newRow("exten wins over type") << QByteArray("IP") << QByteArray("0917") << int(F::PlayerTerminal);
    QTest::newRow("PT") << QByteArray("PT") << QByteArray("--") << int(F::PlayerTerminal);
    QTest::newRow("last amplifier code") << QByteArray("IP") << QByteArray("0826") << int(F::IpAmplifier);
    QTest::newRow("column speaker") << QByteArray("IP") << QByteArray("0710") << int(F::ColumnSpeaker);
    QTest::newRow("ceiling speaker") << QByteArray("IP") << QByteArray("0615") << int(F::CeilingSpeaker);
    QTest::newRow("last code of the table") << QByteArray("IP") << QByteArray("0515") << int(F::Decoder);
    QTest::newRow("unknown exten") << QByteArray("IP") << QByteArray("9999") << int(F::Other);
    QTest::newRow("empty exten falls back to type")
        << QByteArray("PT") << QByteArray() << int(F::PlayerTerminal);
}

// The family is checked both through terminalmodels and as the TypeColumn text, so the table's
// label and the lookup must agree.
void TestPlayerTable::modelLabels()
{
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, exten);
    QFETCH(int, family);
    // The family travels through the data table as an int and is cast back here.
    const auto f = static_cast<terminalmodels::Family>(family);
    QCOMPARE(terminalmodels::familyOf(terminalmodels::modelCode(type, exten)), f);
    QTableView table;
    OvPlayerTableCtrl ctrl(&table);
    OvTerminal t = terminal(3, type.constData(), 1);
    // The helper always sets "--", so the case's exten is put in afterwards.
    t.exten = exten;
    ctrl.fill({t});
    QCOMPARE(text(table, 0, OvPlayerTableCtrl::TypeColumn), terminalmodels::familyLabel(f));
}

// rowOf and idOfRow must invert each other for every row, and columns 0 to 2 carry the id under
// UserRole. Both return -1 for an id or row that is not present.
void TestPlayerTable::rowsFoundById()
{
    QTableView table;
    OvPlayerTableCtrl ctrl(&table);
    ctrl.fill({terminal(2, "IP", 1), terminal(5, "PT", 0), terminal(9, "IP", 2)});
    QCOMPARE(table.model()->columnCount(), 9);
    QCOMPARE(table.model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("工作状态"));
    for (int row = 0; row < 3; ++row) {
        // The id is read from the IdColumn text, so the loop does not assume the ids' row order.
        const int id = text(table, row, OvPlayerTableCtrl::IdColumn).toInt();
        QCOMPARE(ctrl.rowOf(id), row);
        QCOMPARE(ctrl.idOfRow(row), id);
        for (int column : {0, 1, 2})
            QCOMPARE(cell(table, row, column, Qt::UserRole).toInt(), id);
    }
    QCOMPARE(ctrl.rowOf(4), -1);
    QCOMPARE(ctrl.idOfRow(3), -1);

    // update finds the row by id and recomputes its cells: status 0 turns temperature into "×", as
    // in computedCells.
    OvTerminal changed = terminal(9, "IP", 0);
    changed.name = "renamed";
    QVERIFY(ctrl.update(changed));
    QCOMPARE(text(table, 2, OvPlayerTableCtrl::NameColumn), QStringLiteral("renamed"));
    QCOMPARE(text(table, 2, OvPlayerTableCtrl::TemperatureColumn), QStringLiteral("×"));
    // update returns false for an id with no row.
    QVERIFY(!ctrl.update(terminal(4, "IP", 1)));

    // Removing a row moves the rows below it up in the index too.
    ctrl.removeTableRow(0);
    // Removing row 0 (id 2) moves ids 5 and 9 from rows 1 and 2 to rows 0 and 1.
    QCOMPARE(ctrl.rowOf(2), -1);
    QCOMPARE(ctrl.rowOf(5), 0);
    QCOMPARE(ctrl.rowOf(9), 1);
    OvTerminal powered = terminal(5, "PT", 1);
    powered.power = true;
    // The power flag shows as 1 under UserRole in PowerColumn of the shifted row.
    QVERIFY(ctrl.update(powered));
    QCOMPARE(cell(table, 0, OvPlayerTableCtrl::PowerColumn, Qt::UserRole).toInt(), 1);
}

void TestPlayerTable::changesReachTheView()
{
    // The view repaints and the status line counts only what the model
    // announces: a refill is one reset, a change names its row, a removal
    // its row.
    QTableView table;
    OvPlayerTableCtrl ctrl(&table);
    QObject page;
    // RowCountReporter takes the table and reports its row counts; the spies below are attached
    // before fill, so no signal is missed.
    RowCountReporter counts(&table, &page);
    QAbstractItemModel *model = table.model();
    QSignalSpy resets(model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reported(&counts, &RowCountReporter::rowsChanged);

    // A fill emits one modelReset and no rowsInserted. QTRY_COMPARE spins the event loop until the
    // reporter's total reaches 3, so the check holds whether the reporter counts at once or later.
    ctrl.fill({terminal(2, "IP", 1), terminal(5, "PT", 0), terminal(9, "IP", 2)});
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserted.count(), 0);
    QTRY_COMPARE(counts.totalRows(), 3);
    QCOMPARE(counts.shownRows(), 3);

    // covers tells whether any recorded dataChanged range, from its top-left to its bottom-right
    // index, contains the given cell.
    const auto covers = [&changed](int row, int column) {
        for (const QList<QVariant> &args : changed) {
            const auto from = args.at(0).value<QModelIndex>();
            const auto to = args.at(1).value<QModelIndex>();
            if (from.row() <= row && row <= to.row() && from.column() <= column && column <= to.column())
                return true;
        }
        return false;
    };
    OvTerminal busy = terminal(5, "PT", 2);
    QVERIFY(ctrl.update(busy));
    QVERIFY(covers(1, OvPlayerTableCtrl::StatusColumn));
    // Row 0 is not covered, so the update names only its own row.
    QVERIFY(!covers(0, OvPlayerTableCtrl::StatusColumn));
    QCOMPARE(text(table, 1, OvPlayerTableCtrl::StatusColumn), QStringLiteral("Broadcasting"));
    // The spy is cleared so the next check sees only what setVolumeCell emits.
    changed.clear();
    // The first argument is a row: row 2 gets volume 64.
    ctrl.setVolumeCell(2, 64);
    QVERIFY(covers(2, OvPlayerTableCtrl::VolumeColumn));
    QCOMPARE(text(table, 2, OvPlayerTableCtrl::VolumeColumn), QStringLiteral("64"));
    changed.clear();
    ctrl.setNameCell(0, QByteArray("Hall"));
    QVERIFY(covers(0, OvPlayerTableCtrl::NameColumn));
    QCOMPARE(text(table, 0, OvPlayerTableCtrl::NameColumn), QStringLiteral("Hall"));

    ctrl.removeTableRow(1);
    QCOMPARE(removed.count(), 1);
    // The arguments of rowsRemoved are parent, first and last, so at(1) is the first removed row.
    QCOMPARE(removed.first().at(1).toInt(), 1);
    QTRY_COMPARE(counts.totalRows(), 2);
    // Id 9 moves from row 2 to row 1 and keeps its volume 64, so the cell moves with its row.
    QCOMPARE(ctrl.rowOf(9), 1);
    QCOMPARE(text(table, 1, OvPlayerTableCtrl::VolumeColumn), QStringLiteral("64"));

    // A refill drops the selection with the old rows, as a rebuilt table did.
    table.selectRow(1);
    QCOMPARE(table.selectionModel()->selectedRows().size(), 1);
    ctrl.fill({terminal(2, "IP", 1)});
    QCOMPARE(resets.count(), 2);
    QVERIFY(table.selectionModel()->selectedRows().isEmpty());
    QTRY_COMPARE(counts.totalRows(), 1);
    // The totals went 3, 2, 1, and the reporter may report more than once, hence at least 3.
    QVERIFY(reported.count() >= 3);
}

// In the second row, masters 1 and 2 come in id order, each followed by its slaves in id order: 1,
// then 3 and 5, then 2, then 4. Each slave is marked g.
void TestPlayerTable::defaultSetOrder_data()
{
    // "id:master" in id order; the rows as ids, and which are greyed.
    QTest::addColumn<QString>("terminals");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("greyed");
    QTest::newRow("masters only") << "1:0 2:0 3:0"
                                  << "1 2 3"
                                  << "---";
    QTest::newRow("slaves follow their master in id order") << "1:0 2:0 3:1 4:2 5:1"
                                                            << "1 3 5 2 4"
                                                            << "-gg-g";
    // The slave 1 of master 5 keeps its place before its master, greyed.
    QTest::newRow("master listed after its slave") << "1:5 5:0"
                                                   << "1 5"
                                                   << "g-";
    QTest::newRow("unknown master: at the end") << "1:0 2:99 3:0"
                                                << "1 2 3"
                                                << "-g-";
    // Id 4's master is 2, itself a slave of 1, so 4 comes right after 2 and before 3.
    QTest::newRow("slave of a slave follows it") << "1:0 2:1 3:1 4:2"
                                                 << "1 2 4 3"
                                                 << "-ggg";
    // A terminal that is its own master is greyed but stays in place.
    QTest::newRow("own master") << "1:1 2:0"
                                << "1 2"
                                << "g-";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

// Only id and master_id are set. row.terminal points at a record, so the order is read while
// records is alive.
void TestPlayerTable::defaultSetOrder()
{
    QFETCH(QString, terminals);
    std::vector<OvTerminal> records;
    // SkipEmptyParts turns the empty case into no records and no rows.
    for (const QString &entry : terminals.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        OvTerminal t;
        t.id = entry.section(QLatin1Char(':'), 0, 0).toInt();
        t.master_id = entry.section(QLatin1Char(':'), 1, 1).toInt();
        records.push_back(t);
    }
    QStringList rows;
    QString greyed;
    for (const defaultsetorder::Row &row : defaultsetorder::order(records)) {
        rows << QString::number(row.terminal->id);
        greyed += row.slave ? QLatin1Char('g') : QLatin1Char('-');
    }
    // QTEST compares with the data column named "rows".
    QTEST(rows.join(QLatin1Char(' ')), "rows");
    QTEST(greyed, "greyed");
}

QTEST_MAIN(TestPlayerTable)
#include "tst_playertable.moc"
