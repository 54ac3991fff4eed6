#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::donations {

// The donor list of the year-end screen: 36 columns, the last five hidden.
enum YearEndDonorColumn : int {
    DonorPayer = 0,     // 납부자번호
    DonorCompany = 1,   // 상호
    DonorCount = 2,     // 신청건수
    DonorSum = 3,       // 총신청액, with separators
    DonorBusiness = 4,  // 사업자번호
    DonorJumin = 5,     // 주민번호
    DonorName = 6,      // 고객명
    DonorFirstDate = 7, // 일자1; 금액1 follows, then 일자2 and so on to 금액12
    DonorSubinx = 31,   // hidden from here on
    DonorBranch = 32,   // member_user.branch_inx
    DonorAgency = 33,   // member_user.agency_inx
    DonorManager = 34,  // member_user.client_manager
    DonorState = 35,    // member_user.remove
    DonorColumnCount = 36,
};

struct DonorListColumn
{
    QString title;
    int widthPixels = 60;
    int alignment = 0; // 0 left, 1 centre, 2 right
};
QList<DonorListColumn> yearEndDonorColumns();

// The hooks of the donor load: every row as it is read, the progress every
// 100 rows (rows so far, all rows) and a yield to the screen's events.
struct DonorLoadHooks
{
    std::function<void(const QStringList& cells)> append;
    std::function<void(qint64 done, qint64 total)> progress;
    std::function<void()> yield;
};

// The statement of the donor rows of a run (its one marker the run number).
QString yearEndDonorListSql(const QString& clientDb);

// The donor list's reading: the count of the run's donor rows first, then the rows
// in the 36 columns, every value trimmed, by payer number descending. Answers
// the count read first.
qint64 LoadYearEndDonors(core::Database& db, const QString& runNumber, const DonorLoadHooks& hooks);

// The exclusion criteria of the donor list, in their order.
enum YearEndCriterion : int {
    YearEndAmountAtLeast = 0, // 출금액(이상)
    YearEndAmountAtMost = 1,  // 출금액(이하)
    YearEndMemberState = 2,   // 회원상태
    YearEndBranch = 3,        // 지점
    YearEndAgency = 4,        // 대리점
    YearEndManager = 5,       // 담당자
    YearEndNothing = 6,       // 제외않함
    YearEndName = 7,          // 고객명
};
QStringList yearEndCriteria();

struct YearEndChoice
{
    QString text;
    qint64 key = 0;
};
// The value list of a criterion: the member states, "본점" and the client's
// branches, its agencies, or the managers of its members that are not deleted.
QList<YearEndChoice> yearEndChoices(core::Database& db, int criterion);

struct YearEndExclusion
{
    int criterion = YearEndNothing;
    YearEndChoice choice;
    QString typed;
};
// The refusal of "제외" for the typed value, or nothing to say.
QString yearEndExclusionRefusal(int criterion, const QString& typed);
// ExcludeDonors: unticks the rows that meet the criterion, never ticks one;
// answers how many it unticked. A donor without a member row is never met by
// the member criteria.
int ExcludeYearEndDonors(const QList<QStringList>& cells, QList<bool>& ticked, const YearEndExclusion& exclusion);

// The number filter of the settings panel: 0 전체, 1 1자리 이상, 2 13자리 만.
// Only unticks; answers how many it unticked.
int FilterYearEndNumbers(const QList<QStringList>& cells, QList<bool>& ticked, int option);

// ShowSelectionSummary: the total of 총신청액 and the count over the ticked rows.
struct YearEndSelection
{
    qint64 total = 0;
    qint64 count = 0;
};
YearEndSelection SumYearEndSelection(const QList<QStringList>& cells, const QList<bool>& ticked);
QString yearEndSelectionText(const YearEndSelection& selection);
inline constexpr char16_t kYearEndSummaryBlank[] = u"신청금액 : (원)  / 신청건수 : (건)";

} // namespace velto::donations
