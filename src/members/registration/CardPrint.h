#pragma once

#include "members/registration/MemberForm.h"
#include "print/HandOffFile.h"

#include <QString>
#include <QStringList>

#include <array>

namespace velto::members {

// The customer card's print (template 6) from the member field set: the
// registration screen prints it empty, the customer card with its member.
inline constexpr int kCardTemplate = 6;

// The 74 values of the card line. captions are the six names shown for the
// client fields A to F; registrationLine is the card's sign-date box.
QStringList cardPrintValues(const MemberForm& form, const std::array<QString, 6>& captions);

// The card print: "고객카드 [payer / name]" and the one data line.
print::HandOff cardHandOff(const QString& company, const MemberForm& form, const std::array<QString, 6>& captions);
// The empty card: an empty title line and an empty data line.
print::HandOff emptyCardHandOff(const QString& company);

} // namespace velto::members
