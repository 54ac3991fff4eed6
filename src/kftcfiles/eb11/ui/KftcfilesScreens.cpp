/*
 * Tells the screen registry how to build three KFTC file screens and how to run the EA12 dialog.
 * The screens are registered as factories that return a new widget without a parent, so ownership
 * passes to whoever calls them.
 */
#include "kftcfiles/eb11/ui/KftcfilesScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "kftcfiles/eb11/ui/Ea12Dialog.h"
#include "kftcfiles/eb11/ui/Eb11Screen.h"
#include "kftcfiles/eb13/ui/Eb13Screen.h"
#include "transfer/ui/TransferScreens.h"

namespace velto::kftcfiles {

void registerKftcfilesScreens(core::ScreenRegistry& screens, sms::SmsModule* sms)
{
    // The factory keeps a copy of the sms pointer, so the module has to outlive the registration.
    screens.registerScreen(core::ScreenId::NewAndClosed,
                           [sms](core::AppContext& context) -> QWidget* { return new Eb13Screen(context, sms); });
    screens.registerScreen(core::ScreenId::BankReceipts, [sms](core::AppContext& context) -> QWidget* {
        auto* screen = new Eb11Screen(context, Eb11Variant::Standard, sms);
        screen->setTransferLinks(transfer::transferLinks());
        return screen;
    });
    screens.registerScreen(core::ScreenId::BankReceiptsByBank, [](core::AppContext& context) -> QWidget* {
        auto* screen = new Eb11Screen(context, Eb11Variant::BankReceipt);
        screen->setTransferLinks(transfer::transferLinks());
        return screen;
    });
    // The dialog lives on the stack and exec() blocks until it closes, so the action has no widget
    // to hand back.
    screens.registerAction(core::ScreenId::Ea12Create, [](core::AppContext& context) {
        Ea12Dialog dialog(context);
        dialog.exec();
    });
}

} // namespace velto::kftcfiles
