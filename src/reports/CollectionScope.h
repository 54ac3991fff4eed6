#pragma once

#include "core/Database.h"
#include "channels/Gr15Lists.h"
#include "reports/ReportFrame.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::reports {

// The branch, agency and manager boxes of a report screen as its statements
// read them: nothing for "전체", 0 for "본사" and "없음", "" for the manager "없음".
struct ReportScope
{
    std::optional<int> branch;
    std::optional<int> agency;
    std::optional<QString> manager;

    // All three boxes at "전체": the lists may show the files' stored figures.
    bool isEmpty() const { return !branch && !agency && !manager; }
};

// Conditions on the joined member row (member_user), each led by " AND ", with
// their values in order. A branch or agency login's own branch (and agency)
// is always added, whatever the boxes show.
struct ScopeSql
{
    QString sql;
    core::SqlValues values;
};
ScopeSql scopeConditions(const ReportScope& scope, const core::SessionState& session);

// The manager box's "없음": members without a manager.
inline constexpr char16_t kNoManager[] = u"없음";

// The per-item CMS fees of the company settings of the client's row.
struct CmsFees
{
    qint64 success = 0; // ok_commission + no_commission, per item not refused
    qint64 failure = 0; // no_commission, per refused item outside the free codes
};
CmsFees readCmsFees(core::Database& db);

// The fee per virtual-account deposit of the client's row (0 when empty).
qint64 readVirtualAccountFee(core::Database& db);

// The period the per-file report opens with: from the first day of the
// previous month to the last day of the server date's month.
ReportPeriod collectionOpeningPeriod(const QDate& serverDate);
// The monthly report's: the first days of the previous and the current month.
ReportPeriod monthlyOpeningPeriod(const QDate& serverDate);

// The summary's grouping, by the grouping box's text ("지사", "대리점", "담당자").
enum class Grouping { Branch, Agency, Manager };
std::optional<Grouping> summaryGrouping(const QString& text);
// The first column of a summary: the group's name with its caption, and what it groups by.
struct GroupColumn
{
    QString select;  // "<expr> AS `지사명`"
    QString caption; // "지사명"
    QString groupBy; // "member_user.branch_inx"
};
GroupColumn groupColumn(const core::SessionState& session, Grouping grouping);

// A detail's saved columns (the column choice) of a screen and kind: the select
// items as one text led by commas, and the widths and alignments in order.
struct SavedColumns
{
    QString sql;
    QStringList widths;
    QStringList alignments;
};
SavedColumns loadSavedColumns(core::Database& db, const QString& formName, const QString& variant);
// Once the statement ran: the saved columns stand in it from position at on,
// titled as the statement names them (a title may hold a comma).
void insertSavedColumns(channels::Listing& list, int at, const SavedColumns& saved);

// "[" + name + "] " + what, with " [" + branch + "]" when a branch is chosen.
QString reportHeading(const QString& name, const QString& what, const QString& branchText = {});

} // namespace velto::reports
