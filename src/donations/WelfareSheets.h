#pragma once

#include "core/GridColumn.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::donations {

// The two sheets of the social-welfare information system's upload: the
// donations ("Donation", one row per collected ledger line of a year or
// month) and the sponsors ("Sponsor", one row per member). Their titles,
// order and codes are what that system reads.
enum class WelfareSheet { Donation, Sponsor };

// The period of the donation sheet: a year, and a month 1 to 12 or 0 for the whole year.
struct WelfarePeriod
{
    int year = 0;
    int month = 0;
};

// Titles, widths (twips) and alignments of a sheet's columns, in order.
QList<core::GridColumn> welfareSheetColumns(WelfareSheet sheet);

// How the ledger's signdate ("yy-mm-dd") of the period begins: "24" or "24-03".
QString donationSigndatePrefix(const WelfarePeriod& period);

// "입금방법": the code of a ledger line's settle_title, "99" for any other.
QString depositMethodCode(const QString& settleTitle);

// "후원금종류" and "계정" from the member's client_manager: the second and the
// last piece at the vertical bar, each the whole value when it has no bar.
QString donationKind(const QString& manager);
QString donationAccount(const QString& manager);

// "사업구분", "주민(사업자)번호('-'제외)" and "생년월일" of a sponsor from its jumin.
struct SponsorIdentity
{
    QString kind;
    QString number;
    QString birthDate;
};
SponsorIdentity sponsorIdentity(const QString& jumin);

// The rows of a sheet, each its cells' texts (QString values) in column
// order, as a grid takes them. Members deleted (remove '4') are left out, and
// so are those outside a branch or agency login's own. No member at all: no row.
using SheetRows = QList<QList<QVariant>>;
SheetRows ReadDonationSheet(core::Database& db, const WelfarePeriod& period);
SheetRows ReadSponsorSheet(core::Database& db);

// The title the export names the file from: "2024_Donation_" and the company name.
QString welfareSheetTitle(WelfareSheet sheet, const QString& yearText, const QString& companyName);

} // namespace velto::donations
