/*
 * Totals postings per day and settle code, and opens one such day row as a detail per member or as
 * a summary by branch, agency or manager. The day list carries the settle code in its last,
 * zero-width column; that cell and the day are the input of the detail and the summary, where
 * daySettleCode decides whether it narrows the query. The count and the list share
 * periodConditions, while the detail and the summary share dayConditions, so each pair selects the
 * same postings. The print functions address cells by position and depend on the column order set
 * by the loaders.
 */
#include "reports/DailyReport.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/MemberCodes.h"
#include "reports/ReportTotals.h"

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

// The postings of a period under the filters, on members not deleted.
shared::MemberConditions periodConditions(const core::SessionState& s, const ReportFilters& filters,
                                          const ReportPeriod& period)
{
    // BETWEEN includes both ends, so postings of the period's first and last day count.
    shared::MemberConditions where;
    where.add(u"member_user.`remove` <> "_s + shared::sqlCode(shared::MemberState::Deleted));
    where.add(u"pay_pross.signdate BETWEEN ? AND ?"_s, {postingDay(period.from), postingDay(period.to)});
    where.append(reportConditions(s, filters, QString::fromUtf16(kPostingSettle)));
    return where;
}

// One day's postings: the organisation filters and the day row's settle code.
shared::MemberConditions dayConditions(const core::SessionState& s, const ReportFilters& filters, const QString& day,
                                       const QString& settleCell)
{
    // No condition on member_user.`remove` is set here, unlike in periodConditions, so a detail
    // can add up to more than the day row it was opened from.
    shared::MemberConditions where;
    where.add(u"pay_pross.signdate = ?"_s, {day});
    where.append(reportConditions(s, filters, {}));
    // A cell without a usable code leaves the condition out, and postings of every settle code of
    // that day are taken.
    if (const auto code = daySettleCode(settleCell))
        where.add(u"pay_pross.settle_code = ?"_s, {*code});
    return where;
}

// Only the last column takes lastWidth: four titles with 1500 give widths of 1400, 1400, 1400 and
// 1500.
QList<core::GridColumn> sumColumns(const QStringList& titles, int lastWidth)
{
    QList<core::GridColumn> out;
    for (qsizetype i = 0; i < titles.size(); ++i)
        out.append({titles[i], i + 1 == titles.size() ? lastWidth : 1400, 7, -1, {}});
    return out;
}

QString line(const QStringList& cells, const QString& tail)
{
    return print::joinCells(cells) + tail;
}

} // namespace

QString postingDay(const QDate& date)
{
    // Year first and zero-padded, so within one century the text sorts in date order: 2024-03-05
    // becomes "24-03-05", after "24-02-28". An invalid date gives an empty string.
    return date.toString(u"yy-MM-dd"_s);
}

int64_t CountDayPostings(core::Database& db, const ReportFilters& filters, const ReportPeriod& period)
{
    const core::SessionState& s = db.session();
    const shared::MemberConditions where = periodConditions(s, filters, period);
    // Counts single postings, not rows of the day list, which folds them by day and settle code:
    // 500 postings may appear there as 20 rows.
    return db
        .QueryValue(u"SELECT COUNT(*) FROM "_s + postingSource(s, u"LEFT"_s) + u" WHERE "_s + where.sql(), where.values)
        .toLongLong();
}

ReportGrid LoadDayList(core::Database& db, const ReportFilters& filters, const ReportPeriod& period)
{
    const core::SessionState& s = db.session();
    const shared::MemberConditions where = periodConditions(s, filters, period);
    const QStringList sums = postingSums(s);
    ReportGrid grid;
    // Width 0 hides the settle code but keeps it readable from the row. It must stay last, because
    // dayListHandOff drops the last cell of each row.
    grid.columns = fixedColumns(
        {u"처리일자"_s, u"수금방식"_s, u"매출액"_s, u"수금액"_s, u"대체수금"_s, u"수금액계"_s, u"settle_code"_s},
        {1200, 1600, 1600, 1600, 1600, 1700, 0}, {4, 1, 7, 7, 7, 7, 1});
    db.OpenRecordset(u"SELECT pay_pross.signdate, "_s + settleNameOfCode(s) + u", "_s + sums.join(u", "_s)
                         + u", pay_pross.settle_code FROM "_s + postingSource(s, u"LEFT"_s) + u" WHERE "_s + where.sql()
                         + u" GROUP BY pay_pross.signdate, pay_pross.settle_code"
                           u" ORDER BY pay_pross.signdate DESC, pay_pross.settle_code"_s,
                     where.values, grid.rs);
    return grid;
}

