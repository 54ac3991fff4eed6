#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::kftcfiles {

// The monthly withdrawal screens: the withdrawal file screen, the target
// screen, the bulk-sales popup and the EB21 rollback.
void registerWithdrawalScreens(core::ScreenRegistry& screens, sms::SmsModule* sms);

} // namespace velto::kftcfiles
