#pragma once

#include "members/registration/RegistrationCheck.h"

#include <QString>

#include <functional>
#include <optional>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::members {

// How a check gets the user's answer to its question: the answer, or nothing
// while it has not been given (the check then answers with the question).
using MemberAnswer = std::function<std::optional<bool>(MemberQuestion question, const QString& text)>;

// The cash-receipt information of the registration and the customer
// card: its line breaks removed; with the receipt kind the client uses for
// cash receipts, the mobile number (without brackets, dots and dashes) goes
// in when the box is empty and the user agrees, and then the information must
// be digits, 10 to maxDigits of them when the client issues cash receipts in
// bulk. The registration allows 17 digits, the customer card 16.
MemberVerdict checkCashReceiptInfo(const core::SessionState& s, MemberForm& form, int maxDigits,
                                   const MemberAnswer& answer);

} // namespace velto::members
