/*
 * Region dialog on MemberEditDialog: the base shows the name field and a picker of terminals with
 * the region's members chosen, and takeValues writes the name and edited members into a copy of
 * the region that region() hands back.
 */
#include "screens/regions/OvRegionEditDialog.h"

#include "screens/terminals/TerminalModels.h"

#include <unordered_map>

OvRegionEditDialog::OvRegionEditDialog(const OvRegion &region, bool isNew, const RegionTerminals &terminals,
                                       QWidget *parent)
    : MemberEditDialog({isNew ? tr("Region New") : tr("Region Edit"), QStringLiteral("regionNameEdit"),
                        QStringLiteral("regionTerminalTable"), MemberPickTable::NameIdTypeIp},
                       region.name, isNew, parent),
      m_region(region)
{
    // The type column names the model family, as the player page does.
    picker().setTypeText(
        [](const QByteArray &type) { return terminalmodels::typeLabel(type, QByteArray("--")); });
    picker().setTerminals(terminals.all(), region.memberIds());
    resize(640, 560);
}

void OvRegionEditDialog::takeValues(const QByteArray &name)
{
    m_region.name = name;
    // The members keep the records they had; newly listed ones are copied
    // from the table.
    const std::vector<int> ids = editedMembers(m_region.memberIds());
    // The old members are moved out and indexed by id; the pointers stay valid because old lives
    // until the loop ends.
    std::vector<OvBaseTerminal> old = std::move(m_region.members);
    std::unordered_map<int, const OvBaseTerminal *> oldById;
    for (const OvBaseTerminal &m : old)
        oldById.emplace(m.id, &m);
    m_region.members.clear();
    m_region.members.reserve(ids.size());
    for (const int id : ids) {
        const OvBaseTerminal *listed = picker().listed(id);
        // A picked id must be listed by the picker or be among the old members; otherwise at()
        // throws std::out_of_range.
        m_region.members.push_back(listed ? *listed : *oldById.at(id));
    }
}
