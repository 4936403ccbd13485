/*
 * Adds filtering, header sorting, key shortcuts and remembered column widths to a table without
 * touching its model; rows are only hidden or reordered in the view. Model signals record the
 * changed rows in m_marked, or set m_allMarked, and schedule a zero-delay single-shot timer;
 * applyPending then rearranges either the whole table or just the marked rows, and finish cleans
 * the selection, updates the row counts and emits viewChanged. Direct changes (filter text,
 * condition, pinned rows, sort) call rearrangeAll and finish at once, which also cancel any
 * waiting pass. m_order caches the sorted order and is cleared by every row change.
 */
#include "framework/TableComfort.h"

#include "framework/BulkRowLayout.h"
#include "framework/ColumnFit.h"
#include "framework/ColumnSortOrder.h"
#include "framework/RowCountReporter.h"
#include "framework/TableLayoutEntry.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QShortcut>
#include <QTableView>
#include <QTimer>

namespace {

const char *const kObjectName = "tableComfort";

// Puts `field` above `table` wherever the table sits in `layout`: straight
// into a vertical box, or, beside other widgets, in a new column of its own.
bool placeAbove(QLayout *layout, QWidget *table, QWidget *field)
{
    // The search goes into nested layouts, so a table inside a sub-layout is still found; the
    // first match wins.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() != table) {
            if (item->layout() && placeAbove(item->layout(), table, field))
                return true;
            continue;
        }
        auto *box = qobject_cast<QBoxLayout *>(layout);
        // Outside a box layout, such as a grid, the field is not placed here and the caller tries
        // elsewhere.
        if (!box)
            return false;
        if (box->direction() == QBoxLayout::TopToBottom) {
            box->insertWidget(i, field);
            return true;
        }
        const int stretch = box->stretch(i);
        // Only the layout item is deleted; the table widget lives on and goes into the new column
        // with the old stretch, so it keeps its share of the row.
        delete box->takeAt(i);
        auto *column = new QVBoxLayout;
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(field);
        column->addWidget(table, 1);
        box->insertLayout(i, column, stretch);
        return true;
    }
    return false;
}

Qt::SortOrder qtOrder(TableComfort::Sort sort)
{
    return sort == TableComfort::Sort::Descending ? Qt::DescendingOrder : Qt::AscendingOrder;
}

}  // namespace

TableComfort *TableComfort::attach(QTableView *table, QWidget *page, const QVector<int> &filterColumns,
                                   bool reportRows)
{
    if (!table || !table->model())
        return nullptr;
    // A second attach returns the first comfort unchanged: its filter columns and reporting choice
    // are ignored.
    if (TableComfort *existing = of(table))
        return existing;
    auto *comfort = new TableComfort(table, page, filterColumns);
    ColumnFit::attach(table);
    if (reportRows && page) {
        // A reporter already on the page, found by this object name, is reused, so several tables
        // on one page share one reporter.
        comfort->m_reporter = page->findChild<RowCountReporter *>(QStringLiteral("rowCountReporter"));
        if (!comfort->m_reporter)
            comfort->m_reporter = new RowCountReporter(table, page);
    }
    return comfort;
}

