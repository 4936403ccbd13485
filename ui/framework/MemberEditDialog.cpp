/*
 * Builds a modal editor for a named list of members: a heading, a name field, a table run by
 * MemberPickTable, a select-all box, and OK and Cancel. The Look passed in supplies the heading,
 * object names and columns, so one dialog class serves several kinds of member list. OK refuses an
 * empty name; otherwise it hands the UTF-8 name to takeValues and accepts. editedMembers then
 * combines the ids from before the edit with the table's state.
 */
#include "framework/MemberEditDialog.h"

#include "framework/BaseMessageDialog.h"
#include "managers/common/MemberIds.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

MemberEditDialog::MemberEditDialog(const Look &look, const QByteArray &name, bool isNew, QWidget *parent)
    : OvBaseDialog(parent)
{
    setWindowTitle(look.heading);
    setTitle(look.heading);

    auto *title = new QLabel(look.heading, content());
    title->setObjectName(QStringLiteral("dialogHeading"));
    m_name = new QLineEdit(content());
    m_name->setObjectName(look.nameEditName);
    m_name->setMaxLength(32);
    // A new entry starts with an empty name, whatever name was passed.
    if (!isNew)
        m_name->setText(QString::fromUtf8(name));
    m_selectAll = new QCheckBox(QStringLiteral("全选"), content());
    m_selectAll->setObjectName(QStringLiteral("selectAllBox"));
    auto *table = new QTableWidget(content());
    table->setObjectName(look.tableName);
    m_picker = new MemberPickTable(table, look.columns, this);

    auto *ok = new QPushButton(tr("OK"), content());
    ok->setObjectName(QStringLiteral("okBtn"));
    auto *cancel = new QPushButton(tr("Cancel"), content());
    cancel->setObjectName(QStringLiteral("cancelBtn"));

    m_fields = new QFormLayout;
    m_fields->addRow(tr("Name:"), m_name);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_selectAll);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(content());
    layout->addWidget(title);
    layout->addLayout(m_fields);
    layout->addWidget(table, 1);
    layout->addLayout(buttons);
    m_picker->attachFilter(content());

    connect(m_selectAll, &QCheckBox::stateChanged, this, &MemberEditDialog::slot_stateChanged);
    connect(ok, &QPushButton::clicked, this, &MemberEditDialog::slot_ok_clicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void MemberEditDialog::slot_stateChanged(int state)
{
    // Only a fully checked box checks every row; Unchecked or PartiallyChecked clears them all.
    m_picker->setAllChecked(state == Qt::Checked);
}

void MemberEditDialog::slot_ok_clicked()
{
    // Only an empty field is refused here; the line edit already holds the name to 32 characters.
    if (m_name->text().isEmpty()) {
        showMessageDialog(tr("Tips"), tr("The name cannot be empty!"), BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    takeValues(m_name->text().toUtf8());
    accept();
}

std::vector<int> MemberEditDialog::editedMembers(const std::vector<int> &before) const
{
    // mergeEdited gets the previous ids, a test of whether an id is listed in the table, and the
    // ids now checked.
    return members::mergeEdited(
        before, [this](int id) { return m_picker->listed(id) != nullptr; }, m_picker->checkedIds());
}
