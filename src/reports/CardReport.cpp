/*
 * Builds the card withdrawal reports as SQL whose results fill grids: a list of files, the lines
 * of one file, and one file summed per group. The small helpers at the top return pieces of SQL
 * text, which the three functions join with the conditions from scopeConditions. Dates and scope
 * values are bound as parameters, and their order has to follow the placeholders in the finished
 * text. Column titles and select expressions are matched by position, so a change to one needs the
 * same change in the other.
 */
#include "reports/CardReport.h"

#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "kftcfiles/eb13/Eb13Detail.h"

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

// A NULL result reads as an empty string and so counts as approved; 'N' marks a refused line. The
// constants below that are built from these three must stay after them, because they are
// initialised in order of definition.
const QString kResult = u"IFNULL(cdpay_detail.result, '')"_s;
const QString kSale = u"cdpay_detail.purchase_kind = '0'"_s;
const QString kCancel = u"cdpay_detail.purchase_kind = '1'"_s;

// FORMAT rounds to whole numbers and answers text with thousands separators: 1234567.4 becomes
// "1,234,567". Arithmetic therefore belongs inside the expression, not on the result. A caption
// becomes the column's alias in backticks.
QString fmt(const QString& expression, const QString& caption = {})
{
    QString sql = u"FORMAT("_s + expression + u", 0)"_s;
    if (!caption.isEmpty())
        sql += u" AS `"_s + caption + u'`';
    return sql;
}

// Lines that miss the condition add 0, so several sums with different conditions can stand side by
// side in one pass over the same lines.
QString sumIf(const QString& condition, const QString& value = u"cdpay_detail.amount"_s)
{
    return u"SUM(IF("_s + condition + u", "_s + value + u", 0))"_s;
}

// The left join keeps a line whose member row is missing. The member columns are there for the
// scope conditions and the grouping.
QString linesFrom(const QString& c)
{
    return u" FROM "_s + c + u".cdpay_detail LEFT JOIN "_s + c
           + u".member_user ON cdpay_detail.user_no = member_user.member_inx"_s;
}

// The list fee: 2.8 % of an approved sale and a tenth of that, each cut to
// whole hundredths of a won, summed exactly and rounded once when shown.
const QString kListFee = u"SUM(IF("_s + kResult + u" <> 'N' AND "_s + kSale
                         + u", (FLOOR(cdpay_detail.amount * 2.8) + FLOOR(cdpay_detail.amount * 2.8 * 0.1)) * 0.01, "
                           u"0))"_s;
// The summary fee: the same parts, each cut to whole won.
const QString kSummaryFeeParts = u"TRUNCATE(cdpay_detail.amount * (2.8 * 0.01), 0) + "
                                 u"TRUNCATE(cdpay_detail.amount * (2.8 * 0.01) * 0.1, 0)"_s;

} // namespace

