#pragma once

#include "core/Result.h"
#include "shared/MemberCodes.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::ledger {

// Money in whole won.
using Won = int64_t;

// pay_pross.paystat, as a type: the values are the codes of shared::PostingKind.
enum class PostingKind : int { Sale = 0, Collection = 1 };

// A posting to write. The running figures (pros_nonpayment, pay_prossag) and
// the method code are taken from the member row after its totals moved.
struct NewPosting
{
    int64_t member = 0; // member_inx
    PostingKind kind = PostingKind::Sale;
    Won amount = 0;
    QString signdate; // "yy-mm-dd"
    QString memo;
    QString itemName;
    QString itemStan;
    int32_t itemCount = 1;
    // The label of the posting; none: the name of the member's collection
    // method in the client's "settleacnt" list (empty when it has no entry).
    std::optional<QString> settleTitle;
    int64_t addKey = 0;    // the run row that made it (payadd or paymus), 0 for none
    int64_t addMusKey = 0; // the run, 0 for none
};

// The member's figures, read with the member row locked.
struct MemberTotals
{
    int64_t member = 0;
    QString name; // client_company
    QString accountDivide;
    QString remove;
    Won nonpayment = 0;         // pay_nonpayment
    Won totalSales = 0;         // total_prosspay
    Won totalCollections = 0;   // total_payment
    Won agreement = 0;          // pay_agreement
    Won collectedAgreement = 0; // pay_prossagreement

    bool isInstalment() const { return accountDivide == shared::SalesKind::Instalment; }
};

// A posting as stored, the fields a removal needs.
struct StoredPosting
{
    int64_t payInx = 0;
    int64_t member = 0;
    PostingKind kind = PostingKind::Sale;
    int paystat = 0;
    Won amount = 0;
    QString signdate;
    QString settleCode;
    QString settleTitle;
    QString memo;
    int64_t addKey = 0;
};

inline constexpr char16_t kMemberMissing[] = u"회원정보를 찾을 수 없습니다.";

// The posting rule. A sale of x raises the receivable and the total sales by x;
// a collection of x lowers the receivable by x, raises the total collections
// by x and, for an instalment member, the instalment amount collected. The
// member row moves first and the posting takes its running figures from it, so
// the receivable always equals the latest posting's pros_nonpayment. Removing
// the latest posting undoes exactly its own effect.
//
// Each call runs in one transaction, or joins the caller's so that the
// caller's log line and run rows go with it.

// Locks the member row for the rest of the transaction; nothing when there is no such member.
std::optional<MemberTotals> lockMember(core::Database& db, int64_t member);
// The same figures read without a lock, for checks before a question.
std::optional<MemberTotals> memberTotals(core::Database& db, int64_t member);

// The member's latest posting (highest pay_inx); nothing when it has none.
std::optional<StoredPosting> latestPosting(core::Database& db, int64_t member);
// The same, locked for the rest of the transaction.
std::optional<StoredPosting> lockLatestPosting(core::Database& db, int64_t member);

// Writes the posting with the member's totals and answers its pay_inx; the
// member missing is answered as kMemberMissing, with nothing written.
core::Result<int64_t> Post(core::Database& db, const NewPosting& posting);

// Removes the member's latest posting, which must be payInx, and undoes its
// effect on the member row; answers what was removed. When payInx is no longer
// the latest (another PC posted meanwhile) nothing changes and the failure says so.
// Run rows are the caller's (removeRunRow).
core::Result<StoredPosting> RemoveLatest(core::Database& db, int64_t member, int64_t payInx);

// Deletes the run row that produced a removed posting: payadd for a sale,
// paymus for a collection; nothing when addKey is not above 0.
void removeRunRow(core::Database& db, const StoredPosting& removed);

inline constexpr char16_t kLedgerChanged[] = u"원장 정보가 변경되었습니다. 재조회 후 다시 처리하십시오.";

} // namespace velto::ledger
