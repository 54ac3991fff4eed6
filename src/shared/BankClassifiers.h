#pragma once

#include <QString>

namespace velto::shared {

// Answers the label of the bank that took the given three-digit bank code over
// ("국민(004)" for "019"), or the code itself when the bank is still current.
// A caller that wants to know whether a code may still be used compares the
// answer with the code it passed: equal means current.
QString MergedBankLabel(const QString& bankCode);

// Which of the two NH group codes an account number belongs under: "11" (the
// NH bank, 011), "12" (a local co-operative, 012) or "처리불가".
QString NonghyupAccountKind(const QString& accountNo);

// Which of the two fisheries group codes an account number belongs under:
// "30" (a co-operative, 030) or "7" (the Suhyup bank, 007 — written without
// its leading zeros, callers compare it as a number).
QString SuhyupAccountKind(const QString& accountNo);

} // namespace velto::shared
