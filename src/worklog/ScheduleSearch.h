#pragma once

#include "core/Database.h"
#include "core/GridColumn.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::worklog {

// The two views of the schedule search: one row per member, or one per entry.
enum class SearchView { Members, Schedule };

inline constexpr char16_t kScheduleExportTitle[] = u"일정정보";

// The conditions as the screen shows them. Combo item data: -1 "전체".
struct ScheduleFilter
{
    SearchView view = SearchView::Schedule;
    int branch = -1; // the branch filter: -1 all, 0 head office, else brinx
    int agency = -1; // the agency filter: -1 all, 0 none, else aginx
    // Member view
    int memberState = 0;               // the member-state filter's index: 0 all, 1..3 the remove code
    std::optional<qlonglong> cmsState; // the CMS-state filter's data past "전체"
    std::optional<qlonglong> settle;   // the method filter's data past "전체"
    // Both views: the four extra choice filters past "전체" (an empty value counts)
    std::array<std::optional<QString>, 4> choices;
    int field = 0; // the index in the view's search-field list
    QString text;
    // Schedule view
    int state = 0;              // the state filter's index
    QString kind;               // the kind filter past "전체", else empty
    bool dayUnits = false;      // the date unit "일자단위"
    bool untilSecond = true;    // "지정일까지" ticked
    std::array<QDate, 4> dates; // the first and last day, the first and last month
};

struct Statement
{
    QString sql;
    core::SqlValues values;
};

struct SearchStatements
{
    Statement count;
    Statement list;
};

// The count and list statements of a search, every screen value bound. The
// login's own branch (and agency) always limits the members, whatever the
// combos show.
SearchStatements buildScheduleSearch(const core::SessionState& session, const ScheduleFilter& filter);

// The grid columns of a view; the sixteen extra captions come from the titles.
QList<core::GridColumn> searchColumns(SearchView view, const std::array<QString, 16>& titles);

// The column of the member number in a view's rows, and the last column the
// export offers (the one before the hidden key in the schedule view).
int memberColumn(SearchView view);
int exportLastColumn(SearchView view, int columnCount);

// The search-field lists of the schedule view and of the member view.
QStringList scheduleSearchFields(const std::array<QString, 16>& titles);
QStringList memberSearchFields(const std::array<QString, 16>& titles);

// The period handed to the work-log window after a schedule-view search.
std::pair<QDate, QDate> handedPeriod(bool dayUnits, const std::array<QDate, 4>& dates);

// The CMS-state coupling: the member-state index after choosing cmsCode, or
// the index as it was.
int coupledMemberState(int memberState, qlonglong cmsCode);

} // namespace velto::worklog
