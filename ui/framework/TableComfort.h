#pragma once

#include "framework/RowTextIndex.h"

#include <QObject>
#include <QPointer>
#include <QVector>

#include <functional>

class LayoutFile;
class QAbstractButton;
class QItemSelection;
class QLineEdit;
class QModelIndex;
class QTableView;
class QShortcut;
class QTimer;
class QWidget;
class RowCountReporter;

// What every list table of the console offers the operator, attached once
// by its page:
// - a filter field above the table ("筛选…"; Ctrl+F focuses it, Esc clears
//   it) that shows only the rows whose searched columns or record id
//   contain the text, case-insensitively;
// - sorting by a click on a column header: ascending, descending, then the
//   page's own order again (see ColumnSortOrder);
// - Delete and Enter on the table press the page's remove and edit buttons,
//   so their confirmation and permission checks run as on a click;
// - the rows shown and held, for the main window's status line;
// - its column widths and sort, written to and read from "layout.ini".
// Filter and sort only hide rows and change the order the view shows them
// in (see BulkRowLayout): the model keeps its rows, so the pages' row
// numbers, id lookups and first-cell ids stay valid. Rows the page inserts
// or changes are sorted and filtered again once the page has finished
// writing them (on the next pass of the event loop).
class TableComfort : public QObject
{
    Q_OBJECT
public:
    enum class Sort { PageOrder, Ascending, Descending };
    // At most this many changed rows are hidden or shown one by one; more
    // are rearranged at once.
    static constexpr int kRowByRowLimit = 64;

    // Puts the filter field above `table` in its layout. `filterColumns`:
    // the columns searched (name, id, address); empty for every column.
    // With `reportRows` the page's status-line counts follow this table.
    static TableComfort *attach(QTableView *table, QWidget *page, const QVector<int> &filterColumns = {},
                                bool reportRows = true);
    // The comfort attached to `table`, or nullptr.
    static TableComfort *of(const QTableView *table);

    // Whether the operator has set the column widths (dragged or restored).
    bool hasUserWidths() const { return !m_userWidths.isEmpty(); }
    QTableView *table() const { return m_table; }
    QLineEdit *filterField() const { return m_field; }
    void setFilterColumns(const QVector<int> &columns);
    QString filterText() const;
    void setFilterText(const QString &text);

    // Rows that stay shown and on top whatever the filter and sort (the
    // media page's ".." entry), in the page's order.
    using Pinned = std::function<bool(int row)>;
    void setPinned(Pinned pinned);

    // A condition every shown row must meet besides the filter text (the
    // overview opens a family's page on its offline devices), named in the
    // empty field; Esc or an empty `keep` ends it. `keep` gets a row's
    // record id (the first cell's user role).
    using Condition = std::function<bool(int id)>;
    void setCondition(Condition keep, const QString &caption);
    bool hasCondition() const { return static_cast<bool>(m_condition); }

    // Buttons the Delete and Enter keys press (either may be null).
    void setKeyButtons(QAbstractButton *remove, QAbstractButton *edit);
    // What Enter does on a row before the edit button is pressed: true when
    // the opener took the row (the media page enters a directory), false to
    // press the edit button as usual.
    using Opener = std::function<bool(int row)>;
    void setRowOpener(Opener opener);
    // A second list on a page (the members of the selected region): its
    // field takes no Ctrl+F, which stays with the page's main list (two
    // fields answering one key in a window would leave it to neither).
    void setSecondary();

    Sort sort() const { return m_sort; }
    int sortColumn() const { return m_sortColumn; }
    void sortBy(int column, Sort sort);

    int shownRows() const;
    int totalRows() const;

    void saveLayout(LayoutFile &file, const QString &section) const;
    void restoreLayout(const LayoutFile &file, const QString &section);

    // Filters and sorts now what is waiting for the next pass (tests, benchmarks).
    void applyPending();
    // Reads every row's searched text ahead of the first typed character
    // (done when the field takes the focus).
    void prepareFilter();

signals:
    // The rows shown changed (filter, sort, or rows the page wrote).
    void viewChanged();

private:
    TableComfort(QTableView *table, QWidget *page, const QVector<int> &filterColumns);
    void placeField(QWidget *page);
    void connectModel();
    void headerClicked(int column);
    void markRows(int first, int last);
    void shiftMarked(int first, int count);
    void markAll();
    void schedule();
    void rearrangeAll();
    void rearrangeMarked();
    void finish();
    void dropHiddenFromSelection();
    void keepUserWidths();
    void applyUserWidths();
    bool filtering() const { return !m_needle.isEmpty() || m_condition; }
    bool shows(const QAbstractItemModel &model, int row);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QTableView *m_table;
    QLineEdit *m_field = nullptr;
    RowCountReporter *m_reporter = nullptr;
    QTimer *m_pending;
    RowTextIndex m_index;
    QString m_needle;
    Sort m_sort = Sort::PageOrder;
    int m_sortColumn = -1;
    Pinned m_pinned;
    Condition m_condition;
    Opener m_opener;
    QVector<int> m_order;  // the sorted order while no row changed; empty: to sort again
    QVector<int> m_marked;
    bool m_allMarked = false;
    bool m_arranged = false;  // rows are hidden or reordered now
    QVector<int> m_userWidths;
    bool m_resizing = false;
    QShortcut *m_find = nullptr;
    QPointer<QAbstractButton> m_remove;
    QPointer<QAbstractButton> m_edit;
};
