#pragma once

#include "bulkpost/TargetFilter.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::bulkpost {

// The payday box's entry that chooses every payday.
inline constexpr char16_t kAllEntries[] = u"전체";

struct BulkSalesChoice
{
    QDate saleDate;
    QString payday; // the text of the payday box, "전체" for every payday
};

struct BulkSalesHooks
{
    std::function<void(const QString& step)> status; // the step shown over the grid, with a yield after it
};

enum class BulkSalesOutcome {
    Posted,
    Refused,       // no run key: another PC holds it or the key space is used up
    CleanupFailed, // updatevlx20 did not answer "처리완료": nothing staged
    PostingFailed, // updatevlx30 did not: the staged rows stay
    // The clean-up's or the posting's call went out and no whole answer came
    // back, now or at an earlier run: the server may have done its work. Its
    // call stays recorded (and a posted run's rows held), and no run calls
    // either script until the support desk settled it.
    Unknown,
};

struct BulkSalesResult
{
    BulkSalesOutcome outcome = BulkSalesOutcome::Refused;
    int64_t runKey = 0;
    int64_t normal = 0;
    int64_t failed = 0;
};

// The rows' sale date: "yy-mm" of the picker and the payday as two digits, or
// the picker's date when every payday is chosen.
QString bulkSaleDate(const BulkSalesChoice& choice);

// The picker's date as the messages and the log show it.
QString shortDate(const QDate& date);

// Raises the run: the server settles the targets' receivables, the run is
// staged and checked under a reserved key, the server posts it, and the log
// gets its line. Failures are shown here; the outcome says where it stopped.
// Each script call is recorded until its outcome is known.
BulkSalesResult BulkSalesRun(core::Database& db, const TargetFilter& filter, const BulkSalesChoice& choice,
                             const BulkSalesHooks& hooks = {});

// The road after a run: the withdrawal file screen for a head-office login
// with ALLPAYMAIN on and at least one normal row, the results otherwise.
bool leadsToWithdrawalFiles(const core::SessionState& s, const BulkSalesResult& result);

// The closing question of a run on either road.
QString bulkSalesDoneQuestion(const QDate& saleDate, const BulkSalesResult& result, bool toWithdrawalFiles);

inline constexpr char16_t kNoSalesTargets[] = u"일괄매출대상을 조회하신후 일괄매출을 하십시오.";
inline constexpr char16_t kCleanupFailed[] =
    u"미수금을 정리하던중 오류가 발생 하였습니다.(인터넷연결 상태를 확인하여 주십시오.)";
inline constexpr char16_t kPostingFailed[] = u"일괄매출처리오류 (※ DornKelt 전산실 문의 바랍니다.)";

} // namespace velto::bulkpost
