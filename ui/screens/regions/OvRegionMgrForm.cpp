#include "screens/regions/OvRegionMgrForm.h"

#include "framework/MemberListRows.h"
#include "framework/ModalRunner.h"
#include "managers/regions/OvRegionListMgr.h"
#include "screens/regions/OvRegionEditDialog.h"

#include <unordered_map>

OvRegionMgrForm::OvRegionMgrForm(OvRegionListMgr &list, RegionTerminalSource terminals, QWidget *parent)
    : MemberListPage({QStringLiteral("OvRegionMgrForm"),
                      QStringLiteral("regionTable"),
                      tr("Region List"),
                      {},
                      tr("Player"),
                      {{NameColumn, 320}}},
                     parent),
      m_list(list),
      m_terminals(std::move(terminals))
{
    MemberListRows<OvRegion>::Calls calls;
    calls.list = [this] { return m_list.regionList(); };
    calls.find = [this](int id, OvRegion &out) { return m_list.findRegion(id, out); };
    calls.maxId = [this] { return m_list.maxRegionId(); };
    calls.send = [this](const OvRegion &region, EditAction action) { return m_list.send(region, action); };
    calls.members = [this](QTableWidget *members, const OvRegion &region) {
        const RegionTerminals known = currentTerminals();
        // Per family, members last to first each go on top: the table shows
        // the M48 members, then the M26, then the player terminals, each in
        // member order. A member found in no list has no row.
        for (const std::vector<OvBaseTerminal> *family : {&known.players, &known.m26, &known.m48}) {
            std::unordered_map<int, const OvBaseTerminal *> byId;
            for (const OvBaseTerminal &t : *family)
                byId.emplace(t.id, &t);
            for (auto it = region.members.crbegin(); it != region.members.crend(); ++it) {
                const auto found = byId.find(it->id);
                if (found == byId.end())
                    continue;
                members->insertRow(0);
                tablehelp::setCell(members, found->second->name, 0, 0, found->second->id);
            }
        }
    };
    calls.dialog = [this](OvRegion &region, bool isNew, QWidget *dialogParent) {
        OvRegionEditDialog dialog(region, isNew, currentTerminals(), dialogParent);
        if (modal::run(dialog) != QDialog::Accepted)
            return false;
        region = dialog.region();
        return true;
    };
    setFamily(std::make_unique<MemberListRows<OvRegion>>(std::move(calls)));

    connect(&m_list, &OvRegionListMgr::gotRegionList, this, &OvRegionMgrForm::slot_showRegionList);
    connect(&m_list, &OvRegionListMgr::regionChanged, this, &OvRegionMgrForm::slot_updateRegionRow);
    connect(&m_list, &OvRegionListMgr::regionDeleted, this, &OvRegionMgrForm::slot_delRegionRow);
    slot_showRegionList();
}

RegionTerminals OvRegionMgrForm::currentTerminals() const
{
    return m_terminals ? m_terminals() : RegionTerminals();
}
