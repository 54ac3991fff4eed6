#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::donations {

// The legal basis printed on the client's donation receipts: a code and its
// text, kept as one row of the client's comboload ('lawcode', "code | text").
struct LegalBasisChoice
{
    QString code;
    QString text;
};

// Between the code and the text, in the stored row and in the catalogue's entries.
inline constexpr char16_t kLegalBasisSeparator[] = u" | ";

// "code | text" split at the first separator (a text holding another one is
// cut there); nothing when the value has no separator.
std::optional<LegalBasisChoice> splitLegalBasis(const QString& value);

// The client's stored legal basis, split at " | "; nothing when the client has
// none stored (or its row holds no separator).
std::optional<LegalBasisChoice> ReadLegalBasis(core::Database& db);

// giftsubbill.in_ordinance holds at most this many characters.
inline constexpr int kLegalBasisMaxLength = 60;

// The refusal shown for a legal basis longer than kLegalBasisMaxLength.
QString legalBasisTooLongText();

// The caption of the legal-basis panel's boxes.
inline constexpr char16_t kLegalBasisCaption[] = u"근거법령 설정";

// The catalogue dornsystem.donation_regulations as the panel lists it: one
// "code | text" entry per row, in the order the database gives them.
QStringList ListLegalBasisCatalogue(core::Database& db);

// Why the panel refuses to store a choice, or nothing when it may. entryChosen
// is false while the catalogue's first entry (no choice) is selected.
std::optional<QString> checkLegalBasis(bool entryChosen, const LegalBasisChoice& choice);

// Stores the choice as shown (code, " | ", text, nothing trimmed): inserts the
// client's 'lawcode' row when it has none, else rewrites every one it has.
void SaveLegalBasis(core::Database& db, const LegalBasisChoice& choice);

// The operator's page that lists the legal bases of donation organisations.
QString legalBasisHelpPageUrl(const platform::InstallSettings& install);

} // namespace velto::donations
