#pragma once

#include "core/Database.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::bulkpost {

// The two screens of one filter panel: bulk sales and bulk collections.
enum class BulkKind { Sales, Collections };

// The panel as chosen. An unset choice is "전체"; an empty text is the entry
// that stands for an empty value ("없음", or the placeholder of the empty
// payday), which selects the members whose field is empty or missing.
struct TargetPanel
{
    BulkKind kind = BulkKind::Sales;
    std::optional<int64_t> branch{}; // branch_inx, 0 for 본사
    std::optional<int64_t> agency{}; // agency_inx, 0 for 지사
    std::optional<QString> manager{};
    std::optional<QString> settle{}; // the collection method's code
    int divide = 0;                  // account_divide 1..4, 0 for 전체
    std::optional<QString> payday{};
    std::array<std::optional<QString>, 3> info{}; // client_info1..3
    bool unbilledOnly = true;                     // bulk sales' "당월 미발생 매출분"
};

// The saved target filter: the conditions on the client's member_user (named
// member_user) with their bound values, and the text form the server reads.
struct TargetFilter
{
    QString where;
    core::SqlValues values;
    QString realWhere;

    bool isSet() const { return !where.isEmpty(); }
};

// The filter of a panel. A branch or agency login is held to its own members
// whatever the panel says. Needs the member column catalogue of the session.
TargetFilter buildTargetFilter(const core::SessionState& s, const TargetPanel& panel);

// The search's upkeep before the targets are read: period members whose last
// month ("yy-mm") is before the current one are cancelled, and outside the
// Hyosung relay the certificate fields are emptied where they hold anything.
void expirePeriodsAndCertificates(core::Database& db);

// A member's scheduled amount, capped at the instalment left for instalment members.
QString cappedScheduledSql();

struct TargetTotals
{
    int64_t count = 0;
    int64_t scheduled = 0; // 매출예정액계 / 수금예정액계
    int64_t unbilled = 0;  // 미발생매출분: of the members without a sale this month
};

// Counts the targets and sums their amounts, in one reading.
TargetTotals readTargetTotals(core::Database& db, const TargetFilter& filter);

// The list of the targets: the catalogue's display expressions of the list's
// numbers (each n is entry n - 1), highest member first.
void loadTargets(core::Database& db, const TargetFilter& filter, BulkKind kind, core::Recordset& rs);
QList<int> targetColumnList(BulkKind kind);

// The sale date a payday moves the picker to, within the month it shows: the
// month's last day when the day is past it or the payday is not a number.
QDate paydayDate(const QDate& shown, const QString& payday);

} // namespace velto::bulkpost
