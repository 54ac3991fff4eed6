#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::kftcfiles {

// The monthly withdrawal screens: the withdrawal file screen and the windows it opens.
void registerWithdrawalScreens(core::ScreenRegistry& screens);

} // namespace velto::kftcfiles
