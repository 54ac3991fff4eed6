#pragma once

#include "shared/MemberConditions.h"

class QWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::sms {
class SmsModule;
struct RecipientQuery;
} // namespace velto::sms

namespace velto::sms {

// The SMS button of both member search screens: refuses without a result or
// without any member found who has a mobile number, else hands the members
// with one to the general send screen. sms: the program's SMS module; without
// one (a screen made on its own) the send gets a module of its own.
void sendSmsToFoundMembers(core::AppContext& context, sms::SmsModule* sms, qint64 foundCount,
                           const shared::SendWhere& send, QWidget* parent);

// Shows the general send screen modally over parent, listing the
// recipients of send with the member search's widths and alignments. False
// when it found nobody to list.
bool openSmsSendScreen(core::AppContext& context, sms::SmsModule* sms, const shared::SendWhere& send, QWidget* parent);
// The same for a screen that builds its own recipient query.
bool openSmsSendScreen(core::AppContext& context, sms::SmsModule* sms, const sms::RecipientQuery& query,
                       QWidget* parent);

} // namespace velto::sms
