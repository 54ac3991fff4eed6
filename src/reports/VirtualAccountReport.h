#pragma once

#include "reports/CmsReport.h"

namespace velto::reports {

// The columns of the day list that other steps read.
inline constexpr int kDayColumn = 0;
inline constexpr int kDayCountColumn = 3;

// The virtual-account deposits of the period in scope, summed per day, newest
// day first, with the fee per deposit. No columns at all when the deposits of
// the period total less than 1 won.
channels::Listing ListVirtualAccountDays(core::Database& db, const ReportPeriod& period, const ReportScope& scope,
                                         qint64 fee);
// The captions, widths and alignments of the day list, also for its empty form.
QList<core::GridColumn> virtualAccountDayColumns();

// The deposits of one day ("yyyy-mm-dd") in scope, newest first, with the
// saved columns of the per-file report's "VIR" set.
ReportDetail ListVirtualAccountDetail(core::Database& db, const QString& day, const ReportScope& scope);
// The deposits of one day in scope summed per group.
ReportDetail ListVirtualAccountSummary(core::Database& db, const QString& day, const ReportScope& scope,
                                       Grouping grouping, qint64 fee);

} // namespace velto::reports
