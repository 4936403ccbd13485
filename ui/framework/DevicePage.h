#pragma once

#include "framework/OvTerBaseCtr.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QWidget;

// The shape the device pages share: a title, a row of buttons, the table
// below them, and the row updates their list managers' signals ask for.
namespace devicepage {

// Lays out the page and returns its table, set up read-only with these
// headers and bound to `ctrl`. The buttons act on the chosen rows: they are
// enabled only while one is chosen. A page that shows more beside its buttons
// asks for their row in `buttonRow`.
QTableWidget *build(QWidget *page, const QString &title, const QStringList &headers,
                    const QList<QPushButton *> &buttons, OvTerBaseCtr &ctrl,
                    QHBoxLayout **buttonRow = nullptr);

// Removes the row showing the id, if one does.
void removeRowOf(OvTerBaseCtr &ctrl, int id);

// The row showing the id, or a new top row when none does.
int rowForId(OvTerBaseCtr &ctrl, int id);

// Rewrites the row of the record's id, or adds the record as the new top
// row; nothing when the record is gone.
template <typename Record>
void updateRow(OvTerBaseCtr &ctrl, int id, const std::optional<Record> &record,
               const std::function<void(int row, const Record &)> &writeRow)
{
    if (record)
        writeRow(rowForId(ctrl, id), *record);
}

}  // namespace devicepage
