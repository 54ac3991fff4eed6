#pragma once

#include "core/GridColumn.h"
#include "core/Recordset.h"
#include "shared/MemberConditions.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::reports {

// A report period: the first and the last day, both included.
struct ReportPeriod
{
    QDate from;
    QDate to;
};

// The period a report opens with: the server's calendar month of serverDay.
ReportPeriod defaultPeriod(const QDate& serverDay);

// The choices of the frame's filter lists; an empty choice is "전체" and sets
// no condition.
struct ReportFilters
{
    std::optional<int> branch;      // "본사" is 0
    std::optional<int> agency;      // "없음" is 0
    std::optional<QString> manager; // "없음" is the empty name
    std::optional<QString> settle;  // the settle method's code, compared as text
};

// The settle column of a report: the posting's method or the member's.
inline constexpr char16_t kPostingSettle[] = u"pay_pross.settle_code";
inline constexpr char16_t kMemberSettle[] = u"member_user.settle_accounts";

// The frame's conditions in their fixed order (branch, agency, manager, settle
// method), every value bound, followed by the login's own branch and agency
// for a branch or agency login, whatever the lists show. settleColumn empty:
// no settle condition (the day detail takes its code from the day row).
shared::MemberConditions reportConditions(const core::SessionState& session, const ReportFilters& filters,
                                          const QString& settleColumn);

// "kelt_<n>.pay_pross LEFT JOIN kelt_<n>.member_user ON (...)"; join is
// "LEFT" or "RIGHT".
QString postingSource(const core::SessionState& session, const QString& join);

// The settle method's name of a posting's settle_code (the client's list as
// the member's settle_accounts names it); NULL for a code not in the list.
QString settleNameOfCode(const core::SessionState& session);

// The sums of a group of postings, each written by the server's FORMAT(x, 0):
// sales, collections under their own method's name, collections under
// another name (대체수금), and all collections. A collection whose code has
// no name counts in the last alone.
QStringList postingSums(const core::SessionState& session);

// One statement of a report with its bound values.
struct ReportStatement
{
    QString sql;
    core::SqlValues values;
};

// The grid a report statement fills: its columns and its rows.
struct ReportGrid
{
    QList<core::GridColumn> columns;
    core::Recordset rs;
};

// Columns of a fixed list: titles, widths and alignments side by side.
QList<core::GridColumn> fixedColumns(const QStringList& titles, const QList<int>& widths, const QList<int>& aligns);

// The columns the client chose for a screen (set "ALL"): their select items,
// each led by a comma, and their grid columns titled from the member column
// catalogue. Every signdate in the items reads the member's registration
// date (member_user.signdate), never the posting's day.
struct ChosenColumns
{
    QString selectItems;
    QList<core::GridColumn> columns;
};
ChosenColumns chosenColumns(core::Database& db, const QString& formName);

// The grid texts of a report: the titles as row 0, then the rows.
QList<QStringList> reportTexts(const ReportGrid& grid);

} // namespace velto::reports
