/*
 * Fills the screen registry with the card entries. Two ids get a factory that builds a new widget
 * for the caller, three get an action that only runs and returns nothing. The lambdas run when the
 * registry calls them, not during registration.
 */
#include "card/ui/CardScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "card/ui/CardRelayDialog.h"
#include "card/ui/CmemCreateScreen.h"
#include "card/ui/CmemScreen.h"
#include "kftcfiles/registration/ui/RollbackWindow.h"

namespace velto::card {

// The pointer is captured by value in the request screen's factory, so a module passed here has to
// outlive later calls of that factory.
void registerCardScreens(core::ScreenRegistry& screens, sms::SmsModule* sms)
{
    using core::ScreenId;
    screens.registerScreen(ScreenId::CardMemberRequests,
                           [sms](core::AppContext& context) -> QWidget* { return new CmemScreen(context, sms); });
    screens.registerScreen(ScreenId::CardMemberCreate,
                           [](core::AppContext& context) -> QWidget* { return new CmemCreateScreen(context); });
    screens.registerAction(ScreenId::CardRelay, [](core::AppContext& context) { showCardRelay(context); });
    screens.registerAction(ScreenId::CardMemberRollback, [](core::AppContext& context) {
        kftcfiles::showRollbackWindow(context, kftcfiles::RollbackKind::cmem());
    });
    screens.registerAction(ScreenId::CardPayRollback, [](core::AppContext& context) {
        kftcfiles::showRollbackWindow(context, kftcfiles::RollbackKind::cpay());
    });
}

} // namespace velto::card
