#pragma once

#include "framework/MemberEditDialog.h"
#include "managers/common/OvBaseTerminal.h"
#include "managers/groups/MicGroup.h"

#include <vector>

class QComboBox;
class QSpinBox;

// Creates or edits one microphone group: its name, ring rule, ring time and
// member microphones.
class OvMicGroupEditDialog : public MemberEditDialog
{
    Q_OBJECT
public:
    OvMicGroupEditDialog(const MicGroup &group, bool isNew, const std::vector<OvBaseTerminal> &mics,
                         QWidget *parent = nullptr);

    // After OK: the group with the dialog's values.
    const MicGroup &group() const { return m_group; }

    QComboBox *ruleBox() const { return m_rule; }
    QSpinBox *ringTimeBox() const { return m_ringTime; }

private:
    void takeValues(const QByteArray &name) override;

    MicGroup m_group;
    QComboBox *m_rule;
    QSpinBox *m_ringTime;
};