TableComfort *TableComfort::of(const QTableView *table)
{
    return table ? table->findChild<TableComfort *>(QLatin1String(kObjectName), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

TableComfort::TableComfort(QTableView *table, QWidget *page, const QVector<int> &filterColumns)
    : QObject(table), m_table(table), m_pending(new QTimer(this))
{
    setObjectName(QLatin1String(kObjectName));
    m_index.setColumns(filterColumns);
    m_pending->setSingleShot(true);
    // Zero delay with single shot folds every model signal of one event-loop pass into a single
    // applyPending.
    m_pending->setInterval(0);
    connect(m_pending, &QTimer::timeout, this, &TableComfort::applyPending);
    placeField(page);
    connectModel();

    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    // Column -1 shows no arrow: the table starts in the page's order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sectionClicked, this, &TableComfort::headerClicked);
    header->viewport()->installEventFilter(this);

    // Keys reach a table that can take the focus; a click gives it.
    if (m_table->focusPolicy() == Qt::NoFocus)
        m_table->setFocusPolicy(Qt::ClickFocus);
    // The buttons are guarded pointers, so a destroyed button reads as null; a disabled or hidden
    // one is not pressed, as a click could not reach it either.
    const auto press = [this](const QPointer<QAbstractButton> &button) {
        if (button && button->isEnabled() && !button->isHidden())
            button->click();
    };
    auto *remove = new QShortcut(QKeySequence::Delete, m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, [this, press] { press(m_remove); });
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto *edit = new QShortcut(QKeySequence(key), m_table, nullptr, nullptr, Qt::WidgetShortcut);
        connect(edit, &QShortcut::activated, this, [this, press] {
            const QModelIndex current = m_table->currentIndex();
            // Enter on no row, or on one the filter hides, does nothing, so a row the operator
            // cannot see is never opened.
            if (!current.isValid() || m_table->isRowHidden(current.row()))
                return;
            if (!m_opener || !m_opener(current.row()))
                press(m_edit);
        });
    }
}

void TableComfort::setSecondary()
{
    // Deleting the shortcut leaves the field and its Esc shortcut working; only Ctrl+F stops
    // reaching this table.
    delete m_find;
    m_find = nullptr;
}

void TableComfort::placeField(QWidget *page)
{
    QWidget *host = m_table->parentWidget();
    // The field starts as a sibling of the table; if only the page's layout can take it, it is
    // moved to the page.
    m_field = new QLineEdit(host);
    m_field->setObjectName(QStringLiteral("tableFilter"));
    m_field->setPlaceholderText(QStringLiteral("筛选…"));
    m_field->setClearButtonEnabled(true);
    m_field->setMaximumWidth(320);
    if (!host || !host->layout() || !placeAbove(host->layout(), m_table, m_field)) {
        if (page && page->layout() && placeAbove(page->layout(), m_table, m_field))
            m_field->setParent(page);
        else
            m_field->hide();  // a table outside any layout: no place for it
    }
    // The shortcut lives on the field, so only the field of the page on
    // show answers it.
    m_find = new QShortcut(QKeySequence::Find, m_field, nullptr, nullptr, Qt::WindowShortcut);
    connect(m_find, &QShortcut::activated, this, [this] {
        m_field->setFocus(Qt::ShortcutFocusReason);
        m_field->selectAll();
    });
    auto *clear = new QShortcut(QKeySequence(Qt::Key_Escape), m_field, nullptr, nullptr, Qt::WidgetShortcut);
    connect(clear, &QShortcut::activated, this, [this] {
        m_field->clear();
        // Esc ends the condition too: clearing the text goes through textChanged to setFilterText,
        // and the empty condition restores the placeholder.
        setCondition({}, QString());
    });
    connect(m_field, &QLineEdit::textChanged, this, &TableComfort::setFilterText);
    m_field->installEventFilter(this);
}

void TableComfort::connectModel()
{
    QAbstractItemModel *model = m_table->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
        m_index.rowsInserted(first, last);
        m_order.clear();
        // Marked rows at or after the insertion move down by the inserted count before the new
        // rows are added: two rows inserted at 3 turn a mark on 3 into 5, then marks 3 and 4 are
        // added.
        shiftMarked(first, last - first + 1);
        markRows(first, last);
    });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
        m_index.rowsRemoved(first, last);
        m_order.clear();
        shiftMarked(last + 1, -(last - first + 1));
        // Rows around a removed one need nothing, but the counts change.
        schedule();
    });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row)
                    m_index.rowChanged(row);
                m_order.clear();
                markRows(topLeft.row(), bottomRight.row());
            });
    // After a reset or layout change no row number can be trusted, so the whole table is treated
    // as changed.
    const auto forgetAll = [this] {
        m_index.forgetAll();
        m_order.clear();
        markAll();
    };
    connect(model, &QAbstractItemModel::modelReset, this, forgetAll);
    connect(model, &QAbstractItemModel::layoutChanged, this, forgetAll);
}

void TableComfort::setFilterColumns(const QVector<int> &columns)
{
    m_index.setColumns(columns);
    // Columns affect only text matching, so with no filter text the rows shown stay the same.
    if (!m_needle.isEmpty()) {
        rearrangeAll();
        finish();
    }
}

QString TableComfort::filterText() const
{
    return m_field->text();
}

void TableComfort::setFilterText(const QString &text)
{
    if (m_field->text() != text)
        m_field->setText(text);  // comes back here through textChanged
    const QString needle = RowTextIndex::fold(text);
    // Texts that fold to the same needle leave the rows as they are.
    if (needle == m_needle)
        return;
    m_needle = needle;
    rearrangeAll();
    finish();
}

void TableComfort::setPinned(Pinned pinned)
{
    m_pinned = std::move(pinned);
    // Pinned rows go first in the sorted order, so the cached order cannot be reused.
    m_order.clear();
    rearrangeAll();
    finish();
}

void TableComfort::setCondition(Condition keep, const QString &caption)
{
    // Clearing a condition that is not set changes nothing; Esc on an empty field ends here.
    if (!keep && !m_condition)
        return;
    m_condition = std::move(keep);
    m_field->setPlaceholderText(m_condition ? caption : QStringLiteral("筛选…"));
    m_field->setToolTip(m_condition ? caption : QString());
    rearrangeAll();
    finish();
}

