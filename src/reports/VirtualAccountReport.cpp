/*
 * Reports the client's virtual account deposits that are not cancelled, as a list of days, as the
 * single deposits of one day and as one day's sums per group. All three read virk.virkpay, limit
 * it to the client's number and join the member for the scope's conditions and the member's
 * columns. The fee is a fixed amount per deposit, passed in by the caller, and is worked out
 * inside the SQL. Values are bound by position, so placeholders in the select list take theirs
 * before those in the WHERE clause.
 */
#include "reports/VirtualAccountReport.h"

#include "core/SessionState.h"
#include "shared/CodeLists.h"

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

// The LEFT JOIN keeps a deposit whose out_userkey finds no member, unless the scope's conditions
// drop it.
QString depositsFrom(const QString& c)
{
    return u" FROM virk.virkpay LEFT JOIN "_s + c + u".member_user ON virkpay.out_userkey = member_user.member_inx"_s;
}

// Standing deposits of the client.
const QString kStanding = u" WHERE virkpay.out_dbname = ? AND virkpay.p_cancel = 'N'"_s;

} // namespace

QList<core::GridColumn> virtualAccountDayColumns()
{
    return channels::gridColumns({u"수금일자"_s, u"수금방식"_s, u"수금액"_s, u"건수"_s, u"수수료"_s, u"입금액"_s},
                                 u"1800,1000,1400,1000,1000,1600"_s, u"4,4,7,7,7,7"_s);
}

channels::Listing ListVirtualAccountDays(core::Database& db, const ReportPeriod& period, const ReportScope& scope,
                                         qint64 fee)
{
    const core::SessionState& s = db.session();
    channels::Listing list;
    const ScopeSql inScope = scopeConditions(scope, s);
    // The first ten characters of savetime are the day, so the period's last day counts in full.
    // In yyyy-MM-dd form, text order is also date order.
    const QString where = kStanding + u" AND LEFT(virkpay.savetime, 10) BETWEEN ? AND ?"_s + inScope.sql;
    const core::SqlValues values =
        core::SqlValues{s.ClientNumber, period.from.toString(u"yyyy-MM-dd"_s), period.to.toString(u"yyyy-MM-dd"_s)}
        + inScope.values;
    const QString from = depositsFrom(s.clientDatabase());
    // IFNULL turns the sum of no rows into 0. The test is on the amount, not the number of
    // deposits, so a period whose deposits add up to less than 1 also returns without columns.
    if (db.QueryValue(u"SELECT IFNULL(SUM(virkpay.info11), 0)"_s + from + where, values).toLongLong() < 1)
        return list;
    list.columns = virtualAccountDayColumns();
    // The two fees are bound first because their question marks stand in the select list. Three
    // deposits of 30,000 in total at a fee of 300 give a fee sum of 900 and a net amount of
    // 29,100.
    db.OpenRecordset(u"SELECT LEFT(virkpay.savetime, 10) AS `수금일자`, '가상계좌', FORMAT(SUM(virkpay.info11), 0), "
                     u"COUNT(virkpay.p_inx), FORMAT(COUNT(virkpay.p_inx) * ?, 0), "
                     u"FORMAT(SUM(virkpay.info11) - COUNT(virkpay.p_inx) * ?, 0)"_s
                         + from + where + u" GROUP BY LEFT(virkpay.savetime, 10) ORDER BY 1 DESC"_s,
                     core::SqlValues{fee, fee} + values, list.rs);
    return list;
}

