#pragma once

#include "core/Result.h"

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::shared {

// Cancels the instalment members who have paid their agreed total, each
// cancellation logged as a member change first. Does nothing unless the
// client switched it on (InstallmentAutoClose exactly "Y"). Safe to repeat:
// cancelled members leave the selection. Without a usable client number
// nothing is run and the failure is answered.
core::Result<void> CloseFinishedInstallments(core::Database& db);

} // namespace velto::shared
