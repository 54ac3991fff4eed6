#include "donations/ui/DonationScreens.h"

#include "core/ui/ScreenRegistry.h"

namespace velto::donations {

void registerDonationScreens(core::ScreenRegistry& screens)
{
    (void)screens;
}

} // namespace velto::donations
