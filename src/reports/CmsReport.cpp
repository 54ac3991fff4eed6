/*
 * Builds the three CMS grids: the list of result files, the items of one file, and one file summed
 * per group. Each grid is a SELECT put together as text, with a value list that must follow the
 * question marks from left to right, so fee values in the select come before the file date and the
 * scope values. Grid columns match the selected fields by position. The scoped list and the
 * summary share the SQL pieces at the top and so split an item's amount alike. The detail first
 * builds its statement, then runs it, and only then inserts the saved columns.
 */
#include "reports/CmsReport.h"

#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "kftcfiles/eb13/Eb13Detail.h"

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

// Failed items with these codes carry no failure fee (the summary's list; the
// file list adds D096 and D098).
const QString kFreeCodes =
    u"'A012','0011','0096','0061','0062','0068','0075','0081','0087','0088','0089','0090','0098','9999'"_s;
const QString kListFreeCodes = kFreeCodes + u",'D096','D098'"_s;

// A NULL result becomes the empty text. Without this, comparisons such as <> 'N' would give NULL
// and SUM would skip the item.
const QString kResult = u"IFNULL(file_ea21.result, '')"_s;
// Withdrawn part of an item's amount; kNotWithdrawn is its complement, so the two add up to the
// amount. For an item of 10,000 with result 'P' and div_amount 3,000 they give 3,000 and 7,000;
// with 'N' they give 0 and 10,000.
const QString kWithdrawn = u"CASE WHEN "_s + kResult + u" = 'N' THEN 0 WHEN "_s + kResult
                           + u" = 'P' THEN file_ea21.div_amount ELSE file_ea21.amount END"_s;
const QString kNotWithdrawn = u"CASE "_s + kResult
                              + u" WHEN 'N' THEN file_ea21.amount WHEN 'P' THEN file_ea21.amount - "
                                u"file_ea21.div_amount ELSE 0 END"_s;

QString fmt(const QString& expression, const QString& caption)
{
    // FORMAT returns text with thousands separators, so the grids and prints receive "1,234" and
    // not a number. Arithmetic has to happen inside the expression.
    return u"FORMAT("_s + expression + u", 0) AS `"_s + caption + u'`';
}

QString itemsFrom(const QString& c)
{
    // The left join keeps items whose member row is gone; their member fields are then NULL. The
    // text has no trailing space, so whatever follows must start with one.
    return u" FROM "_s + c + u".file_ea21 LEFT JOIN "_s + c
           + u".member_user ON file_ea21.user_no = member_user.member_inx"_s;
}

// Both statements of ListCmsFiles fill these twelve columns by position, so a column added or
// moved here must change in both selects and in CmsFileColumn.
const QList<core::GridColumn> kFileColumns = channels::gridColumns(
    {u"생성일자"_s, u"파일명"_s, u"청구건수"_s, u"청구금액"_s, u"출금건수"_s, u"출금액"_s, u"불능건수"_s, u"불능금액"_s,
     u"출금수수료"_s, u"불능수수료"_s, u"수수료합계"_s, u"실입금액"_s},
    u"1200,1400,1000,1400,1000,1400,1000,1400,1200,1200,1200,1600"_s, u"4,4,7,7,7,7,7,7,7,7,7,7"_s);

} // namespace

