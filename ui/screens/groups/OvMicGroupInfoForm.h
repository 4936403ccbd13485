#pragma once

#include "framework/MemberListPage.h"
#include "screens/groups/GroupMics.h"

class OvMicGroupListMgr;

// The microphone group page ("Server Group"): the groups as a table (newest
// of the cache on top), the members of the clicked group in ring order, and
// new, edit and delete through the list manager.
class OvMicGroupInfoForm : public MemberListPage
{
    Q_OBJECT
public:
    enum GroupColumn : int { NameColumn, IdColumn, RuleColumn, RingTimeColumn, ColumnCount };

    OvMicGroupInfoForm(OvMicGroupListMgr &list, GroupMicSource mics, QWidget *parent = nullptr);

    QTableWidget *groupTable() const { return entryTable(); }

public slots:
    void slot_showMicGroupList() { showList(); }
    void slot_updateMicGroupRow(int id) { updateRow(id); }
    void slot_delMicGroupRow(int id) { deleteRow(id); }

private:
    std::vector<OvBaseTerminal> currentMics() const;

    OvMicGroupListMgr &m_list;
    GroupMicSource m_mics;
};
