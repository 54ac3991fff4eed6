#pragma once

#include <QString>

#include <array>
#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::donations {

// The eight fields of a donor row (giftsubbill) that the correction panel
// may change; the printed receipt shows them. The member's own record is
// never touched.
enum class DonorField { ExtKey, ComNo, Company, Jumin, Username, Zipcode, Address, Ordinance };
inline constexpr int kDonorFieldCount = 8;

// A field's column, its label on the panel and how many characters its column holds.
struct DonorFieldSpec
{
    const char16_t* column;
    const char16_t* label;
    int maxLength;
};
const DonorFieldSpec& donorFieldSpec(DonorField field);

// The texts of the eight fields, in the order of DonorField.
using DonorFields = std::array<QString, kDonorFieldCount>;

// A management number (giftsubbill.subinx) as the donor grid shows it
// ("0000000012"); nothing when the text is not one.
std::optional<qint64> donorRowNumber(const QString& text);

// The fields as the panel keeps and compares them: trimmed at both ends, and
// the legal basis without its line breaks (it is printed on one line).
DonorFields cleanDonorFields(DonorFields fields);

// The fields of the row, cleaned, NULL read as empty; nothing when the row is gone.
std::optional<DonorFields> LoadDonorEdit(core::Database& db, qint64 subinx);

// The first field too long for its column, as the message that names it;
// nothing when every field fits.
struct DonorFieldRefusal
{
    DonorField field;
    QString message;
};
std::optional<DonorFieldRefusal> checkDonorFields(const DonorFields& fields);

// What a save did.
enum class DonorSave {
    Unchanged, // no field differs from the value loaded: nothing written
    Saved,
    Vanished, // the row is gone (its run deleted elsewhere): nothing written
};

// Writes, in one update, exactly the fields that differ from those loaded
// (both already cleaned and checked).
DonorSave SaveDonorEdit(core::Database& db, qint64 subinx, const DonorFields& loaded, const DonorFields& edited);

// The answers of a save.
QString donorSavedText();
QString donorVanishedText();

} // namespace velto::donations
