#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::members {

// The member search screens (both styles) and the duplicate-member check;
// sms, the program's SMS module, goes to the searches' SMS button.
void registerMemberSearchScreens(core::ScreenRegistry& screens, sms::SmsModule* sms = nullptr);

} // namespace velto::members
