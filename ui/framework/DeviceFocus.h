#pragma once

#include "framework/TableComfort.h"

class QWidget;

// Pointing a page's main list at some of its devices from elsewhere (the
// overview, a desktop notification): the page's first list table with its
// comforts is the one pointed.
namespace devicefocus {

// Shows only the rows whose record id `keep` accepts; false when the page
// has no such table.
bool showOnly(QWidget *page, TableComfort::Condition keep, const QString &caption);

// Makes the row of record `id` the current, selected and visible one (a
// filter that hides it is cleared); false when the table has no such row.
bool selectRecord(QWidget *page, int id);

}  // namespace devicefocus
