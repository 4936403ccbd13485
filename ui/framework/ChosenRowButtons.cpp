#include "framework/ChosenRowButtons.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QWidget>

ChosenRowButtons::ChosenRowButtons(QAbstractItemView *view, const QList<QWidget *> &controls,
                                   std::function<bool()> also)
    : QObject(view), m_view(view), m_also(std::move(also))
{
    for (QWidget *control : controls) {
        if (control)
            m_controls << control;
    }
    if (QItemSelectionModel *selection = view->selectionModel()) {
        connect(selection, &QItemSelectionModel::selectionChanged, this, &ChosenRowButtons::update);
        connect(selection, &QItemSelectionModel::modelChanged, this, &ChosenRowButtons::update);
    }
    if (QAbstractItemModel *model = view->model()) {
        // A list read again or rows removed may take the chosen row along
        // without a selection signal. Queued: a model also resets while its
        // view is being destroyed, and the page's own conditions must not be
        // asked then (the binding, the view's child, goes with its events).
        connect(model, &QAbstractItemModel::modelReset, this, &ChosenRowButtons::update,
                Qt::QueuedConnection);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ChosenRowButtons::update,
                Qt::QueuedConnection);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ChosenRowButtons::update,
                Qt::QueuedConnection);
    }
    update();
}

bool ChosenRowButtons::rowChosen() const
{
    const QItemSelectionModel *selection = m_view->selectionModel();
    // Not selectedIndexes(): with every row of a large list chosen it would
    // build an index per cell on each change of the choice.
    return selection && selection->hasSelection();
}

void ChosenRowButtons::update()
{
    const bool chosen = rowChosen();
    const bool enabled = chosen && (!m_also || m_also());
    for (const QPointer<QWidget> &control : m_controls) {
        if (control)
            control->setEnabled(enabled);
    }
    emit updated(chosen);
}
