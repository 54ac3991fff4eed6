#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::kftcfiles {

// The monthly withdrawal screens: the withdrawal file screen and the windows it
// opens (the bulk-sales popup, the target screen, the EB21 rollback).
void registerWithdrawalScreens(core::ScreenRegistry& screens, sms::SmsModule* sms = nullptr);

} // namespace velto::kftcfiles
