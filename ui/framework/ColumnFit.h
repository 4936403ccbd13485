#pragma once

#include <QObject>
#include <QPointer>

class QTableView;
class QTimer;

// Keeps a table's columns as wide as their texts: each column is sized to
// its header and the rows on screen, and the name column (the first whose
// header names a name, or the one a page sets with setStretchColumn) takes
// the room that is left. Columns grow as longer texts arrive and never
// shrink under the operator's eyes; widths the operator drags on a list page
// win. A cell still too narrow shows its whole text as its tooltip.
class ColumnFit : public QObject
{
    Q_OBJECT
public:
    // Attaches (once) to `table`; the fit follows the table's model.
    static ColumnFit *attach(QTableView *table);
    static ColumnFit *of(const QTableView *table);

    // The column that takes the rest; -1: chosen from the headers.
    void setStretchColumn(int column);
    // Fits now, every column anew.
    void fit();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ColumnFit(QTableView *table);
    void watch();
    void grow();
    int stretchColumn() const;
    void apply(bool shrink);

    QTableView *m_table;
    QPointer<QObject> m_model;
    QTimer *m_pending;
    int m_stretch = -1;
    bool m_shrink = true;  // the next fit may narrow columns
};
