#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::members {

// The receivable and scheduled-amount removal screens. They belong to the
// ledger's work but are built on the member search's filter pieces, so they
// live beside them: the ledger sits below the members in the layering.
void registerBalanceRemovalScreens(core::ScreenRegistry& screens);

} // namespace velto::members
