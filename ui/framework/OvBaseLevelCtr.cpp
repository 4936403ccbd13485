/*
 * Decides whether the current user may edit. The derived control's fetchLevel reads the required
 * level from the registry's level holder, and checkPermission warns the operator when this is
 * refused.
 */
#include "framework/OvBaseLevelCtr.h"

#include "framework/OvMessageBox.h"
#include "protocol/UserRecord.h"
#include "view/LevelHolder.h"
#include "view/ViewRegistry.h"

bool OvBaseLevelCtr::permitted()
{
    OvLevel record;  // id -1, level 10, type 1 until the holder fills it
    int found = -1;
    if (ViewRegistry *registry = ViewRegistry::instance())
        found = fetchLevel(registry->levelHolder(), record);
    // Permitted only when the fetch returned 0 and the record's level is at least the user's: for
    // example, a record level of 3 passes a user of level 2 but not one of level 5.
    return found == 0 && static_cast<int>(record.level) >= currentUser().level;
}

bool OvBaseLevelCtr::checkPermission()
{
    if (permitted())
        return true;
    showMessageBox(nullptr, QString(), tr("Current user does not have permission to edit!"),
                   OvMessageBox::Ok);
    return false;
}
