#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::bulkmembers {

// The bulk-change screens: the filter screen (일괄변경/수정) and the grid editor
// it opens. sms: the program's SMS module, for the SMS hand-off.
void registerBulkChangeScreens(core::ScreenRegistry& screens, sms::SmsModule* sms);

} // namespace velto::bulkmembers
