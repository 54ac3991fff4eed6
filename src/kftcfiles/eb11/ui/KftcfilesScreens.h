#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::kftcfiles {

// The KFTC file screens this subsystem builds: the EB11 screen (frmDoc33),
// its bank-receipt form (frmDoc33_1), a test account's EA12 file
// (frmEa12Create) and the EB13 screen (frmDoc31). sms: the session's SMS
// module, for the EB11 guidance message and the EB13 result notice.
void registerKftcfilesScreens(core::ScreenRegistry& screens, sms::SmsModule* sms = nullptr);

} // namespace velto::kftcfiles
