#pragma once

#include "core/Result.h"

#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::exporting {

// The client's settings the catalogue bakes into its texts, read from the
// company row and the client's code list.
struct MemberColumnSources
{
    QString cmsPrint;           // admin_company.cms_print: further passbook titles, each ended by ","
    QString accountTitle;       // admin_company.account_title: the default passbook title
    QString creditAccountTitle; // admin_company.credit_account_title: the card members' title
    QString xlsAcntPermit;      // admin_company.xls_acnt_permit
    QStringList infoCaptions;   // the client's "c_info" captions, in combodata order
};

// Reads the sources of the catalogue for the signed-in client.
MemberColumnSources ReadMemberColumnSources(core::Database& db);

// Fills the five member-column arrays and ExcelIdPermit of the session from
// sources; needs ClientNumber, RecentMonths, MonthDivide, SupportMode and
// CodeCaseSql. The sums name the client's ledger, so without a usable client
// number the session is left as it was and the failure is answered.
core::Result<void> BuildMemberColumns(core::SessionState& session, const MemberColumnSources& sources);

// Reads the sources through the session's connection and builds the catalogue.
core::Result<void> BuildMemberColumns(core::SessionState& session);

// Whether a passbook title is upper-cased before it is made full-width: the
// member lists and the ledger show it so; the withdrawal targets keep the text's case.
enum class PassbookCase { Upper, AsWritten };

// A passbook title as the bank prints it: trimmed, blank-padded and cut to 8
// characters, upper-cased unless asked not to, half-width signs turned full-width.
QString normalisePassbookTitle(const QString& title, PassbookCase letterCase = PassbookCase::Upper);

// The company's passbook texts, normalised: T0 from account_title (empty when
// it is), then one for each piece of cms_print (every piece written with a
// closing comma), so that cms_printkey i names the i-th.
QStringList passbookTitles(const QString& accountTitle, const QString& cmsPrint,
                           PassbookCase letterCase = PassbookCase::Upper);

} // namespace velto::exporting
