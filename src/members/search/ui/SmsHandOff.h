#pragma once

#include "members/search/MemberConditions.h"

class QWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::members {

// The SMS button of both member search screens: refuses without a result or
// without any member found who has a mobile number, else hands the members
// with one to the general send screen.
void sendSmsToFoundMembers(core::AppContext& context, qint64 recordCnt, const SendWhere& send, QWidget* parent);

// Shows the general send screen modally over parent, listing the recipients
// of send (count of them). False when the send screen is not part of the program.
bool openSmsSendScreen(core::AppContext& context, const SendWhere& send, qint64 count, QWidget* parent);

} // namespace velto::members