std::optional<QString> daySettleCode(const QString& cell)
{
    bool ok = false;
    const double value = cell.trimmed().toDouble(&ok);
    // Written as !(value > 0) rather than value <= 0 so that a NaN is refused as well.
    if (!ok || !(value > 0))
        return std::nullopt;
    // The trimmed text is returned, not the parsed number, so leading zeros survive for the
    // comparison with settle_code: " 03 " gives "03", while "0", "abc" and an empty cell give
    // nothing.
    return cell.trimmed();
}

ReportStatement dayDetailStatement(const core::SessionState& s, const ReportFilters& filters, const QString& day,
                                   const QString& settleCell, const ChosenColumns& chosen,
                                   QList<core::GridColumn>* columns)
{
    // Only builds the text and the values, and runs nothing. A null columns pointer skips the
    // headings; the statement is the same either way.
    const shared::MemberConditions where = dayConditions(s, filters, day, settleCell);
    if (columns) {
        *columns = fixedColumns({u"납부자번호"_s, u"수금방식"_s, u"외부참조키"_s, u"상호"_s, u"고객명"_s, u"매출액"_s,
                                 u"수금액"_s, u"대체수금"_s, u"수금액계"_s, s.MemberColumnTitles[5],
                                 s.MemberColumnTitles[6], s.MemberColumnTitles[7], u"담당자"_s, u"영수처리방식"_s},
                                {1200, 1200, 1200, 2000, 1400, 1400, 1400, 1400, 1500, 1500, 1500, 1500, 1500, 1600},
                                {1, 1, 1, 1, 1, 7, 7, 7, 7, 1, 1, 1, 1, 1});
        columns->append(chosen.columns);
    }
    // Member numbers are padded to ten digits, so 1234 reads 0000001234. Grouping by member and
    // settle code gives a member with two settle codes on that day two rows when no code narrows
    // the query. The select items must keep the order of the headings above.
    return {u"SELECT RIGHT(CONCAT('0000000000', pay_pross.userlink_inx), 10), pay_pross.settle_title, "
            u"CONCAT('''', member_user.ext_key), member_user.client_company, member_user.username, "_s
                + postingSums(s).join(u", "_s)
                + u", member_user.client_info1, member_user.client_info2, member_user.client_info3, "
                  u"member_user.client_manager, "_s
                + s.CodeCaseSql[shared::ReceiptKindCase] + chosen.selectItems + u" FROM "_s
                + postingSource(s, u"LEFT"_s) + u" WHERE "_s + where.sql()
                + u" GROUP BY pay_pross.userlink_inx, pay_pross.settle_code ORDER BY pay_pross.userlink_inx"_s,
            where.values};
}

ReportGrid LoadDayDetail(core::Database& db, const ReportFilters& filters, const QString& day,
                         const QString& settleCell)
{
    ReportGrid grid;
    // Headings and statement come from one call with the same column choice, so the grid's columns
    // match the fields it reads.
    const ReportStatement st = dayDetailStatement(db.session(), filters, day, settleCell,
                                                  chosenColumns(db, QString::fromUtf16(kDailyForm)), &grid.columns);
    db.OpenRecordset(st.sql, st.values, grid.rs);
    return grid;
}

QString groupingText(DayGrouping grouping)
{
    switch (grouping) {
    case DayGrouping::Branch:
        return u"지사"_s;
    case DayGrouping::Agency:
        return u"대리점"_s;
    case DayGrouping::Manager:
        // Manager leaves the switch and takes the return below it, which gives the function a
        // value on every path.
        break;
    }
    return u"담당자"_s;
}

std::optional<DayGrouping> groupingOf(const QString& text)
{
    // Looks the text up through groupingText, so a renamed caption needs changing in one place
    // only. The match is exact: "지사명" is not "지사" and gives nothing.
    for (const DayGrouping g : {DayGrouping::Branch, DayGrouping::Agency, DayGrouping::Manager}) {
        if (groupingText(g) == text)
            return g;
    }
    return std::nullopt;
}

QList<DayGrouping> openGroupings(const ReportFilters& filters)
{
    // A list already narrowed to one choice is not offered for grouping. With all three narrowed
    // the result is empty, so callers must cope with having no grouping.
    QList<DayGrouping> out;
    if (!filters.branch)
        out.append(DayGrouping::Branch);
    if (!filters.agency)
        out.append(DayGrouping::Agency);
    if (!filters.manager)
        out.append(DayGrouping::Manager);
    return out;
}

