// Start-up of the main window with and without a remembered layout: the
// window built, shown and painted on the page it opens with, once with no
// "layout.ini" and once with one naming a geometry, category, the same page
// and its table's widths and sort. The difference is what reading and applying the layout costs.
#include "BenchSupport.h"
#include "ConsoleResources.h"
#include "InfoCenterMgr.h"
#include "WindowLayout.h"

#include "framework/LayoutFile.h"
#include "framework/TableComfort.h"
#include "framework/TableLayoutEntry.h"
#include "screens/ScreenRegistry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Pages standing in for the real ones: a list table of a few hundred rows
// with its filter field and sort, as every list page has, so the page shown
// at start-up paints something of the usual size and its table's widths and
// sort are part of the remembered layout.
void registerTablePages()
{
    ScreenRegistry &registry = ScreenRegistry::instance();
    registry.clear();
    for (int i = 0; i < kScreenCount; ++i) {
        registry.registerScreen(static_cast<ScreenId>(i), [](const ScreenContext &) {
            auto *page = new QWidget;
            auto *layout = new QVBoxLayout(page);
            auto *table = new QTableWidget(300, 8, page);
            table->setObjectName(QStringLiteral("listTable"));
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    table->setItem(r, c, new QTableWidgetItem(QStringLiteral("cell %1.%2").arg(r).arg(c)));
            layout->addWidget(table);
            TableComfort::attach(table, page, {1, 2});
            return page;
        });
    }
}

struct Sample
{
    double wallMs;
    double cpuMs;
};

Sample startOnce(const QString &configPath)
{
    QElapsedTimer t;
    t.start();
    const qint64 cpu0 = bench::threadCpuNs();
    {
        InfoCenterMgr window(nullptr, 0, configPath);
        window.show();
        QCoreApplication::processEvents();
        window.grab();
    }
    return {double(t.nsecsElapsed()) / 1e6, bench::ms(bench::threadCpuNs() - cpu0)};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // With the console's own images and look, as the program starts.
    initConsoleResources();
    QFile css(QStringLiteral(":/files/talkback_center.css"));
    if (css.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromLatin1(css.readAll()));
    int runs = 21;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());

    registerTablePages();
    QTemporaryDir plainDir;
    QTemporaryDir layoutDir;
    const QString plainConfig = QDir(plainDir.path()).filePath(QStringLiteral("config.ini"));
    const QString layoutConfig = QDir(layoutDir.path()).filePath(QStringLiteral("config.ini"));
    for (const QString &config : {plainConfig, layoutConfig}) {
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
    }

    // The layout a first run leaves behind, moved and resized, on the page
    // the plain start opens with too.
    {
        InfoCenterMgr first(nullptr, 0, layoutConfig);
        first.show();
        QCoreApplication::processEvents();
        first.setGeometry(40, 30, 1200, 700);
        if (auto *comfort = TableComfort::of(first.pageArea()->currentWidget()->findChild<QTableView *>())) {
            comfort->table()->horizontalHeader()->resizeSection(1, 180);
            comfort->sortBy(1, TableComfort::Sort::Descending);
        }
        QCoreApplication::processEvents();
        first.close();
    }
    // Column widths are remembered from the operator's drags; these are
    // written as such a drag would leave them, for every table.
    const QString layoutPath = QDir(layoutDir.path()).filePath(QStringLiteral("layout.ini"));
    {
        LayoutFile file = LayoutFile::read(layoutPath);
        for (const QString &section : file.sections()) {
            if (!section.endsWith(QLatin1String("/listTable")))
                continue;
            TableLayoutEntry entry = TableLayoutEntry::read(file, section, 8);
            entry.widths = {60, 180, 120, 90, 90, 90, 90, 140};
            entry.write(file, section);
        }
        file.write(layoutPath);
    }
    QFile written(layoutPath);
    if (!written.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no layout.ini was written\n");
        return 1;
    }
    std::printf("the remembered layout:\n%s\n", written.readAll().constData());
    // A first run of each, so neither pays for loading fonts and styles.
    startOnce(plainConfig);
    startOnce(layoutConfig);

    std::vector<double> plainWall, plainCpu, layoutWall, layoutCpu;
    for (int i = 0; i < runs; ++i) {
        const Sample p = startOnce(plainConfig);
        const Sample l = startOnce(layoutConfig);
        plainWall.push_back(p.wallMs);
        plainCpu.push_back(p.cpuMs);
        layoutWall.push_back(l.wallMs);
        layoutCpu.push_back(l.cpuMs);
    }
    std::printf("main window start-up, %d runs each (built, shown, painted)\n", runs);
    std::printf("  without layout.ini   wall median %6.2f ms  CPU median %6.2f ms\n", median(plainWall),
                median(plainCpu));
    std::printf("  with layout.ini      wall median %6.2f ms  CPU median %6.2f ms\n", median(layoutWall),
                median(layoutCpu));
    std::printf("  cost of the layout   wall %+6.2f ms  CPU %+6.2f ms (goal at most 20 ms)\n",
                median(layoutWall) - median(plainWall), median(layoutCpu) - median(plainCpu));
    return 0;
}
