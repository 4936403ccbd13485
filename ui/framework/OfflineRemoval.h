#pragma once

#include "framework/BaseMessageDialog.h"
#include "framework/OvTerBaseCtr.h"
#include "framework/RequestFailureText.h"

#include <QCoreApplication>
#include <QDialog>
#include <QVector>
#include <QWidget>

#include <functional>
#include <optional>

namespace removal {

// The ids of the selected rows, last row first; read before any request
// waits, since a list arriving meanwhile rebuilds the rows.
QVector<int> selectedIdsLastFirst(const OvTerBaseCtr &ctrl);

// "Delete" of the device pages: with rows selected and the permission
// granted, asks "Delete current record?", then for each id (last row first)
// takes a copy of the record, tells "Terminal can not be removed without
// offline!" for one whose status is not 0, sends the removal of the others;
// on 0 `removed` drops the row. Any other result is told as an edit's:
// "Delete Error!" with the server's reason, or, for an answer that came too
// late (the server may have removed it), `reread` (the list read again)
// and "outcome unknown".
template <typename Record>
void removeSelectedOffline(QWidget *page, OvTerBaseCtr &ctrl,
                           const std::function<std::optional<Record>(int)> &find,
                           const std::function<int(const Record &)> &remove,
                           const std::function<void(int)> &removed, const std::function<void()> &reread = {})
{
    const QVector<int> ids = selectedIdsLastFirst(ctrl);
    if (ids.isEmpty() || !ctrl.checkPermission())
        return;
    // One context for every page that removes this way, the one lupdate
    // files these texts under, so one translation serves them all.
    const auto tr = [](const char *text) { return QCoreApplication::translate("removal", text); };
    if (askBeforeDestroying(tr("Tips"), tr("Delete current record?"), page) != QDialog::Accepted)
        return;
    for (const int id : ids) {
        const std::optional<Record> record = find(id);
        if (!record)
            continue;
        if (record->status != 0) {
            showMessageDialog(tr("Tips"), tr("Terminal can not be removed without offline!"),
                              BaseMessageDialog::ConfirmOnly, page);
            continue;
        }
        if (requestfailure::reportEdit(remove(*record), tr("Delete Error!"), page, reread) == 0)
            removed(id);
    }
}

}  // namespace removal