channels::Listing ListCardFiles(core::Database& db, const ReportPeriod& period, const ReportScope& scope)
{
    const core::SessionState& s = db.session();
    const QString c = s.clientDatabase();
    channels::Listing list;
    const ScopeSql inScope = scopeConditions(scope, s);
    // The name from its fifth character on is the date as yymmdd, and as text of fixed width it
    // sorts by date within a century. The test on cdpay also drops lines whose file has no cdpay
    // row, in spite of the left join.
    const QString when = u" WHERE cdpay.pross_stat = '1' AND SUBSTRING(cdpay.filename, 5) BETWEEN ? AND ?"_s;
    const core::SqlValues values{period.from.toString(u"yyMMdd"_s), period.to.toString(u"yyMMdd"_s)};
    const QString joined =
        linesFrom(c) + u" LEFT JOIN "_s + c + u".cdpay ON cdpay_detail.reg_date = SUBSTRING(cdpay.filename, 5)"_s;
    // Counted before the columns are set, so that an empty period returns a list without columns.
    if (db.QueryValue(u"SELECT COUNT(*)"_s + joined + when + inScope.sql, values + inScope.values).toLongLong() < 1)
        return list;

    const QString widths = u"1000,1300,1000,1300,1000,1300,1000,1300,1300,1300,1300,1300,1300,1300"_s;
    const QString alignments = u"4,4,7,7,7,7,7,7,7,7,7,7,7,7"_s;
    // The stored totals cover whole files. scopeConditions also takes the session and may add
    // conditions to an empty scope, so its SQL has to be empty too before these totals may be
    // shown.
    if (scope.isEmpty() && inScope.sql.isEmpty()) {
        list.columns =
            channels::gridColumns({u"생성일자"_s, u"파일명"_s, u"합계건수"_s, u"합계금액"_s, u"청구건수"_s,
                                   u"청구금액"_s, u"취소건수"_s, u"취소금액"_s, u"출금액"_s, u"출금불능금액"_s,
                                   u"취소성공금액"_s, u"취소불능금액"_s, u"출금수수료"_s, u"실입금액"_s},
                                  widths, alignments);
        db.OpenRecordset(u"SELECT FROM_UNIXTIME(makedate, '%y-%m-%d'), filename, FORMAT(total_cnt, 0), "
                         u"FORMAT(total_money, 0), FORMAT(sale_cnt, 0), FORMAT(sale_money, 0), FORMAT(cancel_cnt, 0), "
                         u"FORMAT(cancel_money, 0), FORMAT(rtnok_money, 0), FORMAT(rtnfalse_money, 0), "
                         u"FORMAT(cancel_rtnok_money, 0), FORMAT(cancel_rtnfalse_money, 0), FORMAT(commission, 0), "
                         u"FORMAT(rtnok_money - commission, 0) FROM "_s
                             + c + u".cdpay"_s + when + u" ORDER BY pross_stat, makedate DESC"_s,
                         values, list.rs);
        return list;
    }
    list.columns =
        channels::gridColumns({u"생성일자"_s, u"파일명"_s, u"청구건수"_s, u"청구금액"_s, u"취소금액"_s, u"출금액"_s,
                               u"불능금액"_s, u"취소성공금액"_s, u"취소불능금액"_s, u"출금수수료"_s, u"실입금액"_s},
                              widths, alignments);
    // 실입금액 is the approved sales less the fee, as the stored totals and
    // the summary give it: an approved cancel returns money, it brings none in.
    db.OpenRecordset(
        u"SELECT FROM_UNIXTIME(MAX(cdpay.makedate), '%y-%m-%d'), MAX(cdpay.filename), "
        u"FORMAT(COUNT(*), 0), "_s
            + fmt(sumIf(kSale)) + u", "_s + fmt(sumIf(kCancel)) + u", "_s
            + fmt(sumIf(kResult + u" = '' AND "_s + kSale)) + u", "_s + fmt(sumIf(kResult + u" = 'N' AND "_s + kSale))
            + u", "_s + fmt(sumIf(kResult + u" = '' AND "_s + kCancel)) + u", "_s
            + fmt(sumIf(kResult + u" = 'N' AND "_s + kCancel)) + u", "_s + fmt(kListFee) + u", "_s
            + fmt(sumIf(kResult + u" = '' AND "_s + kSale) + u" - "_s + kListFee) + joined + when + inScope.sql
            + u" GROUP BY cdpay_detail.reg_date ORDER BY MAX(cdpay.pross_stat), MAX(cdpay.makedate) DESC"_s,
        values + inScope.values, list.rs);
    return list;
}

