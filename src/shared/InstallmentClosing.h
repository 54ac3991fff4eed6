#pragma once

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// Cancels the instalment members who have paid their agreed total, each
// cancellation logged as a member change first. Does nothing unless the
// client switched it on (InstallmentAutoClose exactly "Y"). Safe to repeat:
// cancelled members leave the selection.
void CloseFinishedInstallments(core::Database& db);

} // namespace velto::shared
