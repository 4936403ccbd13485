#include "screens/groups/OvMicGroupInfoForm.h"

#include "framework/MemberListRows.h"
#include "framework/ModalRunner.h"
#include "managers/groups/OvMicGroupListMgr.h"
#include "screens/groups/OvMicGroupEditDialog.h"
#include "screens/groups/RingRules.h"

#include <unordered_map>

OvMicGroupInfoForm::OvMicGroupInfoForm(OvMicGroupListMgr &list, GroupMicSource mics, QWidget *parent)
    : MemberListPage({QStringLiteral("OvMicGroupInfoForm"),
                      QStringLiteral("groupTable"),
                      tr("Servet Group List"),
                      {tr("Rule"), tr("Ring Time")},
                      tr("Server Mic"),
                      {{NameColumn, 240}, {RuleColumn, 160}}},
                     parent),
      m_list(list),
      m_mics(std::move(mics))
{
    MemberListRows<MicGroup>::Calls calls;
    calls.list = [this] { return m_list.groupList(); };
    calls.find = [this](int id, MicGroup &out) { return m_list.findGroup(id, out); };
    calls.maxId = [this] { return m_list.maxGroupId(); };
    calls.send = [this](const MicGroup &group, EditAction action) { return m_list.send(group, action); };
    calls.familyCells = [](QTableWidget *table, int row, const MicGroup &group) {
        tablehelp::setCell(table, ringrules::name(group.ringRule), row, RuleColumn, group.id);
        tablehelp::setCell(table, QStringLiteral("%1 s").arg(group.ringTime), row, RingTimeColumn, group.id);
    };
    calls.members = [this](QTableWidget *members, const MicGroup &group) {
        // The known microphones among the members, in ring order.
        const std::vector<OvBaseTerminal> known = currentMics();
        std::unordered_map<int, const OvBaseTerminal *> byId;
        for (const OvBaseTerminal &m : known)
            byId.emplace(m.id, &m);
        for (const int id : group.members) {
            const auto found = byId.find(id);
            if (found == byId.end())
                continue;
            const int row = members->rowCount();
            members->insertRow(row);
            tablehelp::setCell(members, found->second->name, row, 0, id);
        }
    };
    calls.dialog = [this](MicGroup &group, bool isNew, QWidget *dialogParent) {
        OvMicGroupEditDialog dialog(group, isNew, currentMics(), dialogParent);
        if (modal::run(dialog) != QDialog::Accepted)
            return false;
        group = dialog.group();
        return true;
    };
    setFamily(std::make_unique<MemberListRows<MicGroup>>(std::move(calls)));

    connect(&m_list, &OvMicGroupListMgr::gotGroupList, this, &OvMicGroupInfoForm::slot_showMicGroupList);
    connect(&m_list, &OvMicGroupListMgr::groupChanged, this, &OvMicGroupInfoForm::slot_updateMicGroupRow);
    connect(&m_list, &OvMicGroupListMgr::groupDeleted, this, &OvMicGroupInfoForm::slot_delMicGroupRow);
    slot_showMicGroupList();
}

std::vector<OvBaseTerminal> OvMicGroupInfoForm::currentMics() const
{
    return m_mics ? m_mics() : std::vector<OvBaseTerminal>();
}
