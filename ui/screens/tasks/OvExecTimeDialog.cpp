/*
 * Edits one execution time in a small dialog. Either constructor fills m_entry and then calls
 * build, which makes the name and time fields and presets them from the entry or from a default
 * three minutes ahead. On OK the name goes through the task text rules: a refusal shows a tip and
 * keeps the dialog open. Otherwise the chosen time is stored as seconds after midnight, the name
 * is cut to 31 UTF-8 bytes, and the dialog is accepted, after which entry() holds the result.
 */
#include "screens/tasks/OvExecTimeDialog.h"

#include "framework/BaseMessageDialog.h"
#include "framework/OkCancelRow.h"
#include "managers/tasks/TaskText.h"
#include "screens/tasks/TaskTextRules.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

OvExecTimeDialog::OvExecTimeDialog(const QTime &now, QWidget *parent) : OvBaseDialog(parent)
{
    m_entry.name = QByteArrayLiteral("执行时间");
    build(QStringLiteral("执行时间"), defaultTime(now));
}

OvExecTimeDialog::OvExecTimeDialog(const ExecTime &entry, QWidget *parent)
    : OvBaseDialog(parent), m_entry(entry)
{
    // The stored seconds are folded into one day before conversion: 90000 % 86400 is 3600, so the
    // edit shows 01:00:00.
    build(QString::fromUtf8(entry.name), QTime(0, 0).addSecs(int(entry.time % 86400)));
}

QTime OvExecTimeDialog::defaultTime(const QTime &now)
{
    // Three minutes on, as a clock goes (past the hour and past midnight).
    const QTime later = now.addSecs(180);
    // Seconds are dropped, so 10:58:45 plus 180 s (11:01:45) becomes 11:01:00, and 23:59:30
    // becomes 00:02:00.
    return QTime(later.hour(), later.minute(), 0);
}

void OvExecTimeDialog::build(const QString &name, const QTime &time)
{
    setWindowTitle(QStringLiteral("设置时间"));
    setTitle(windowTitle());
    m_name = new QLineEdit(content());
    m_name->setObjectName(QStringLiteral("execNameEdit"));
    m_name->setMaxLength(32);
    m_name->setText(name);
    m_time = new QTimeEdit(content());
    m_time->setObjectName(QStringLiteral("execTimeEdit"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_time->setTime(time);
    auto *form = new QFormLayout;
    form->addRow(tr("Name:"), m_name);
    form->addRow(QStringLiteral("执行时间："), m_time);
    auto *layout = new QVBoxLayout(content());
    layout->addLayout(form);
    layout->addLayout(
        okCancelRow(this, content(), &OvExecTimeDialog::slot_okClicked, tr("OK"), tr("Cancel")));
    resize(340, 180);
}

void OvExecTimeDialog::slot_okClicked()
{
    const QString problem = tasktextrules::execNameProblem(m_name->text());
    if (!problem.isEmpty()) {
        showMessageDialog(tr("Tips"), problem, BaseMessageDialog::ConfirmOnly, this);
        return;
    }
    const QTime t = m_time->time();
    // For 08:30:15 this is 8*3600 + 30*60 + 15 = 30615.
    m_entry.time = t.hour() * 3600 + t.minute() * 60 + t.second();
    // An empty field keeps the name the entry already had, which for a new entry is the
    // constructor's default.
    if (!m_name->text().isEmpty())
        m_entry.name = tasktext::cutUtf8(m_name->text().toUtf8(), 31);
    accept();
}
