/*
 * Ties the BulkCollection screen id to a factory that builds a new BulkCollectionRunsWindow from
 * the context alone.
 */
#include "ledger/ui/LedgerScreens.h"

#include "core/ui/ScreenRegistry.h"
#include "ledger/ui/BulkCollectionRunsWindow.h"

namespace velto::ledger {

void registerLedgerScreens(core::ScreenRegistry& screens)
{
    screens.registerScreen(core::ScreenId::BulkCollection,
                           [](core::AppContext& context) { return new BulkCollectionRunsWindow(context); });
}

} // namespace velto::ledger
