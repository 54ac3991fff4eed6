#pragma once

#include "core/GridColumn.h"
#include "members/search/ItemList.h"
#include "settings/ItemRules.h"

#include <QList>
#include <QStringList>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::settings {

// The item master of the client database (kelt_<n>.item) as its screen keeps it.
// The list is the item picker's, with sale defaults: the same sixteen columns
// and eight search fields.

QStringList itemSearchFields();
// The sixteen list columns; the last three (the raw codes) hidden.
QList<core::GridColumn> itemColumns();
// The live items, newest first, narrowed by the search field (by position)
// when text is not empty.
members::ItemList listItems(core::Database& db, int field, const QString& text);

// Only a head-office login writes items; a branch or agency login only reads.
bool mayWriteItems(const core::SessionState& session);

// Updates the item of values.number, or inserts a new one (number and removal
// mark from the table's defaults). False, with nothing written, for a login
// that may not write.
bool saveItem(core::Database& db, const ItemValues& values);

// Marks the item removed; its row and its copies in members' item rows stay.
bool removeItem(core::Database& db, qlonglong number);

} // namespace velto::settings