ReportGrid LoadDaySummary(core::Database& db, const ReportFilters& filters, const QString& day,
                          const QString& settleCell, DayGrouping grouping)
{
    const core::SessionState& s = db.session();
    const shared::MemberConditions where = dayConditions(s, filters, day, settleCell);
    QString title;
    QString expr;
    QString key;
    // Branches and agencies are grouped by their number, so two with the same name keep separate
    // rows. Managers are grouped by the name itself, so members with the same manager text share
    // one row.
    switch (grouping) {
    case DayGrouping::Branch:
        title = u"지사명"_s;
        expr = s.CodeCaseSql[shared::BranchCase];
        key = u"member_user.branch_inx"_s;
        break;
    case DayGrouping::Agency:
        title = u"대리점명"_s;
        expr = s.CodeCaseSql[shared::AgencyCase];
        key = u"member_user.agency_inx"_s;
        break;
    case DayGrouping::Manager:
        title = u"담당자명"_s;
        expr = u"member_user.client_manager"_s;
        key = expr;
        break;
    }
    ReportGrid grid;
    grid.columns.append({title, 2200, 1, -1, {}});
    grid.columns.append(sumColumns({u"매출액"_s, u"수금액"_s, u"대체수금"_s, u"수금액계"_s}, 1500));
    db.OpenRecordset(u"SELECT "_s + expr + u", "_s + postingSums(s).join(u", "_s) + u" FROM "_s
                         + postingSource(s, u"LEFT"_s) + u" WHERE "_s + where.sql() + u" GROUP BY "_s + key
                         + u" ORDER BY "_s + key,
                     where.values, grid.rs);
    return grid;
}

print::HandOff dayListHandOff(const DayPrintHeader& header, const QList<QStringList>& cells)
{
    print::HandOff out;
    out.company = header.company;
    out.title = print::cellText(u"조회기간(일) : "_s + header.periodStart + u" ∼ "_s + header.periodEnd + u" (지:"_s
                                + header.branchText + u" / 대:"_s + header.agencyText + u" / 담:"_s + header.managerText
                                + u')');
    // The title row is taken off the count. Columns 2 to 5 are the amounts, in the order of the
    // labels below.
    QStringList totals{QString::number(cells.size() - 1)};
    for (int c = 2; c <= 5; ++c)
        totals.append(formatTotal(columnTotal(cells, c)));
    out.body = print::sectionLines(
        u"합계"_s, {u"조회건수[S]매출액[S]수금액[S]대체수금액[S]수금액계[S][S]"_s, line(totals, u"[S][S]"_s)});
    QStringList rows;
    // The last cell of each row is the hidden settle code and is cut off. The title row passes
    // through the same cut, so titles and data keep equal field counts.
    for (const QStringList& row : cells)
        rows.append(line(row.mid(0, row.size() - 1), u"[S][S]"_s));
    out.body += print::sectionLines(u"매출/수금 정보"_s, rows);
    return out;
}

print::HandOff dayDetailHandOff(const QString& company, const QStringList& dayRow, const QList<QStringList>& detail)
{
    print::HandOff out;
    out.company = company;
    out.title = print::cellText(u"매출/수금 : "_s + dayRow.value(0));
    // The count comes from the detail rows less their title row, but the amounts are copied from
    // the day-list row and not summed again from the detail.
    QString sums = QString::number(detail.size() - 1) + u"[S]"_s;
    for (int c = 1; c <= 5; ++c) {
        const QString cell = dayRow.value(c);
        // An empty cell still writes its separator; without it the amounts after it would move one
        // field to the left.
        sums += cell.isEmpty() ? u"[S]"_s : print::cellText(formatCellAmount(cell)) + u"[S]"_s;
    }
    out.body = print::sectionLines(
        u"합계"_s, {u"처리건수[S]수금방식[S]매출액[S]수금액[S]대체수금액[S]수금액계[S][S]"_s, sums + u"[S][S]"_s});
    QStringList rows;
    // The loop takes each row by value, so removing a cell leaves the caller's grid data
    // untouched.
    for (QStringList row : detail) {
        // Index 3 is 상호 in the order dayDetailStatement sets. The size check keeps removeAt within
        // range for shorter rows, and the title row loses the same cell.
        if (row.size() > 3)
            row.removeAt(3);
        rows.append(line(row, u"[S][S]"_s));
    }
    out.body += print::sectionLines(u"매출/수금 상세정보"_s, rows);
    return out;
}

} // namespace velto::reports
