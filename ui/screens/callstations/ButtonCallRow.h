#pragma once

#include "managers/callstations/ButtonCallRecords.h"
#include "screens/callstations/CalleeChoices.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QGridLayout;

// One button's line of the "呼叫配置：" box: "呼叫服务组" with its combo and
// "呼叫服务话筒" with its combo. An id the combos do not list (a group or
// device the console has not cached, or one the server lost) is added as a
// visible entry of its own, so that saving sends that id back rather than 0.
class ButtonCallRow : public QObject
{
    Q_OBJECT
public:
    // Adds the row's widgets to `grid` at `row`; `label` may be empty.
    ButtonCallRow(const QString &label, const CalleeChoices &choices, QGridLayout *grid, int row,
                  const QString &objectPrefix, QWidget *parent);

    // A binding's non-zero ids check their boxes and select their entries.
    void preset(const OvMicBtnCall &binding);
    // A box counts only when checked and its combo has a selection.
    callstations::Callee callee() const;

    QCheckBox *groupBox() const { return m_groupBox; }
    QComboBox *groupCombo() const { return m_groupCombo; }
    QCheckBox *micBox() const { return m_micBox; }
    QComboBox *micCombo() const { return m_micCombo; }

    // The text of an entry for an id the combo does not list.
    static QString unknownText(int id);

private:
    static void select(QCheckBox *box, QComboBox *combo, int id);
    static int chosenId(const QCheckBox *box, const QComboBox *combo);

    QCheckBox *m_groupBox;
    QComboBox *m_groupCombo;
    QCheckBox *m_micBox;
    QComboBox *m_micCombo;
};
