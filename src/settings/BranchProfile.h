#pragma once

#include "core/Database.h"

#include <QString>

#include <array>
#include <optional>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::platform {
class MessageBox;
} // namespace velto::platform

namespace velto::settings {

// The boxes of the branch and agency profile, in their object names' order.
inline constexpr int kProfileBoxes = 21;
namespace ProfileBox {
inline constexpr int Id = 0;
inline constexpr int Password = 1;
inline constexpr int Company = 2;
inline constexpr int RegistrationNumber = 5; // company_acntno, shown masked
inline constexpr int Zipcode = 6;
inline constexpr int Address = 7;
inline constexpr int AddressDetail = 8;
inline constexpr int BusinessCondition = 9;
inline constexpr int Industry = 10;
inline constexpr int MasterEmail = 17;
inline constexpr int AdminName = 18;
inline constexpr int AdminPhone = 19;
inline constexpr int MailZipcode = 14;
inline constexpr int MailAddress = 15;
inline constexpr int MailAddressDetail = 16;
inline constexpr int AdminEmail = 20;
} // namespace ProfileBox

// One box: its column, its caption on the screen and the characters its column holds.
struct ProfileField
{
    const char16_t* column;
    const char16_t* caption;
    int width;
};
const ProfileField& profileField(int box);

using ProfileTexts = std::array<QString, kProfileBoxes>;

// The login's own row as the boxes show it: nothing for a box whose column is
// NULL (the box keeps its text), the registration number masked, the
// mail-receiving address falling back to the business address.
struct LoadedProfile
{
    std::array<std::optional<QString>, kProfileBoxes> boxes;
    QString maskedRegistration; // as shown, to tell a typed number from the mask
};
// The agency's row for an agency login, else the branch's; nothing for a
// head office or when the row is missing.
std::optional<LoadedProfile> LoadBranchInfo(core::Database& db);

// One profile row read into the boxes by the rules above: table and condition
// name the row, values are the condition's. Without withPassword the password
// box is not read and stays empty.
std::optional<LoadedProfile> loadProfileRow(core::Database& db, const QString& table, const QString& condition,
                                            const core::SqlValues& values, bool withPassword);

// The first seven characters of the number followed by seven asterisks.
QString maskRegistration(const std::optional<QString>& number);

// The first step of a save: three empty mail-receiving boxes take the business address.
void fillMailFromBusiness(ProfileTexts& boxes);

// The checks of a save, in their order. box -1: the save may go on; a box
// with an empty message: the user declined a question and the save ends.
struct ProfileRefusal
{
    int box = -1;
    QString message;
};
// Whose profile is checked: the head office asks before saving without a
// manager e-mail, and writes only the boxes from the postcode on.
enum class ProfileOwner { BranchOrAgency, HeadOffice };
ProfileRefusal checkProfile(const platform::MessageBox& messages, const ProfileTexts& trimmed,
                            ProfileOwner owner = ProfileOwner::BranchOrAgency);

// Updates the row; company_acntno only when the box holds another text than the mask.
void SaveBranchInfo(core::Database& db, const ProfileTexts& trimmed, const QString& maskedRegistration);

// The password box's checks before the dialog: a message, or an empty text
// when the password is unchanged (nothing to do), or nothing when it may go on.
std::optional<QString> passwordRefusal(const QString& typed, const QString& loaded);
// Stores the new password in the form the sign-in compares.
void changeProfilePassword(core::Database& db, const QString& password);

inline const QString kProfileQuestion = QStringLiteral(u"변경하시겠습니까?");
inline const QString kProfileSaved = QStringLiteral(u"정상 저장하였습니다. ");
inline const QString kPasswordCancelled = QStringLiteral(u"비밀번호 변경을 취소 하였습니다.");

} // namespace velto::settings
