/*
 * Decides what the transfer program's screen id runs. The plain registration starts it with empty
 * links; the install functions register an opener action under the same id, which wraps the given
 * windows as links.
 */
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
    if (which == TransferScreen::KftcModule)
        InstallTransferScreens(screens, std::move(open), {});
    else
        InstallTransferScreens(screens, {}, std::move(open));
}

void InstallTransferScreens(core::ScreenRegistry& screens, HostedTransferScreen kftcModule, HostedTransferScreen relay)
{
    screens.registerOpenerAction(
        core::ScreenId::TransferProgram, [kftcModule, relay](core::AppContext& context, core::ScreenOpener* opener) {
            // Built afresh on each run, since the links carry that run's opener. The opener is a
            // bare pointer and must still exist when a link is called.
            TransferLinks links;
            // An empty function leaves its link empty instead of wrapping a call that would throw.
            if (kftcModule)
                links.kftcModule = [kftcModule, opener](core::Database& db) { kftcModule(db, opener); };
            if (relay)
                links.relay = [relay, opener](core::Database& db) { relay(db, opener); };
            StartTransferProgram(context.db(), links);
        });
}

} // namespace velto::shared
