/*
 * Sums a period's postings per member and settle code into a grid, and turns the cells of such a
 * grid into the text of a print. LoadCustomerList fixes the column order, and customerHandOff
 * picks its cells by those positions, so moving a fixed column means changing both. The period's
 * dates are written with the daily report's postingDay, so both reports select by the same date
 * form.
 */
#include "reports/CustomerReport.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/MemberCodes.h"
#include "reports/DailyReport.h"
#include "reports/ReportTotals.h"

using namespace Qt::StringLiterals;

namespace velto::reports {

ReportGrid LoadCustomerList(core::Database& db, const ReportFilters& filters, const ReportPeriod& period)
{
    const core::SessionState& s = db.session();
    shared::MemberConditions where;
    where.add(u"member_user.`remove` <> "_s + shared::sqlCode(shared::MemberState::Deleted));
    where.add(u"pay_pross.signdate BETWEEN ? AND ?"_s, {postingDay(period.from), postingDay(period.to)});
    where.append(reportConditions(s, filters, QString::fromUtf16(kPostingSettle)));
    const ChosenColumns chosen = chosenColumns(db, QString::fromUtf16(kCustomerForm));

    ReportGrid grid;
    grid.columns =
        fixedColumns({u"납부자번호"_s, u"외부참조키"_s, u"상호"_s, u"고객명"_s, u"수금방식"_s, u"지사"_s, u"대리점"_s,
                      u"담당자"_s, u"매출액"_s, u"수금액"_s, u"대체수금"_s, u"수금액계"_s, s.MemberColumnTitles[5],
                      s.MemberColumnTitles[6], s.MemberColumnTitles[7], u"영수처리방식"_s},
                     {1100, 1200, 1800, 1800, 1800, 1500, 1500, 1500, 1400, 1400, 1400, 1500, 1500, 1500, 1500, 1800},
                     {1, 1, 1, 1, 1, 1, 1, 1, 7, 7, 7, 7, 1, 1, 1, 1});
    grid.columns.append(chosen.columns);
    // Each amount column sums the same group under its own condition, counting other postings as
    // 0. A group with a sale of 30000, a 대체수금 collection of 10000 and another collection of 20000
    // shows 30,000, 20,000, 10,000 and 30,000.
    const auto sum = [](const QString& condition) -> QString {
        return u"FORMAT(SUM(IF("_s + condition + u", pay_pross.input_pay, 0)), 0)"_s;
    };
    const QString sale = u"pay_pross.paystat = "_s + shared::sqlCode(shared::PostingKind::Sale);
    const QString collection = u"pay_pross.paystat = "_s + shared::sqlCode(shared::PostingKind::Collection);
    where.values.prepend(u"대체수금"_s);
    where.values.prepend(u"대체수금"_s);
    // The two settle_title placeholders stand in the select list, ahead of those in the WHERE,
    // which is why their values were prepended. A further placeholder in the select list needs its
    // value at the matching place at the front. The chosen items bring their own leading comma.
    db.OpenRecordset(u"SELECT RIGHT(CONCAT('0000000000', pay_pross.userlink_inx), 10), "
                     u"CONCAT('''', member_user.ext_key), member_user.client_company, member_user.username, "
                     u"pay_pross.settle_title, "_s
                         + s.CodeCaseSql[shared::BranchCase] + u", "_s + s.CodeCaseSql[shared::AgencyCase]
                         + u", member_user.client_manager, "_s + sum(sale) + u", "_s
                         + sum(collection + u" AND pay_pross.settle_title <> ?"_s) + u", "_s
                         + sum(collection + u" AND pay_pross.settle_title = ?"_s) + u", "_s + sum(collection)
                         + u", member_user.client_info1, member_user.client_info2, member_user.client_info3, "_s
                         + s.CodeCaseSql[shared::ReceiptKindCase] + chosen.selectItems + u" FROM "_s
                         + postingSource(s, u"RIGHT"_s) + u" WHERE "_s + where.sql()
                         + u" GROUP BY pay_pross.userlink_inx, pay_pross.settle_code"
                           u" ORDER BY pay_pross.userlink_inx"_s,
                     where.values, grid.rs);
    return grid;
}

print::HandOff customerHandOff(const CustomerPrintHeader& header, const QList<QStringList>& cells)
{
    print::HandOff out;
    out.company = header.company;
    out.title = print::cellText(u"조회기간 : "_s + header.period.from.toString(u"yyyy-MM-dd"_s) + u" ∼ "_s
                                + header.period.to.toString(u"yyyy-MM-dd"_s) + u" (지:"_s + header.branchText
                                + u" / 대:"_s + header.agencyText + u" / 담:"_s + header.managerText + u')');
    // Row 0 holds the titles and is not counted: 41 rows print as 40. Columns 8 to 11 are the four
    // amounts.
    QString totals = QString::number(cells.size() - 1) + u"[S]"_s;
    for (int c = 8; c <= 11; ++c)
        totals += formatTotal(columnTotal(cells, c)) + u"[S]"_s;
    // Both lines must carry eight separators. The five totals already end with one each, so three
    // more are added.
    out.body = print::sectionLines(
        u"합계"_s, {u"처리건수[S]매출액[S]수금액[S]대체수금액[S]수금액계[S][S][S][S]"_s, totals + u"[S][S][S]"_s});
    QStringList rows;
    // Row 0 goes through the same selection, so the section starts with the titles of the printed
    // columns.
    for (const QStringList& row : cells) {
        QStringList picked;
        // Member number, external key, company, name and the four amounts are printed; the other
        // columns, chosen ones included, stay out. A cell missing from a short row becomes an
        // empty field, so the later fields keep their places.
        for (const int c : {0, 1, 2, 3, 8, 9, 10, 11})
            picked.append(row.value(c));
        rows.append(print::joinCells(picked) + u"[S]"_s);
    }
    out.body += print::sectionLines(u"매출/수금 정보"_s, rows);
    return out;
}

} // namespace velto::reports
