#include "shared/ui/SharedScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "shared/TransferStart.h"

namespace velto::shared {

void registerSharedScreens(core::ScreenRegistry& screens)
{
    screens.registerAction(core::ScreenId::TransferProgram,
                           [](core::AppContext& context) { StartTransferProgram(context.db()); });
}

} // namespace velto::shared