bool TableComfort::shows(const QAbstractItemModel &model, int row)
{
    // A pinned row is shown even when the condition or the filter text would hide it.
    if (m_pinned && m_pinned(row))
        return true;
    // The condition gets the record id from the first cell, not the row number, so it holds
    // whatever the view's order.
    if (m_condition && !m_condition(model.index(row, 0).data(RowTextIndex::kIdRole).toInt()))
        return false;
    return m_needle.isEmpty() || m_index.matches(model, row, m_needle);
}

void TableComfort::setKeyButtons(QAbstractButton *remove, QAbstractButton *edit)
{
    m_remove = remove;
    m_edit = edit;
}

void TableComfort::setRowOpener(Opener opener)
{
    m_opener = std::move(opener);
}

void TableComfort::headerClicked(int column)
{
    // Ascending, descending, then the page's order again.
    if (column != m_sortColumn || m_sort == Sort::PageOrder)
        sortBy(column, Sort::Ascending);
    else if (m_sort == Sort::Ascending)
        sortBy(column, Sort::Descending);
    else
        sortBy(-1, Sort::PageOrder);
}

void TableComfort::sortBy(int column, Sort sort)
{
    // A column out of range becomes page order, so a layout saved with more columns than the model
    // has cannot pick a missing column.
    if (column < 0 || column >= m_table->model()->columnCount() || sort == Sort::PageOrder) {
        column = -1;
        sort = Sort::PageOrder;
    }
    m_sortColumn = column;
    m_sort = sort;
    m_order.clear();
    // The header flips its arrow on a click by itself; this keeps it true.
    m_table->horizontalHeader()->setSortIndicator(column, qtOrder(sort));
    rearrangeAll();
    finish();
}

int TableComfort::totalRows() const
{
    return m_table->model()->rowCount();
}

int TableComfort::shownRows() const
{
    int shown = 0;
    const int rows = totalRows();
    // Counts rows the view hides, so it walks every row each time it is called.
    for (int row = 0; row < rows; ++row) {
        if (!m_table->isRowHidden(row))
            ++shown;
    }
    return shown;
}

void TableComfort::prepareFilter()
{
    m_index.prepare(*m_table->model());
}

void TableComfort::markRows(int first, int last)
{
    if (m_allMarked)
        return;
    // With 60 rows marked, 10 more make 70, over the limit of 64, so the whole table is marked
    // instead.
    if (last - first + 1 + m_marked.size() > kRowByRowLimit) {
        markAll();
        return;
    }
    for (int row = first; row <= last; ++row)
        m_marked.append(row);
    schedule();
}

void TableComfort::shiftMarked(int first, int count)
{
    // Rows from `first` on moved by `count`; removed rows are forgotten.
    QVector<int> kept;
    for (int row : qAsConst(m_marked)) {
        if (row >= first)
            kept.append(row + count);
        else if (count >= 0 || row < first + count)
            kept.append(row);
    }
    m_marked = kept;
}

void TableComfort::markAll()
{
    m_allMarked = true;
    m_marked.clear();
    schedule();
}

void TableComfort::schedule()
{
    m_pending->start();
}

void TableComfort::applyPending()
{
    m_pending->stop();
    const bool wholeTable = m_allMarked;
    const bool changed = wholeTable || !m_marked.isEmpty();
    // A sort always needs the whole table, as m_order was cleared. Whole-table changes redo
    // everything when rows are hidden or reordered, or a filter is set; marked rows with a filter
    // are checked one by one; otherwise the view needs nothing.
    if (changed && (m_sort != Sort::PageOrder || (wholeTable && (m_arranged || filtering()))))
        rearrangeAll();
    else if (changed && filtering())
        rearrangeMarked();
    m_allMarked = false;
    m_marked.clear();
    // Pages fit their columns to each new list; the operator's widths win.
    applyUserWidths();
    finish();
}

void TableComfort::finish()
{
    dropHiddenFromSelection();
    if (m_reporter)
        m_reporter->update();
    emit viewChanged();
}

