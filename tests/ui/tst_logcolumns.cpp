/*
 * Checks how a log page sizes its nine table columns, using a page subclass fed with fixed rows
 * instead of rows from a log service. For each function, init() builds a fresh service and page,
 * shows the page 1186 pixels wide and delivers twenty sample rows; cleanup() tears them down in
 * reverse. The functions compare column widths with the header's size hints, taken with and
 * without room for a sort arrow, before and after a click sorts one column.
 */
#include "ConsoleResources.h"
#include "logs/OvServiceLogMgr.h"
#include "screens/logs/LogPageBase.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

namespace {

// The nine columns of the talk records, filled from rows handed to it as a
// page of the log over DBP (no centre: the page's own queries fail).
class RecordPage : public LogPageBase
{
public:
    explicit RecordPage(OvServiceLogMgr &logs) : LogPageBase(kind(), logs, nullptr) { start(); }

    void deliver(std::vector<OvLogRow> rows)
    {
        // Rows are stored before onManagerList() runs so that any managerRows() call from it
        // already sees them.
        m_delivered = std::move(rows);
        onManagerList();
    }

protected:
    void fillRow(int row, const OvLogRow &r) override
    {
        // Cells follow the order of kind().columns, with the ids written as decimal text.
        const QStringList cells{r.date,
                                r.endTime,
                                QString::number(r.callerId),
                                r.callerName,
                                QString::number(r.calledId),
                                r.calledName,
                                r.type,
                                r.content,
                                r.recordFile};
        for (int c = 0; c < cells.size(); ++c)
            setText(row, c, cells[c]);
    }
    // Returns by value, so each call yields the rows last delivered.
    std::vector<OvLogRow> managerRows() const override { return m_delivered; }

private:
    static LogPageKind kind()
    {
        LogPageKind k;
        k.title = QStringLiteral("Record List");
        k.columns = QStringList{QStringLiteral("Begin Time"),  QStringLiteral("End Time"),
                                QStringLiteral("Caller Code"), QStringLiteral("Caller Name"),
                                QStringLiteral("Called Code"), QStringLiteral("Called Name"),
                                QStringLiteral("Type"),        QStringLiteral("Content"),
                                QStringLiteral("Download")};
        k.hostWord = QStringLiteral("录音主机");
        return k;
    }

    std::vector<OvLogRow> m_delivered;
};

std::vector<OvLogRow> sampleRows()
{
    std::vector<OvLogRow> rows;
    for (int i = 0; i < 20; ++i) {
        OvLogRow r;
        // Ids run from 100 down to 81, caller ids from 100 to 119 and called ids from 0 to 19, so
        // the Called Code column holds one- and two-digit numbers.
        r.id = 100 - i;
        r.date = QStringLiteral("2025/12/11 13:%1:00").arg(i, 2, 10, QLatin1Char('0'));
        r.endTime = QStringLiteral("2025/12/11 13:%1:59").arg(i, 2, 10, QLatin1Char('0'));
        r.callerId = 100 + i;
        r.callerName = i % 2 ? QStringLiteral("值班员") : QStringLiteral("Bob Smith");
        r.calledId = i;
        r.calledName = QStringLiteral("教务处");
        // Rows where i is a multiple of 3 carry the longer type text, so the Type column must fit
        // it.
        r.type = i % 3 ? QStringLiteral("Talkback") : QStringLiteral("Sound Source Broadcast");
        r.content = QStringLiteral("source %1").arg(i % 5);
        r.recordFile = i % 2 ? QStringLiteral("双击下载") : QStringLiteral("------");
        rows.push_back(r);
    }
    return rows;
}

// Shows or hides the sort indicator just long enough to read the section's size hint, then
// restores it. This gives the hint with or without arrow room without changing the table.
int headerHint(QHeaderView *header, int section, bool arrow)
{
    const bool shown = header->isSortIndicatorShown();
    header->setSortIndicatorShown(arrow);
    const int hint = header->sectionSizeHint(section);
    header->setSortIndicatorShown(shown);
    return hint;
}

}  // namespace

