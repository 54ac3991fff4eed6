#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::ledger {

// The bulk-collection runs screen.
void registerLedgerScreens(core::ScreenRegistry& screens);

} // namespace velto::ledger
