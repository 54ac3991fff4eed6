#include "shared/ui/SharedScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "shared/TransferStart.h"

namespace velto::shared {

void registerSharedScreens(core::ScreenRegistry& screens)
{
    // The KFTC module and relay screens are not built yet: the start announces them so.
    screens.registerAction(core::ScreenId::TransferProgram,
                           [](core::AppContext& context) { StartTransferProgram(context.db(), TransferLinks{}); });
}

} // namespace velto::shared
