#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::settings {

// The company settings screens of the 기초환경 menu. sms: the running
// program's SMS module, whose sender name the program settings change; the
// screens read the sender themselves without one.
void registerSettingsScreens(core::ScreenRegistry& screens, sms::SmsModule* sms);

} // namespace velto::settings
