/*
 * Ties six screen ids to factories that build a new widget from the AppContext they are handed.
 * The two run lists share one window class and the two target screens another, told apart by a
 * constructor argument. No factory passes a parent, so the receiver of the widget has to take
 * ownership.
 */
#include "bulkpost/ui/BulkpostScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "bulkpost/ui/BulkCollectionRunsWindow.h"
#include "bulkpost/ui/BulkTargetScreen.h"
#include "bulkpost/ui/TextBatchesWindow.h"
#include "bulkpost/ui/TextImportWindow.h"

namespace velto::bulkpost {

void registerBulkpostScreens(core::ScreenRegistry& screens)
{
    // The window class is the same as for the collection runs below: ledger::salesRuns() selects
    // the sales variant, and leaving the argument out gives the collections one.
    screens.registerScreen(core::ScreenId::BulkSales, [](core::AppContext& context) -> QWidget* {
        return new BulkCollectionRunsWindow(context, ledger::salesRuns());
    });
    screens.registerScreen(core::ScreenId::BulkCollection,
                           [](core::AppContext& context) { return new BulkCollectionRunsWindow(context); });
    screens.registerScreen(core::ScreenId::BulkSalesTargets, [](core::AppContext& context) -> QWidget* {
        return new BulkTargetScreen(context, BulkKind::Sales);
    });
    screens.registerScreen(core::ScreenId::BulkCollectionTargets, [](core::AppContext& context) -> QWidget* {
        return new BulkTargetScreen(context, BulkKind::Collections);
    });
    screens.registerScreen(core::ScreenId::TextSalesCollection,
                           [](core::AppContext& context) -> QWidget* { return new TextBatchesWindow(context); });
    screens.registerScreen(core::ScreenId::TextImport,
                           [](core::AppContext& context) -> QWidget* { return new TextImportWindow(context); });
}

} // namespace velto::bulkpost
