#pragma once

#include "print/HandOffFile.h"
#include "reports/ReportFrame.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::reports {

// The daily report: one row per day and settle method of the
// postings of a period, with a day's detail per member or its summary by
// branch, agency or manager, and their prints (templates 3 and 4).

inline constexpr int kDayListTemplate = 3;
inline constexpr int kDayDetailTemplate = 4;
inline constexpr char16_t kDailyForm[] = u"frmDoc43";

// A period's dates as the postings write them: "yy-mm-dd".
QString postingDay(const QDate& date);

// The postings of the period under the filters (members not deleted).
int64_t CountDayPostings(core::Database& db, const ReportFilters& filters, const ReportPeriod& period);

// The day list: 처리일자, 수금방식, 매출액, 수금액, 대체수금, 수금액계 and the
// hidden settle_code, newest day first.
ReportGrid LoadDayList(core::Database& db, const ReportFilters& filters, const ReportPeriod& period);

// A day row's settle code when it reads as a number above 0; otherwise the
// detail and the summary set no settle condition.
std::optional<QString> daySettleCode(const QString& cell);

// The detail of one day ("yy-mm-dd"): one row per member and settle code,
// with the client's 관리 A to C and the chosen columns. The settle list is not
// read and deleted members count.
ReportGrid LoadDayDetail(core::Database& db, const ReportFilters& filters, const QString& day,
                         const QString& settleCell);

// The detail's statement, and its columns when asked, with the chosen columns given.
ReportStatement dayDetailStatement(const core::SessionState& session, const ReportFilters& filters, const QString& day,
                                   const QString& settleCell, const ChosenColumns& chosen,
                                   QList<core::GridColumn>* columns = nullptr);

// The summary's groupings, in the order the grouping box offers them: the lists left on "전체".
enum class DayGrouping { Branch, Agency, Manager };
QString groupingText(DayGrouping grouping);
std::optional<DayGrouping> groupingOf(const QString& text);
QList<DayGrouping> openGroupings(const ReportFilters& filters);

ReportGrid LoadDaySummary(core::Database& db, const ReportFilters& filters, const QString& day,
                          const QString& settleCell, DayGrouping grouping);

// What the two prints read besides the grids.
struct DayPrintHeader
{
    QString company;
    QString periodStart; // "yy-mm-dd" of the last list load
    QString periodEnd;
    QString branchText; // the lists' current texts
    QString agencyText;
    QString managerText;
};

// The day-list print (template 3): cells are the day list's, row 0 the titles;
// the hidden settle code (the last column) stays out.
print::HandOff dayListHandOff(const DayPrintHeader& header, const QList<QStringList>& cells);

// The detail print (template 4): dayRow the chosen day-list row's cells,
// detail the lower grid's cells; the 상호 column (3) stays out.
print::HandOff dayDetailHandOff(const QString& company, const QStringList& dayRow, const QList<QStringList>& detail);

} // namespace velto::reports