channels::Listing ListCmsFiles(core::Database& db, const ReportPeriod& period, const ReportScope& scope,
                               const CmsFees& fees)
{
    const QString c = db.session().clientDatabase();
    channels::Listing list;
    const ScopeSql inScope = scopeConditions(scope, db.session());
    // SUBSTRING counts from 1, so position 5 of "EB21240315" starts the date part "240315".
    // BETWEEN compares these as text, which sorts like the dates because year, month and day each
    // have two digits.
    const QString when = u" WHERE ea21.pross_stat = '1' AND SUBSTRING(ea21.filename, 5) BETWEEN ? AND ?"_s;
    core::SqlValues values{period.from.toString(u"yyMMdd"_s), period.to.toString(u"yyMMdd"_s)};
    const QString joined =
        itemsFrom(c) + u" LEFT JOIN "_s + c + u".ea21 ON file_ea21.reg_date = SUBSTRING(ea21.filename, 5)"_s;
    // Counts items, not files, under the same conditions as the list. The WHERE on ea21 also drops
    // items that the left join matched to no file.
    const qlonglong items =
        db.QueryValue(u"SELECT COUNT(*)"_s + joined + when + inScope.sql, values + inScope.values).toLongLong();
    // Returning before the columns are set is what tells the caller that no item was found.
    if (items < 1)
        return list;

    list.columns = kFileColumns;
    // Both tests are needed: scopeConditions also reads the session, which can add conditions of
    // its own even when the chosen scope is empty. The stored figures cover whole files and fit
    // only when nothing narrows the items.
    if (scope.isEmpty() && inScope.sql.isEmpty()) {
        // Tail of a correlated subquery: it ends in AND, and each use adds its own test on the
        // result. The money comes from the stored columns, while the withdrawn and failed counts
        // are taken from the items.
        const QString items_ = c + u".file_ea21 f WHERE f.reg_date = SUBSTRING(ea21.filename, 5) AND "_s;
        db.OpenRecordset(
            u"SELECT FROM_UNIXTIME(makedate, '%y-%m-%d'), filename, FORMAT(total_cnt, 0), FORMAT(total_money, 0), "
            u"FORMAT((SELECT COUNT(*) FROM "_s
                + items_ + u"IFNULL(f.result, '') <> 'N'), 0), FORMAT(rtnok_money, 0), FORMAT((SELECT COUNT(*) FROM "_s
                + items_
                + u"f.result = 'N'), 0), FORMAT(rtnfalse_money, 0), FORMAT(ok_commission, 0), "
                  u"FORMAT(false_commission, 0), FORMAT(ok_commission + false_commission, 0), "
                  u"FORMAT(rtnok_money - (ok_commission + false_commission), 0) FROM "_s
                + c + u".ea21"_s + when + u" ORDER BY pross_stat, makedate DESC"_s,
            values, list.rs);
        return list;
    }
    // MySQL evaluates a comparison to 1 or 0, so the SUM counts the matching items. Partly
    // withdrawn items count as withdrawn.
    const QString okCount = u"SUM("_s + kResult + u" <> 'N')"_s;
    // A failed item without a code is compared as the empty text, which is not in the list, so it
    // is charged. A bare NULL would make NOT IN yield NULL and drop it from the count.
    const QString feeCount =
        u"SUM("_s + kResult + u" = 'N' AND IFNULL(file_ea21.result_code, '') NOT IN ("_s + kListFreeCodes + u"))"_s;
    const QString okFee = okCount + u" * ?"_s;
    const QString failFee = feeCount + u" * ?"_s;
    // okFee and failFee each hold one question mark and each appear three times: alone, in the fee
    // total and in the paid-in money. Hence three pairs. With fees of 300 and 50, ten withdrawn
    // items and two charged failures cost 3,000 + 100 = 3,100, and 1,000,000 withdrawn leaves
    // 996,900.
    const core::SqlValues feeValues{fees.success, fees.failure, fees.success, fees.failure, fees.success, fees.failure};
    db.OpenRecordset(u"SELECT FROM_UNIXTIME(MAX(ea21.makedate), '%y-%m-%d'), MAX(ea21.filename), "
                     u"FORMAT(COUNT(*), 0), FORMAT(SUM(file_ea21.amount), 0), FORMAT("_s
                         + okCount + u", 0), FORMAT(SUM("_s + kWithdrawn + u"), 0), FORMAT(SUM("_s + kResult
                         + u" = 'N'), 0), FORMAT(SUM("_s + kNotWithdrawn + u"), 0), FORMAT("_s + okFee
                         + u", 0), FORMAT("_s + failFee + u", 0), FORMAT("_s + okFee + u" + "_s + failFee
                         + u", 0), FORMAT(SUM("_s + kWithdrawn + u") - ("_s + okFee + u" + "_s + failFee + u"), 0)"_s
                         + joined + when + inScope.sql
                         + u" GROUP BY file_ea21.reg_date ORDER BY MAX(ea21.pross_stat), MAX(ea21.makedate) DESC"_s,
                     feeValues + values + inScope.values, list.rs);
    return list;
}

