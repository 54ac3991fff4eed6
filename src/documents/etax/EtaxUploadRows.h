#pragma once

#include "core/Database.h"
#include "shared/MemberCodes.h"
#include "documents/etax/EtaxLayouts.h"

#include <QDate>
#include <QString>

#include <optional>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::documents {

// The message of a service without a layout; its loaders run nothing.
QString trusBillNotReadyText();
// The message of a login whose organisation row is not found.
QString supplierMissingText();

// The branch, agency and manager lists of the screen, as their keys.
struct EtaxOrgChoice
{
    int branch = -1;                // -1 every branch, 0 the head office, else brinx
    int agency = -1;                // -1 every agency, 0 none, else aginx
    std::optional<QString> manager; // nothing: every manager; "" members without one
};

// What the conversion screen's lists and pickers say.
struct EtaxFilters
{
    EtaxBasis basis = EtaxBasis::Sales;
    EtaxService service = EtaxService::Hometax;
    bool receipt = false; // "영수" rather than "청구"
    QDate issueDate;      // "작 성 일 자"
    QDate from;           // the summary's period
    QDate to;
    int settleCode = -1; // -1 every collection method ("전체")
    // The scheduled amounts' members by state (member_user.remove); empty: "전체", every state but deleted.
    QString memberState = shared::MemberState::Normal;
    EtaxOrgChoice org;
    QString taxCode; // the client's "세금계산서" code; empty when it has none
};

// A statement as it runs: its text (which the screen shows, with its
// placeholders) and the values bound to them.
struct EtaxStatement
{
    QString sql;
    core::SqlValues values;
};

// The client's tax-invoice code: the combodata of its "tallysheet" row
// "세금계산서"; empty when there is none.
QString readTaxInvoiceCode(core::Database& db);

// The supplier of every invoice: the login's own organisation.
struct EtaxSupplier
{
    QString number; // business number without "-"
    QString name;
    QString representative;
    QString address;
    QString businessType;
    QString businessItem;
    QString email; // master_email, else admin_email
};

// The supplier of the session's login: the head office's row when the login
// id is the head office's, replaced by the login's branch row when it is a
// branch id and by its agency row when it is an agency id (a later match
// wins). Each step reads only rows of the session's own client, so another
// client's login id or branch number never becomes the supplier. Nothing when
// no row names the login.
std::optional<EtaxSupplier> lookupSupplier(core::Database& db);

// The summary of the sales or collections of the period, by posting day and
// collection method (bases 0 and 1): countStatement counts the postings,
// summaryStatement yields the nine summary columns. settleCase names each
// method code (settleMethodCaseSql over pay_pross.settle_code).
EtaxStatement etaxPostingCountStatement(const core::SessionState& s, const EtaxFilters& f);
EtaxStatement etaxSummaryStatement(const core::SessionState& s, const EtaxFilters& f, const QString& settleCase);

// The upload rows of one summary row: every posting of that day (yy-mm-dd)
// and, when its code is above 0, of that collection method.
EtaxStatement issuePaidStatement(const core::SessionState& s, const EtaxFilters& f, const EtaxSupplier& supplier,
                                 const QString& day, const QString& settleCode);
// The upload rows of the members' scheduled amounts; bankbookSql is the
// member catalogue's bankbook expression.
EtaxStatement issuePlannedStatement(const core::SessionState& s, const EtaxFilters& f, const EtaxSupplier& supplier,
                                    const QString& bankbookSql);

// The detail heading and the note under it after a load of a summary row.
QString paidHeading(const QString& day, EtaxBasis basis);
QString paidNote(const EtaxFilters& f);

} // namespace velto::documents
