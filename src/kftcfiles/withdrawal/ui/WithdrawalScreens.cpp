#include "kftcfiles/withdrawal/ui/WithdrawalScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "kftcfiles/withdrawal/ui/PopupEA21.h"
#include "kftcfiles/withdrawal/ui/WithdrawalTargetsScreen.h"

namespace velto::kftcfiles {

void registerWithdrawalScreens(core::ScreenRegistry& screens)
{
    screens.registerScreen(core::ScreenId::WithdrawalTargets,
                           [](core::AppContext& context) -> QWidget* { return new WithdrawalTargetsScreen(context); });
    screens.registerOpenerAction(core::ScreenId::WithdrawalBulkSales,
                                 [](core::AppContext& context, core::ScreenOpener* opener) {
                                     PopupEA21 popup(context, opener);
                                     popup.exec();
                                 });
}

} // namespace velto::kftcfiles