DetailStatement cmsDetailStatement(const core::SessionState& s, const QString& fileName, const ReportScope& scope,
                                   CmsResultFilter filter, const SavedColumns& saved)
{
    DetailStatement st;
    QString failure;
    // The reason text depends on the transfer mode: looked up from the result code, or taken as
    // stored with the item. In any other mode it stays empty and the column is left out, which
    // shifts the later columns by one.
    if (s.transfersDirectToKftc())
        failure = u"CASE IFNULL(member_user.f_result, '') WHEN 'P' THEN '부분출금' WHEN 'N' THEN "
                  u"IFNULL(error_code.errtext, '출금오류(미등록된오류)') ELSE '' END"_s;
    else if (s.transfersThroughRelay())
        failure = u"member_user.f_rp_err"_s;
    // The session's expression names the member's bank code. Pointing it at f_bank_code shows the
    // bank stored with the item; the replacement works on a copy, so the session's text stays as
    // it was.
    QString bank = s.CodeCaseSql[shared::BankCase];
    bank.replace(u"member_user.bank_code"_s, u"member_user.f_bank_code"_s);

    QStringList titles{u"납부자번호"_s, u"외부참조키"_s, u"상호"_s,   u"고객명"_s,
                       u"예금주명"_s,   u"청구금액"_s,   u"출금액"_s, u"불능금액"_s};
    QString widths = u"1400,1800,1400,1400,1000,1400,1400,1400"_s;
    QString alignments = u"4,1,1,1,1,7,7,7"_s;
    QString select =
        u"SELECT LPAD(RIGHT(member_user.f_user_no, 10), 10, '0'), CONCAT('''', member_user.ext_key), "
        u"member_user.client_company, member_user.username, member_user.account_name, "
        u"FORMAT(member_user.f_amount, 0), CASE IFNULL(member_user.f_result, '') WHEN 'P' THEN "
        u"FORMAT(member_user.f_div_amount, 0) WHEN '' THEN FORMAT(member_user.f_amount, 0) ELSE '' END, "
        u"CASE IFNULL(member_user.f_result, '') WHEN 'P' THEN FORMAT(member_user.f_amount - member_user.f_div_amount, "
        u"0) WHEN 'N' THEN FORMAT(member_user.f_amount, 0) ELSE '' END"_s;
    if (!failure.isEmpty()) {
        select += u", "_s + failure;
        titles << u"오류내역"_s;
        widths += u",3500"_s;
        alignments += u",1"_s;
    }
    // 이체일 is the member's withdrawal day as the member record keeps it (inday).
    select += u", "_s + bank + u", member_user.f_account_no, member_user.f_id_no, member_user.client_manager, "_s
              + s.CodeCaseSql[shared::ReceiptKindCase]
              + u", member_user.inday, member_user.zipcode, CONCAT(member_user.address, ' ', "
                u"member_user.addressDetail)"_s;
    titles << u"은행명"_s << u"계좌번호"_s << u"예금주번호"_s << u"담당자"_s << u"영수처리방식"_s << u"이체일"_s
           << u"우편번호"_s << u"주소"_s;
    widths += u",1200,1600,1400,1100,1200,1000,800,2500"_s;
    alignments += u",1,1,1,1,1,1,1,1"_s;
    st.columns = channels::gridColumns(titles, widths, alignments);
    // Taken before the hidden result is appended, so it is the index at which the saved columns go
    // in: 16, or 17 with the failure column.
    st.fixed = static_cast<int>(titles.size());
    // Looked up by title because the failure column moves it from 10 to 11.
    const int holder = static_cast<int>(titles.indexOf(u"예금주번호"_s));
    // The formatter keeps a reference to the session, so the session must outlive these columns.
    st.columns[holder].format = [&s](const QVariant& v, const QList<QVariant>&) {
        return kftcfiles::maskHolderNumber(v.toString(), s);
    };
    core::GridColumn result;
    result.title = u"result"_s;
    result.alignment = 1;
    st.columns.append(result);

    // The file date comes first because its question mark stands in the FROM part, ahead of the
    // scope conditions. For "EB21240315" it is "240315".
    st.values = {fileName.mid(4)};
    const ScopeSql inScope = scopeConditions(scope, s);
    QString where = u"WHERE 1 = 1"_s + inScope.sql;
    st.values += inScope.values;
    // Indexed by CmsResultFilter, so the order must follow the enum. All gives a null pointer and
    // adds no condition; Normal also finds items whose result is NULL.
    static const char16_t* const results[] = {nullptr, u"", u"N", u"P"};
    if (const char16_t* r = results[static_cast<int>(filter)]) {
        where += u" AND IFNULL(member_user.f_result, '') = ?"_s;
        st.values.append(QString::fromUtf16(r));
    }
    const QString from =
        kftcfiles::detailLinesFrom(s.clientDatabase(), u"file_ea21"_s,
                                   {u"seq_num"_s, u"user_no"_s, u"amount"_s, u"div_amount"_s, u"result"_s,
                                    u"result_code"_s, u"rp_err"_s, u"bank_code"_s, u"account_no"_s, u"id_no"_s},
                                   u"f.reg_date = ?"_s);
    // saved.sql is attached without a separator, so it has to bring its own leading comma, and it
    // must hold no question mark since no value is bound for one. The left join keeps items whose
    // code has no error text.
    st.sql = select + saved.sql + u", member_user.f_result"_s + from
             + u" LEFT JOIN dornsystem.error_code ON error_code.code = member_user.f_result_code "_s + where
             + u" ORDER BY member_user.f_seq_num DESC"_s;
    return st;
}

