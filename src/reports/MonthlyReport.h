#pragma once

#include "reports/CmsReport.h"

#include <optional>

namespace velto::reports {

// The month list's columns that other steps read: the month and, hidden last,
// the method code.
inline constexpr int kMonthColumn = 0;
inline constexpr int kMonthCodeColumn = 6;

// The ledger postings of the months from..to ("yy-mm", every day of both)
// of members not deleted, in scope, per month and collection method, newest
// month first; method: the collection method's code, or none for "전체". No
// columns at all when no posting matches.
channels::Listing ListMonths(core::Database& db, const QString& fromMonth, const QString& toMonth,
                             const ReportScope& scope, std::optional<qint64> method);

// One month row's postings ("yy-mm"; code 0: every method) in scope per member
// and method, deleted members and postings without a member included, with the
// saved columns of the monthly report's "ALL" set.
ReportDetail ListMonthDetail(core::Database& db, const QString& month, qint64 code, const ReportScope& scope);
// The same postings summed per group.
ReportDetail ListMonthSummary(core::Database& db, const QString& month, qint64 code, const ReportScope& scope,
                              Grouping grouping);

// A saved select item naming `signdate` reads the member's registration date,
// never the posting's.
QString memberSigndate(QString savedSql);

} // namespace velto::reports
