/*
 * Collects a scheme's name and comment in two length-limited line edits, filled in from the
 * constructor's arguments. Callers run it modally and read name() and comment() after Accepted.
 * slot_okClicked refuses an empty name with a message and accepts otherwise, so an accepted dialog
 * always holds a name.
 */
#include "screens/tasks/QtSchemePropertyDialog.h"

#include "framework/BaseMessageDialog.h"
#include "framework/OkCancelRow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QtSchemePropertyDialog::QtSchemePropertyDialog(const QString &name, const QString &comment, QWidget *parent)
    : OvBaseDialog(parent)
{
    setWindowTitle(QStringLiteral("方案属性"));
    setTitle(QStringLiteral("方案属性"));
    m_name = new QLineEdit(content());
    m_name->setObjectName(QStringLiteral("schemeNameEdit"));
    // The limits count characters in the edit, not bytes of the UTF-8 the callers store.
    m_name->setMaxLength(32);
    m_name->setText(name);
    m_comment = new QLineEdit(content());
    m_comment->setObjectName(QStringLiteral("schemeCommentEdit"));
    m_comment->setMaxLength(64);
    m_comment->setText(comment);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("方案名称："), m_name);
    form->addRow(QStringLiteral("方案备注："), m_comment);
    auto *layout = new QVBoxLayout(content());
    layout->addLayout(form);
    layout->addLayout(
        okCancelRow(this, content(), &QtSchemePropertyDialog::slot_okClicked, tr("OK"), tr("Cancel")));
    resize(420, 200);
}

QString QtSchemePropertyDialog::name() const
{
    return m_name->text();
}

QString QtSchemePropertyDialog::comment() const
{
    return m_comment->text();
}

void QtSchemePropertyDialog::slot_okClicked()
{
    // Only emptiness is checked; a name made of spaces passes.
    if (m_name->text().isEmpty()) {
        showMessageDialog(tr("Tips"), QStringLiteral("方案名称不可以空!"), BaseMessageDialog::ConfirmOnly,
                          this);
        return;
    }
    accept();
}
