#include "bulkpost/ui/BulkpostScreens.h"

#include "core/ui/ScreenRegistry.h"
#include "bulkpost/ui/BulkTargetScreen.h"
#include "ledger/ui/BulkCollectionRunsWindow.h"

namespace velto::bulkpost {

void registerBulkpostScreens(core::ScreenRegistry& screens)
{
    screens.registerScreen(core::ScreenId::BulkSales, [](core::AppContext& context) -> QWidget* {
        return new ledger::BulkCollectionRunsWindow(context, ledger::salesRuns());
    });
    screens.registerScreen(core::ScreenId::BulkSalesTargets, [](core::AppContext& context) -> QWidget* {
        return new BulkTargetScreen(context, BulkKind::Sales);
    });
    screens.registerScreen(core::ScreenId::BulkCollectionTargets, [](core::AppContext& context) -> QWidget* {
        return new BulkTargetScreen(context, BulkKind::Collections);
    });
}

} // namespace velto::bulkpost
