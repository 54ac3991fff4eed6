#pragma once

#include "reports/CollectionScope.h"

#include <span>

namespace velto::reports {

// The columns of the CMS file list, the stored figures and those in scope alike.
namespace CmsFileColumn {
enum : int {
    MadeOn,         // 생성일자
    FileName,       // 파일명
    Requested,      // 청구건수
    RequestedMoney, // 청구금액
    Withdrawn,      // 출금건수
    WithdrawnMoney, // 출금액
    Failed,         // 불능건수
    FailedMoney,    // 불능금액
    WithdrawnFee,   // 출금수수료
    FailedFee,      // 불능수수료
    Fees,           // 수수료합계
    PaidIn,         // 실입금액
    Count,
};
// What the list's export writes, in this order: every column.
inline constexpr int kExported[] = {MadeOn, FileName,    Requested,    RequestedMoney, Withdrawn, WithdrawnMoney,
                                    Failed, FailedMoney, WithdrawnFee, FailedFee,      Fees,      PaidIn};
// Left out of the export: none.
inline constexpr std::span<const int> kLeftOut{};
} // namespace CmsFileColumn

// The columns that the card file list shares with the CMS one.
inline constexpr int kListDateColumn = CmsFileColumn::MadeOn;
inline constexpr int kListFileColumn = CmsFileColumn::FileName;

// A detail or summary as the lower grid shows it, with its title.
struct ReportDetail
{
    channels::Listing list;
    QString heading;
};

// The CMS result files applied in the period (date part of the name, both
// ends included). Without a scope the files' stored figures; with one, the
// figures of the items in scope with the fees of the settings. No columns at
// all when no item of the period lies in scope.
channels::Listing ListCmsFiles(core::Database& db, const ReportPeriod& period, const ReportScope& scope,
                               const CmsFees& fees);

// The result filter of the CMS detail: 전체, 정상, 불능, 부분.
enum class CmsResultFilter { All = 0, Normal = 1, Failed = 2, Partial = 3 };

// The CMS detail's statement before it runs: its text, values and fixed
// columns (the saved columns follow them, then the hidden result).
struct DetailStatement
{
    QString sql;
    core::SqlValues values;
    QList<core::GridColumn> columns;
    int fixed = 0;
};
DetailStatement cmsDetailStatement(const core::SessionState& session, const QString& fileName, const ReportScope& scope,
                                   CmsResultFilter filter, const SavedColumns& saved);

// The items of one file ("EB21" + yymmdd) in scope, newest item first, with
// the saved columns of the per-file report's "CMS" set and the item's result as the hidden
// last column. branchText: the branch box's text when a branch is chosen.
ReportDetail ListCmsDetail(core::Database& db, const QString& fileName, const ReportScope& scope,
                           CmsResultFilter filter, const QString& branchText = {});

// The items of one file in scope summed per group, with the fees of the
// transfer mode (none outside KFTC and the Hyosung relay).
ReportDetail ListCmsSummary(core::Database& db, const QString& fileName, const ReportScope& scope, Grouping grouping,
                            const CmsFees& fees, const QString& branchText = {});

} // namespace velto::reports
