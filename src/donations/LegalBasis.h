#pragma once

#include <QString>

#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::donations {

// The legal basis printed on the client's donation receipts: a code and its
// text, kept as one row of the client's etc_str ('lawcode').
struct LegalBasisChoice
{
    QString code;
    QString text;
};

// The client's stored legal basis, split at " | "; nothing when the client has
// none stored.
std::optional<LegalBasisChoice> ReadLegalBasis(core::Database& db);

// giftsubbill.in_ordinance holds at most this many characters.
inline constexpr int kLegalBasisMaxLength = 60;

// The refusal shown for a legal basis longer than kLegalBasisMaxLength.
QString legalBasisTooLongText();

} // namespace velto::donations
