#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QWidget;

// The controls of a list page that act on the chosen rows (edit, delete,
// volume, play, ...): enabled only while a row is chosen, so that none is
// pressed with nothing to act on. Follows the view's selection and its
// model's resets and removed rows. Bind once the view has its model: a new
// model brings a new selection model the binding does not follow.
class ChosenRowButtons : public QObject
{
    Q_OBJECT
public:
    // `also`, when set, is a further condition of the page (the chosen row's
    // kind, say) that the controls need besides a chosen row.
    ChosenRowButtons(QAbstractItemView *view, const QList<QWidget *> &controls,
                     std::function<bool()> also = {});

    // Enables or disables the controls as the selection stands now.
    void update();
    bool rowChosen() const;

signals:
    // After every update: a page with a rule of its own for one control
    // (a kind of row it does not apply to) applies it here.
    void updated(bool rowChosen);

private:
    QAbstractItemView *m_view;
    QList<QPointer<QWidget>> m_controls;
    std::function<bool()> m_also;
};
