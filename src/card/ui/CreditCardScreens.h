#pragma once

namespace velto::core {
class ScreenRegistry;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
} // namespace velto::sms

namespace velto::card {

// The card screens: the registration file list (frmDoc38) with its creation
// (frmDoc38_1), the withdrawal file list (frmDoc39) with its file creation
// (frmDoc39_1) and cancellations (frmDoc39_2), the card relay upload
// (frmCreditCardSend) and the card file rollbacks (frmCMEMroolback,
// frmCPAYroolback).
void registerCreditCardScreens(core::ScreenRegistry& screens, sms::SmsModule* sms);

} // namespace velto::card
