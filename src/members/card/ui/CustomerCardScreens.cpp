/*
 * Gives the screen registry a way to make the customer card: a factory that holds copies of the
 * two openers, packs them into CardServices and returns a new window without a parent.
 */
#include "members/card/ui/CustomerCardScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"

namespace velto::members {

void registerCustomerCardScreens(core::ScreenRegistry& screens, FileHistoryOpener fileHistory,
                                 std::function<shared::CardWorkLog*(core::AppContext&, QWidget*)> workLog)
{
    screens.registerScreen(core::ScreenId::CustomerCard, [fileHistory, workLog](core::AppContext& context) -> QWidget* {
        CardServices services;
        services.fileHistory = fileHistory;
        services.workLog = workLog;
        return new CustomerCardWindow(context, services);
    });
}

} // namespace velto::members
