#pragma once

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::donations {

// The receipt runs of the client (kelt_<n>.giftbill) and their donors
// (giftsubbill) are written by the operator's receipt service; the screens
// create the two tables through the work-table service when they are missing.

// Adds the donor columns out_ext_key (after out_key) and out_zipcode (after
// out_name) to an older giftsubbill that lacks them. Every failure is ignored:
// a column whose addition fails stays missing.
void UpgradeGiftTables(core::Database& db);

} // namespace velto::donations
