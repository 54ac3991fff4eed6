#pragma once

#include "settings/BranchProfile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace velto::platform {
class MessageBox;
struct InstallSettings;
} // namespace velto::platform

namespace velto::settings {

// The head office's own profile: the company row of the login,
// shown in the same boxes as a branch's profile, saved fifteen columns at a
// time, with its manager's contacts copied into the operator's customer register.

// The CMS manager's name, mobile number and e-mail (boxes 18 to 20).
struct ManagerContacts
{
    QString name;
    QString phone;
    QString email;
};

// The company row as the boxes show it (the password box empty, since the
// screen never reads the stored password); nothing when the row is missing.
std::optional<LoadedProfile> LoadCompanyInfo(core::Database& db);

// The save's checks: those of a branch profile with the head office's question
// before saving without a manager e-mail.
ProfileRefusal checkCompanyProfile(const platform::MessageBox& messages, const ProfileTexts& trimmed);

// Writes the fifteen changeable columns from boxes 6 to 20, changed or not.
void SaveCompanyInfo(core::Database& db, const ProfileTexts& trimmed);

// Which of the manager's contacts differ from those remembered at loading
// (compared as stored, so a stored value with blanks around it counts as changed).
struct ContactChange
{
    bool name = false;
    bool phone = false;
    bool email = false;
    bool any() const { return name || phone || email; }
};
ContactChange contactChange(const ManagerContacts& remembered, const ManagerContacts& typed);

// The work-log text of a change: " 담당자명 : [old]->[new] " and so on, joined by ",".
QString contactChangeText(const ManagerContacts& remembered, const ManagerContacts& typed, const ContactChange& change);

// The notice shown after a manager change; the KFTC line only for KFTC clients.
QString contactNotice(const QString& transferMode, const QString& kftcHost);

// The register databases of the setting that may enter a statement: "kelt_"
// followed by digits; any other name is left out.
QStringList registerDatabases(const platform::InstallSettings& install);

// Copies a manager change into each register database: a work-log entry on the
// member registered under the client's institution code and, for a new mobile
// number or e-mail, that member's own. A database without such a member, and
// every database when the institution code is empty, gets nothing.
void copyContactChange(core::Database& db, const QStringList& databases, const ManagerContacts& remembered,
                       const ManagerContacts& typed, const QDateTime& now);

// The host name of KFTC's CMS site as the notice names it.
QString kftcHostName(const QString& site);

// Stores a new head-office password: its MD5 as 32 lower-case hex characters
// in pw, and as typed in pw_org, which the sign-in compares.
void changeCompanyPassword(core::Database& db, const QString& password);

} // namespace velto::settings
