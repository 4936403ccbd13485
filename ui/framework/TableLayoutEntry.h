#pragma once

#include <QString>
#include <QVector>

#include <Qt>

class LayoutFile;

// One table's remembered layout in "layout.ini": its column widths and the
// column and direction it was sorted by. Read leniently: widths that are
// not one whole number per column within bounds, or a sort entry that does
// not name a column and a direction, are left out and the table keeps its
// own.
struct TableLayoutEntry
{
    static constexpr int kMinWidth = 8;
    static constexpr int kMaxWidth = 4000;

    QVector<int> widths;  // empty: none remembered
    int sortColumn = -1;  // -1: the page's own order
    Qt::SortOrder sortOrder = Qt::AscendingOrder;

    // The section of one table of one screen.
    static QString section(const QString &screen, const QString &table);
    static TableLayoutEntry read(const LayoutFile &file, const QString &section, int columns);
    void write(LayoutFile &file, const QString &section) const;
};
