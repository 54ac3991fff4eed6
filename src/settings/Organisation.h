#pragma once

#include "core/GridColumn.h"

#include <QList>

namespace velto::core {
class Database;
class Recordset;
} // namespace velto::core

namespace velto::settings {

// The organisation view: the client's branches and the agencies of
// one branch, read-only, scoped by the login. Branch and agency numbers count
// within one client, so every read also names the head office.

// The eight columns of both grids (관리코드, 상호, 사업자번호 ...).
QList<core::GridColumn> organisationColumns();

// The branches a login sees: all of its company's for a head office, its own
// branch for a branch or agency login, none for an agency directly under the
// head office. No order is asked for.
void loadBranches(core::Database& db, core::Recordset& rs);

// The agencies of one branch (its 관리코드); an agency login sees only itself.
// Nothing is read for a number below 1, so agencies directly under the head
// office appear in no grid.
void loadAgencies(core::Database& db, qlonglong branch, core::Recordset& rs);

} // namespace velto::settings
