/*
 * Builds the shared device-page layout and keeps its table rows in step with records by id. build
 * creates the heading, the button row and the read-only table, and ties the buttons to the table's
 * selection. removeRowOf and rowForId locate a record's row through the controller's row index.
 */
#include "framework/DevicePage.h"

#include "framework/ChosenRowButtons.h"
#include "framework/TableHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace devicepage {

QTableWidget *build(QWidget *page, const QString &title, const QStringList &headers,
                    const QList<QPushButton *> &buttons, OvTerBaseCtr &ctrl, QHBoxLayout **buttonRow)
{
    auto *heading = new QLabel(title, page);
    heading->setObjectName(QStringLiteral("screenTitle"));
    auto *table = new QTableWidget(page);
    table->setObjectName(QStringLiteral("fCommonTableWidget"));
    // The controller keeps this table, and removeRowOf and rowForId later reach it through
    // ctrl.tableWidget().
    ctrl.setTableWidget(table);
    tablehelp::setupTable(table);
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();

    // Every button of the row acts on the chosen devices: none is pressed
    // without one.
    QList<QWidget *> chosenRowControls;
    for (QPushButton *button : buttons)
        chosenRowControls << button;
    // The binding is a QObject child of the table, so it lives as long as the table. A
    // QTableWidget already has its model here, so the binding follows the right selection model.
    new ChosenRowButtons(table, chosenRowControls);

    auto *row = new QHBoxLayout;
    for (QPushButton *button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    // The caller gets the button row after the stretch is added, so anything it adds later lands
    // on the right.
    if (buttonRow)
        *buttonRow = row;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(heading);
    layout->addLayout(row);
    layout->addWidget(table, 1);
    return table;
}

void removeRowOf(OvTerBaseCtr &ctrl, int id)
{
    const int row = ctrl.rows().findRow(id);
    if (row >= 0 && ctrl.tableWidget())
        ctrl.tableWidget()->removeRow(row);
}

int rowForId(OvTerBaseCtr &ctrl, int id)
{
    const int row = ctrl.rows().findRow(id);
    if (row >= 0)
        return row;
    // A missing id always gets a new row at index 0, and every existing row moves down by one. The
    // caller fills the new row.
    ctrl.tableWidget()->insertRow(0);
    return 0;
}

}  // namespace devicepage
