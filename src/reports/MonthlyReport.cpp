/*
 * Turns ledger postings into three views: one row per month and settle method, one row per member
 * and method of a chosen month, and one row per group of that month. Each function builds its SQL
 * from the helpers here, adds the scope's conditions and opens the result into the list it
 * returns. The three share the money columns, so their sums follow the same rules. Values are
 * bound by position, so they must be appended in the order in which their question marks appear in
 * the finished statement.
 */
#include "reports/MonthlyReport.h"

#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/MemberCodes.h"

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

// The method name that the code list gives the posting's code today (NULL
// for a code the list does not name).
QString methodName(const core::SessionState& s, const QString& codeColumn)
{
    QString sql = s.CodeCaseSql[shared::SettleAccountsCase];
    sql.replace(u"settle_accounts"_s, codeColumn);
    return sql;
}

// The four money columns over postings whose columns carry the prefix.
QString moneyColumns(const core::SessionState& s, const QString& p)
{
    // This is the name the list gives the posting's code now; the sums below compare it with
    // settle_title, the name stored in the posting itself.
    const QString method = methodName(s, p + u"settle_code"_s);
    const QString collected = p + u"paystat = "_s + shared::sqlCode(shared::PostingKind::Collection);
    // A posting that fails the condition adds 0 instead of being filtered out, so one pass over a
    // group yields all four sums.
    const auto sum = [&p](const QString& condition, const QString& caption) -> QString {
        return u"FORMAT(SUM(IF("_s + condition + u", "_s + p + u"input_pay, 0)), 0) AS `"_s + caption + u'`';
    };
    // The middle two sums split the collections by whether the two names agree. A code without a
    // name makes both comparisons NULL, which IF takes as false, so that posting reaches only the
    // last sum. Collections of 1,000 with equal names, 500 with different names and 200 without a
    // name give 1,000, 500 and 1,700.
    return sum(p + u"paystat = "_s + shared::sqlCode(shared::PostingKind::Sale), u"매출액"_s) + u", "_s
           + sum(collected + u" AND ("_s + method + u") = "_s + p + u"settle_title"_s, u"수금액"_s) + u", "_s
           + sum(collected + u" AND ("_s + method + u") <> "_s + p + u"settle_title"_s, u"대체수금"_s) + u", "_s
           + sum(collected, u"수금액계"_s);
}

// The postings of a month row: the month ("yy-mm") and, for a code above 0,
// that method; values appended.
QString monthRowCondition(const QString& table, const QString& month, qint64 code, core::SqlValues& values)
{
    // The month goes in ahead of the code because its question mark comes first. LEFT(signdate, 5)
    // cuts a day such as "24-03-15" to "24-03".
    values.append(month);
    QString condition = u"LEFT("_s + table + u".signdate, 5) = ?"_s;
    if (code > 0) {
        condition += u" AND "_s + table + u".settle_code = ?"_s;
        values.append(QString::number(code));
    }
    return condition;
}

// The LEFT JOIN keeps a posting whose member is missing, with NULL in the member's columns; a
// caller's own conditions decide whether it stays.
QString postingsFrom(const QString& c)
{
    return u" FROM "_s + c + u".pay_pross LEFT JOIN "_s + c
           + u".member_user ON pay_pross.userlink_inx = member_user.member_inx"_s;
}

} // namespace

// Rewrites the back-quoted form only. In ListMonthDetail the prefix then names the derived table,
// whose signdate comes from the member's row.
QString memberSigndate(QString savedSql)
{
    savedSql.replace(u"`signdate`"_s, u"member_user.`signdate`"_s);
    return savedSql;
}

channels::Listing ListMonths(core::Database& db, const QString& fromMonth, const QString& toMonth,
                             const ReportScope& scope, std::optional<qint64> method)
{
    const core::SessionState& s = db.session();
    channels::Listing list;
    const ScopeSql inScope = scopeConditions(scope, s);
    // For a posting without a member this comparison is NULL, so the month list drops it despite
    // the LEFT JOIN. ListMonthDetail and ListMonthSummary have no such condition, so their sums
    // can exceed those of the month row.
    QString where = u" WHERE member_user.`remove` <> "_s + shared::sqlCode(shared::MemberState::Deleted)
                    + u" AND pay_pross.signdate BETWEEN ? AND ?"_s + inScope.sql;
    // The bounds compare as text: "24-03-31" sorts before "24-03-99", so the length of the month
    // need not be known.
    core::SqlValues values =
        core::SqlValues{QString(fromMonth + u"-01"_s), QString(toMonth + u"-99"_s)} + inScope.values;
    // Tests whether a method was given, not its value: a given 0 still filters on code 0, whereas
    // monthRowCondition reads 0 as no filter.
    if (method) {
        where += u" AND pay_pross.settle_code = ?"_s;
        values.append(QString::number(*method));
    }
    const QString from = postingsFrom(s.clientDatabase());
    // The count uses the same source, conditions and values as the list below, so an empty result
    // returns before columns are set or a recordset is opened.
    if (db.QueryValue(u"SELECT COUNT(*)"_s + from + where, values).toLongLong() < 1)
        return list;
    // The order must match the select list below. The last column has width 0 and sits at
    // kMonthCodeColumn, from where the row's code is read.
    list.columns = channels::gridColumns(
        {u"처리월"_s, u"수금방식"_s, u"매출액"_s, u"수금액"_s, u"대체수금"_s, u"수금액계"_s, u"settle_code"_s},
        u"1200,1600,1600,1600,1600,1700,0"_s, u"4,1,7,7,7,7,1"_s);
    // Adding 0 sorts the code as a number, so 2 comes before 10 within a month.
    db.OpenRecordset(u"SELECT LEFT(pay_pross.signdate, 5) AS `처리월`, "_s + methodName(s, u"pay_pross.settle_code"_s)
                         + u" AS `수금방식`, "_s + moneyColumns(s, u"pay_pross."_s) + u", pay_pross.settle_code"_s
                         + from + where
                         + u" GROUP BY LEFT(pay_pross.signdate, 5), pay_pross.settle_code "
                           u"ORDER BY 1 DESC, pay_pross.settle_code + 0"_s,
                     values, list.rs);
    return list;
}

