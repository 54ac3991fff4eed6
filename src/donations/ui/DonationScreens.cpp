/*
 * Registers one factory for the year-end screen and one for the donation receipts screen, each
 * under its screen id, so that the registry can create them from an application context.
 */
#include "donations/ui/DonationScreens.h"

#include "core/AppContext.h"
#include "core/ui/ScreenRegistry.h"
#include "donations/ui/DonationReceiptScreen.h"
#include "donations/ui/YearEndScreen.h"

namespace velto::donations {

void registerDonationScreens(core::ScreenRegistry& screens)
{
    screens.registerScreen(core::ScreenId::YearEndDeduction,
                           [](core::AppContext& context) -> QWidget* { return new YearEndScreen(context); });
    // No parent is passed, so the receipt screen starts out unparented.
    screens.registerScreen(core::ScreenId::DonationReceipts,
                           [](core::AppContext& context) -> QWidget* { return new DonationReceiptScreen(context); });
}

} // namespace velto::donations
