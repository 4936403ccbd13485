#include "screens/groups/OvMicGroupEditDialog.h"

#include "screens/groups/RingRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

OvMicGroupEditDialog::OvMicGroupEditDialog(const MicGroup &group, bool isNew,
                                           const std::vector<OvBaseTerminal> &mics, QWidget *parent)
    : MemberEditDialog({isNew ? tr("Mic Group New") : tr("Mic Group Edit"), QStringLiteral("groupNameEdit"),
                        QStringLiteral("groupMicTable"), MemberPickTable::NameIdIp},
                       group.name, isNew, parent),
      m_group(group)
{
    m_rule = new QComboBox(content());
    m_rule->setObjectName(QStringLiteral("ringRuleBox"));
    for (int rule = 1; rule <= ringrules::kCount; ++rule)
        m_rule->addItem(ringrules::name(rule), rule);
    // A rule this console does not know shows no choice and is kept as it
    // is unless the operator picks one.
    m_rule->setCurrentIndex(group.ringRule >= 1 && group.ringRule <= ringrules::kCount ? group.ringRule - 1
                                                                                       : -1);
    m_ringTime = new QSpinBox(content());
    m_ringTime->setObjectName(QStringLiteral("ringTimeBox"));
    m_ringTime->setRange(1, 3600);
    m_ringTime->setSuffix(QStringLiteral(" s"));
    m_ringTime->setValue(isNew ? 60 : group.ringTime);
    fields()->addRow(tr("Rule:"), m_rule);
    fields()->addRow(tr("Ring Time:"), m_ringTime);
    // Tab goes from the name to the rule and the ring time before the table.
    setTabOrder(nameEdit(), m_rule);
    setTabOrder(m_rule, m_ringTime);
    setTabOrder(m_ringTime, selectAllBox());
    picker().setTerminals(mics, group.members);
    resize(560, 560);
}

void OvMicGroupEditDialog::takeValues(const QByteArray &name)
{
    m_group.name = name;
    m_group.ringTime = m_ringTime->value();
    if (m_rule->currentIndex() >= 0)
        m_group.ringRule = m_rule->currentIndex() + 1;
    // The ring order is the member order.
    m_group.members = editedMembers(m_group.members);
}