ReportDetail ListMonthDetail(core::Database& db, const QString& month, qint64 code, const ReportScope& scope)
{
    const core::SessionState& s = db.session();
    ReportDetail detail;
    detail.heading = u"["_s + month + u"] 매출/수금 상세내역"_s;
    const SavedColumns saved = loadSavedColumns(db, u"frmDoc42"_s, u"ALL"_s);
    detail.list.columns = channels::gridColumns(
        {u"납부자번호"_s, u"수금방식"_s, u"외부참조키"_s, u"상호"_s, u"고객명"_s, u"매출액"_s, u"수금액"_s,
         u"대체수금"_s, u"수금액계"_s, s.MemberColumnTitles[5], s.MemberColumnTitles[6], s.MemberColumnTitles[7],
         u"담당자"_s, u"영수처리방식"_s},
        u"1200,1200,1200,2000,1400,1400,1400,1400,1500,1500,1500,1500,1500,1600"_s, u"1,1,1,1,1,7,7,7,7,1,1,1,1,1"_s);
    // Taken before the saved columns are inserted, so it counts only the built-in ones, which the
    // select lists ahead of saved.sql.
    const int fixed = static_cast<int>(detail.list.columns.size());
    // The postings' columns carry "p_" inside the derived table member_user,
    // so that every saved column reads the member's own field.
    core::SqlValues values;
    // This fills in the derived table's values first; the scope's values follow because its
    // conditions stand outside, after the inner WHERE.
    const QString inner = monthRowCondition(u"p"_s, month, code, values);
    const ScopeSql inScope = scopeConditions(scope, s);
    values += inScope.values;
    const QString c = s.clientDatabase();
    // The derived table is named member_user so that conditions and expressions written for that
    // table still resolve. WHERE 1 = 1 gives the scope's text, which starts with its own AND,
    // something to follow. LPAD writes member 57 as 0000000057.
    db.OpenRecordset(u"SELECT LPAD(member_user.p_userlink_inx, 10, '0'), member_user.p_settle_title, "
                     u"CONCAT('''', member_user.ext_key), member_user.client_company, member_user.username, "_s
                         + moneyColumns(s, u"member_user.p_"_s)
                         + u", member_user.client_info1, member_user.client_info2, member_user.client_info3, "
                           u"member_user.client_manager, "_s
                         + s.CodeCaseSql[shared::ReceiptKindCase] + memberSigndate(saved.sql)
                         + u" FROM (SELECT p.userlink_inx AS p_userlink_inx, p.input_pay AS p_input_pay, p.paystat AS "
                           u"p_paystat, p.settle_code AS p_settle_code, p.settle_title AS p_settle_title, m.* FROM "_s
                         + c + u".pay_pross p LEFT JOIN "_s + c
                         + u".member_user m ON p.userlink_inx = m.member_inx WHERE "_s + inner
                         + u") AS member_user WHERE 1 = 1"_s + inScope.sql
                         + u" GROUP BY member_user.p_userlink_inx, member_user.p_settle_code "
                           u"ORDER BY member_user.p_userlink_inx"_s,
                     values, detail.list.rs);
    insertSavedColumns(detail.list, fixed, saved);
    return detail;
}

ReportDetail ListMonthSummary(core::Database& db, const QString& month, qint64 code, const ReportScope& scope,
                              Grouping grouping)
{
    const core::SessionState& s = db.session();
    ReportDetail detail;
    detail.heading = u"["_s + month + u"] 매출/수금 요약"_s;
    const GroupColumn group = groupColumn(s, grouping);
    detail.list.columns = channels::gridColumns({group.caption, u"매출액"_s, u"수금액"_s, u"대체수금"_s, u"수금액계"_s},
                                                u"2200,1400,1400,1400,1500"_s, u"1,7,7,7,7"_s);
    core::SqlValues values;
    // The call also fills values, so it has to run before the scope's values are added.
    const QString where = u" WHERE "_s + monthRowCondition(u"pay_pross"_s, month, code, values);
    const ScopeSql inScope = scopeConditions(scope, s);
    values += inScope.values;
    db.OpenRecordset(u"SELECT "_s + group.select + u", "_s + moneyColumns(s, u"pay_pross."_s)
                         + postingsFrom(s.clientDatabase()) + where + inScope.sql + u" GROUP BY "_s + group.groupBy
                         + u" ORDER BY "_s + group.groupBy,
                     values, detail.list.rs);
    return detail;
}

} // namespace velto::reports
