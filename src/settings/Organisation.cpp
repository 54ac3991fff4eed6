/*
 * Defines the grid columns for branches and agencies and opens the recordset behind each grid.
 * Both queries take their select list from one helper and differ only in the key column, so the
 * field order fits the one set of titles. Each read is tied to the session's company and narrowed
 * further for a branch or agency login.
 */
#include "settings/Organisation.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"

using namespace Qt::StringLiterals;

namespace velto::settings {

namespace {

QString selectColumns(const QString& key)
{
    return u"SELECT "_s + key
           + u", company, company_number, company_acntno, business_condition, industry, company_phone, company_fax"_s;
}

} // namespace

QList<core::GridColumn> organisationColumns()
{
    const std::pair<QString, int> titles[] = {
        {u"관리코드"_s, 1000}, {u"상호"_s, 1800}, {u"사업자번호"_s, 1500}, {u"주민법인번호"_s, 1500},
        {u"업태"_s, 1200},     {u"업종"_s, 1200}, {u"전화번호"_s, 1400},   {u"팩스"_s, 1400},
    };
    QList<core::GridColumn> columns;
    for (const auto& [title, width] : titles) {
        core::GridColumn c;
        c.title = title;
        c.width = width;
        c.alignment = 1;
        columns << c;
    }
    return columns;
}

void loadBranches(core::Database& db, core::Recordset& rs)
{
    const core::SessionState& s = db.session();
    QString sql = selectColumns(u"brinx"_s) + u" FROM dornsystem.company_branch WHERE perinx = ?"_s;
    core::SqlValues values{s.CompanyIndex};
    // An agency directly under the head office (branch 0) is held to branch 0: no branch row.
    if (shared::isScopedLogin(s)) {
        // The text and the values grow together: an added placeholder needs its value appended at
        // the same point, as binding goes by position.
        sql += u" AND brinx = ?"_s;
        values << s.BranchIndex;
    }
    db.OpenRecordset(sql, values, rs);
}

void loadAgencies(core::Database& db, qlonglong branch, core::Recordset& rs)
{
    // Closed before the check, so a number below 1 leaves a closed recordset and not the agencies
    // of the branch shown before.
    rs.close();
    if (branch < 1)
        return;
    const core::SessionState& s = db.session();
    QString sql = selectColumns(u"aginx"_s) + u" FROM dornsystem.company_agency WHERE rootinx = ? AND rootbrinx = ?"_s;
    core::SqlValues values{s.CompanyIndex, branch};
    // This adds to the branch condition and does not replace it: an agency login asking for a
    // branch its row is not under gets no row.
    if (s.AgencyIndex > 0) {
        sql += u" AND aginx = ?"_s;
        values << s.AgencyIndex;
    }
    db.OpenRecordset(sql, values, rs);
}

} // namespace velto::settings
