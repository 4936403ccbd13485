/*
 * Keeps a two-column table of execution times in step with ExecTime values. setRow writes a row's
 * name and formatted time and keeps the raw seconds as item data; getRow reads them back from that
 * data rather than from the display text, so the round trip is exact. addRow appends at the end,
 * and entries collects every readable row in table order.
 */
#include "screens/tasks/OvExecTimeViewCtrl.h"

#include "framework/TableHelpers.h"

#include <QCoreApplication>
#include <QTableWidget>

OvExecTimeViewCtrl::OvExecTimeViewCtrl(QTableWidget *table) : OvDataViewCtrl(table)
{
    tablehelp::setupTable(table);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels(
        {QCoreApplication::translate("OvExecTimeViewCtrl", "Name"), QStringLiteral("执行时间")});
}

void OvExecTimeViewCtrl::setRow(int row, const ExecTime &entry)
{
    QTableWidget *t = table();
    const qint64 s = entry.time;
    tablehelp::setCell(t, QString::fromUtf8(entry.name), row, 0, 0);
    // The seconds split into hours, minutes and seconds: 30615 gives 08, 30 and 15, shown as
    // 08:30:15.
    tablehelp::setCell(t, QString::asprintf("%02d:%02d:%02d", int(s / 3600), int(s / 60 % 60), int(s % 60)),
                       row, 1, 0);
    t->item(row, 1)->setData(tablehelp::kIdRole, entry.time);
}

int OvExecTimeViewCtrl::getRow(int row, ExecTime &entry) const
{
    QTableWidget *t = table();
    // A row out of range or without both items, such as one just inserted and not yet set, counts
    // as no entry.
    if (row < 0 || row >= t->rowCount() || !t->item(row, 0) || !t->item(row, 1))
        return -1;
    entry.name = t->item(row, 0)->text().toUtf8();
    entry.time = t->item(row, 1)->data(tablehelp::kIdRole).toLongLong();
    return 0;
}

void OvExecTimeViewCtrl::addRow(const ExecTime &entry)
{
    const int row = table()->rowCount();
    table()->insertRow(row);
    setRow(row, entry);
}

std::vector<ExecTime> OvExecTimeViewCtrl::entries() const
{
    std::vector<ExecTime> out;
    for (int row = 0; row < table()->rowCount(); ++row) {
        ExecTime e;
        if (getRow(row, e) == 0)
            out.push_back(e);
    }
    return out;
}
