#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::donations {

// The donation receipt screens of the extra-services menu.
void registerDonationScreens(core::ScreenRegistry& screens);

} // namespace velto::donations
