#include "shared/ui/SharedScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"

namespace velto::shared {

void registerSharedScreens(core::ScreenRegistry& screens)
{
    // The KFTC module and relay screens come from their subsystems (InstallTransferScreen).
    screens.registerAction(core::ScreenId::TransferProgram,
                           [](core::AppContext& context) { StartTransferProgram(context.db(), TransferLinks{}); });
}

void InstallTransferScreen(core::ScreenRegistry& screens, TransferScreen which, TransferScreenOpener open)
{
    TransferLinks links;
    (which == TransferScreen::KftcModule ? links.kftcModule : links.relay) = std::move(open);
    screens.registerAction(core::ScreenId::TransferProgram,
                           [links](core::AppContext& context) { StartTransferProgram(context.db(), links); });
}

} // namespace velto::shared