ReportDetail ListVirtualAccountDetail(core::Database& db, const QString& day, const ReportScope& scope)
{
    const core::SessionState& s = db.session();
    ReportDetail detail;
    detail.heading = u"["_s + day + u"] 가상계좌 수금 상세"_s;
    const SavedColumns saved = loadSavedColumns(db, u"frmDoc41"_s, u"VIR"_s);
    detail.list.columns = channels::gridColumns(
        {u"수금일시"_s, u"납부자번호"_s, u"외부참조키"_s, u"상호"_s, u"고객명"_s, u"수금액"_s, u"은행명"_s,
         u"가상계좌"_s, u"입금자명"_s, u"지사"_s, u"대리점"_s, u"담당자"_s},
        u"2000,1300,1600,1400,1400,1400,800,1400,1400,1400,1400,1400"_s, u"4,4,1,1,1,7,4,1,1,1,1,1"_s);
    // Taken before insertSavedColumns runs, so it counts only the built-in columns, whose fields
    // the select lists ahead of saved.sql.
    const int fixed = static_cast<int>(detail.list.columns.size());
    // An empty day still returns the heading and the built-in columns, but opens no recordset and
    // adds no saved columns.
    if (day.isEmpty())
        return detail;
    const ScopeSql inScope = scopeConditions(scope, s);
    // The member's columns come from the derived table member_user, so that a
    // saved column names the member's own field.
    const QString c = s.clientDatabase();
    // The v_ names keep the deposit's fields apart from the member's fields that m.* brings in.
    // Naming the derived table member_user lets the scope's conditions find their columns. The
    // client number and day are bound before the scope's values because the inner WHERE comes
    // first. Sorting on the first column puts the latest deposit on top.
    db.OpenRecordset(u"SELECT CONCAT(' ', member_user.v_savetime), LPAD(member_user.v_out_userkey, 10, '0'), "
                     u"CONCAT('''', member_user.ext_key), member_user.client_company, member_user.username, "
                     u"FORMAT(member_user.v_info11, 0), member_user.v_virtual_bank, member_user.v_info23, "
                     u"member_user.v_info35, "_s
                         + s.CodeCaseSql[shared::BranchCase] + u", "_s + s.CodeCaseSql[shared::AgencyCase]
                         + u", member_user.client_manager"_s + saved.sql
                         + u" FROM (SELECT v.savetime AS v_savetime, v.out_userkey AS v_out_userkey, v.info11 AS "
                           u"v_info11, v.virtual_bank AS v_virtual_bank, v.info23 AS v_info23, v.info35 AS v_info35, "
                           u"m.* FROM virk.virkpay v LEFT JOIN "_s
                         + c
                         + u".member_user m ON v.out_userkey = m.member_inx WHERE v.out_dbname = ? AND v.p_cancel = "
                           u"'N' AND LEFT(v.savetime, 10) = ?) AS member_user WHERE 1 = 1"_s
                         + inScope.sql + u" ORDER BY 1 DESC"_s,
                     core::SqlValues{s.ClientNumber, day} + inScope.values, detail.list.rs);
    insertSavedColumns(detail.list, fixed, saved);
    return detail;
}

ReportDetail ListVirtualAccountSummary(core::Database& db, const QString& day, const ReportScope& scope,
                                       Grouping grouping, qint64 fee)
{
    const core::SessionState& s = db.session();
    ReportDetail detail;
    detail.heading = u"["_s + day + u"] 가상계좌 수금 요약"_s;
    // Caption, select item and GROUP BY text come from the same grouping choice, so the heading of
    // the first column always fits its contents.
    const GroupColumn group = groupColumn(s, grouping);
    detail.list.columns =
        channels::gridColumns({group.caption, u"수금일자"_s, u"수금액"_s, u"건수"_s, u"수수료"_s, u"입금액"_s},
                              u"1600,1200,1400,1000,1000,1500"_s, u"1,1,7,7,7,7"_s);
    const ScopeSql inScope = scopeConditions(scope, s);
    // The WHERE clause admits a single day, so MAX(savetime) cut to ten characters is that day for
    // each group; the aggregate lets it stand beside the sums without being grouped on.
    db.OpenRecordset(
        u"SELECT "_s + group.select
            + u", LEFT(MAX(virkpay.savetime), 10) AS `수금일자`, FORMAT(SUM(virkpay.info11), 0) AS "
              u"`수금액`, COUNT(virkpay.p_inx) AS `건수`, FORMAT(COUNT(virkpay.p_inx) * ?, 0) AS `수수료`, "
              u"FORMAT(SUM(virkpay.info11) - COUNT(virkpay.p_inx) * ?, 0) AS `입금액`"_s
            + depositsFrom(s.clientDatabase()) + kStanding + u" AND LEFT(virkpay.savetime, 10) = ?"_s + inScope.sql
            + u" GROUP BY "_s + group.groupBy + u" ORDER BY "_s + group.groupBy,
        core::SqlValues{fee, fee, s.ClientNumber, day} + inScope.values, detail.list.rs);
    return detail;
}

} // namespace velto::reports
