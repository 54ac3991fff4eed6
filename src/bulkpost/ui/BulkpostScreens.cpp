#include "bulkpost/ui/BulkpostScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "bulkpost/ui/TextBatchesWindow.h"
#include "bulkpost/ui/TextImportWindow.h"

namespace velto::bulkpost {

void registerBulkpostScreens(core::ScreenRegistry& screens)
{
    screens.registerScreen(core::ScreenId::TextSalesCollection,
                           [](core::AppContext& context) -> QWidget* { return new TextBatchesWindow(context); });
    screens.registerScreen(core::ScreenId::TextImport,
                           [](core::AppContext& context) -> QWidget* { return new TextImportWindow(context); });
}

} // namespace velto::bulkpost
