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

void InstallTransferScreen(core::ScreenRegistry& screens, TransferScreen which, HostedTransferScreen open)
{
    screens.registerOpenerAction(core::ScreenId::TransferProgram,
                                 [which, open](core::AppContext& context, core::ScreenOpener* opener) {
                                     TransferLinks links;
                                     (which == TransferScreen::KftcModule ? links.kftcModule : links.relay) =
                                         [open, opener](core::Database& db) { open(db, opener); };
                                     StartTransferProgram(context.db(), links);
                                 });
}

} // namespace velto::shared
