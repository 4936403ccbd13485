#pragma once

#include "framework/MemberListPage.h"
#include "screens/regions/RegionTerminals.h"

class OvRegionListMgr;

// The region page: the regions as a table (newest of the cache on top), the
// members of the clicked region, and new, edit and delete through the list
// manager.
class OvRegionMgrForm : public MemberListPage
{
    Q_OBJECT
public:
    enum RegionColumn : int { NameColumn, IdColumn, ColumnCount };

    OvRegionMgrForm(OvRegionListMgr &list, RegionTerminalSource terminals, QWidget *parent = nullptr);

    QTableWidget *regionTable() const { return entryTable(); }

public slots:
    void slot_showRegionList() { showList(); }
    void slot_updateRegionRow(int id) { updateRow(id); }
    void slot_delRegionRow(int id) { deleteRow(id); }

private:
    RegionTerminals currentTerminals() const;

    OvRegionListMgr &m_list;
    RegionTerminalSource m_terminals;
};