void TableComfort::rearrangeAll()
{
    // This covers every row, so a waiting pass and its marks would only repeat the work.
    m_pending->stop();
    m_allMarked = false;
    m_marked.clear();
    const QAbstractItemModel &model = *m_table->model();
    const int rows = model.rowCount();
    QVector<bool> hidden(rows, false);
    bool anyHidden = false;
    if (filtering()) {
        for (int row = 0; row < rows; ++row) {
            hidden[row] = !shows(model, row);
            anyHidden = anyHidden || hidden[row];
        }
    }
    // The sorted order holds until a row changes: a new filter text over a
    // sorted table costs no sorting.
    if (m_sort != Sort::PageOrder && m_order.size() != rows) {
        m_order = columnsort::sortedRows(model, m_sortColumn, qtOrder(m_sort));
        if (m_pinned) {
            // Pinned rows first, in the page's order; the rest as sorted.
            QVector<int> pinnedFirst;
            for (int row = 0; row < rows; ++row) {
                if (m_pinned(row))
                    pinnedFirst.append(row);
            }
            for (int row : qAsConst(m_order)) {
                if (!m_pinned(row))
                    pinnedFirst.append(row);
            }
            m_order = pinnedFirst;
        }
    }
    const QVector<int> order = m_sort != Sort::PageOrder ? m_order : QVector<int>();
    // A table never arranged is left alone; one that was is passed an empty order and no hidden
    // rows, which undoes the earlier arrangement.
    if (anyHidden || !order.isEmpty() || m_arranged)
        bulkrows::apply(m_table, order, hidden);
    // Records whether any row is hidden or reordered, for the next pass to decide.
    m_arranged = anyHidden || !order.isEmpty();
}

void TableComfort::rearrangeMarked()
{
    const QAbstractItemModel &model = *m_table->model();
    bool anyHidden = false;
    for (int row : qAsConst(m_marked)) {
        if (row < 0 || row >= model.rowCount())
            continue;
        const bool hide = !shows(model, row);
        // Only rows whose state differs are touched, so unchanged rows cost the view nothing.
        if (m_table->isRowHidden(row) != hide)
            m_table->setRowHidden(row, hide);
        anyHidden = anyHidden || hide;
    }
    // Rows shown here are not checked against the others, so m_arranged stays set once any row was
    // hidden.
    m_arranged = m_arranged || anyHidden;
}

void TableComfort::dropHiddenFromSelection()
{
    // What the operator cannot see is not acted on: a row the filter hides
    // leaves the selection, and stops being the current row.
    QItemSelectionModel *selection = m_table->selectionModel();
    if (!selection)
        return;
    QItemSelection drop;
    for (const QModelIndex &index : selection->selectedRows(0)) {
        if (m_table->isRowHidden(index.row()))
            drop.select(index, index.siblingAtColumn(m_table->model()->columnCount() - 1));
    }
    if (!drop.isEmpty())
        selection->select(drop, QItemSelectionModel::Deselect);
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && m_table->isRowHidden(current.row()))
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

bool TableComfort::eventFilter(QObject *watched, QEvent *event)
{
    // The rows' texts are read while the operator is about to type, so the
    // first character costs no more than the next ones.
    if (watched == m_field && event->type() == QEvent::FocusIn)
        prepareFilter();
    // A width the operator drags is the operator's: it is remembered and
    // given back when the page fits its columns to a new list.
    if (watched == m_table->horizontalHeader()->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_resizing = true;
        else if (event->type() == QEvent::MouseButtonRelease && m_resizing) {
            m_resizing = false;
            // The header is still resizing at release, so the widths are read on the next pass;
            // any press and release on the header, a sort click included, records them.
            QTimer::singleShot(0, this, &TableComfort::keepUserWidths);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // A double-click fits a section to its contents, which also counts as the operator's
            // width.
            QTimer::singleShot(0, this, &TableComfort::keepUserWidths);
        }
    }
    return QObject::eventFilter(watched, event);
}

void TableComfort::keepUserWidths()
{
    QVector<int> widths;
    const QHeaderView *header = m_table->horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        widths.append(header->sectionSize(column));
    m_userWidths = widths;
}

void TableComfort::applyUserWidths()
{
    QHeaderView *header = m_table->horizontalHeader();
    // Widths taken with another column count do not match the columns, so none are applied.
    if (m_userWidths.size() != header->count())
        return;
    for (int column = 0; column < m_userWidths.size(); ++column) {
        // Sections in other resize modes are sized by the header, so only interactive ones take a
        // remembered width.
        if (header->sectionResizeMode(column) == QHeaderView::Interactive)
            header->resizeSection(column, m_userWidths[column]);
    }
}

void TableComfort::saveLayout(LayoutFile &file, const QString &section) const
{
    TableLayoutEntry entry;
    entry.widths = m_userWidths;
    entry.sortColumn = m_sortColumn;
    // Page order is saved as column -1 with ascending order; restoreLayout then leaves the sort
    // alone.
    entry.sortOrder = qtOrder(m_sort);
    entry.write(file, section);
}

void TableComfort::restoreLayout(const LayoutFile &file, const QString &section)
{
    const TableLayoutEntry entry = TableLayoutEntry::read(file, section, m_table->model()->columnCount());
    // An entry without widths keeps whatever widths the table has.
    if (!entry.widths.isEmpty()) {
        m_userWidths = entry.widths;
        applyUserWidths();
    }
    if (entry.sortColumn >= 0)
        sortBy(entry.sortColumn, entry.sortOrder == Qt::AscendingOrder ? Sort::Ascending : Sort::Descending);
}
