#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::kftcfiles {

// The monthly withdrawal screens: the withdrawal targets (frmDoc32_1).
void registerWithdrawalScreens(core::ScreenRegistry& screens);

} // namespace velto::kftcfiles
