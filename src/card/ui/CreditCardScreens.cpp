/*
 * Binds the card screen ids to the code behind them. Screens are registered as factories that
 * build a new widget on each call, while the relay and the two rollbacks are actions that run
 * directly on the context.
 */
#include "card/ui/CreditCardScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "shared/ui/RollbackWindow.h"
#include "card/CardTables.h"
#include "card/ui/CardRelayDialog.h"
#include "card/ui/CmemCreateScreen.h"
#include "card/ui/CmemScreen.h"
#include "card/ui/CpayCancelScreen.h"
#include "card/ui/CpayCreateScreen.h"
#include "card/ui/CpayScreen.h"

namespace velto::card {

// Registration builds no screen and touches no table; that waits until a factory or action is
// called. The factories pass no parent, so the widget's ownership falls to whoever calls them.
void registerCreditCardScreens(core::ScreenRegistry& screens, sms::SmsModule* sms)
{
    using core::ScreenId;
    // The lambda keeps a copy of the sms pointer, not of the module, so the module has to outlive
    // every later call of this factory.
    screens.registerScreen(ScreenId::CardMemberRequests,
                           [sms](core::AppContext& context) -> QWidget* { return new CmemScreen(context, sms); });
    screens.registerScreen(ScreenId::CardMemberCreate,
                           [](core::AppContext& context) -> QWidget* { return new CmemCreateScreen(context); });
    screens.registerScreen(ScreenId::CardWithdrawals,
                           [sms](core::AppContext& context) -> QWidget* { return new CpayScreen(context, sms); });
    screens.registerScreen(ScreenId::CardPayCreate,
                           [](core::AppContext& context) -> QWidget* { return new CpayCreateScreen(context); });
    screens.registerScreen(ScreenId::CardPayCancels,
                           [](core::AppContext& context) -> QWidget* { return new CpayCancelScreen(context); });
    screens.registerAction(ScreenId::CardRelay, [](core::AppContext& context) { showCardRelay(context); });
    // The rollbacks read the file tables, which the file lists make on opening; run by
    // another road they make them too.
    screens.registerAction(ScreenId::CardMemberRollback, [](core::AppContext& context) {
        CreateCardMemberTables(context.db());
        shared::showRollbackWindow(context, shared::RollbackKind::cmem());
    });
    screens.registerAction(ScreenId::CardPayRollback, [](core::AppContext& context) {
        // The tables come first because the rollback window reads them.
        CreateCardPayTables(context.db());
        shared::showRollbackWindow(context, shared::RollbackKind::cpay());
    });
}

} // namespace velto::card
