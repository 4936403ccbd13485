// GUI-thread time of the table comforts over a 100,000-row terminal table
// (name, id, status, address; shown offscreen): the filter field taking a
// first and a second typed character and being cleared, a header click
// sorting by name (Chinese collator), by id and by address and back to the
// page's order, and a remembered layout applied as a page is built.
// Wall time and the GUI thread's CPU time are printed, beside the loopback
// throughput of the same run.
//
//   bench_table_comfort [--rows 100000]

#include "BenchSupport.h"
#include "framework/LayoutFile.h"
#include "framework/TableComfort.h"
#include "framework/TableHelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

namespace {

const char *const kSurnames[] = {"张", "王", "李", "赵", "陈", "刘", "杨", "黄", "周", "吴"};
const char *const kPlaces[] = {"教学楼", "办公楼", "图书馆", "体育馆", "食堂", "宿舍"};

void time(const char *what, double limit, const std::function<void()> &work)
{
    QElapsedTimer wall;
    const qint64 cpu0 = bench::threadCpuNs();
    wall.start();
    work();
    const double ms = double(wall.nsecsElapsed()) / 1e6;
    const double cpuMs = double(bench::threadCpuNs() - cpu0) / 1e6;
    std::printf("%-46s %8.1f ms wall %8.1f ms CPU  (limit %.0f ms) %s\n", what, ms, cpuMs, limit,
                ms <= limit ? "ok" : "OVER");
}

void fill(QTableWidget *table, int rows)
{
    table->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const int id = 100001 + (row * 7919) % rows;
        const QString name = QString::fromUtf8(kSurnames[row % 10])
            + QString::fromUtf8(kPlaces[(row / 10) % 6]) + QString::number(row % 997);
        tablehelp::setCell(table, name, row, 0, id);
        tablehelp::setCell(table, QString::number(id), row, 1, 0);
        tablehelp::setCell(table, row % 4 ? QStringLiteral("空闲") : QStringLiteral("离线"), row, 2, 0);
        tablehelp::setCell(
            table, QStringLiteral("10.%1.%2.%3").arg(row / 65536).arg((row / 256) % 256).arg(row % 256), row,
            3, 0);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = 100000;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--rows"))
            rows = args[i + 1].toInt();
    }

    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    auto *table = new QTableWidget(0, 4, &page);
    table->setObjectName(QStringLiteral("terminalTable"));
    table->setHorizontalHeaderLabels({"名称", "编号", "状态", "IP"});
    layout->addWidget(table);
    fill(table, rows);
    TableComfort *comfort = TableComfort::attach(table, &page, {0, 1, 3});
    page.resize(1280, 720);
    page.show();
    app.processEvents();
    std::printf("%d rows\n", rows);

    // The rows' texts are read when the field takes the focus, before the
    // first character; typed characters then arrive one at a time.
    time("filter field focused (rows' texts read)", 300, [&] { comfort->prepareFilter(); });
    time("filter: first character \"1\"", 50, [&] { comfort->setFilterText(QStringLiteral("1")); });
    std::printf("  shown %d of %d\n", comfort->shownRows(), rows);
    time("filter: second character \"12\"", 50, [&] { comfort->setFilterText(QStringLiteral("12")); });
    std::printf("  shown %d of %d\n", comfort->shownRows(), rows);
    time("filter: Chinese \"教学\"", 50, [&] { comfort->setFilterText(QStringLiteral("教学")); });
    time("filter cleared", 50, [&] { comfort->setFilterText(QString()); });
    app.processEvents();

    time("sort by name (collator), ascending", 300,
         [&] { comfort->sortBy(0, TableComfort::Sort::Ascending); });
    time("sort by name, descending", 300, [&] { comfort->sortBy(0, TableComfort::Sort::Descending); });
    time("sort by id (numbers)", 300, [&] { comfort->sortBy(1, TableComfort::Sort::Ascending); });
    time("sort by address", 300, [&] { comfort->sortBy(3, TableComfort::Sort::Ascending); });
    time("filter \"12\" while sorted by address", 50, [&] { comfort->setFilterText(QStringLiteral("12")); });
    time("back to the page's order, filter cleared", 300, [&] {
        comfort->setFilterText(QString());
        comfort->sortBy(-1, TableComfort::Sort::PageOrder);
    });
    app.processEvents();

    // A remembered layout: widths only, as most tables have; the page's
    // own list then arrives and is laid out as without one.
    LayoutFile file;
    file.setValue(QStringLiteral("s/terminalTable"), QStringLiteral("Widths"),
                  QStringLiteral("220,90,90,160"));
    time("remembered column widths applied", 20,
         [&] { comfort->restoreLayout(file, QStringLiteral("s/terminalTable")); });
    // A remembered sort costs one sort of the list: nothing while the page
    // is built empty, the figure above once its list is there.
    comfort->sortBy(-1, TableComfort::Sort::PageOrder);
    file.setValue(QStringLiteral("s/terminalTable"), QStringLiteral("SortColumn"), QStringLiteral("3"));
    file.setValue(QStringLiteral("s/terminalTable"), QStringLiteral("SortOrder"),
                  QStringLiteral("ascending"));
    time("remembered sort applied to the full table", 300,
         [&] { comfort->restoreLayout(file, QStringLiteral("s/terminalTable")); });

    std::printf("loopback TCP throughput (plain socket pair, 256 MB): %.0f MB/s\n",
                bench::loopbackMBps(256LL << 20));
    return 0;
}