ReportDetail ListCmsDetail(core::Database& db, const QString& fileName, const ReportScope& scope,
                           CmsResultFilter filter, const QString& branchText)
{
    ReportDetail detail;
    detail.heading = reportHeading(fileName, u"파일 상세 내역"_s, branchText);
    const SavedColumns saved = loadSavedColumns(db, u"frmDoc41"_s, u"CMS"_s);
    const DetailStatement st = cmsDetailStatement(db.session(), fileName, scope, filter, saved);
    detail.list.columns = st.columns;
    db.OpenRecordset(st.sql, st.values, detail.list.rs);
    // Has to follow OpenRecordset, since the number and titles of the saved columns are read from
    // the recordset's fields.
    insertSavedColumns(detail.list, st.fixed, saved);
    return detail;
}

ReportDetail ListCmsSummary(core::Database& db, const QString& fileName, const ReportScope& scope, Grouping grouping,
                            const CmsFees& fees, const QString& branchText)
{
    const core::SessionState& s = db.session();
    ReportDetail detail;
    detail.heading = reportHeading(fileName, u"파일 요약"_s, branchText);
    const GroupColumn group = groupColumn(s, grouping);
    // These texts serve both as grid captions and as SQL aliases through titles[n], so the order
    // here and the indexes below belong together. The prints look up their totals by the same
    // captions.
    QStringList titles{group.caption, u"청구건수"_s,   u"청구금액"_s, u"정상건수"_s, u"정상출금"_s, u"부분건수"_s,
                       u"부분출금"_s, u"총출금건수"_s, u"총출금액"_s, u"불능건수"_s, u"불능금액"_s};
    QString select =
        u"SELECT "_s + group.select + u", "_s + fmt(u"COUNT(*)"_s, titles[1]) + u", "_s
        + fmt(u"SUM(file_ea21.amount)"_s, titles[2]) + u", "_s + fmt(u"SUM("_s + kResult + u" = '')"_s, titles[3])
        + u", "_s + fmt(u"SUM(IF("_s + kResult + u" = '', file_ea21.amount, 0))"_s, titles[4]) + u", "_s
        + fmt(u"SUM("_s + kResult + u" = 'P')"_s, titles[5]) + u", "_s
        + fmt(u"SUM(IF("_s + kResult + u" = 'P', file_ea21.div_amount, 0))"_s, titles[6]) + u", "_s
        + fmt(u"SUM("_s + kResult + u" <> 'N')"_s, titles[7]) + u", "_s
        + fmt(u"SUM("_s + kWithdrawn + u")"_s, titles[8]) + u", "_s + fmt(u"SUM("_s + kResult + u" = 'N')"_s, titles[9])
        + u", "_s + fmt(u"SUM("_s + kNotWithdrawn + u")"_s, titles[10]);
    core::SqlValues values;
    const QString okCount = u"SUM("_s + kResult + u" <> 'N')"_s;
    QString okFee;
    QString failFee;
    if (s.transfersDirectToKftc()) {
        okFee = okCount + u" * ?"_s;
        failFee =
            u"SUM("_s + kResult + u" = 'N' AND IFNULL(file_ea21.result_code, '') NOT IN ("_s + kFreeCodes + u")) * ?"_s;
        values = {fees.success, fees.failure, fees.success, fees.failure, fees.success, fees.failure};
    } else if (s.transfersThroughRelay()) {
        // Fixed rates stand in the text here, so no fee values are bound. With 100 withdrawn items
        // and four failures, one of them coded 'D...', the fees are 27,500 and 3 * 55 = 165.
        okFee = okCount + u" * 275"_s;
        failFee = u"SUM("_s + kResult + u" = 'N' AND LEFT(IFNULL(file_ea21.result_code, ''), 1) <> 'D') * 55"_s;
    }
    if (!okFee.isEmpty()) {
        // 실입금액 is the withdrawn total less both fees in either mode.
        select += u", "_s + fmt(okFee, u"출금수수료"_s) + u", "_s + fmt(failFee, u"불능수수료"_s) + u", "_s
                  + fmt(okFee + u" + "_s + failFee, u"수수료합계"_s) + u", "_s
                  + fmt(u"SUM("_s + kWithdrawn + u") - ("_s + okFee + u" + "_s + failFee + u')', u"실입금액"_s);
        titles << u"출금수수료"_s << u"불능수수료"_s << u"수수료합계"_s << u"실입금액"_s;
    }
    QStringList alignments(titles.size(), u"7"_s);
    alignments[0] = u"1"_s;
    // Fifteen widths cover the eleven base columns and the four fee columns; without fees the last
    // four have no title to go with.
    detail.list.columns = channels::gridColumns(
        titles, u"1600,1000,1300,1000,1300,1000,1300,1100,1400,1100,1300,1100,1100,1100,1400"_s, alignments.join(u','));
    const ScopeSql inScope = scopeConditions(scope, s);
    // Appended after any fee values, because the WHERE follows the select.
    values.append(fileName.mid(4));
    values += inScope.values;
    // Groups by the key and not the shown name, so two branches of the same name stay separate
    // rows.
    db.OpenRecordset(select + itemsFrom(s.clientDatabase()) + u" WHERE file_ea21.reg_date = ?"_s + inScope.sql
                         + u" GROUP BY "_s + group.groupBy + u" ORDER BY "_s + group.groupBy,
                     values, detail.list.rs);
    return detail;
}

} // namespace velto::reports
