#pragma once

#include "core/Result.h"
#include "shared/ServerScript.h"
#include "reports/ReportFrame.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::reports {

// The per-customer monthly table: every member not deleted with
// its data, scheduled amount, receivable, arrears ratio and the twelve
// monthly sales and collections of a year, which the operator's script
// selectvlx0 writes into kelt_<n>.monthdiv just before they are read.

inline constexpr char16_t kMonthForm[] = u"frmDoc45";
inline constexpr int kMonthFixedColumns = 15;

// The script's address on the server-script host for a year.
QString selectvlx0Url(const QString& webBase, const QString& clientNumber, int year);

// The 24 month columns: grouped twelve sales then twelve collections, or
// month by month, sales before collections.
QList<core::GridColumn> monthColumns(bool grouped);
// Their monthdiv fields in the same order ("sg1", "st1", ...).
QStringList monthFields(bool grouped);

// The arrears ratio 미수율 of a member as the server computes it.
QString arrearsRatioSql();

// The list and totals statements over monthdiv and the members, their bound
// values, and the list's columns (the fixed, the chosen, the months).
struct MonthStatements
{
    QString list;
    QString totals;
    core::SqlValues values;
    QList<core::GridColumn> columns;
    int chosenCount = 0;
};
MonthStatements monthStatements(const core::SessionState& session, const ReportFilters& filters,
                                const ChosenColumns& chosen, bool grouped);

// The totals row's cells from column 1 on: empty up to "%" under 미수율, empty
// under the chosen columns, then the month sums.
QStringList totalsRow(int chosenCount, const core::Recordset& sums);

// A loaded table: the list (no totals row of its own) and, when it holds
// members, the totals row's cells from column 1 on to the last.
struct MonthTable
{
    ReportGrid list;
    int chosenCount = 0;
    QStringList totals;
};

inline constexpr char16_t kMonthBusyText[] =
    u"다른 사용자가 고객별 월현황을 만들고 있습니다. 잠시후 다시 조회 하십시오.";
inline constexpr char16_t kMonthScriptFailedText[] =
    u"고객별 월현황 자료를 만들지 못했습니다.(인터넷연결 상태를 확인하여 주십시오.)";

using ScriptCall = std::function<shared::ServerAnswer(const QString& url)>;

// Holds the client's monthdiv lock from the script's call to the end of both
// reads, so that no other user's call for another year lands between. A lock
// held elsewhere or a failed call gives its message and no list.
core::Result<MonthTable> LoadCustomerMonths(core::Database& db, const ReportFilters& filters, int year, bool grouped,
                                            const ScriptCall& call);

} // namespace velto::reports