ReportDetail ListCardDetail(core::Database& db, const QString& fileName, const ReportScope& scope,
                            CardResultFilter filter, const QString& branchText)
{
    const core::SessionState& s = db.session();
    ReportDetail detail;
    detail.heading = reportHeading(fileName, u"파일 상세 내역"_s, branchText);
    const SavedColumns saved = loadSavedColumns(db, u"frmDoc41"_s, u"CD"_s);
    // The positions are fixed for other code: kCardApprovalColumn (14) and kCardKindColumn (15)
    // count from 0 in this list. A column added or moved before them needs those constants changed
    // too.
    detail.list.columns = channels::gridColumns(
        {u"납부자번호"_s, u"외부참조키"_s, u"상호"_s,     u"고객명"_s,       u"예금주명"_s,     u"청구금액"_s,
         u"취소금액"_s,   u"출금액"_s,     u"불능금액"_s, u"취소성공금액"_s, u"취소불능금액"_s, u"오류내역"_s,
         u"카드번호"_s,   u"유효년월"_s,   u"승인번호"_s, u"출금취소구분"_s, u"담당자"_s,       u"영수처리방식"_s,
         u"이체일"_s,     u"우편번호"_s,   u"주소"_s},
        u"1400,1800,1400,1400,1000,1400,1400,1400,1400,1400,1400,3500,1600,800,1000,1200,1200,1300,700,800,2500"_s,
        u"4,1,1,1,1,7,7,7,7,7,7,1,4,4,4,4,1,1,4,4,1"_s);
    // Taken before the result column is appended, so it is 21, the place between the address and
    // the result where the saved columns go. The select list puts saved.sql at the same place.
    const int fixed = static_cast<int>(detail.list.columns.size());
    core::GridColumn result;
    result.title = u"result"_s;
    result.alignment = 1;
    detail.list.columns.append(result);

    const QString r = u"IFNULL(member_user.f_result, '')"_s;
    const QString sale = u"member_user.f_purchase_kind = '0'"_s;
    const QString cancel = u"member_user.f_purchase_kind = '1'"_s;
    const QString amount = u"member_user.f_amount"_s;
    // Picks a cell by the line's result, and stays empty for a result other than '' or 'N'. A
    // refused sale of 5,000 shows 5,000 under 청구금액 and 불능금액 and 0 under 출금액; an approved cancel of
    // 5,000 shows it under 취소금액 and 취소성공금액 and leaves 불능금액 empty.
    const auto byResult = [&](const QString& onApproved, const QString& onRefused) -> QString {
        return u"CASE "_s + r + u" WHEN '' THEN "_s + onApproved + u" WHEN 'N' THEN "_s + onRefused + u" ELSE '' END"_s;
    };
    const QString saleAmount = u"FORMAT(IF("_s + sale + u", "_s + amount + u", 0), 0)"_s;
    const QString cancelAmount = u"FORMAT(IF("_s + cancel + u", "_s + amount + u", 0), 0)"_s;
    // The date comes first because its placeholder stands in the FROM part, ahead of the scope's
    // placeholders in the WHERE part.
    core::SqlValues values{fileName.mid(4)};
    const ScopeSql inScope = scopeConditions(scope, s);
    // The always-true condition lets the scope and the result filter each be appended with a
    // leading AND, whether or not the other is there.
    QString where = u" WHERE 1 = 1"_s + inScope.sql;
    values += inScope.values;
    if (filter == CardResultFilter::Normal)
        where += u" AND "_s + r + u" = ''"_s;
    else if (filter == CardResultFilter::Refused)
        where += u" AND "_s + r + u" = 'N'"_s;
    // The listed columns of the file's lines are read in this query as member_user.f_ followed by
    // their name, next to the member's own columns.
    const QString from = kftcfiles::detailLinesFrom(s.clientDatabase(), u"cdpay_detail"_s,
                                                    {u"user_no"_s, u"amount"_s, u"purchase_kind"_s, u"result"_s,
                                                     u"rp_err"_s, u"card_no"_s, u"valid_yymm"_s, u"approval_no"_s},
                                                    u"f.reg_date = ?"_s);
    // 이체일 is the member's withdrawal day as the member record keeps it (inday).
    db.OpenRecordset(u"SELECT LPAD(member_user.f_user_no, 10, '0'), CONCAT('''', member_user.ext_key), "
                     u"member_user.client_company, member_user.username, member_user.account_name, "_s
                         + saleAmount + u", "_s + cancelAmount + u", "_s + byResult(saleAmount, u"'0'"_s) + u", "_s
                         + byResult(u"''"_s, saleAmount) + u", "_s + byResult(cancelAmount, u"'0'"_s) + u", "_s
                         + byResult(u"''"_s, cancelAmount)
                         + u", member_user.f_rp_err, member_user.f_card_no, member_user.f_valid_yymm, "
                           u"member_user.f_approval_no, CASE member_user.f_purchase_kind WHEN '0' THEN '출금' "
                           u"WHEN '1' THEN '출금취소' ELSE '기타' END, member_user.client_manager, "_s
                         + s.CodeCaseSql[shared::ReceiptKindCase]
                         + u", member_user.inday, member_user.zipcode, CONCAT(member_user.address, ' ', "
                           u"member_user.addressDetail)"_s
                         + saved.sql + u", member_user.f_result"_s + from + where,
                     values, detail.list.rs);
    insertSavedColumns(detail.list, fixed, saved);
    return detail;
}

