/*
 * Reads and writes one table's remembered layout as three keys in a LayoutFile section named
 * screen/table. read checks the widths and the sort entry separately, so a bad width list still
 * lets a good sort through, and the reverse. write stores what the entry holds, leaving Widths
 * untouched when none are remembered.
 */
#include "framework/TableLayoutEntry.h"

#include "framework/LayoutFile.h"

#include <QStringList>

namespace {
const QString kWidths = QStringLiteral("Widths");
const QString kSortColumn = QStringLiteral("SortColumn");
const QString kSortOrder = QStringLiteral("SortOrder");
const QString kAscending = QStringLiteral("ascending");
const QString kDescending = QStringLiteral("descending");
}  // namespace

QString TableLayoutEntry::section(const QString &screen, const QString &table)
{
    // For example screen "Tasks" and table "List" give the section "Tasks/List".
    return screen + QLatin1Char('/') + table;
}

TableLayoutEntry TableLayoutEntry::read(const LayoutFile &file, const QString &section, int columns)
{
    TableLayoutEntry entry;
    const QStringList parts = file.value(section, kWidths).split(QLatin1Char(','));
    // A list with a different count is ignored whole, and so is one where a single entry fails,
    // such as "120,abc,80" for three columns.
    if (parts.size() == columns) {
        for (const QString &part : parts) {
            bool ok = false;
            const int width = part.trimmed().toInt(&ok);
            if (!ok || width < kMinWidth || width > kMaxWidth) {
                entry.widths.clear();
                break;
            }
            entry.widths.append(width);
        }
    }
    const int column = file.intValue(section, kSortColumn, 0, columns - 1, -1);
    const QString order = file.value(section, kSortOrder);
    // The sort is kept only with both a column of 0 or more and one of the two order words; either
    // alone leaves the page's own order.
    if (column >= 0 && (order == kAscending || order == kDescending)) {
        entry.sortColumn = column;
        entry.sortOrder = order == kAscending ? Qt::AscendingOrder : Qt::DescendingOrder;
    }
    return entry;
}

void TableLayoutEntry::write(LayoutFile &file, const QString &section) const
{
    if (!widths.isEmpty()) {
        QStringList parts;
        for (int width : widths)
            parts.append(QString::number(width));
        file.setValue(section, kWidths, parts.join(QLatin1Char(',')));
    }
    // Sort column and order are written even when the column is -1, and read treats a negative
    // column as no sort.
    file.setValue(section, kSortColumn, QString::number(sortColumn));
    file.setValue(section, kSortOrder, sortOrder == Qt::AscendingOrder ? kAscending : kDescending);
}
