/*
 * Builds one row of group and microphone check boxes, each with a combo, inside a grid the caller
 * owns. It presets the row from a stored binding and reads the chosen ids back as a callee. Each
 * combo lists (name, id) pairs with the id as item data, and starts with no selection and
 * disabled. preset checks a box and selects the id's entry, adding an entry for an id that is not
 * listed. callee reads 0 for each box that is unchecked or has no selection.
 */
#include "screens/callstations/ButtonCallRow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

QComboBox *choiceCombo(const std::vector<CalleeChoices::Choice> &choices, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setMinimumWidth(150);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const CalleeChoices::Choice &c : choices)
        combo->addItem(c.second, c.first);
    // With nothing selected, chosenId reads 0 until preset or the operator picks an entry.
    combo->setCurrentIndex(-1);
    combo->setEnabled(false);
    return combo;
}

}  // namespace

ButtonCallRow::ButtonCallRow(const QString &label, const CalleeChoices &choices, QGridLayout *grid, int row,
                             const QString &objectPrefix, QWidget *parent)
    : QObject(parent),
      m_groupBox(new QCheckBox(QStringLiteral("呼叫服务组"), parent)),
      m_groupCombo(choiceCombo(choices.groups, parent)),
      m_micBox(new QCheckBox(QStringLiteral("呼叫服务话筒"), parent)),
      m_micCombo(choiceCombo(choices.callees, parent))
{
    m_groupBox->setObjectName(objectPrefix + QStringLiteral("GroupBox"));
    m_groupCombo->setObjectName(objectPrefix + QStringLiteral("GroupCombo"));
    m_micBox->setObjectName(objectPrefix + QStringLiteral("MicBox"));
    m_micCombo->setObjectName(objectPrefix + QStringLiteral("MicCombo"));
    int column = 0;
    // Without a label the group box starts at column 0, so the row takes four columns instead of
    // five.
    if (!label.isEmpty())
        grid->addWidget(new QLabel(label, parent), row, column++);
    grid->addWidget(m_groupBox, row, column++);
    grid->addWidget(m_groupCombo, row, column++);
    grid->addWidget(m_micBox, row, column++);
    grid->addWidget(m_micCombo, row, column);
}

QString ButtonCallRow::unknownText(int id)
{
    return QStringLiteral("%1（未知）").arg(id);
}

void ButtonCallRow::select(QCheckBox *box, QComboBox *combo, int id)
{
    // 0 stands for no binding: the box stays unchecked and the combo stays unselected.
    if (id == 0)
        return;
    int index = combo->findData(id);
    if (index < 0) {
        // For example, an unlisted id 17 becomes the last entry "17（未知）" with data 17, so callee()
        // sends 17 back.
        combo->addItem(unknownText(id), id);
        index = combo->count() - 1;
    }
    combo->setCurrentIndex(index);
    box->setChecked(true);
}

void ButtonCallRow::preset(const OvMicBtnCall &binding)
{
    select(m_micBox, m_micCombo, binding.mic35Id);
    select(m_groupBox, m_groupCombo, binding.groupId);
}

int ButtonCallRow::chosenId(const QCheckBox *box, const QComboBox *combo)
{
    // Both cases give 0, the same value that select treats as no binding.
    if (!box->isChecked() || combo->currentIndex() < 0)
        return 0;
    return combo->currentData().toInt();
}

callstations::Callee ButtonCallRow::callee() const
{
    callstations::Callee c;
    c.mic35Id = chosenId(m_micBox, m_micCombo);
    c.groupId = chosenId(m_groupBox, m_groupCombo);
    return c;
}
