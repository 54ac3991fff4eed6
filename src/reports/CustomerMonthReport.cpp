/*
 * Builds a one-year table of sales and collections per member by having a server script fill
 * monthdiv and then reading that table joined to the member records. LoadCustomerMonths drives the
 * sequence: check the client database, build the statements, take the lock, call the script, then
 * read the list and the totals. Headings and SQL fields come from separate functions that both
 * walk monthOrder, which keeps each title above its own figures. The list and totals statements
 * share one FROM and WHERE text and one set of bound values, so they cover the same members.
 */
#include "reports/CustomerMonthReport.h"

#include "platform/InstallSettings.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/MemberCodes.h"

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

QString monthTitle(int month, bool sales)
{
    return QString::number(month) + (sales ? u"월(매출)"_s : u"월(수금)"_s);
}

// The month order is decided here alone; a change moves titles and fields together. January's
// collections stand at index 12 when grouped and at index 1 when not.
QList<std::pair<int, bool>> monthOrder(bool grouped)
{
    QList<std::pair<int, bool>> out;
    if (grouped) {
        for (const bool sales : {true, false}) {
            for (int m = 1; m <= 12; ++m)
                out.append({m, sales});
        }
    } else {
        for (int m = 1; m <= 12; ++m) {
            out.append({m, true});
            out.append({m, false});
        }
    }
    return out;
}

} // namespace

QString selectvlx0Url(const QString& webBase, const QString& clientNumber, int year)
{
    // The script takes a two-digit year, so 2024 is sent as "24" and 2005 as "05"; without the
    // padding 2005 would go out as "5".
    return webBase + u"/dornkelt/cs_load/selectvlx0.php?loginuserid="_s
           + shared::UrlEncodeAnsi(u"kelt_"_s + clientNumber) + u"&cbobrinx=&searchyear="_s
           + QString::number(year % 100).rightJustified(2, u'0');
}

QList<core::GridColumn> monthColumns(bool grouped)
{
    QList<core::GridColumn> out;
    for (const auto& [month, sales] : monthOrder(grouped))
        out.append({monthTitle(month, sales), 1500, 7, -1, {}});
    return out;
}

QStringList monthFields(bool grouped)
{
    QStringList out;
    for (const auto& [month, sales] : monthOrder(grouped))
        out.append((sales ? u"monthdiv.sg"_s : u"monthdiv.st"_s) + QString::number(month));
    return out;
}

QString arrearsRatioSql()
{
    // Receivable as a percentage of the monthly amount: 15000 owed on 10000 a month gives "150".
    // Both amounts must be above 0, which also keeps the division away from a zero divisor;
    // otherwise the text is '0'.
    const QString a = u"IF(member_user.pay_monthdefault > 0 AND member_user.pay_nonpayment > 0, "
                      u"FORMAT(member_user.pay_nonpayment / member_user.pay_monthdefault * 100, 0), '0')"_s;
    // What remains of the agreed amount, set against the monthly amount in the second ratio.
    const QString left = u"(member_user.pay_agreement - member_user.pay_prossagreement)"_s;
    const QString b =
        u"IF("_s + left + u" > 0, FORMAT("_s + left + u" / member_user.pay_monthdefault * 100, 0), '0')"_s;
    // Instalment members show both ratios. With 10000 a month, 5000 receivable, 120000 agreed and
    // 60000 of it processed, the cell reads "50/600"; a member of another sales kind with the same
    // figures reads "50".
    return u"IF(member_user.account_divide = "_s + shared::sqlCode(shared::SalesKind::Instalment) + u", CONCAT("_s + a
           + u", '/', "_s + b + u"), "_s + a + u')';
}

