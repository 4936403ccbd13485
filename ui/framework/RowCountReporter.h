#pragma once

#include <QObject>

class QTableView;

// Tells the main window's status line how many rows a page's table shows
// and holds. A page creates one for its main table (a child of the page, so
// the window finds it); the counts follow inserted, removed and reset rows.
// Whatever hides rows without touching the model (a filter) calls update().
// Any table view: a QTableWidget or a view over a page's own model.
class RowCountReporter : public QObject
{
    Q_OBJECT
public:
    RowCountReporter(QTableView *table, QObject *page);

    int shownRows() const { return m_shown; }
    int totalRows() const { return m_total; }

public slots:
    void update();

signals:
    void rowsChanged(int shown, int total);

private:
    QTableView *m_table;
    int m_shown = -1;
    int m_total = -1;
};