// The columns of a log page: sized to their texts, with room for a sort
// arrow only on the sorted column, so that the nine columns of the talk
// records fit the width the main window gives a page on a 1366-pixel screen.
class TestLogColumns : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unsortedHeadersKeepNoArrowRoom();
    void recordsFitTheScreen();
    void sortedColumnMakesRoomForItsArrow_data();
    void sortedColumnMakesRoomForItsArrow();

private:
    std::unique_ptr<OvServiceLogMgr> m_logs;
    std::unique_ptr<RecordPage> m_page;
};

void TestLogColumns::initTestCase()
{
    // Widths as the console shows them: its style sheet sets the paddings and fonts.
    initConsoleResources();
    QFile css(QStringLiteral(":/files/talkback_center.css"));
    QVERIFY(css.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromLatin1(css.readAll()));
}

void TestLogColumns::init()
{
    m_logs = std::make_unique<OvServiceLogMgr>(nullptr);
    // The page holds a reference to the service, so the service is made first here and destroyed
    // last in cleanup().
    m_page = std::make_unique<RecordPage>(*m_logs);
    // The main window at 1366 pixels leaves a page 1186 pixels beside its side list.
    m_page->resize(1186, 600);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_page->deliver(sampleRows());
}

void TestLogColumns::cleanup()
{
    m_page.reset();
    m_logs.reset();
}

void TestLogColumns::unsortedHeadersKeepNoArrowRoom()
{
    QTableWidget *table = m_page->table();
    QHeaderView *header = table->horizontalHeader();
    // -1 means no column is sorted, though the indicator is switched on.
    QCOMPARE(header->sortIndicatorSection(), -1);
    QVERIFY(header->isSortIndicatorShown());
    // "Called Code" holds one- and two-digit numbers: its title sets its width.
    const int called = 4;
    QCOMPARE(table->columnWidth(called), headerHint(header, called, false));
    QVERIFY(table->columnWidth(called) < headerHint(header, called, true));
    // The last column is skipped here and below: it stretches to fill the table, so its width
    // follows the viewport rather than its hint.
    for (int c = 0; c + 1 < table->columnCount(); ++c)
        QVERIFY2(table->columnWidth(c) >= headerHint(header, c, false), qPrintable(QString::number(c)));
}

void TestLogColumns::recordsFitTheScreen()
{
    QTableWidget *table = m_page->table();
    // QTRY waits for the layout to settle before the scroll bar maximum is read.
    QTRY_COMPARE(table->horizontalScrollBar()->maximum(), 0);
    int used = 0;
    for (int c = 0; c + 1 < table->columnCount(); ++c)
        used += table->columnWidth(c);
    // The eight fixed columns plus the last column's hint with arrow room must fit the viewport,
    // so sorting by the last column would still fit.
    QVERIFY2(used + headerHint(table->horizontalHeader(), table->columnCount() - 1, true)
                 <= table->viewport()->width(),
             qPrintable(QStringLiteral("%1 of %2").arg(used).arg(table->viewport()->width())));
}

void TestLogColumns::sortedColumnMakesRoomForItsArrow_data()
{
    QTest::addColumn<int>("column");
    QTest::newRow("a title wider than its numbers") << 2;
    QTest::newRow("times wider than their title") << 0;
    QTest::newRow("the last column stretches") << 8;
}

void TestLogColumns::sortedColumnMakesRoomForItsArrow()
{
    QFETCH(int, column);
    QTableWidget *table = m_page->table();
    QHeaderView *header = table->horizontalHeader();
    QVector<int> widths;
    for (int c = 0; c < table->columnCount(); ++c)
        widths << table->columnWidth(c);
    // The click lands in the middle of the column's header section, which sorts by that column.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    QCOMPARE(header->sortIndicatorSection(), column);
    // The sorted column must be at least as wide as its hint with the arrow, and never narrower
    // than before.
    QVERIFY(table->columnWidth(column) >= headerHint(header, column, true));
    QVERIFY(table->columnWidth(column) >= widths[column]);
    // The other columns keep their widths.
    for (int c = 0; c + 1 < table->columnCount(); ++c) {
        if (c != column)
            QCOMPARE(table->columnWidth(c), widths[c]);
    }
}

QTEST_MAIN(TestLogColumns)
#include "tst_logcolumns.moc"