ReportDetail ListCardSummary(core::Database& db, const QString& fileName, const ReportScope& scope, Grouping grouping,
                             const QString& branchText)
{
    const core::SessionState& s = db.session();
    ReportDetail detail;
    detail.heading = reportHeading(fileName, u"파일 요약"_s, branchText);
    const GroupColumn group = groupColumn(s, grouping);
    // The titles serve twice, as grid headings and as the aliases of the matching select
    // expressions, so their order has to follow the query below.
    const QStringList titles{group.caption, u"합계건수"_s, u"합계금액"_s, u"청구건수"_s,   u"청구금액"_s,
                             u"취소건수"_s, u"취소금액"_s, u"정상건수"_s, u"정상출금"_s,   u"총출금건수"_s,
                             u"총출금액"_s, u"불능건수"_s, u"불능금액"_s, u"출금수수료"_s, u"실입금액"_s};
    detail.list.columns =
        channels::gridColumns(titles, u"1600,1100,1300,1100,1300,1100,1300,1100,1300,1100,1300,1100,1300,1100,1400"_s,
                              u"1,7,7,7,7,7,7,7,7,7,7,7,7,7,7"_s);
    const QString approved = kResult + u" = ''"_s;
    const QString refused = kResult + u" = 'N'"_s;
    // The fee and the net amount count sales only. A cancel neither lowers the fee nor reduces
    // 실입금액.
    const QString charged = kResult + u" <> 'N' AND "_s + kSale;
    const ScopeSql inScope = scopeConditions(scope, s);
    // SUM over a comparison counts lines, as MySQL gives 1 for true and 0 for false. The
    // parentheses around the sale and cancel tests are needed because AND binds tighter than OR.
    // With an approved sale of 10,000 and an approved cancel of 3,000, 합계금액 is 13,000, 총출금건수 is 2
    // and 총출금액 is 7,000. The fee is 280 + 28 = 308 and 실입금액 is 9,692; without the parentheses
    // around the fee parts it would come to 9,748.
    db.OpenRecordset(
        u"SELECT "_s + group.select + u", "_s + fmt(u"COUNT(*)"_s, titles[1]) + u", "_s
            + fmt(u"SUM(cdpay_detail.amount)"_s, titles[2]) + u", "_s + fmt(u"SUM("_s + kSale + u')', titles[3])
            + u", "_s + fmt(sumIf(kSale), titles[4]) + u", "_s
            + fmt(u"SUM("_s + approved + u" AND "_s + kCancel + u')', titles[5]) + u", "_s
            + fmt(sumIf(approved + u" AND "_s + kCancel), titles[6]) + u", "_s
            + fmt(u"SUM("_s + approved + u" AND "_s + kSale + u')', titles[7]) + u", "_s
            + fmt(sumIf(approved + u" AND "_s + kSale), titles[8]) + u", "_s
            + fmt(u"SUM("_s + approved + u" AND ("_s + kSale + u" OR "_s + kCancel + u"))"_s, titles[9]) + u", "_s
            + fmt(sumIf(approved + u" AND "_s + kSale) + u" - "_s + sumIf(approved + u" AND "_s + kCancel), titles[10])
            + u", "_s + fmt(u"SUM("_s + refused + u" AND ("_s + kSale + u" OR "_s + kCancel + u"))"_s, titles[11])
            + u", "_s
            + fmt(sumIf(refused + u" AND "_s + kSale) + u" - "_s + sumIf(refused + u" AND "_s + kCancel), titles[12])
            + u", "_s + fmt(sumIf(charged, kSummaryFeeParts), titles[13]) + u", "_s
            + fmt(sumIf(charged, u"cdpay_detail.amount - ("_s + kSummaryFeeParts + u')'), titles[14])
            + linesFrom(s.clientDatabase()) + u" WHERE cdpay_detail.reg_date = ?"_s + inScope.sql + u" GROUP BY "_s
            + group.groupBy + u" ORDER BY "_s + group.groupBy,
        core::SqlValues{fileName.mid(4)} + inScope.values, detail.list.rs);
    return detail;
}

} // namespace velto::reports