MonthStatements monthStatements(const core::SessionState& s, const ReportFilters& filters, const ChosenColumns& chosen,
                                bool grouped)
{
    const QString client = s.clientDatabase();
    shared::MemberConditions where;
    where.add(u"member_user.`remove` <> "_s + shared::sqlCode(shared::MemberState::Deleted));
    where.append(reportConditions(s, filters, QString::fromUtf16(kMemberSettle)));
    // The RIGHT JOIN keeps members for whom monthdiv has no row; their month cells come back NULL
    // instead of the member dropping out of the list.
    const QString from = u" FROM "_s + client + u".monthdiv RIGHT JOIN "_s + client
                         + u".member_user ON monthdiv.member_inx = member_user.member_inx WHERE "_s + where.sql();
    QStringList months;
    QStringList sums;
    // Each field goes into both statements in the same pass, so the n-th sum of the totals belongs
    // under the n-th month column of the list.
    for (const QString& field : monthFields(grouped)) {
        months.append(u"FORMAT("_s + field + u", 0)"_s);
        sums.append(u"FORMAT(SUM("_s + field + u"), 0)"_s);
    }

    MonthStatements st;
    st.chosenCount = static_cast<int>(chosen.columns.size());
    // Titles, widths and alignments are matched by position, and the 15 fixed columns must follow
    // the order of the select items below. Adding one also means raising kMonthFixedColumns, which
    // totalsRow uses to place its cells.
    st.columns =
        fixedColumns({u"납부자번호"_s, u"고객명"_s, u"수금방식"_s, u"회원상태"_s, u"CMS상태"_s, u"매출구분"_s,
                      u"영수처리방식"_s, u"담당자"_s, u"외부참조키"_s, u"이체예정일"_s, u"등록일자"_s, u"이체개시월"_s,
                      u"매출예정액"_s, u"미수금"_s, u"미수율"_s},
                     {1100, 1800, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1100, 1200},
                     {1, 1, 1, 4, 1, 1, 1, 1, 1, 4, 4, 4, 7, 7, 4});
    st.columns.append(chosen.columns);
    st.columns.append(monthColumns(grouped));
    // 이체예정일 is the withdrawal day the member record keeps (inday).
    st.list = u"SELECT RIGHT(CONCAT('0000000000', member_user.member_inx), 10), "
              u"IF(IFNULL(member_user.username, '') = '', member_user.client_company, member_user.username), "_s
              + s.CodeCaseSql[shared::SettleAccountsCase] + u", CASE member_user.`remove` WHEN "_s
              + shared::sqlCode(shared::MemberState::Normal) + u" THEN '정상' WHEN "_s
              + shared::sqlCode(shared::MemberState::Cancelled) + u" THEN '해지' WHEN "_s
              + shared::sqlCode(shared::MemberState::OnHold) + u" THEN '보류' END, "_s
              + s.CodeCaseSql[shared::CmsStatusCase] + u", "_s + s.CodeCaseSql[shared::SalesKindCase] + u", "_s
              + s.CodeCaseSql[shared::ReceiptKindCase]
              + u", member_user.client_manager, CONCAT('''', member_user.ext_key), member_user.inday, "
                u"FROM_UNIXTIME(member_user.signdate, '%y-%m-%d'), member_user.start_date, "
                u"FORMAT(member_user.pay_monthdefault, 0), FORMAT(member_user.pay_nonpayment, 0), "_s
              + arrearsRatioSql() + chosen.selectItems + u", "_s + months.join(u", "_s) + from
              + u" ORDER BY member_user.member_inx"_s;
    // With no GROUP BY the sums collapse into a single row. The WHERE text occurs once in each
    // statement, so the same value list binds to both.
    st.totals = u"SELECT "_s + sums.join(u", "_s) + from;
    st.values = where.values;
    return st;
}

core::Result<MonthTable> LoadCustomerMonths(core::Database& db, const ReportFilters& filters, int year, bool grouped,
                                            const ScriptCall& call)
{
    const core::SessionState& s = db.session();
    const core::Result<QString> client = s.requireClientDatabase();
    if (!client)
        return core::Failure{client.error()};
    // The column choice is read and the statements are built before the lock is taken, which keeps
    // that work out of the time the lock is held.
    const MonthStatements st = monthStatements(s, filters, chosenColumns(db, QString::fromUtf16(kMonthForm)), grouped);

    // The lock name comes from the client number and the table name. It has to be taken before the
    // script call, because the script rewrites the rows both reads below depend on.
    core::NamedLock lock(db, core::NamedLock::forTable(s.ClientNumber, u"monthdiv"_s));
    if (!lock.acquired())
        return core::Failure{lock.refusal(QString::fromUtf16(kMonthBusyText))};
    const shared::ServerAnswer answer = call(selectvlx0Url(db.context().install().webBase, s.ClientNumber, year));
    // Stopping here prevents figures left in monthdiv by an earlier call from being shown as those
    // of the requested year.
    if (!answer.ok)
        return core::Failure{QString::fromUtf16(kMonthScriptFailedText)};

    MonthTable table;
    table.chosenCount = st.chosenCount;
    table.list.columns = st.columns;
    db.OpenRecordset(st.list, st.values, table.list.rs);
    // An empty list returns with its columns set and no totals. The sum query would still yield
    // one row of NULLs, so it is not run.
    if (table.list.rs.RecordCount() == 0)
        return table;
    core::Recordset totals;
    db.OpenRecordset(st.totals, st.values, totals);
    if (totals.RecordCount() > 0)
        table.totals = totalsRow(st.chosenCount, totals);
    return table;
}

QStringList totalsRow(int chosenCount, const core::Recordset& sums)
{
    // With two chosen columns, the first loop fills columns 1 to 13, "%" lands in column 14,
    // columns 15 and 16 stay empty and the month sums begin at column 17. Column 0 is left to the
    // caller.
    QStringList row;
    for (int i = 1; i < kMonthFixedColumns - 1; ++i)
        row.append(QString());
    row.append(u"%"_s);
    for (int i = 0; i < chosenCount; ++i)
        row.append(QString());
    for (int i = 0; i < sums.fieldCount(); ++i)
        row.append(sums.text(i));
    return row;
}

} // namespace velto::reports
