/*
 * Ties two screen ids to factories for their windows. Registering builds no window and loads no
 * settings; that happens when a factory is called. Each call returns a new window, created here
 * without a parent.
 */
#include "bulkmembers/sheet/ui/BulkMembersScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "bulkmembers/bulkfile/ui/BulkFileWindow.h"
#include "bulkmembers/sheet/ui/RegistrationSheetWindow.h"

namespace velto::bulkmembers {

void registerBulkMembersScreens(core::ScreenRegistry& screens)
{
    screens.registerScreen(core::ScreenId::ExcelBulkRegistration,
                           [](core::AppContext& context) -> QWidget* { return new BulkFileWindow(context); });
    screens.registerScreen(core::ScreenId::ExcelNewAndClosed,
                           [](core::AppContext& context) -> QWidget* { return new RegistrationSheetWindow(context); });
}

} // namespace velto::bulkmembers
