#pragma once

#include "reports/CmsReport.h"

namespace velto::reports {

// The card detail's 승인번호 column, read by the approval page.
inline constexpr int kCardApprovalColumn = 14;
// The card detail's 출금취소구분 column, read by the item totals of the print.
inline constexpr int kCardKindColumn = 15;

// The card withdrawal files applied in the period (date part of the name, both
// ends included). Without a scope the files' stored totals (14 columns); with
// one, sums over the file's lines in scope (11 columns). No columns at all
// when no line of the period lies in scope.
channels::Listing ListCardFiles(core::Database& db, const ReportPeriod& period, const ReportScope& scope);

// The result filter of the card detail: 전체, 정상, 불능.
enum class CardResultFilter { All = 0, Normal = 1, Refused = 2 };

// The lines of one file ("CPAY" + yymmdd) in scope, with the saved columns of
// the per-file report's "CD" set and the line's result as the hidden last column.
ReportDetail ListCardDetail(core::Database& db, const QString& fileName, const ReportScope& scope,
                            CardResultFilter filter, const QString& branchText = {});
// The lines of one file in scope summed per group, with the summary fee.
ReportDetail ListCardSummary(core::Database& db, const QString& fileName, const ReportScope& scope, Grouping grouping,
                             const QString& branchText = {});

} // namespace velto::reports
