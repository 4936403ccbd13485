#include "framework/ColumnFit.h"

#include "framework/TableComfort.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

#include <vector>

namespace {

const char *const kProperty = "talkbackColumnFit";

// Shows a cell's whole text when the column is too narrow for it (and the
// cell has no tooltip of its own).
class WholeTextDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event && event->type() == QEvent::ToolTip && index.isValid()
            && index.data(Qt::ToolTipRole).toString().isEmpty()) {
            const QString text = index.data(Qt::DisplayRole).toString();
            // Measured on one line: a wrapped text in a row of one line is
            // cut as much as an elided one.
            QStyleOptionViewItem oneLine(option);
            oneLine.rect = QRect();
            oneLine.features &= ~QStyleOptionViewItem::WrapText;
            if (!text.isEmpty() && sizeHint(oneLine, index).width() > option.rect.width()) {
                QToolTip::showText(event->globalPos(), text, view, option.rect);
                return true;
            }
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
};

}  // namespace

ColumnFit *ColumnFit::attach(QTableView *table)
{
    if (!table)
        return nullptr;
    if (ColumnFit *existing = of(table))
        return existing;
    return new ColumnFit(table);
}

ColumnFit *ColumnFit::of(const QTableView *table)
{
    return table ? table->property(kProperty).value<ColumnFit *>() : nullptr;
}

ColumnFit::ColumnFit(QTableView *table) : QObject(table), m_table(table), m_pending(new QTimer(this))
{
    table->setProperty(kProperty, QVariant::fromValue(this));
    // Only the plain delegate is replaced: a page's own drawing stays.
    if (QString::fromLatin1(table->itemDelegate()->metaObject()->className())
        == QLatin1String("QStyledItemDelegate"))
        table->setItemDelegate(new WholeTextDelegate(table));
    table->installEventFilter(this);
    m_pending->setSingleShot(true);
    m_pending->setInterval(0);
    connect(m_pending, &QTimer::timeout, this, &ColumnFit::grow);
    watch();
    m_pending->start();
}

bool ColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    // A new width shares the room anew.
    if (watched == m_table && event->type() == QEvent::Resize) {
        m_shrink = true;
        m_pending->start();
    }
    return QObject::eventFilter(watched, event);
}

void ColumnFit::setStretchColumn(int column)
{
    m_stretch = column;
    fit();
}

void ColumnFit::watch()
{
    QAbstractItemModel *model = m_table->model();
    if (!model || model == m_model)
        return;
    m_model = model;
    // Fitted once the event loop turns: the header follows the model's
    // changes through connections of its own, and many changes come at once.
    const auto later = [this] { m_pending->start(); };
    const auto anew = [this] {
        m_shrink = true;
        m_pending->start();
    };
    connect(model, &QAbstractItemModel::modelReset, this, anew);
    connect(model, &QAbstractItemModel::columnsInserted, this, anew);
    connect(model, &QAbstractItemModel::rowsInserted, this, later);
    connect(model, &QAbstractItemModel::dataChanged, this, later);
    connect(model, &QAbstractItemModel::headerDataChanged, this, later);
}

void ColumnFit::fit()
{
    watch();
    apply(true);
}

void ColumnFit::grow()
{
    watch();
    apply(m_shrink);
    m_shrink = false;
}

int ColumnFit::stretchColumn() const
{
    const QAbstractItemModel *model = m_table->model();
    if (m_stretch >= 0 && m_stretch < model->columnCount())
        return m_stretch;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (!m_table->isColumnHidden(column)
            && model->headerData(column, Qt::Horizontal).toString().contains(QStringLiteral("名称")))
            return column;
    }
    for (int column = model->columnCount() - 1; column >= 0; --column) {
        if (!m_table->isColumnHidden(column))
            return column;
    }
    return -1;
}

void ColumnFit::apply(bool shrink)
{
    QAbstractItemModel *model = m_table->model();
    if (!model || model->columnCount() == 0)
        return;
    QHeaderView *header = m_table->horizontalHeader();
    if (header->count() != model->columnCount())
        return;
    const int stretch = stretchColumn();
    const TableComfort *comfort = TableComfort::of(m_table);
    const bool operatorWidths = comfort && comfort->hasUserWidths();
    const QAbstractItemView *view = m_table;  // public there; the table's override answers
    std::vector<int> wanted(static_cast<size_t>(model->columnCount()), 0);
    int others = 0;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (m_table->isColumnHidden(column) || column == stretch)
            continue;
        wanted[static_cast<size_t>(column)] =
            qMax(view->sizeHintForColumn(column), header->sectionSizeHint(column));
        others += wanted[static_cast<size_t>(column)];
    }
    // The name keeps room for its header and a good part of its texts; the
    // widest other columns give way first (their cells show the whole text
    // on hover). A table not shown yet has no room to share: it shares it
    // when it is shown (and each time it is resized).
    if (stretch >= 0 && m_table->isVisible()) {
        const int room = m_table->viewport()->width();
        const int name =
            qMax(header->sectionSizeHint(stretch), qMin(view->sizeHintForColumn(stretch), room / 3));
        int overflow = others + name - room;
        while (overflow > 0) {
            int widest = -1;
            for (int column = 0; column < model->columnCount(); ++column) {
                const int w = wanted[static_cast<size_t>(column)];
                if (w > header->sectionSizeHint(column)
                    && (widest < 0 || w > wanted[static_cast<size_t>(widest)]))
                    widest = column;
            }
            if (widest < 0)
                break;
            const int give =
                qMin(overflow, wanted[static_cast<size_t>(widest)] - header->sectionSizeHint(widest));
            wanted[static_cast<size_t>(widest)] -= give;
            overflow -= give;
        }
    }
    for (int column = 0; column < model->columnCount(); ++column) {
        if (m_table->isColumnHidden(column))
            continue;
        if (column == stretch) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
            continue;
        }
        if (header->sectionResizeMode(column) == QHeaderView::Stretch)
            header->setSectionResizeMode(column, QHeaderView::Interactive);
        if (operatorWidths || header->sectionResizeMode(column) != QHeaderView::Interactive)
            continue;
        const int width = wanted[static_cast<size_t>(column)];
        if (shrink || width > header->sectionSize(column))
            header->resizeSection(column, width);
    }
    header->setStretchLastSection(stretch < 0);
}
