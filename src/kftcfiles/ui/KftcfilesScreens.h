#pragma once

#include "shared/ui/SharedScreens.h"

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::kftcfiles {

// The KFTC file screens this subsystem builds: the EB11 screen, its
// bank-receipt form, a test account's EA12 file, the EB13 screen, the
// registration request, the EI13 file list, the monthly withdrawal screens
// (the withdrawal file screen and the windows it opens: the bulk-sales popup,
// the target screen; the same popup for the card file list) and the EB13,
// EI13 and EB21 rollbacks. sms: the session's SMS module, for the EB11
// guidance message and the result notices.
// transferLinks: where the request files' "send now" hands over (none: every
// road is announced as not yet available).
void registerKftcfilesScreens(core::ScreenRegistry& screens, sms::SmsModule* sms = nullptr,
                              const shared::TransferLinksFor& transferLinks = {});

} // namespace velto::kftcfiles
