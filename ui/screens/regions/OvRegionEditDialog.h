#pragma once

#include "framework/MemberEditDialog.h"
#include "managers/regions/OvRegion.h"
#include "screens/regions/RegionTerminals.h"

// Creates or edits one region: its name and which player terminals and call
// stations belong to it.
class OvRegionEditDialog : public MemberEditDialog
{
    Q_OBJECT
public:
    OvRegionEditDialog(const OvRegion &region, bool isNew, const RegionTerminals &terminals,
                       QWidget *parent = nullptr);

    // After OK: the region with the new name and members.
    const OvRegion &region() const { return m_region; }

private:
    void takeValues(const QByteArray &name) override;

    OvRegion m_region;
};
