#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::card {

// The card screens: the registration file list with its file creation, the
// withdrawal file list with its file creation and cancellations, the card
// relay upload and the rollbacks of both kinds of card file.
void registerCreditCardScreens(core::ScreenRegistry& screens, sms::SmsModule* sms);

} // namespace velto::card
