#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::kftcfiles {

// The KFTC file screens this subsystem builds: the EB11 screen (frmDoc33) and
// the EB13 screen (frmDoc31), whose result notice goes through sms.
void registerKftcfilesScreens(core::ScreenRegistry& screens, sms::SmsModule* sms = nullptr);

} // namespace velto::kftcfiles
